#include "run/core/diagnostics.h"

#include <algorithm>

#include "document/core/text.h"

namespace travik {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c; }
bool isLetter(char c) { return lower(c) >= 'a' && lower(c) <= 'z'; }

// Reads a decimal number of 1 to 9 digits at text[at], not starting with 0
// (so never a minute or a second of a time of day); advances at past it.
bool readNumber(std::string_view text, size_t& at, int& value) {
    size_t end = at;
    while (end < text.size() && isDigit(text[end]) && end - at < 10) ++end;
    if (end == at || end - at > 9 || (end < text.size() && isDigit(text[end])) || text[at] == '0') return false;
    value = 0;
    for (size_t i = at; i < end; ++i) value = value * 10 + (text[i] - '0');
    at = end;
    return true;
}

// Whether text starts with word, in any case, followed by a non-letter.
bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i]) return false;
    return text.size() == word.size() || !isLetter(text[word.size()]);
}

// Whether text holds word (lower case) in any case, with no letter on either side.
bool holdsWord(std::string_view text, std::string_view word) {
    for (size_t at = 0; at + word.size() <= text.size(); ++at)
        if ((at == 0 || !isLetter(text[at - 1])) && startsWithWord(text.substr(at), word)) return true;
    return false;
}

bool holdsText(std::string_view text, std::string_view lowerText) {
    for (size_t at = 0; at + lowerText.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < lowerText.size() && lower(text[at + i]) == lowerText[i]) ++i;
        if (i == lowerText.size()) return true;
    }
    return false;
}

