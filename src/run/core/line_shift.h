// Where the lines of a text have gone since a moment: each edit replaces a
// run of lines by another, and a line of the text as it stood then is found
// in the text as it stands now. A check's diagnostics name the lines of the
// text it was given; typing on while it runs moves them.
#pragma once

#include <cstddef>
#include <vector>

namespace travik {

class LineShift {
public:
    /// Lines [first, first + oldLines) were replaced by newLines lines.
    void replaced(size_t first, size_t oldLines, size_t newLines);
    /// Forgets the edits: the text as it stands is the one lines are read from.
    void clear() { edits_.clear(); }
    bool empty() const { return edits_.empty(); }

    /// The line (0-based) that holds now what line held then: a line before
    /// an edit stays, one after it moves by the lines added or removed, and
    /// one inside it keeps its place among the new lines, or goes to the last
    /// of them where fewer came in.
    size_t map(size_t line) const;

private:
    struct Edit {
        size_t first, oldLines, newLines;
    };
    std::vector<Edit> edits_;
};

}  // namespace travik
