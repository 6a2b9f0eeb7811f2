// The caret's line and column and the selection's length under the editor,
// followed through real key presses.
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

struct StatusFixture : ShownWindow {
    explicit StatusFixture(const std::string& file) : ShownWindow("s.sno", file) {
        position = h.window->statusBar()->findChild<QLabel*>("caretPosition");
        selection = h.window->statusBar()->findChild<QLabel*>("selectionLength");
    }
    // The status after the key, once the editor has shown its change.
    std::pair<std::string, std::string> press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(e, key, modifiers);
        return shown();
    }
    std::pair<std::string, std::string> shown() {
        e->viewport()->repaint();
        return {position->text().toStdString(), selection->isVisible() ? selection->text().toStdString() : ""};
    }
    QLabel* position = nullptr;
    QLabel* selection = nullptr;
};

using Status = std::pair<std::string, std::string>;

}  // namespace

TEST(CaretStatus, LineAndColumnAsSnobolCountsThem) {
    // Tabs reach the next multiple of four; a character of several bytes is one column.
    StatusFixture f("LOOP\tX = 1\n\t\tY\n\xC3\xA4\xE2\x82\xAC = 2\nab\tc\n");
    EXPECT_EQ(f.shown(), Status("Line 1, Column 1", ""));
    const struct {
        Qt::Key key;
        Status status;
    } steps[] = {
        {Qt::Key_Right, {"Line 1, Column 2", ""}},
        {Qt::Key_End, {"Line 1, Column 14", ""}},   // LOOP, a tab to column 9, "X = 1"
        {Qt::Key_Down, {"Line 2, Column 10", ""}},  // the end of the shorter line: two tabs and Y
        {Qt::Key_Home, {"Line 2, Column 9", ""}},   // Home goes to the first non-blank
        {Qt::Key_Left, {"Line 2, Column 5", ""}},
        {Qt::Key_Left, {"Line 2, Column 1", ""}},
        {Qt::Key_Down, {"Line 3, Column 1", ""}},
        {Qt::Key_End, {"Line 3, Column 7", ""}},    // two characters of several bytes, " = 2"
        {Qt::Key_Down, {"Line 4, Column 6", ""}},   // the end of "ab\tc"
        {Qt::Key_Left, {"Line 4, Column 5", ""}},
        {Qt::Key_Left, {"Line 4, Column 3", ""}},
    };
    for (const auto& s : steps) EXPECT_EQ(f.press(s.key), s.status);
    // Typing moves the column on.
    QTest::keyClicks(f.e, "xyz");
    EXPECT_EQ(f.shown(), Status("Line 4, Column 6", ""));
}

TEST(CaretStatus, SelectionLengthInCharacters) {
    StatusFixture f("ab\xC3\xA4\n\tX\nlast\n");
    EXPECT_EQ(f.press(Qt::Key_Right, Qt::ShiftModifier), Status("Line 1, Column 2", "1 selected"));
    EXPECT_EQ(f.press(Qt::Key_End, Qt::ShiftModifier), Status("Line 1, Column 4", "3 selected"));
    // A line break counts as one character, a tab as one.
    EXPECT_EQ(f.press(Qt::Key_Down, Qt::ShiftModifier), Status("Line 2, Column 5", "5 selected"));
    EXPECT_EQ(f.press(Qt::Key_Down, Qt::ShiftModifier), Status("Line 3, Column 4", "10 selected"));
    EXPECT_EQ(f.press(Qt::Key_Up, Qt::ShiftModifier), Status("Line 2, Column 5", "5 selected"));
    EXPECT_EQ(f.press(Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier), Status("Line 1, Column 1", ""));
    // Select All leaves the caret at the start: moving it moves the start of the selection.
    EXPECT_EQ(f.press(Qt::Key_A, Qt::ControlModifier), Status("Line 1, Column 1", "11 selected"));
    EXPECT_EQ(f.press(Qt::Key_Down, Qt::ShiftModifier), Status("Line 2, Column 1", "7 selected"));
    EXPECT_EQ(f.press(Qt::Key_Up, Qt::ShiftModifier), Status("Line 1, Column 1", "11 selected"));
    // An edit counts afresh.
    f.e->setSelectionBytes(0, 2);
    QTest::keyClicks(f.e, "Q");
    EXPECT_EQ(f.shown(), Status("Line 1, Column 2", ""));
    EXPECT_EQ(f.press(Qt::Key_Home, Qt::ShiftModifier), Status("Line 1, Column 1", "1 selected"));
    EXPECT_EQ(f.press(Qt::Key_End, Qt::ShiftModifier), Status("Line 1, Column 3", "1 selected"));

    // A file opened in place of another is counted as itself.
    f.h.writeFile("t.sno", "0123456789\n");
    f.h.script->confirmations = {ResultNo};
    f.h.open("t.sno");
    EXPECT_EQ(f.press(Qt::Key_End, Qt::ShiftModifier), Status("Line 1, Column 11", "10 selected"));
}

TEST(CaretStatus, TheWindowGrowsByTheBar) {
    Harness h;
    h.window->show();
    QStatusBar* bar = h.window->statusBar();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(h.window->centralWidget()->size(), QSize(712, 551));
    EXPECT_EQ(bar->geometry().top(), h.window->centralWidget()->geometry().bottom() + 1);
    EXPECT_EQ(h.window->height(), h.window->menuBar()->height() + 551 + bar->height());
}
