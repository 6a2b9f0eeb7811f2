#include "editor/core/line_marks.h"

#include <gtest/gtest.h>

#include <string>

using namespace travik;

namespace {

// Marks written one character a line: '.' none, 'U' unsaved, 'S' saved.
LineMarks marksOf(const std::string& text) {
    LineMarks marks;
    marks.reset(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '.') marks.markChanged(i, i);
    marks.markSaved();
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == 'U') marks.markChanged(i, i);
    return marks;
}

std::string text(const LineMarks& marks) {
    std::string out;
    for (size_t i = 0; i < marks.lines(); ++i)
        out += ".US"[static_cast<int>(marks.at(i))];
    return out;
}

std::string changedLines(const LineChange& c) {
    std::string out;
    for (size_t i = 0; i < c.newLines; ++i) out += c.changed(i) ? 'x' : '-';
    return out;
}

}  // namespace

TEST(LineChange, ComparesTheLinesOfAReplacedText) {
    const struct {
        const char *before, *after;
        size_t oldLines, newLines, head, tail;
        const char* changed;  // per new line
    } cases[] = {
        {"a", "Z", 1, 1, 0, 0, "x"},
        {"a\r\nb\r\nc", "a\r\nB\r\nc", 3, 3, 0, 0, "-x-"},
        {"b\r\nc\r\nd", "b\r\nX\r\nY\r\nd", 3, 4, 1, 1, "-xx-"},
        {"b\r\nX\r\nY\r\nd", "b\r\nc\r\nd", 4, 3, 1, 1, "-x-"},
        {"\r\n", "", 2, 1, 0, 0, "x"},                 // a line break undone joins two lines
        {"", "a\r\nb\r\nc", 1, 3, 0, 0, "xxx"},        // an insertion changes every line it spans
        {"x\r\ny\r\n", "x\r\ny\r\nz\r\n", 3, 4, 2, 1, "--x-"},
        {"one\r\ntwo", "", 2, 1, 0, 0, "x"},
        {"same\r\nsame", "same\r\nsame\r\nsame", 2, 3, 1, 1, "-x-"},  // the first line never counts as the tail
    };
    for (const auto& c : cases) {
        const LineChange change = LineChange::compare(c.before, c.after);
        EXPECT_EQ(change.oldLines, c.oldLines) << c.before << " -> " << c.after;
        EXPECT_EQ(change.newLines, c.newLines) << c.before << " -> " << c.after;
        if (c.oldLines != c.newLines) {
            EXPECT_EQ(change.head, c.head) << c.before << " -> " << c.after;
            EXPECT_EQ(change.tail, c.tail) << c.before << " -> " << c.after;
        }
        EXPECT_EQ(changedLines(change), c.changed) << c.before << " -> " << c.after;
        // Undoing it changes the same places, seen from the other side.
        EXPECT_EQ(changedLines(change.reversed()), changedLines(LineChange::compare(c.after, c.before)))
            << c.before << " -> " << c.after;
    }
}

TEST(LineChange, OldLinesKeepTheirPlaceOrGo) {
    const LineChange grown = LineChange::compare("b\r\nc\r\nd", "b\r\nX\r\nY\r\nd");
    EXPECT_EQ(grown.newLineOf(0), 0u);  // head
    EXPECT_EQ(grown.newLineOf(1), 1u);  // replaced, a new line is in its place
    EXPECT_EQ(grown.newLineOf(2), 3u);  // tail, moved down
    const LineChange shrunk = grown.reversed();
    EXPECT_EQ(shrunk.newLineOf(1), 1u);
    EXPECT_EQ(shrunk.newLineOf(2), static_cast<size_t>(-1));  // no line in its place
    EXPECT_EQ(shrunk.newLineOf(3), 2u);
    const LineChange spans = LineChange::ofSpans(5, {{1, 2}, {4, 9}});
    EXPECT_EQ(changedLines(spans), "-xx-x");
    EXPECT_EQ(spans.newLineOf(3), 3u);
    EXPECT_EQ(changedLines(LineChange::whole(2, 2)), "xx");
    EXPECT_EQ(changedLines(LineChange::whole(3, 1)), "x");
}

TEST(LineMarks, FollowTheLinesOfEachEdit) {
    const struct {
        const char* name;
        const char* before;
        size_t first;
        LineChange change;
        const char* after;
    } cases[] = {
        {"same lines, some changed", "S.U..", 1, LineChange::ofSpans(3, {{0, 0}, {2, 2}}), "SUUU."},
        {"unchanged lines keep saved marks", "SSSS", 0, LineChange::ofSpans(4, {{3, 3}}), "SSSU"},
        {"lines inserted in the middle", "S.SU", 1, LineChange::compare("b\r\nc\r\nd", "b\r\nX\r\nY\r\nd"), "S.UUU"},
        {"lines removed in the middle", "S.UUSU", 1, LineChange::compare("b\r\nX\r\nY\r\nd", "b\r\nc\r\nd"), "S.USU"},
        {"a typed line break", "SS.", 0, LineChange::whole(1, 2), "UUS."},
        {"a joined line", "SUS.", 0, LineChange::whole(2, 1), "US."},
        {"everything replaced", "SU.", 0, LineChange::whole(3, 1), "U"},
        {"at the end", "..", 1, LineChange::whole(1, 3), ".UUU"},
    };
    for (const auto& c : cases) {
        LineMarks marks = marksOf(c.before);
        marks.apply(c.first, c.change);
        EXPECT_EQ(text(marks), c.after) << c.name;
    }
}

TEST(LineMarks, SaveTurnsUnsavedMarksIntoSavedOnes) {
    LineMarks marks = marksOf("U.SU.");
    marks.markSaved();
    EXPECT_EQ(text(marks), "S.SS.");
    marks.markChanged(1, 99);  // clipped to the document
    EXPECT_EQ(text(marks), "SUUUU");
    EXPECT_EQ(marks.linesWith(LineMark::Saved), std::vector<size_t>({0}));
    EXPECT_EQ(marks.at(99), LineMark::None);
    marks.reset(2);
    EXPECT_EQ(text(marks), "..");
}
