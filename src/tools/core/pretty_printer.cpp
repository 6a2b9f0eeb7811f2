#include "tools/core/pretty_printer.h"

#include <algorithm>

#include "document/core/text.h"

namespace travik {

namespace {

bool holds(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

void appendBlanks(std::string& out, long long count) {
    if (count > 0) out.append(static_cast<size_t>(count), ' ');
}

long long columnsOf(int32_t level) { return static_cast<long long>(level) * 4; }

}  // namespace

void scanMarkers(std::string_view line, int32_t& level, int32_t& nextLevel, MarkerCounts& counts) {
    nextLevel = level;
    if (line.find('/') == std::string_view::npos) return;  // no marker can stand here
    if (holds(line, "/WHILE")) {
        nextLevel = level + 1;
        ++counts.whileCount;
    }
    if (holds(line, "/WEND")) {
        --level;
        nextLevel = level;
        ++counts.wendCount;
    } else if (holds(line, "/IF")) {
        nextLevel = level + 1;
        ++counts.ifCount;
    } else if (holds(line, "/ELSE")) {
        --level;
        nextLevel = level + 1;
    } else if (holds(line, "/FI")) {
        --level;
        nextLevel = level;
        ++counts.fiCount;
    }
}

namespace {

// Appends the layout of a line that does not begin with a blank; false when
// the line stays as it is (no blank after a label).
bool appendLabelLine(std::string& out, std::string_view line, int32_t level) {
    if (!line.empty() && (line[0] == '*' || line[0] == '+' || line[0] == '.')) {
        out += line[0];
        out += ' ';
        appendBlanks(out, columnsOf(level) - 2);
        out += trimControls(line.substr(1));
        return true;
    }
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    out += trimControls(line.substr(0, blank));
    out += ' ';
    appendBlanks(out, columnsOf(level) - static_cast<long long>(blank + 1));
    out += trimControls(line.substr(blank + 1));
    return true;
}

}  // namespace

void indentLabelLine(std::string& line, int32_t level) {
    std::string out;
    if (appendLabelLine(out, line, level)) line = std::move(out);
}

namespace {

// Lays out the lines that eachLine hands over; bytes is about their size.
template <typename EachLine>
PrettyResult prettyPrintLines(size_t bytes, EachLine&& eachLine) {
    PrettyResult result;
    result.text.reserve(bytes + bytes / 4);
    int32_t nextLevel = 1;
    bool first = true;
    eachLine([&](std::string_view line) {
        if (!first) result.text += "\r\n";
        first = false;
        int32_t level = nextLevel;
        scanMarkers(line, level, nextLevel, result.counts);
        // A tab in column 1 starts an unlabelled statement, just as a blank does.
        // A statement is never laid out below level 1: in column 1 SNOBOL4
        // would read its first word as a label. Stray closing markers (a
        // "/FI" inside "/FILE" in a comment, say) still lower the level the
        // markers count with; only the layout is held at one level.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            appendBlanks(result.text, columnsOf(std::max(level, int32_t{1})));
            result.text += trimControls(line);
        } else if (!appendLabelLine(result.text, line, level)) {
            result.text += line;
        }
    });
    return result;
}

}  // namespace

PrettyResult prettyPrint(const std::vector<std::string_view>& lines) {
    size_t bytes = 0;
    for (std::string_view line : lines) bytes += line.size() + 2;
    return prettyPrintLines(bytes, [&](auto&& onLine) {
        for (std::string_view line : lines) onLine(line);
    });
}

PrettyResult prettyPrintText(std::string_view editorText) {
    return prettyPrintLines(editorText.size(), [&](auto&& onLine) {
        if (editorText.empty()) return;
        if (forEachLine(editorText, onLine)) onLine(std::string_view());
    });
}

std::vector<std::string> unmatchedMarkerMessages(const MarkerCounts& c) {
    std::vector<std::string> messages;
    if (c.whileCount != c.wendCount)
        messages.push_back("Warning - /WHILE - /WEND unmatched, " + decimal(c.whileCount) + "  and  " +
                           decimal(c.wendCount) + " occurrences.");
    if (c.ifCount != c.fiCount)
        messages.push_back("Warning - /IF - /FI unmatched, " + decimal(c.ifCount) + "  and " +
                           decimal(c.fiCount) + " occurrences.");
    return messages;
}

}  // namespace travik
