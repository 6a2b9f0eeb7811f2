// The pretty printer: re-indents SNOBOL4 statements by the column rules and
// the structure markers /WHILE /WEND /IF /ELSE /FI, four blanks a level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace travik {

/// Lines that hold each marker, counted once per line.
struct MarkerCounts {
    int32_t whileCount = 0;
    int32_t wendCount = 0;
    int32_t ifCount = 0;
    int32_t fiCount = 0;
};

/// Applies the markers of a line: level is the line's own level (in and out),
/// nextLevel the level of the line after it.
void scanMarkers(std::string_view line, int32_t& level, int32_t& nextLevel, MarkerCounts& counts);

/// Lays out a line that holds a label, a comment or a continuation.
void indentLabelLine(std::string& line, int32_t level);

struct PrettyResult {
    std::string text;  ///< the new lines joined by CR LF, as many as went in
    MarkerCounts counts;
};

/// Lays out every line, the first at level 1.
PrettyResult prettyPrint(const std::vector<std::string_view>& lines);

/// The same for the editor's text, line by line as editorLines splits it.
PrettyResult prettyPrintText(std::string_view editorText);

/// The warnings for unmatched markers, in the order they are shown.
std::vector<std::string> unmatchedMarkerMessages(const MarkerCounts& counts);

}  // namespace travik
