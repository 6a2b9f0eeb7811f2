// Reading what a SNOBOL system says when it compiles a program: the
// diagnostics of its two common output forms, with file, line and column.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace travik {

struct Diagnostic {
    std::string file;     ///< as the system names it
    int line = 0;         ///< 1-based
    int column = 0;       ///< 1-based; 0 when not given
    std::string message;  ///< the text after the place, as written

    bool operator==(const Diagnostic&) const = default;
};

/// One diagnostic from one line of output, in either form
/// "FILE:LINE: message" or "FILE(LINE[,COLUMN]) : message"; false when the
/// line is neither (an echoed statement, a caret line, a header).
bool parseDiagnosticLine(std::string_view line, Diagnostic& out);

/// Every diagnostic in a system's output, in order (LF, CR LF or CR lines).
std::vector<Diagnostic> parseDiagnostics(std::string_view output);

/// The first lines of output that hold more than blanks, at most maxLines,
/// each cut at maxBytes; for output in which nothing was recognised.
std::vector<std::string> firstOutputLines(std::string_view output, size_t maxLines, size_t maxBytes = 200);

}  // namespace travik
