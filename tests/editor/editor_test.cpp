#include "editor/editor.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <gtest/gtest.h>

#include "document/core/text.h"
#include "document/find_dialog.h"
#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

using Lines = std::vector<int>;

}  // namespace

TEST(EditorAdapter, LinesEditsAndChangeMarks) {
    Editor e;
    int edits = 0;
    QObject::connect(&e, &Editor::edited, [&] { ++edits; });
    e.loadFileBytes("");
    EXPECT_EQ(e.lineCount(), 0);
    e.loadFileBytes(std::string("a\0b\nsecond\n\n", 12));
    EXPECT_EQ(e.lineCount(), 3);
    EXPECT_EQ(e.lineBytes(0), std::string("a\0b", 3));
    EXPECT_EQ(e.textBytes(), std::string("a\0b\r\nsecond\r\n", 13));
    EXPECT_EQ(edits, 0);  // loading is no edit
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines());

    e.setCaretByte(5);
    QTest::keyClick(&e, Qt::Key_X);
    EXPECT_EQ(e.lineBytes(1), "xsecond");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({1}));
    e.markChangesSaved();
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines());
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines({1}));
    e.replaceRange(0, 1, "Z");
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({0}));
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines({1}));
}

// Editor text loads byte for byte (a lone CR, a final break), and a copy of
// the text is the text wherever the last edit left Scintilla's gap.
TEST(EditorAdapter, EditorTextLoadsAndCopiesAsItIs) {
    Editor e;
    const std::string text("a\rb\r\n\0c\r\n", 9);
    e.loadEditorText(text);
    EXPECT_EQ(e.textBytes(), text);
    for (const size_t at : {size_t{0}, size_t{4}, text.size()}) {
        e.replaceRange(at, at, "XY");
        std::string copy(e.length() + 1, '#');  // one byte more, which stays
        e.copyText(copy.data());
        EXPECT_EQ(copy, e.textBytes() + "#") << at;
    }
}

TEST(EditorAdapter, BookmarksAndBlockIndent) {
    Editor e;
    e.loadFileBytes("one\ntwo\nthree\n");
    e.gotoLine(2);
    e.toggleBookmark(3);
    EXPECT_EQ(e.markerLines(Editor::kBookmarkFirst + 3), Lines({2}));
    e.gotoLine(0);
    e.gotoBookmark(3);
    EXPECT_EQ(e.caretLine(), 2);
    e.toggleBookmark(3);  // on the same line: cleared
    e.gotoLine(0);
    e.gotoBookmark(3);
    EXPECT_EQ(e.caretByte(), 0u);

    e.setSelectionBytes(0, 6);  // lines 1 and 2
    e.blockIndent(true);
    EXPECT_EQ(e.textBytes(), "    one\r\n    two\r\nthree");
    e.blockIndent(false);
    EXPECT_EQ(e.textBytes(), "one\r\ntwo\r\nthree");
}

TEST(EditorAdapter, TabMovesTheFocusOn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* e = new Editor(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(e);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->textBytes(), "");
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(e->hasFocus());  // a tab stop, reached like any field
    QTest::keyClick(e, Qt::Key_Backtab);
    EXPECT_TRUE(before->hasFocus());
    EXPECT_EQ(e->textBytes(), "");
}

