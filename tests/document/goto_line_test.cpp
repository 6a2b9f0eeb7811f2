#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

TEST(GotoLine, AsksWithTheRangeAndGoesToTheLineStart) {
    Harness h;
    std::string text;
    for (int i = 1; i <= 1000000; ++i) text += "    X = " + std::to_string(i) + "\n";
    h.writeFile("big.sno", text);
    h.open("big.sno");
    ASSERT_TRUE(h.showActive());
    Editor* editor = h.window->editWin();
    editor->setFocus();

    h.script->inputs = {{true, " 765432 "}};
    QTest::keyClick(editor, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(h.script->shown.back().caption, "Go to Line");
    EXPECT_EQ(h.script->shown.back().text, "Line number (1 - 1000000):");
    EXPECT_EQ(editor->caretLine(), 765431);
    EXPECT_EQ(editor->caretByte(), editor->lineStartByte(765431));
    EXPECT_TRUE(editor->selectedBytes().empty());
    const int first = static_cast<int>(static_cast<QsciScintillaBase*>(editor)->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int shown = static_cast<int>(static_cast<QsciScintillaBase*>(editor)->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    EXPECT_GE(765431, first);
    EXPECT_LT(765431, first + shown);

    // Bad input says so and moves nothing; Cancel moves nothing.
    for (const char* bad : {"", "abc", "0", "1000001", "-5", "12x", "99999999999"}) {
        h.script->inputs = {{true, bad}};
        h.window->gotoLineMenuItemClick();
        EXPECT_EQ(h.script->texts("message").last(),
                  QStringLiteral("\"%1\" is not a line number from 1 to 1000000.").arg(bad));
        EXPECT_EQ(editor->caretLine(), 765431);
    }
    h.script->inputs = {{false, "5"}};
    h.window->gotoLineMenuItemClick();
    EXPECT_EQ(editor->caretLine(), 765431);
    h.script->inputs = {{true, "1000000"}};
    h.window->gotoLineMenuItemClick();
    EXPECT_EQ(editor->caretByte(), editor->lineStartByte(999999));
}
