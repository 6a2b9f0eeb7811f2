#include "tools/core/source_warnings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "document/core/text.h"

namespace travik {

namespace {

struct Balance {
    long long opened = 0, closed = 0;
};

Balance countBalance(std::string_view text, char opening, char closing) {
    Balance b;
    for (char c : text) {
        if (c == opening) ++b.opened;
        else if (c == closing) ++b.closed;
    }
    return b;
}

bool isComment(std::string_view line) { return !line.empty() && line[0] == '*'; }

std::string oddCountMessage(char c) {
    std::string out = "Odd number of ";
    out += c;
    out += " in code\r\n";
    return out;
}

std::string fileBalanceMessage(const Balance& b, char opening, char closing) {
    return "Over whole file: " + decimal(b.opened) + "  of:   " + opening + "      and      " +
           decimal(b.closed) + "  of:     " + closing + "\r\n";
}

}  // namespace

std::string checkOddCount(std::string_view text, char c) {
    const auto count = std::count(text.begin(), text.end(), c);
    if (count % 2 == 0) return std::string();
    return oddCountMessage(c);
}

std::string checkFileBalance(std::string_view text, char opening, char closing) {
    const Balance b = countBalance(text, opening, closing);
    if (b.opened == b.closed) return std::string();
    return fileBalanceMessage(b, opening, closing);
}

std::string checkLineBalance(std::string_view text, char opening, char closing) {
    const Balance b = countBalance(text, opening, closing);
    if (b.opened == b.closed) return std::string();
    return std::string("  unbalanced ") + opening + "   and   " + closing + "\r\n";
}

namespace {

struct LineCounts {
    long long quotes = 0, doubleQuotes = 0, open = 0, close = 0;
};

// For each of 16 bytes, a bit in each mask: a line break (CR or LF), a quote,
// a double quote, an opening or a closing parenthesis.
struct BlockMasks {
    unsigned breaks = 0, quotes = 0, doubleQuotes = 0, open = 0, close = 0;
};

BlockMasks masksOf(const char* p) {
    BlockMasks m;
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto of = [&](char c) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
    };
    m.breaks = of('\r') | of('\n');
    m.quotes = of('\'');
    m.doubleQuotes = of('"');
    m.open = of('(');
    m.close = of(')');
#else
    for (unsigned k = 0; k < 16; ++k) {
        const unsigned bit = 1u << k;
        switch (p[k]) {
        case '\r':
        case '\n': m.breaks |= bit; break;
        case '\'': m.quotes |= bit; break;
        case '"': m.doubleQuotes |= bit; break;
        case '(': m.open |= bit; break;
        case ')': m.close |= bit; break;
        default: break;
        }
    }
#endif
    return m;
}

// Set bits of a 16-bit mask (the machine may lack a popcount instruction).
constexpr auto kBitsOfByte = [] {
    std::array<uint8_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>((i & 1) + t[i / 2]);
    return t;
}();
inline int bitCount(unsigned mask) { return kBitsOfByte[mask & 255] + kBitsOfByte[(mask >> 8) & 255]; }

// Calls onLine(line, counts) for each line of text as forEachLine finds them,
// with the counts of the line's quotes, double quotes and parentheses. The
// text is read 16 bytes at a time, across line ends.
template <typename F>
void forEachCountedLine(std::string_view text, F&& onLine) {
    const char* const d = text.data();
    const size_t n = text.size();
    size_t lineStart = 0;
    LineCounts counts;
    // A break at at: a line ends there, unless it is the LF of a CR LF.
    const auto lineBreak = [&](size_t at) {
        if (d[at] == '\n' && at > 0 && d[at - 1] == '\r') {
            lineStart = at + 1;
            return;
        }
        onLine(std::string_view(d + lineStart, at - lineStart), counts);
        counts = LineCounts();
        lineStart = at + 1;
    };
    const auto add = [&](const BlockMasks& m, unsigned keep) {
        counts.quotes += bitCount(m.quotes & keep);
        counts.doubleQuotes += bitCount(m.doubleQuotes & keep);
        counts.open += bitCount(m.open & keep);
        counts.close += bitCount(m.close & keep);
    };
    size_t i = 0;
    for (; n - i >= 16; i += 16) {
        const BlockMasks m = masksOf(d + i);
        unsigned from = 0;  // the block's bytes before from are counted
        for (unsigned breaks = m.breaks; breaks; breaks &= breaks - 1) {
            const auto at = static_cast<unsigned>(std::countr_zero(breaks));
            add(m, ((1u << at) - 1) & ~((1u << from) - 1));
            lineBreak(i + at);
            from = at + 1;
        }
        add(m, 0xffffu & ~((1u << from) - 1));
    }
    for (; i < n; ++i) {
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            lineBreak(i);
            continue;
        }
        counts.quotes += c == '\'';
        counts.doubleQuotes += c == '"';
        counts.open += c == '(';
        counts.close += c == ')';
    }
    if (lineStart < n) onLine(std::string_view(d + lineStart, n - lineStart), counts);
}

}  // namespace

std::string warningsReport(std::string_view fileBytes) {
    // The counts over the whole code are the sums of the counts of its lines,
    // so one pass over the lines gives both.
    long long quotes = 0, doubleQuotes = 0;
    Balance parentheses;
    std::string lineReport;
    long long number = 0;
    forEachCountedLine(fileBytes, [&](std::string_view line, const LineCounts& counts) {
        ++number;
        if (isComment(line)) return;
        quotes += counts.quotes;
        doubleQuotes += counts.doubleQuotes;
        parentheses.opened += counts.open;
        parentheses.closed += counts.close;
        if (counts.open == counts.close && counts.quotes % 2 == 0 && counts.doubleQuotes % 2 == 0) return;
        for (const std::string& found :
             {checkLineBalance(line, '(', ')'), checkOddCount(line, '\''), checkOddCount(line, '"')}) {
            if (found.empty()) continue;
            lineReport += "line " + decimal(number) + "  " + found + "\r\n";
        }
    });

    std::string report;
    if (quotes % 2) report += oddCountMessage('\'');
    if (doubleQuotes % 2) report += oddCountMessage('"');
    if (parentheses.opened != parentheses.closed) report += fileBalanceMessage(parentheses, '(', ')');
    report += lineReport;
    if (report.empty()) return " No warnings.";
    return "Warnings, hints - might not be actual errors:\r\n" + report;
}

}  // namespace travik