// A short file opened after a long one does not keep the long one's scroll width.
TEST(EditorAdapter, LoadingResetsTheScrollWidth) {
    Editor e;
    e.resize(300, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    auto shownWidth = [&](const std::string& file) {
        e.loadFileBytes(file);
        e.repaint();  // the width grows as lines are laid out
        return e.scrollWidth();
    };
    const int shortWidth = shownWidth("X = 1\n");
    const int longWidth = shownWidth(std::string(2000, 'x') + "\n");
    EXPECT_GT(longWidth, 10 * std::max(shortWidth, 100));
    EXPECT_EQ(shownWidth("X = 1\n"), shortWidth);
}

// Loaded documents replace the one the editor was created with, which
// QScintilla's own document handle still names: that handle stays usable.
TEST(EditorAdapter, QScintillaDocumentHandleOutlivesLoads) {
    Editor e;
    e.loadFileBytes("one\n");
    e.loadFileBytes("two\n");
    {
        QsciScintilla other;
        other.setDocument(static_cast<QsciScintilla&>(e).document());
        EXPECT_EQ(other.length(), 0);
    }
    EXPECT_EQ(e.textBytes(), "two");
}

// The Undo command and the Ctrl+Z key mark the same lines after an undo: the
// lines whose text the undo changed.
TEST(EditorAdapter, UndoMarksTheLinesItChanges) {
    const std::string file = "one\n    two\nthree\n    four\nfive\nsix\n";
    const struct {
        const char* name;
        void (*edit)(Editor&);
    } cases[] = {
        {"whole text, fewer lines", [](Editor& e) { e.replaceRange(0, e.length(), "x\r\ny"); }},
        {"lines deleted", [](Editor& e) { e.replaceRange(5, 21, ""); }},
        {"lines inserted", [](Editor& e) { e.replaceRange(12, 12, "a\r\nb\r\nc"); }},
        {"scattered steps",
         [](Editor& e) {
             e.setSelectionBytes(5, 30);
             e.blockIndent(false);  // lines 2 and 4 change, line 3 does not
         }},
        {"typed",
         [](Editor& e) {
             e.setCaretByte(14);
             QTest::keyClick(&e, Qt::Key_Q);
             QTest::keyClick(&e, Qt::Key_Return);
         }},
    };
    for (const auto& c : cases) {
        Editor fast, reference;
        int edits = 0;
        QObject::connect(&fast, &Editor::edited, [&] { ++edits; });
        for (Editor* e : {&fast, &reference}) {
            e->loadFileBytes(file);
            c.edit(*e);
            e->markChangesSaved();
        }
        const std::string edited = fast.textBytes();
        edits = 0;
        fast.undo();
        QTest::keyClick(&reference, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(fast.textBytes(), edited) << c.name;
        EXPECT_EQ(fast.textBytes(), reference.textBytes()) << c.name;
        EXPECT_GT(edits, 0) << c.name;
        EXPECT_NE(fast.markerLines(Editor::kUnsavedMarker), Lines()) << c.name;
        EXPECT_EQ(fast.markerLines(Editor::kUnsavedMarker), reference.markerLines(Editor::kUnsavedMarker)) << c.name;
        EXPECT_EQ(fast.markerLines(Editor::kSavedMarker), reference.markerLines(Editor::kSavedMarker)) << c.name;
    }
}

TEST(EditorAdapter, AnEditThatAddsLinesKeepsTheMarksAroundIt) {
    Editor e;
    e.loadFileBytes("a\nb\nc\nd\ne\n");
    e.gotoLine(3);
    e.toggleBookmark(1);
    const int bookmark = Editor::kBookmarkFirst + 1;
    e.replaceRange(3, 10, "b\r\nX\r\nY\r\nd");  // lines b..d become b, X, Y, d
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({2, 3}));
    EXPECT_EQ(e.markerLines(bookmark), Lines({4}));
    e.undo();
    EXPECT_EQ(e.textBytes(), "a\r\nb\r\nc\r\nd\r\ne");
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({2}));
    EXPECT_EQ(e.markerLines(bookmark), Lines({3}));
    e.redo();
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({2, 3}));
    EXPECT_EQ(e.markerLines(bookmark), Lines({4}));

    // Undoing a line break joins two lines: the joined line has changed.
    e.setCaretByte(1);
    QTest::keyClick(&e, Qt::Key_Return);
    e.markChangesSaved();
    e.undo();
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({0}));
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines({2, 3}));
    EXPECT_EQ(e.markerLines(bookmark), Lines({4}));
}

