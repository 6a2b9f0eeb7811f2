#include <gtest/gtest.h>

#include "run/core/line_shift.h"

using namespace travik;

TEST(LineShift, LinesFollowTheEditsInTheirOrder) {
    struct Edit {
        size_t first, oldLines, newLines;
    };
    struct Case {
        const char* what;
        std::vector<Edit> edits;
        std::vector<std::pair<size_t, size_t>> lines;  // then, now
    };
    const Case cases[] = {
        {"no edit", {}, {{0, 0}, {7, 7}}},
        {"typing within a line", {{3, 1, 1}}, {{2, 2}, {3, 3}, {4, 4}}},
        {"Enter on line 3", {{3, 1, 2}}, {{2, 2}, {3, 3}, {4, 5}, {100, 101}}},
        {"lines 2 to 4 joined into one", {{2, 3, 1}}, {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}}},
        {"a paste of ten lines over two", {{5, 2, 10}}, {{5, 5}, {6, 6}, {7, 15}}},
        {"the first line deleted, then a line added above line 4",
         {{0, 2, 1}, {3, 1, 2}},
         {{0, 0}, {1, 0}, {2, 1}, {4, 3}, {5, 5}}},
        {"a whole text replaced by nothing", {{0, 9, 0}}, {{0, 0}, {8, 0}, {9, 0}}},
    };
    for (const Case& c : cases) {
        LineShift shift;
        for (const Edit& e : c.edits) shift.replaced(e.first, e.oldLines, e.newLines);
        for (const auto& [then, now] : c.lines) EXPECT_EQ(shift.map(then), now) << c.what << ", line " << then;
        shift.clear();
        EXPECT_EQ(shift.map(c.lines.back().first), c.lines.back().first) << c.what;
    }
}
