// Change marks: whether each line of a document changed since it was loaded,
// and whether that change is saved. One byte a line, following the lines as
// edits insert and remove them; and how the lines of a replaced text match
// those of its replacement, which decides the lines an edit marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/core/find_engine.h"

namespace travik {

enum class LineMark : uint8_t { None, Unsaved, Saved };

/// How the lines of a replaced text (old) match those of its replacement
/// (new). A text's lines are the pieces between its line breaks: a text with
/// k breaks has k + 1. With as many lines on both sides, line i of one is
/// line i of the other, changed or not; otherwise only the common first
/// (head) and last (tail) lines keep their place, and the lines between are
/// replaced.
struct LineChange {
    size_t oldLines = 1, newLines = 1;
    size_t head = 0, tail = 0;
    std::vector<bool> differs;  // per line, when the counts are the same

    /// Compares the two texts line by line.
    static LineChange compare(std::string_view oldText, std::string_view newText);
    /// A replacement that keeps the number of lines and changes the lines of
    /// the spans (counted from the replacement's first line).
    static LineChange ofSpans(size_t lines, const std::vector<LineSpan>& changed);
    /// Every line of the one side replaced by every line of the other.
    static LineChange whole(size_t oldLines, size_t newLines);
    /// The same match seen from the other side: what undoing the replacement does.
    LineChange reversed() const;
    /// Whether new line i holds other text than before.
    bool changed(size_t newLine) const;
    /// The new line that old line j becomes (a replaced line in the middle
    /// becomes the new line in its place), or npos when none is there.
    size_t newLineOf(size_t oldLine) const;
};

class LineMarks {
public:
    /// A document of the given number of lines, none marked.
    void reset(size_t lines);
    size_t lines() const { return marks_.size(); }
    LineMark at(size_t line) const { return line < marks_.size() ? marks_[line] : LineMark::None; }
    /// Lines first..last (inclusive) changed since the last save.
    void markChanged(size_t first, size_t last);
    /// Every unsaved change is saved now.
    void markSaved();
    /// The document's lines from first on were replaced as change describes:
    /// lines come and go in the middle, and the changed lines are marked;
    /// the others keep their marks.
    void apply(size_t first, const LineChange& change);
    /// Lines (ascending) that carry the mark.
    std::vector<size_t> linesWith(LineMark mark) const;

private:
    std::vector<LineMark> marks_;
};

}  // namespace travik