TEST(EditorAdapter, UndoAndRedoOfReplaceAllMarkOnlyTheLinesTheyChange) {
    Harness h;
    std::string file;
    for (int n = 1; n <= 13; ++n) file += (n == 1 || n == 13 ? "        COUNT = " : "        X = ") + std::to_string(n) + "\n";
    h.writeFile("r.sno", file);
    h.open("r.sno");
    Editor& e = *h.window->editWin();
    h.window->show();
    e.setFocus();
    // A saved edit on line 5, an unsaved one on line 8, bookmark 3 on line 7.
    e.gotoLine(4);
    QTest::keyClick(&e, Qt::Key_A);
    e.markChangesSaved();
    e.gotoLine(7);
    QTest::keyClick(&e, Qt::Key_B);
    e.gotoLine(6);
    e.toggleBookmark(3);

    FindDialog* replace = h.window->replaceDialog();
    h.window->replaceMenuItemClick();
    replace->findEdit()->setText("COUNT");
    replace->replaceEdit()->setText("N");
    replace->replaceAllButton()->click();
    ASSERT_EQ(h.script->texts("box"), QStringList({"2  replacements made."}));
    const Lines unsaved{0, 7, 12}, saved{4}, bookmark{6};
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), unsaved);

    e.setFocus();
    for (const auto key : {Qt::Key_Z, Qt::Key_Y}) {  // undo, then redo
        QTest::keyClick(&e, key, Qt::ControlModifier);
        EXPECT_EQ(e.textBytes().find("COUNT") != std::string::npos, key == Qt::Key_Z);
        EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), unsaved);
        EXPECT_EQ(e.markerLines(Editor::kSavedMarker), saved);
        EXPECT_EQ(e.markerLines(Editor::kBookmarkFirst + 3), bookmark);
    }
}

TEST(EditorAdapter, PrettyAndItsUndoMarkOnlyTheLinesTheyChange) {
    Harness h;
    h.writeFile("p.sno", "    X = 1\n Y = 2\n    Z = 3\n*   note\n  W = 4\nEND\n");
    h.open("p.sno");
    Editor& e = *h.window->editWin();
    const std::string before = e.textBytes();
    h.window->newUnitppClick();
    const auto lines = editorLines(before);
    Lines changed;
    for (int line = 0; line < e.lineCount(); ++line)
        if (e.lineBytes(line) != lines[static_cast<size_t>(line)]) changed.push_back(line);
    ASSERT_EQ(changed, Lines({1, 4}));
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), changed);
    h.window->undoMenuItemClick();
    EXPECT_EQ(e.textBytes(), before);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), changed);
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines());
}

// The gutter shows the change marks of the lines in view, in their colours'
// markers, and follows a scroll and an edit that moves lines.
TEST(EditorAdapter, TheGutterShowsTheMarksOfTheLinesInView) {
    Editor e;
    e.resize(300, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    std::string file;
    for (int n = 0; n < 300; ++n) file += "X = " + std::to_string(n) + "\n";
    e.loadFileBytes(file);
    e.replaceRange(0, 1, "Y");  // line 0
    e.replaceRange(e.length() - 1, e.length(), "8");  // line 299
    e.markChangesSaved();
    e.setCaretByte(8);
    QTest::keyClick(&e, Qt::Key_Z);               // line 1
    e.repaint();
    EXPECT_EQ(e.markersShown(Editor::kSavedMarker), Lines({0}));
    EXPECT_EQ(e.markersShown(Editor::kUnsavedMarker), Lines({1}));

    e.setFirstVisibleLine(299);  // as far as it goes: the last page
    e.repaint();
    EXPECT_EQ(e.markersShown(Editor::kSavedMarker), Lines({299}));
    EXPECT_EQ(e.markersShown(Editor::kUnsavedMarker), Lines());

    e.replaceRange(0, 0, "A\r\nB\r\n");  // two lines more above the view
    e.setFirstVisibleLine(301);
    e.repaint();
    EXPECT_EQ(e.markersShown(Editor::kSavedMarker), Lines({301}));
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({0, 1, 2, 3}));
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines({301}));
    e.undo();
    e.setFirstVisibleLine(0);
    e.repaint();
    EXPECT_EQ(e.markersShown(Editor::kUnsavedMarker), Lines({0, 1}));  // the undo changed line 0 again
    EXPECT_EQ(e.markerLines(Editor::kSavedMarker), Lines({299}));
}

