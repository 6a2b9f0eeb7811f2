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

std::string warningsReport(std::string_view fileBytes) {
    // The counts over the whole code are the sums of the counts of its lines,
    // so one pass over the lines gives both.
    long long quotes = 0, doubleQuotes = 0;
    Balance parentheses;
    std::string lineReport;
    long long number = 0;
    forEachLine(fileBytes, [&](std::string_view line) {
        ++number;
        if (isComment(line)) return;
        long long q = 0, dq = 0, open = 0, close = 0;
        for (const char c : line) {
            q += c == '\'';
            dq += c == '"';
            open += c == '(';
            close += c == ')';
        }
        quotes += q;
        doubleQuotes += dq;
        parentheses.opened += open;
        parentheses.closed += close;
        if (open == close && q % 2 == 0 && dq % 2 == 0) return;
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
