// Diagnostics shown where they are: the margin mark, the underline, the
// tooltip, marks that move with the text, and F8 / Shift+F8 from one to the next.
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

#include "editor/diagnostic_marks.h"
#include "editor/editor.h"
#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

using Lines = std::vector<int>;

// A point inside the character at byte position, in the viewport.
QPoint onCharacter(Editor* e, size_t position) {
    const QRect r = e->characterRect(position);
    return QPoint(r.left() + 2, r.top() + r.height() / 2);
}

// A point of the margin beside a line.
QPoint inMargin(Editor* e, int line) { return QPoint(5, onCharacter(e, e->lineStartByte(line)).y()); }

// The tooltip shown when the mouse rests at point (as Qt tells the viewport); empty when none is.
QString toolTipShownAt(Editor* e, const QPoint& point) {
    QHelpEvent help(QEvent::ToolTip, point, e->viewport()->mapToGlobal(point));
    const bool shown = QApplication::sendEvent(e->viewport(), &help) && help.isAccepted();
    return shown && QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

TEST(DiagnosticMarks, AMarkBesideTheLineItsPlaceUnderlinedAndTheMessageOnIt) {
    ShownWindow w(QStringLiteral("p.sno"), "    X = 1\n    Y = F(( )))\n    Z = (3 +\nEND\n");
    Editor* e = w.e;
    DiagnosticMarks* marks = w.h.window->diagnosticMarks();
    marks->setMarks({{1, 15, false, "error 224 -- unbalanced right parenthesis", 0},
                     {2, 0, true, "warning: no column", 1},
                     {1, 9, false, "error 2 -- at the name", 2}});
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({1}));
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({2}));
    // A column marks the character there, or the whole name it falls in; no
    // column, the statement without the blanks before it.
    EXPECT_EQ(marks->position(0), e->lineStartByte(1) + 14);
    EXPECT_EQ(marks->position(1), e->lineStartByte(2) + 4);
    EXPECT_EQ(marks->position(2), e->lineStartByte(1) + 8);

    const QPoint paren = onCharacter(e, e->lineStartByte(1) + 14);
    EXPECT_EQ(toolTipShownAt(e, paren), "error 224 -- unbalanced right parenthesis");
    EXPECT_EQ(toolTipShownAt(e, onCharacter(e, e->lineStartByte(2) + 10)), "warning: no column");
    EXPECT_EQ(toolTipShownAt(e, onCharacter(e, e->lineStartByte(0) + 4)), "");  // no mark there
    // In the margin, every message of the line.
    EXPECT_EQ(toolTipShownAt(e, inMargin(e, 1)), "error 224 -- unbalanced right parenthesis\nerror 2 -- at the name");
    EXPECT_EQ(toolTipShownAt(e, inMargin(e, 0)), "");

    // Two lines put in above: everything moves with its text.
    e->setCaretByte(0);
    QTest::keyClick(e, Qt::Key_Return);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({3}));
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({4}));
    EXPECT_EQ(marks->position(0), e->lineStartByte(3) + 14);
    EXPECT_EQ(marks->lineOf(1), 4);
    EXPECT_EQ(toolTipShownAt(e, onCharacter(e, e->lineStartByte(3) + 14)), "error 224 -- unbalanced right parenthesis");
    EXPECT_EQ(toolTipShownAt(e, inMargin(e, 4)), "warning: no column");

    // Colouring gives the editor another document: the marks come along.
    w.h.window->findChild<QAction*>(QStringLiteral("syntaxColouringMenuItem"))->trigger();
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({3}));
    EXPECT_EQ(toolTipShownAt(e, onCharacter(e, e->lineStartByte(3) + 14)), "error 224 -- unbalanced right parenthesis");
    w.h.window->findChild<QAction*>(QStringLiteral("syntaxColouringMenuItem"))->trigger();

    // The next check's marks take the place of these.
    marks->setMarks({{0, 0, true, "warning: new", 0}});
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines());
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({0}));
    EXPECT_EQ(toolTipShownAt(e, onCharacter(e, e->lineStartByte(3) + 14)), "");
    marks->clear();
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines());
}

