#include "run/core/diagnostics.h"

#include <algorithm>

#include "document/core/text.h"

namespace travik {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a decimal number of 1 to 9 digits at text[at]; advances at past it.
bool readNumber(std::string_view text, size_t& at, int& value) {
    size_t end = at;
    while (end < text.size() && isDigit(text[end]) && end - at < 10) ++end;
    if (end == at || end - at > 9 || (end < text.size() && isDigit(text[end]))) return false;
    value = 0;
    for (size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
    at = end;
    return value > 0;
}

// Whether text starts with word, in any case, followed by a non-letter.
bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if ((text[i] | 0x20) != word[i]) return false;
    return text.size() == word.size() || !((text[word.size()] | 0x20) >= 'a' && (text[word.size()] | 0x20) <= 'z');
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

std::string_view trimStart(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

// "FILE:LINE: message": the first ":digits:" after a non-empty file name
// (a file name may itself hold colons, as a Windows drive does).
bool colonForm(std::string_view line, Diagnostic& out) {
    for (size_t colon = line.find(':', 1); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        size_t at = colon + 1;
        int number = 0;
        if (!readNumber(line, at, number) || at >= line.size() || line[at] != ':') continue;
        out.file = std::string(line.substr(0, colon));
        out.line = number;
        out.column = 0;
        out.message = std::string(trimStart(line.substr(at + 1)));
        return true;
    }
    return false;
}

// "FILE(LINE,COLUMN) : message" or "FILE(LINE) : message".
bool parenForm(std::string_view line, Diagnostic& out) {
    for (size_t open = line.find('(', 1); open != std::string_view::npos; open = line.find('(', open + 1)) {
        size_t at = open + 1;
        int number = 0, column = 0;
        if (!readNumber(line, at, number)) continue;
        if (at < line.size() && line[at] == ',') {
            ++at;
            if (!readNumber(line, at, column)) continue;
        }
        if (at >= line.size() || line[at] != ')') continue;
        ++at;
        const std::string_view rest = trimStart(line.substr(at));
        if (rest.empty() || rest.front() != ':') continue;
        // An echoed labelled statement can look alike ("L  X = F(1) :S(L)"):
        // this form always says what kind of diagnostic follows.
        if (!startsWithWord(trimStart(rest.substr(1)), "error") &&
            !startsWithWord(trimStart(rest.substr(1)), "warning"))
            continue;
        out.file = std::string(line.substr(0, open));
        out.line = number;
        out.column = column;
        out.message = std::string(trimStart(rest.substr(1)));
        return true;
    }
    return false;
}

}  // namespace

bool parseDiagnosticLine(std::string_view line, Diagnostic& out) {
    line = trimEnd(line);
    // Echoed statements and caret lines start with a blank; a file name does not.
    if (line.empty() || isBlank(line.front())) return false;
    // Where both forms could be read, the one that names the shorter file
    // holds: the other took part of the message for a file name.
    Diagnostic colon, paren;
    const bool isColon = colonForm(line, colon) && !colon.message.empty();
    const bool isParen = parenForm(line, paren) && !paren.message.empty();
    if (!isColon && !isParen) return false;
    out = std::move((isColon && (!isParen || colon.file.size() <= paren.file.size())) ? colon : paren);
    return true;
}

std::vector<Diagnostic> parseDiagnostics(std::string_view output) {
    std::vector<Diagnostic> found;
    forEachLine(output, [&](std::string_view line) {
        Diagnostic d;
        if (parseDiagnosticLine(line, d)) found.push_back(std::move(d));
    });
    return found;
}

std::vector<std::string> firstOutputLines(std::string_view output, size_t maxLines, size_t maxBytes) {
    std::vector<std::string> lines;
    forEachLine(output, [&](std::string_view line) {
        line = trimEnd(line);
        if (lines.size() >= maxLines || trimStart(line).empty()) return;
        lines.emplace_back(line.substr(0, std::min(line.size(), maxBytes)));
    });
    return lines;
}

}  // namespace travik
