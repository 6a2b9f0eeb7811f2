#include "editor/core/line_marks.h"

#include <algorithm>

namespace travik {

namespace {

// Walks the lines of a text: each piece runs up to and with its line break.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    std::string_view next() {
        const size_t end = text_.find('\n', at_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end + 1;
        const std::string_view line = text_.substr(at_, stop - at_);
        at_ = stop;
        done_ = end == std::string_view::npos;
        return line;
    }
    /// Whether next() gave the last line.
    bool done() const { return done_; }
    /// Taken from the back: the last line, then the one before, and so on.
    std::string_view previous() {
        const size_t end = back_;
        const size_t limit = atLast_ ? end : end - 1;  // the line without its own line break
        atLast_ = false;
        const size_t lineBreak = limit == 0 ? std::string_view::npos : text_.rfind('\n', limit - 1);
        back_ = lineBreak == std::string_view::npos ? 0 : lineBreak + 1;
        return text_.substr(back_, end - back_);
    }
    void fromBack() {
        back_ = text_.size();
        atLast_ = true;
    }

private:
    std::string_view text_;
    size_t at_ = 0, back_ = 0;
    bool atLast_ = false, done_ = false;
};

size_t lineCount(std::string_view text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

}  // namespace

LineChange LineChange::compare(std::string_view oldText, std::string_view newText) {
    LineChange match;
    {
        LineCursor before(oldText), after(newText);
        while (!before.done() && !after.done()) match.differs.push_back(before.next() != after.next());
        if (before.done() && after.done()) {
            match.oldLines = match.newLines = match.differs.size();
            return match;
        }
    }
    match.differs = std::vector<bool>();
    match.oldLines = lineCount(oldText);
    match.newLines = lineCount(newText);
    const size_t m = match.oldLines, n = match.newLines;
    LineCursor before(oldText), after(newText);
    // The lines that kept their place are the common lines at the start and at the end.
    while (match.head < std::min(m, n) && before.next() == after.next()) ++match.head;
    before.fromBack();
    after.fromBack();
    // The first line follows the text before the edit, the others a line
    // break: only two first lines, or two later lines, can be the same.
    while (match.tail < std::min(m, n) - std::max<size_t>(match.head, 1) && before.previous() == after.previous())
        ++match.tail;
    return match;
}

LineChange LineChange::ofSpans(size_t lines, const std::vector<LineSpan>& changed) {
    LineChange match;
    match.oldLines = match.newLines = lines;
    match.differs.assign(lines, false);
    for (const LineSpan& span : changed)
        for (size_t l = span.first; l <= span.last && l < lines; ++l) match.differs[l] = true;
    return match;
}

LineChange LineChange::whole(size_t oldLines, size_t newLines) {
    LineChange match;
    match.oldLines = oldLines;
    match.newLines = newLines;
    if (oldLines == newLines) match.differs.assign(newLines, true);
    return match;
}

LineChange LineChange::reversed() const {
    LineChange match = *this;
    std::swap(match.oldLines, match.newLines);
    return match;
}

bool LineChange::changed(size_t newLine) const {
    if (oldLines == newLines) return newLine < differs.size() && differs[newLine];
    return newLine >= head && newLine < newLines - tail;
}

size_t LineChange::newLineOf(size_t oldLine) const {
    constexpr size_t none = static_cast<size_t>(-1);
    if (oldLine >= oldLines) return none;
    if (oldLines == newLines || oldLine < head) return oldLine;
    if (oldLine >= oldLines - tail) return oldLine + newLines - oldLines;
    return oldLine < newLines - tail ? oldLine : none;
}

void LineMarks::reset(size_t lines) { marks_.assign(lines, LineMark::None); }

void LineMarks::markChanged(size_t first, size_t last) {
    if (first >= marks_.size()) return;
    last = std::min(last, marks_.size() - 1);
    std::fill(marks_.begin() + static_cast<ptrdiff_t>(first), marks_.begin() + static_cast<ptrdiff_t>(last) + 1,
              LineMark::Unsaved);
}

void LineMarks::markSaved() {
    for (LineMark& mark : marks_)
        if (mark == LineMark::Unsaved) mark = LineMark::Saved;
}

void LineMarks::apply(size_t first, const LineChange& change) {
    if (change.oldLines == change.newLines) {
        for (size_t i = 0; i < change.differs.size(); ++i)
            if (change.differs[i] && first + i < marks_.size()) marks_[first + i] = LineMark::Unsaved;
        return;
    }
    const size_t at = std::min(first + change.head, marks_.size());
    const size_t before = change.oldLines - change.head - change.tail;
    const size_t after = change.newLines - change.head - change.tail;
    const auto where = marks_.begin() + static_cast<ptrdiff_t>(at);
    if (after > before) marks_.insert(where, after - before, LineMark::None);
    else marks_.erase(where, where + static_cast<ptrdiff_t>(std::min(before - after, marks_.size() - at)));
    if (after > 0) markChanged(at, at + after - 1);
}

std::vector<size_t> LineMarks::linesWith(LineMark mark) const {
    std::vector<size_t> lines;
    for (size_t line = 0; line < marks_.size(); ++line)
        if (marks_[line] == mark) lines.push_back(line);
    return lines;
}

}  // namespace travik