std::string_view trimEnd(std::string_view s) {
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

std::string_view trimStart(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

bool isBlankLine(std::string_view line) { return trimStart(trimEnd(line)).empty(); }

// A line that only points at a column of the echoed statement above it.
bool isCaretLine(std::string_view line) {
    const std::string_view mark = trimStart(trimEnd(line));
    return mark == "^" || mark == "!";
}

// "FILE:LINE: message" or "FILE:LINE:COLUMN: message": the first ":digits:"
// after a non-empty file name (a file name may itself hold colons, as a
// Windows drive does). Digits after it that are no column, as the seconds of
// a time of day are not, rule it out.
bool colonForm(std::string_view line, Diagnostic& out) {
    for (size_t colon = line.find(':', 1); colon != std::string_view::npos; colon = line.find(':', colon + 1)) {
        size_t at = colon + 1;
        int number = 0, column = 0;
        if (!readNumber(line, at, number) || at >= line.size() || line[at] != ':') continue;
        if (at + 1 < line.size() && isDigit(line[at + 1])) {
            size_t after = at + 1;
            if (!readNumber(line, after, column) || after >= line.size() || line[after] != ':' ||
                (after + 1 < line.size() && isDigit(line[after + 1])))
                continue;
            at = after;
        }
        out.file = std::string(line.substr(0, colon));
        out.line = number;
        out.column = column;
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

bool awaitsMessageLine(const Diagnostic& d) {
    // "Error N in statement N at level N", word by word.
    static constexpr std::string_view pattern[] = {"error", "#", "in", "statement", "#", "at", "level", "#"};
    std::string_view rest = trimEnd(d.message);
    for (size_t i = 0; i < std::size(pattern); ++i) {
        const size_t blank = rest.find(' ');
        const std::string_view word = rest.substr(0, blank), expected = pattern[i];
        if (word.empty()) return false;
        if (expected == "#" ? !std::all_of(word.begin(), word.end(), isDigit)
                            : !(word.size() == expected.size() && startsWithWord(word, expected)))
            return false;
        const bool last = i + 1 == std::size(pattern);
        if (blank == std::string_view::npos) return last;
        if (last) return false;
        rest = rest.substr(blank + 1);
    }
    return false;
}

void addMessageLine(Diagnostic& d, std::string_view line) {
    d.message = std::string(trimEnd(d.message)) + " -- " + std::string(trimStart(trimEnd(line)));
}

ChannelReport readChannel(std::string_view output) {
    std::vector<std::string_view> lines;
    forEachLine(output, [&](std::string_view line) { lines.push_back(trimEnd(line)); });
    std::vector<bool> used(lines.size(), false);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isCaretLine(lines[i])) continue;
        used[i] = true;
        if (i > 0) used[i - 1] = true;  // the statement the caret points into
    }
    // An error without a column (SPITBOL's "duplicate label") has no caret
    // line: its statement is the nearest line above it that holds more than
    // blanks and is no diagnostic itself.
    for (size_t i = 0; i < lines.size(); ++i) {
        Diagnostic d;
        if (used[i] || !parseDiagnosticLine(lines[i], d)) continue;
        size_t above = i;
        while (above > 0 && isBlankLine(lines[above - 1])) --above;
        if (above == 0 || used[above - 1]) continue;
        Diagnostic other, before;
        if (parseDiagnosticLine(lines[above - 1], other) || isSummaryLine(lines[above - 1])) continue;
        // The message line of an error that awaits one is no statement.
        if (above >= 2 && parseDiagnosticLine(lines[above - 2], before) && awaitsMessageLine(before)) continue;
        used[above - 1] = true;
    }
    ChannelReport report;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (used[i]) continue;
        Diagnostic d;
        if (!parseDiagnosticLine(lines[i], d)) {
            if (!isBlankLine(lines[i])) report.otherLines.emplace_back(trimStart(lines[i]));
            continue;
        }
        Diagnostic next;
        if (awaitsMessageLine(d) && i + 1 < lines.size() && !used[i + 1] && !isBlankLine(lines[i + 1]) &&
            !parseDiagnosticLine(lines[i + 1], next)) {
            addMessageLine(d, lines[i + 1]);
            used[i + 1] = true;
        }
        report.diagnostics.push_back(std::move(d));
    }
    return report;
}

std::vector<Diagnostic> parseDiagnostics(std::string_view output) { return readChannel(output).diagnostics; }

bool DiagnosticMerger::take(Channel channel, const Diagnostic& d) {
    std::array<int, 2>& counts = seen_[{d.file, d.line, d.column, d.message}];
    const int mine = ++counts[channel];
    return mine > counts[1 - channel];
}

bool isSummaryLine(std::string_view line) { return holdsWord(line, "errors"); }

CheckReport readCheckOutput(std::string_view standardOutput, std::string_view standardError) {
    const ChannelReport out = readChannel(standardOutput), err = readChannel(standardError);
    CheckReport report;
    DiagnosticMerger merger;
    for (const Diagnostic& d : out.diagnostics)
        if (merger.take(DiagnosticMerger::Output, d)) report.diagnostics.push_back(d);
    for (const Diagnostic& d : err.diagnostics)
        if (merger.take(DiagnosticMerger::Error, d)) report.diagnostics.push_back(d);
    for (const std::string& line : err.otherLines)
        if (!isSummaryLine(line)) report.messages.push_back(line);
    report.otherLines = err.otherLines;
    report.otherLines.insert(report.otherLines.end(), out.otherLines.begin(), out.otherLines.end());
    return report;
}

bool complainsOfCarriageReturns(const std::vector<Diagnostic>& inSource, const std::function<long(int)>& lineLength) {
    return std::any_of(inSource.begin(), inSource.end(), [&](const Diagnostic& d) {
        if (d.column <= 0 || !holdsText(d.message, "illegal character")) return false;
        const long length = lineLength(d.line);
        return length >= 0 && d.column == length + 1;
    });
}

void RunErrorReader::feed(std::string_view bytes, std::vector<Diagnostic>& found) {
    while (!bytes.empty()) {
        const size_t lf = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, lf);
        if (!overlong_) {
            if (partial_.size() + piece.size() > kLongestLine) {
                overlong_ = true;
                partial_.clear();
            } else {
                partial_.append(piece);
            }
        }
        if (lf == std::string_view::npos) return;
        if (overlong_) line({}, found);  // an overlong line ends a waiting error all the same
        else line(partial_, found);
        partial_.clear();
        overlong_ = false;
        bytes.remove_prefix(lf + 1);
    }
}

void RunErrorReader::finish(std::vector<Diagnostic>& found) {
    if (!partial_.empty() && !overlong_) line(partial_, found);
    partial_.clear();
    overlong_ = false;
    if (pending_) found.push_back(std::move(*pending_));
    pending_.reset();
}

void RunErrorReader::line(std::string_view text, std::vector<Diagnostic>& found) {
    // A lone carriage return breaks the line too, as it does in a file.
    text = trimEnd(text);
    for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r')) {
        oneLine(text.substr(0, cr), found);
        text.remove_prefix(cr + 1);
    }
    oneLine(text, found);
}

void RunErrorReader::oneLine(std::string_view text, std::vector<Diagnostic>& found) {
    text = trimEnd(text);
    Diagnostic d;
    const bool isDiagnostic = parseDiagnosticLine(text, d);
    if (pending_) {
        if (!isDiagnostic && !isBlankLine(text)) {
            addMessageLine(*pending_, text);
            found.push_back(std::move(*pending_));
            pending_.reset();
            return;
        }
        found.push_back(std::move(*pending_));
        pending_.reset();
    }
    if (!isDiagnostic) return;
    // The place in parentheses is read only with "error" or "warning" after it.
    const bool parenthesised = text.substr(d.file.size()).starts_with('(');
    if (awaitsMessageLine(d)) pending_ = std::move(d);
    else if (parenthesised || d.message.starts_with("***")) found.push_back(std::move(d));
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