// Typing on a marked line leaves the gutter's markers where they are; edits
// that add or remove lines move them: each time the gutter shows the marks
// of the lines in view.
TEST(EditorAdapter, TheGutterFollowsTypingAndEditsThatMoveLines) {
    Editor e;
    e.resize(300, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    std::string file;
    for (int n = 0; n < 100; ++n) file += "X = " + std::to_string(n) + "\n";
    e.loadFileBytes(file);
    e.replaceRange(e.lineStartByte(3), e.lineStartByte(3) + 1, "Y");
    e.replaceRange(e.lineStartByte(6), e.lineStartByte(6) + 1, "Y");
    e.markChangesSaved();
    e.setCaretByte(e.lineStartByte(1) + 2);
    QTest::keyClick(&e, Qt::Key_Z);
    e.repaint();
    ASSERT_EQ(e.markersShown(Editor::kUnsavedMarker), Lines({1}));
    auto inView = [&](int marker) {
        Lines lines;
        const int top = e.firstVisibleLine();
        auto& sci = static_cast<QsciScintillaBase&>(e);
        const int rows = static_cast<int>(sci.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        for (const int line : e.markerLines(marker))
            if (line >= top && line <= top + rows + 1) lines.push_back(line);
        return lines;
    };
    const struct {
        const char* name;
        void (*edit)(Editor&);
    } edits[] = {
        {"typed on a marked line", [](Editor& e) { QTest::keyClicks(&e, "WV"); }},
        {"a line break", [](Editor& e) {
             e.setCaretByte(2);
             QTest::keyClick(&e, Qt::Key_Return);
         }},
        {"two lines joined", [](Editor& e) {
             e.setCaretByte(e.lineStartByte(4));
             QTest::keyClick(&e, Qt::Key_Backspace);
         }},
        {"lines deleted", [](Editor& e) {
             e.setSelectionBytes(e.lineStartByte(1) + 1, e.lineStartByte(3) + 1);
             QTest::keyClick(&e, Qt::Key_Delete);
         }},
        {"typed over lines", [](Editor& e) {
             e.setSelectionBytes(e.lineStartByte(5), e.lineStartByte(7));
             QTest::keyClick(&e, Qt::Key_Q);
         }},
    };
    for (const auto& edit : edits) {
        edit.edit(e);
        e.repaint();
        EXPECT_EQ(e.markersShown(Editor::kSavedMarker), inView(Editor::kSavedMarker)) << edit.name;
        EXPECT_EQ(e.markersShown(Editor::kUnsavedMarker), inView(Editor::kUnsavedMarker)) << edit.name;
    }
    EXPECT_EQ(e.lineCount(), 96);
}

// The context menu's commands are marked and told of like typing: Paste at
// once, Delete (a command of QScintilla's own) by the event loop's next turn.
TEST(EditorAdapter, TheContextMenusEditsAreMarkedAndTold) {
    Editor e;
    e.resize(300, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.loadFileBytes("one\ntwo\nthree\n");
    int edits = 0;
    QObject::connect(&e, &Editor::edited, [&] { ++edits; });
    auto choose = [&](const QString& item, size_t at) {  // a right click on byte at
        auto& sci = static_cast<QsciScintillaBase&>(e);
        const auto x = sci.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(at));
        const auto y = sci.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(at));
        const QPoint point(static_cast<int>(x) + 1, static_cast<int>(y) + 3);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, point, e.viewport()->mapToGlobal(point));
        QApplication::sendEvent(e.viewport(), &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == item) action = a;
        ASSERT_NE(action, nullptr) << item.toStdString();
        action->trigger();
        menu->close();
    };
    QApplication::clipboard()->setText(QStringLiteral("X"));
    choose(QStringLiteral("&Paste"), e.lineStartByte(1));
    EXPECT_EQ(e.lineBytes(1), "Xtwo");
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({1}));
    e.setSelectionBytes(e.lineStartByte(2), e.lineStartByte(2) + 2);
    choose(QStringLiteral("Delete"), e.lineStartByte(2) + 1);
    QApplication::processEvents();
    EXPECT_EQ(e.lineBytes(2), "ree");
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({1, 2}));
}

// While no assistive technology listens, the editor's accessibility interface
// is a plain one (QScintilla's counts every character before the caret at
// each screen update); once one becomes active, it gets QScintilla's text
// interface.
TEST(EditorAdapter, TheTextInterfaceComesWithAnAssistiveTechnology) {
    ASSERT_FALSE(QAccessible::isActive());
    Editor e;
    e.loadFileBytes("X = 1\n");
    e.show();
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(&e);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->role(), QAccessible::EditableText);
    EXPECT_EQ(plain->textInterface(), nullptr);

    QAccessible::setActive(true);
    QAccessibleInterface* full = QAccessible::queryAccessibleInterface(&e);
    ASSERT_NE(full, nullptr);
    ASSERT_NE(full->textInterface(), nullptr);
    EXPECT_EQ(full->textInterface()->characterCount(), 5);
    QAccessible::setActive(false);
}

