#include "tools/core/source_warnings.h"

#include <algorithm>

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

}  // namespace

std::string checkOddCount(std::string_view text, char c) {
    const auto count = std::count(text.begin(), text.end(), c);
    if (count % 2 == 0) return std::string();
    std::string out = "Odd number of ";
    out += c;
    out += " in code\r\n";
    return out;
}

std::string checkFileBalance(std::string_view text, char opening, char closing) {
    const Balance b = countBalance(text, opening, closing);
    if (b.opened == b.closed) return std::string();
    return "Over whole file: " + decimal(b.opened) + "  of:   " + opening + "      and      " +
           decimal(b.closed) + "  of:     " + closing + "\r\n";
}

std::string checkLineBalance(std::string_view text, char opening, char closing) {
    const Balance b = countBalance(text, opening, closing);
    if (b.opened == b.closed) return std::string();
    return std::string("  unbalanced ") + opening + "   and   " + closing + "\r\n";
}

std::string warningsReport(std::string_view fileBytes) {
    const auto lines = fileLines(fileBytes);
    std::string code;
    code.reserve(fileBytes.size());
    for (std::string_view line : lines)
        if (!isComment(line)) code += line;

    std::string report = checkOddCount(code, '\'');
    report += checkOddCount(code, '"');
    report += checkFileBalance(code, '(', ')');
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isComment(lines[i])) continue;
        for (const std::string& found : {checkLineBalance(lines[i], '(', ')'), checkOddCount(lines[i], '\''),
                                         checkOddCount(lines[i], '"')}) {
            if (found.empty()) continue;
            report += "line " + decimal(static_cast<long long>(i + 1)) + "  " + found + "\r\n";
        }
    }
    if (report.empty()) return " No warnings.";
    return "Warnings, hints - might not be actual errors:\r\n" + report;
}

}  // namespace travik
