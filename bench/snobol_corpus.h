// A generated SNOBOL-like source for benchmarks: comments, labels, statements,
// continuations, gotos and structure markers, about 30 bytes a line.
#pragma once

#include <string>

namespace travik::bench {

inline std::string generateSnobol(size_t lines, const char* eol = "\r\n") {
    static const char* const kinds[] = {
        "* Comment line %d: N, N and N",
        "LOOP%d   LINE = INPUT            :F(END)",
        "        WORD = BREAK(' ') . W SPAN(' ')",
        "        COUNT<W> = TOTAL + %d",
        "+       N ', ' N ', ' N",
        "        N = N + 1               :S(LOOP%d)",
        "* /WHILE N < %d",
        "* /WEND",
        "        /IF IDENT(X,'end')",
        "        /FI",
    };
    std::string out;
    out.reserve(lines * 34);
    char buffer[128];
    for (size_t i = 0; i < lines; ++i) {
        const int n = std::snprintf(buffer, sizeof buffer, kinds[i % 10], static_cast<int>(i % 1000));
        out.append(buffer, static_cast<size_t>(n));
        out += eol;
    }
    return out;
}

}  // namespace travik::bench