TEST(DiagnosticMarks, FollowTheListAndF8GoesFromOneToTheNext) {
    Editor plain;
    for (QKeyCombination key : {QKeyCombination(Qt::Key_F8), Qt::SHIFT | Qt::Key_F8})
        EXPECT_EQ(plain.standardCommands()->boundTo(key.toCombined()), nullptr);

    ShownWindow w(QStringLiteral("g.sno"),
                  "START   X = 1   :(NOWHERE)\n"
                  "        Y = 2   :S(GONE)\n"
                  "        Z = 3   :(START)\n"
                  "END\n");
    Editor* e = w.e;
    QListWidget* list = w.h.window->errorListBox();
    w.h.window->findUndefinedLabelsClick();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({0, 1}));
    const size_t nowhere = e->lineStartByte(0) + 18, gone = e->lineStartByte(1) + 19;

    e->setFocus();
    e->setCaretByte(e->lineStartByte(2));
    QTest::keyClick(e, Qt::Key_F8);  // round the end to the first
    EXPECT_EQ(e->caretByte(), nowhere);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(w.h.window->statusBar()->currentMessage(), "warning: the label NOWHERE is not defined");
    QTest::keyClick(e, Qt::Key_F8);
    EXPECT_EQ(e->caretByte(), gone);
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(e, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(e->caretByte(), nowhere);
    QTest::keyClick(e, Qt::Key_F8, Qt::ShiftModifier);  // and back round the start
    EXPECT_EQ(e->caretByte(), gone);
    EXPECT_EQ(QApplication::focusWidget(), e);
    // Each was a jump: Go Back retraces them.
    QTest::keyClick(e, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(e->caretByte(), nowhere);

    // A line put in above: Enter on an item goes to where its mark now is.
    e->setCaretByte(0);
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines({1, 2}));
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e->caretLine(), 2);

    // A list cleared (Open clears it) takes the marks along.
    w.h.script->confirmations = {ResultNo};
    w.h.open(QStringLiteral("g.sno"));
    QApplication::processEvents();
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kWarningMarker), Lines());
    e->setFocus();
    QTest::keyClick(e, Qt::Key_F8);
    EXPECT_EQ(w.h.window->statusBar()->currentMessage(), "No errors or warnings are marked in the text.");
}

TEST(DiagnosticMarks, AMarkGoesWithItsLinesTextWhereverTheLinesBreak) {
    ShownWindow w(QStringLiteral("m.sno"), "    X = 1\n    Y = F(( )))\n    Z = 3\nEND\n");
    Editor* e = w.e;
    DiagnosticMarks* marks = w.h.window->diagnosticMarks();
    // Where the mark, its margin mark, its tooltip and F8 are, on the line the text holds.
    auto expectOn = [&](int line, size_t column, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({line}));
        EXPECT_EQ(marks->lineOf(7), line);
        EXPECT_EQ(marks->position(0), e->lineStartByte(line) + column);
        EXPECT_EQ(toolTipShownAt(e, inMargin(e, line)), "error 224");
    };
    marks->setMarks({{1, 15, false, "error 224", 7}});
    expectOn(1, 14, "shown");
    e->setFocus();
    e->setCaretByte(e->lineStartByte(1));
    QTest::keyClick(e, Qt::Key_Return);  // a line opened above the marked one
    expectOn(2, 14, "Enter at the line's start");
    QTest::keyClick(e, Qt::Key_Backspace);
    expectOn(1, 14, "the lines joined again");
    e->setCaretByte(e->lineStartByte(1) + 8);
    QTest::keyClick(e, Qt::Key_Return);  // the line broken before the underlined bracket
    expectOn(2, e->lineBytes(2).rfind(')'), "Enter in the line");
    e->undo();
    expectOn(1, 14, "undone");
    // The whole text replaced by one with the same lines (a tool's result): each mark stays on its line.
    marks->setMarks({{0, 0, false, "error 224", 7}, {2, 0, false, "error 224", 8}});
    const std::string text(e->rangeView(0, e->length()));
    e->replaceRange(0, e->length(), text);
    EXPECT_EQ(e->markerLines(DiagnosticMarks::kErrorMarker), Lines({0, 2}));
    EXPECT_EQ(marks->lineOf(7), 0);
    EXPECT_EQ(marks->lineOf(8), 2);
}
