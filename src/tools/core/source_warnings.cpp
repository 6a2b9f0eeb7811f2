#include "tools/core/source_warnings.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

constexpr uint64_t kOnes = 0x0101010101010101ull, kLows = 0x7f7f7f7f7f7f7f7full;

// The high bit of each byte of word that equals c, exactly.
inline uint64_t bytesEqual(uint64_t word, char c) {
    const uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & kLows) + kLows) | x | kLows);
}

// How many bytes bytesEqual flagged (the machine may lack a popcount instruction).
inline long long flagCount(uint64_t flags) { return static_cast<long long>(((flags >> 7) * kOnes) >> 56); }

struct LineCounts {
    long long quotes = 0, doubleQuotes = 0, open = 0, close = 0;
    void add(char c) {
        quotes += c == '\'';
        doubleQuotes += c == '"';
        open += c == '(';
        close += c == ')';
    }
};

// Calls onLine(line, counts) for each line of text as forEachLine finds them,
// with the counts of the line's quotes, double quotes and parentheses. The
// text is read eight bytes at a time where the machine is little-endian.
template <typename F>
void forEachCountedLine(std::string_view text, F&& onLine) {
    const char* const data = text.data();
    const char* p = data;
    const char* const end = data + text.size();
    const char* start = p;
    LineCounts counts;
    while (p < end) {
        if (std::endian::native == std::endian::little && end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, 8);
            const uint64_t breaks = bytesEqual(word, '\r') | bytesEqual(word, '\n');
            const int plain = breaks ? std::countr_zero(breaks) / 8 : 8;
            const uint64_t mask = plain == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * plain)) - 1;
            counts.quotes += flagCount(bytesEqual(word, '\'') & mask);
            counts.doubleQuotes += flagCount(bytesEqual(word, '"') & mask);
            counts.open += flagCount(bytesEqual(word, '(') & mask);
            counts.close += flagCount(bytesEqual(word, ')') & mask);
            p += plain;
            if (plain == 8) continue;
        } else if (*p != '\r' && *p != '\n') {
            counts.add(*p++);
            continue;
        }
        // A line break: CR LF, LF or CR.
        onLine(std::string_view(start, static_cast<size_t>(p - start)), counts);
        p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        start = p;
        counts = LineCounts();
    }
    if (start < end) onLine(std::string_view(start, static_cast<size_t>(end - start)), counts);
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
