// The pretty printer: one output line per input line, stable marker counts,
// and a second pass that changes nothing on the lines it can leave alone.
//
// The printer is not idempotent for every line: a label line whose label
// starts or ends with a control byte (bytes up to 32 that are not the
// separating blank) loses those bytes, so its first blank moves left and the
// second pass indents it differently; a label of control bytes only even
// turns the line into one that starts with a blank. Every other line is
// printed the same by the second pass, at the same levels, because the
// markers survive printing unchanged. A statement (a line that begins with a
// blank or a tab) never comes out in column 1, whatever the level: there it
// would read as a label.
#include <string>
#include <vector>

#include "document/core/text.h"
#include "fuzz_check.h"
#include "tools/core/pretty_printer.h"

using namespace travik;

namespace {

std::vector<std::string_view> splitCrLf(std::string_view text, size_t expectedLines) {
    std::vector<std::string_view> out;
    if (expectedLines == 0) return out;
    for (size_t start = 0;;) {
        const size_t p = text.find("\r\n", start);
        out.push_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 2;
    }
    return out;
}

bool isCtl(char c) { return static_cast<unsigned char>(c) <= 32; }

// A label line whose label the printer trims.
bool labelLosesBytes(std::string_view line) {
    if (line.empty() || line[0] == ' ' || line[0] == '\t' || line[0] == '*' || line[0] == '+' || line[0] == '.')
        return false;
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string_view label = line.substr(0, blank);
    return isCtl(label.front()) || isCtl(label.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = editorLines(text);
    const PrettyResult once = prettyPrint(lines);
    const auto printed = splitCrLf(once.text, lines.size());
    FUZZ_CHECK(printed.size() == lines.size());
    for (std::string_view line : printed) FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    unmatchedMarkerMessages(once.counts);

    const PrettyResult twice = prettyPrint(printed);
    const auto reprinted = splitCrLf(twice.text, printed.size());
    FUZZ_CHECK(reprinted.size() == printed.size());
    FUZZ_CHECK(twice.counts.whileCount == once.counts.whileCount && twice.counts.wendCount == once.counts.wendCount &&
               twice.counts.ifCount == once.counts.ifCount && twice.counts.fiCount == once.counts.fiCount);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool statement = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (statement) FUZZ_CHECK(printed[i].substr(0, 4) == "    ");
        if (!labelLosesBytes(line)) FUZZ_CHECK(reprinted[i] == printed[i]);
    }
    return 0;
}