// The notices after each change, from which QScintilla makes its text events
// (counting every character before the change), are asked for only while an
// assistive technology listens; typing is marked either way, and whoever
// listens for that notice hears it once for each change either way.
TEST(EditorAdapter, TextEventsOnlyForAnAssistiveTechnology) {
    ASSERT_FALSE(QAccessible::isActive());
    Editor e;
    e.loadFileBytes("X = 1\n");
    e.show();
    auto& sci = static_cast<QsciScintillaBase&>(e);
    const long afterChange = QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT;
    auto notices = [&] { return sci.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK) & afterChange; };
    // Those who listen for the notice after a change hear it once either way.
    struct Heard {
        int type, position, length, linesAdded;
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    QObject::connect(&sci, &QsciScintillaBase::SCN_MODIFIED,
                     [&](int position, int type, const char*, int length, int linesAdded, int, int, int, int, int) {
                         if (type & afterChange) heard.push_back({type & int(afterChange), position, length, linesAdded});
                     });
    EXPECT_EQ(notices(), 0);
    QAccessible::setActive(true);
    EXPECT_EQ(notices(), afterChange);
    e.setCaretByte(e.length());
    QTest::keyClick(&e, Qt::Key_Y);
    QAccessible::setActive(false);
    EXPECT_EQ(notices(), 0);
    QTest::keyClick(&e, Qt::Key_Return);
    EXPECT_EQ(e.lineBytes(0), "X = 1y");
    EXPECT_EQ(e.lineCount(), 2);
    EXPECT_EQ(e.markerLines(Editor::kUnsavedMarker), Lines({0, 1}));
    e.setCaretByte(e.lineStartByte(1));
    QTest::keyClick(&e, Qt::Key_Backspace);  // joins the lines again
    EXPECT_EQ(e.lineCount(), 1);
    const int insert = QsciScintillaBase::SC_MOD_INSERTTEXT, erase = QsciScintillaBase::SC_MOD_DELETETEXT;
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(heard[0], (Heard{insert, 5, 1, 0}));
    EXPECT_EQ(heard[1], (Heard{insert, 6, 2, 1}));  // the line break, CR LF
    const auto back = std::find_if(heard.begin() + 2, heard.end(), [&](const Heard& h) { return h.type == erase; });
    ASSERT_NE(back, heard.end());
    EXPECT_EQ(back->linesAdded, -1);
}

// What an input method reads around the caret: the caret's line (a program
// without blank lines is one paragraph), a few hundred characters each side
// at most, and the caret's place in it counted in characters.
TEST(EditorAdapter, AnInputMethodReadsAroundTheCaret) {
    Editor e;
    e.loadFileBytes("A = 1\n\xc3\xa9t\xc3\xa9 = 2\nC = 3\n");
    e.setCaretByte(e.lineStartByte(1) + 5);  // after "été"
    auto query = [&](Qt::InputMethodQuery q) {  // as an input method asks
        QInputMethodQueryEvent event(q);
        QApplication::sendEvent(&e, &event);
        return event.value(q);
    };
    EXPECT_EQ(query(Qt::ImSurroundingText).toString(), QString::fromUtf8("\xc3\xa9t\xc3\xa9 = 2"));
    EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 3);
    e.setSelectionBytes(e.lineStartByte(1) + 2, e.lineStartByte(1) + 5);
    EXPECT_EQ(query(Qt::ImAnchorPosition).toInt(), 1);
    EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 3);

    const std::string longLine = std::string(1000, 'a') + "\xc3\xa9" + std::string(1000, 'b');
    e.loadFileBytes("X\n" + longLine + "\nY\n");
    e.setCaretByte(e.lineStartByte(1) + 1002);  // after the é
    const QString around = query(Qt::ImSurroundingText).toString();
    EXPECT_EQ(around, QString(255, 'a') + QString::fromUtf8("\xc3\xa9") + QString(256, 'b'));
    EXPECT_EQ(query(Qt::ImCursorPosition).toInt(), 256);
}
