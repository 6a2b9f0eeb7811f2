#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/bracket_matcher.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kProgram =
    "    X = F(A<1>, '(' ) :S(L1)\n"
    "+       G(2\n"
    "+       )\n"
    "* (comment\n"
    "    Y = ')' (\n"
    "END\n"
    "data (\n";

}  // namespace

// The caret moved with the arrow keys; each case names the byte right of the
// caret (or left, for a caret after a bracket) and what is shown.
TEST(BracketMatcher, MatchesCodeBracketsWithColouringOnAndOff) {
    for (const bool colouring : {false, true}) {
        Harness h;
        h.writeFile("a.sno", kProgram);
        h.open("a.sno");
        h.window->syntaxColouring()->setOn(colouring);
        ASSERT_TRUE(h.showActive());
        Editor* e = h.window->editWin();
        auto* matcher = e->findChild<BracketMatcher*>();
        ASSERT_NE(matcher, nullptr);
        const std::string text = e->textBytes();
        auto pos = [&](std::string_view what, size_t offset = 0) { return static_cast<long>(text.find(what) + offset); };
        // Puts the caret one byte left of at and moves it right with the key.
        auto caretTo = [&](long at) {
            e->setCaretByte(static_cast<size_t>(at - 1));
            QTest::keyClick(e, Qt::Key_Right);
            e->viewport()->repaint();
            QApplication::processEvents();
            return matcher->shown();
        };
        using P = std::pair<long, long>;
        // Before F's "(": matches the ")" after the string, not the one in it.
        EXPECT_EQ(caretTo(pos("F(", 1)), P(pos("F(", 1), pos("'(' )", 4))) << colouring;
        // After "<" (the caret right of it): its ">".
        EXPECT_EQ(caretTo(pos("A<", 2)), P(pos("A<", 1), pos("1>", 1))) << colouring;
        // A "(" inside a string is no bracket.
        EXPECT_EQ(caretTo(pos("'('", 1)), P(-1, -1)) << colouring;
        // Across continuation lines.
        EXPECT_EQ(caretTo(pos("G(", 1)), P(pos("G(", 1), pos("+       )", 8))) << colouring;
        // The goto's brackets.
        EXPECT_EQ(caretTo(pos(":S(", 2)), P(pos(":S(", 2), pos("L1)", 2))) << colouring;
        // Comment lines and data after END hold no brackets; an unmatched one is shown as such.
        EXPECT_EQ(caretTo(pos("* (", 2)), P(-1, -1)) << colouring;
        EXPECT_EQ(caretTo(pos("' (", 2)), P(pos("' (", 2), -1)) << colouring;
        if (colouring) {
            EXPECT_EQ(caretTo(pos("data (", 5)), P(-1, -1));
        }
        EXPECT_EQ(caretTo(pos("    Y")), P(-1, -1)) << colouring;
    }
}
