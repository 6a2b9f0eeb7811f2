// Enter keeps the indentation of SNOBOL4 statements: real key presses on the editor.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"

using namespace travik;

namespace {

// Loads text with "|" marking the caret (lines joined by LF in the table).
void loadWithCaret(Editor& e, std::string text) {
    const size_t caret = text.find('|');
    text.erase(caret, 1);
    e.loadFileBytes(text);
    // The editor joins lines by CR LF: one more byte per line break before the caret.
    size_t breaks = 0;
    for (size_t i = 0; i < caret; ++i) breaks += text[i] == '\n';
    e.setCaretByte(caret + breaks);
}

std::string withCrLf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

TEST(AutoIndent, EnterStartsTheLineUnderTheStatement) {
    const struct {
        const char* before;  // "|" is the caret
        const char* after;   // after Enter and typing "Y"
    } cases[] = {
        {"    X = 1|", "    X = 1\n    Y"},
        {"\tX = 1|\nEND", "\tX = 1\n\tY\nEND"},
        {"LOOP    X = X + 1|", "LOOP    X = X + 1\n        Y"},
        {"LOOP\tX = X + 1|", "LOOP\tX = X + 1\n        Y"},
        {"    X = |1", "    X = \n    Y1"},       // the rest of the line moves down, indented
        {"|    X = 1", "\nY    X = 1"},             // at column 1 the line just moves down
        {"  |  X = 1", "  \n  Y  X = 1"},
        {"* comment|", "* comment\nY"},
        {"-INCLUDE 'a.inc'|", "-INCLUDE 'a.inc'\nY"},
        {"+    'more'|", "+    'more'\nY"},
        {".    'more'|", ".    'more'\nY"},
        {"END|", "END\nY"},
        {"    X = 1\n|\nEND", "    X = 1\n\nY\nEND"},  // an empty line
    };
    Editor e;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        loadWithCaret(e, c.before);
        QTest::keyClick(&e, Qt::Key_Return);
        QTest::keyClicks(&e, "Y");
        EXPECT_EQ(e.textBytes(), withCrLf(c.after));
    }
    // The keypad's Enter and Shift+Enter do the same.
    loadWithCaret(e, "    X = 1|");
    QTest::keyClick(&e, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&e, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(e.textBytes(), withCrLf("    X = 1\n    \n    "));
}

TEST(AutoIndent, EnterAndItsIndentationUndoAsOneStep) {
    Editor e;
    loadWithCaret(e, "LOOP    X = X + 1|\nEND");
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.textBytes(), withCrLf("LOOP    X = X + 1\n        \nEND"));
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.textBytes(), withCrLf("LOOP    X = X + 1\nEND"));
    QTest::keyClick(&e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.textBytes(), withCrLf("LOOP    X = X + 1\n        \nEND"));

    // A selection is replaced by the line break; the indentation follows the text before it.
    loadWithCaret(e, "    X = |1 + 2");
    e.setSelectionBytes(8, 13);
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.textBytes(), withCrLf("    X = \n    "));
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.textBytes(), "    X = 1 + 2");
}

TEST(AutoIndent, PastedLinesKeepTheirOwnIndentation) {
    Editor e;
    loadWithCaret(e, "    X = 1|");
    QApplication::clipboard()->setText(QStringLiteral("\nA\nB"));
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.textBytes(), withCrLf("    X = 1\nA\nB"));
}
