#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "document/find_dialog.h"
#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

struct FindFixture {
    Harness h;
    Editor* e;
    FindDialog* find;
    FindDialog* replace;
    explicit FindFixture(const std::string& text) {
        e = h.window->editWin();
        e->loadFileBytes(text);
        find = h.window->findDialog();
        replace = h.window->replaceDialog();
    }
    // The selection as 1-based first and last positions, the way a user counts.
    std::pair<size_t, size_t> selection() const { return {e->selectionStartByte() + 1, e->selectionEndByte()}; }
    void findNext(const char* what, bool matchCase = false) {
        find->findEdit()->setText(what);
        find->matchCaseBox()->setChecked(matchCase);
        find->findNextButton()->click();
    }
    void setReplace(const char* what, const char* with) {
        replace->findEdit()->setText(what);
        replace->replaceEdit()->setText(with);
    }
    QStringList boxes() const {
        QStringList out;
        for (const Shown& s : h.script->shown)
            if (s.kind == "box") out << s.caption + "|" + s.text + "|" + QString::number(s.flags);
        return out;
    }
};

}  // namespace

TEST(FindReplace, FindNextWalksForwardAndStartsOverAfterAMiss) {
    FindFixture f("abc x abc");
    f.h.window->findMenuItemClick();
    EXPECT_TRUE(f.find->isVisible());
    f.findNext("abc");
    EXPECT_EQ(f.selection(), std::make_pair(size_t{1}, size_t{3}));
    f.findNext("abc");
    EXPECT_EQ(f.selection(), std::make_pair(size_t{7}, size_t{9}));
    f.findNext("abc");
    EXPECT_EQ(f.boxes(), QStringList({"Find|Text was not found!|48"}));
    EXPECT_EQ(f.selection(), std::make_pair(size_t{7}, size_t{9}));  // untouched by a miss
    f.findNext("abc");
    EXPECT_EQ(f.selection(), std::make_pair(size_t{1}, size_t{3}));
}

TEST(FindReplace, MatchesNeverOverlapAndCaseIsAnOption) {
    FindFixture f("aaaa\r\nEND");
    f.findNext("aa");
    EXPECT_EQ(f.selection(), std::make_pair(size_t{1}, size_t{2}));
    f.findNext("aa");
    EXPECT_EQ(f.selection(), std::make_pair(size_t{3}, size_t{4}));
    f.h.window->findMenuItemClick();  // reopening restarts at the top
    EXPECT_EQ(f.h.window->searchPos(), 0);
    f.findNext("end", false);
    EXPECT_EQ(f.selection(), std::make_pair(size_t{7}, size_t{9}));  // CR LF counts two
    f.h.window->findMenuItemClick();
    f.findNext("end", true);
    EXPECT_EQ(f.boxes(), QStringList({"Find|Text was not found!|48"}));
    f.findNext("", false);  // an empty text never matches
    EXPECT_EQ(f.boxes().size(), 2);
}

TEST(FindReplace, ReplaceUsesTheFoundMatchThenSearchesAgain) {
    FindFixture f("abc abc abc");
    f.h.window->replaceMenuItemClick();
    f.setReplace("abc", "X");
    f.replace->findNextButton()->click();  // Find Next, then Replace: no second search
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.e->textBytes(), "X abc abc");
    EXPECT_FALSE(f.h.window->lastFindOk());
    f.replace->replaceButton()->click();  // each press searches first
    EXPECT_EQ(f.e->textBytes(), "X X abc");
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.e->textBytes(), "X X X");
    EXPECT_TRUE(f.boxes().isEmpty());
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.boxes(), QStringList({"Replace|Text was not found!|48"}));
}

TEST(FindReplace, ReplaceAllCounts) {
    const struct {
        const char* text;
        const char* expected;
        const char* message;
    } cases[] = {
        {"abc 1 abc 2 abc", "xyz 1 xyz 2 xyz", "Replace|3  replacements made.|64"},
        {"one abc", "one xyz", "Replace|1  replacements made.|64"},
        {"nothing here", "nothing here", "Replace|0  replacements made.|64"},
    };
    for (const auto& c : cases) {
        FindFixture f(c.text);
        f.h.window->replaceMenuItemClick();
        f.setReplace("abc", "xyz");
        f.replace->replaceAllButton()->click();
        EXPECT_EQ(f.e->textBytes(), c.expected);
        EXPECT_EQ(f.boxes(), QStringList({c.message}));  // never "not found" during Replace All
    }
}

TEST(FindReplace, ReplaceAllAfterTheLastMatchStartsFromTheTop) {
    FindFixture f("abc abc abc");
    f.h.window->replaceMenuItemClick();
    f.setReplace("abc", "X");
    for (int i = 0; i < 3; ++i) f.replace->findNextButton()->click();
    EXPECT_EQ(f.selection(), std::make_pair(size_t{9}, size_t{11}));
    f.replace->replaceButton()->click();
    f.replace->replaceAllButton()->click();
    EXPECT_EQ(f.e->textBytes(), "X X X");
    EXPECT_EQ(f.boxes().last(), "Replace|2  replacements made.|64");
}

TEST(FindReplace, ReplaceAllEndsAndIsOneUndoStep) {
    const struct {
        const char *text, *what, *with, *expected, *message;
    } cases[] = {
        {"a a a", "a", "aa", "aa aa aa", "3  replacements made."},
        {"abc-abc", "abc", "xabcx", "xabcx-xabcx", "2  replacements made."},
    };
    for (const auto& c : cases) {
        FindFixture f(c.text);
        f.h.window->replaceMenuItemClick();
        f.setReplace(c.what, c.with);
        f.replace->replaceAllButton()->click();
        EXPECT_EQ(f.e->textBytes(), c.expected);
        EXPECT_TRUE(f.boxes().last().contains(c.message));
        EXPECT_TRUE(f.h.window->document()->isModified());
        f.h.window->undoMenuItemClick();
        EXPECT_EQ(f.e->textBytes(), c.text);
    }
}

TEST(FindReplace, CaseInsensitiveSelectionCoversTheMatchedBytes) {
    FindFixture f("\xff \xc5\xbf" "ee and END");  // an invalid byte, then a long s (2 bytes)
    f.findNext("SEE");
    EXPECT_EQ(f.e->selectedBytes(), "\xc5\xbf" "ee");
    f.findNext("end");
    EXPECT_EQ(f.e->selectedBytes(), "END");
}

TEST(FindReplace, DialogsShareTheSearchAndKeys) {
    FindFixture f("abc abc");
    f.findNext("abc");
    f.h.window->replaceMenuItemClick();  // opening resets the position, not lastFindOk
    EXPECT_EQ(f.h.window->searchPos(), 0);
    EXPECT_TRUE(f.h.window->lastFindOk());
    f.setReplace("abc", "Z");
    f.replace->replaceButton()->click();  // uses the selection made by the Find dialog
    EXPECT_EQ(f.e->textBytes(), "Z abc");

    // Enter means Find Next; Escape closes.
    f.find->show();
    f.find->findEdit()->setText("abc");
    QTest::keyClick(f.find->findEdit(), Qt::Key_Return);
    EXPECT_EQ(f.e->selectedBytes(), "abc");
    QTest::keyClick(f.find, Qt::Key_Escape);
    EXPECT_FALSE(f.find->isVisible());
}

// Replace goes on after the text it inserted, and never replaces a selection
// that no search made.
TEST(FindReplace, ReplaceNeverTouchesTextItDidNotFind) {
    FindFixture f("a a");
    f.h.window->replaceMenuItemClick();
    f.setReplace("a", "aa");
    f.replace->replaceButton()->click();
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.e->textBytes(), "aa aa");
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.boxes(), QStringList({"Replace|Text was not found!|48"}));
    EXPECT_EQ(f.e->textBytes(), "aa aa");

    f.e->setSelectionBytes(0, 2);  // the user's own selection
    f.setReplace("zzz", "Q");
    f.replace->replaceButton()->click();
    EXPECT_EQ(f.e->textBytes(), "aa aa");
}

// The dialogs as a keyboard user meets them: real keys on the shown window.
namespace {

// Activation reaches a window through the event loop. The window Qt holds active
// is the one shortcuts and the focus follow; QWidget::isActiveWindow() asks the
// platform too, and on Windows says yes as soon as the window is in the
// foreground, before Qt has taken the activation in.
bool activeSoon(QWidget* w) {
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 2000);
}

struct ShownFixture : FindFixture {
    explicit ShownFixture(const std::string& text) : FindFixture(text) {
        h.window->show();
        h.window->activateWindow();
        EXPECT_TRUE(activeSoon(h.window.get()));
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focus(), static_cast<Qt::Key>(k), mods);
    }
    void type(const char* text) { QTest::keyClicks(focus(), QString::fromLatin1(text)); }
};

}  // namespace

TEST(FindReplaceKeys, TabWalksTheFieldsInReadingOrder) {
    ShownFixture f("x");
    const struct {
        int shortcut;
        QStringList order;
    } cases[] = {
        {Qt::Key_F, {"findText", "matchCase", "findNext", "cancel", "findText"}},
        {Qt::Key_R, {"findText", "replaceText", "matchCase", "findNext", "replace", "replaceAll", "cancel", "findText"}},
    };
    for (const auto& c : cases) {
        f.h.window->activateWindow();
        ASSERT_TRUE(activeSoon(f.h.window.get()));
        QTest::keyClick(f.e, static_cast<Qt::Key>(c.shortcut), Qt::ControlModifier);
        ASSERT_TRUE(activeSoon(c.shortcut == Qt::Key_F ? f.find : f.replace));
        QStringList seen{f.focus() ? f.focus()->objectName() : QString()};
        for (qsizetype i = 1; i < c.order.size(); ++i) {
            f.key(Qt::Key_Tab);
            seen << f.focus()->objectName();
        }
        EXPECT_EQ(seen, c.order);
        f.key(Qt::Key_Escape);
    }
}

// Ctrl+R, COUNT, Tab, FREQ, Alt+A, as a user types it.
TEST(FindReplaceKeys, TypedReplaceAllReplacesWithWhatWasTyped) {
    ShownFixture f("COUNT = 0\r\n* COUNT lines\r\nCOUNT = COUNT + 1");
    QTest::keyClick(f.e, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(activeSoon(f.replace));
    f.type("COUNT");
    f.key(Qt::Key_Tab);
    f.type("FREQ");
    f.key(Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.boxes().isEmpty(); }));  // a mnemonic clicks after a moment
    EXPECT_EQ(f.e->textBytes(), "FREQ = 0\r\n* FREQ lines\r\nFREQ = FREQ + 1");
    EXPECT_EQ(f.boxes(), QStringList({"Replace|4  replacements made.|64"}));
}

TEST(FindReplaceKeys, OpeningTakesTheSelectionOrTheLastSearch) {
    ShownFixture f("OUTPUT = 'x'\r\nEND");
    f.e->setSelectionBytes(0, 6);  // OUTPUT, within one line
    QTest::keyClick(f.e, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(activeSoon(f.find));
    EXPECT_EQ(f.find->findEdit()->text(), "OUTPUT");
    f.key(Qt::Key_Escape);

    f.find->findEdit()->setText("END");
    f.find->findNextButton()->click();  // the last text searched
    f.e->setSelectionBytes(0, 15);      // runs over a line break: not taken
    f.h.window->activateWindow();  // as a window manager does when a dialog closes
    ASSERT_TRUE(activeSoon(f.h.window.get()));
    QTest::keyClick(f.e, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(activeSoon(f.replace));
    EXPECT_EQ(f.replace->findEdit()->text(), "END");
    f.type("x");  // the text offered is selected: typing replaces it
    EXPECT_EQ(f.replace->findEdit()->text(), "x");
}

TEST(FindReplaceKeys, FocusComesBackToTheDialogAfterNotFound) {
    ShownFixture f("abc");
    // A real message box hands the activation to the main window as it closes.
    f.h.script->afterBox = [&] {
        f.h.window->activateWindow();
        EXPECT_TRUE(activeSoon(f.h.window.get()));
    };
    for (FindDialog* d : {f.find, f.replace}) {
        f.h.window->activateWindow();
        ASSERT_TRUE(activeSoon(f.h.window.get()));
        QTest::keyClick(f.e, d == f.find ? Qt::Key_F : Qt::Key_R, Qt::ControlModifier);
        ASSERT_TRUE(activeSoon(d));
        f.type("zzz");
        f.key(Qt::Key_Return);
        EXPECT_TRUE(activeSoon(d));
        EXPECT_EQ(f.focus(), d->findEdit());
        f.key(Qt::Key_Escape);
    }
    EXPECT_EQ(f.boxes(), QStringList({"Find|Text was not found!|48", "Replace|Text was not found!|48"}));
}

// A match under the dialog: the dialog moves off its line.
TEST(FindReplaceKeys, TheDialogMovesOffTheMatchItFinds) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    text += "TARGET here";
    ShownFixture f(text);
    f.h.window->resize(700, 500);
    QTest::keyClick(f.e, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(activeSoon(f.find));
    f.find->findEdit()->setText("TARGET");
    f.find->findNextButton()->click();
    const QRect line = f.e->lineScreenRect(f.e->selectionStartByte());
    f.find->move(f.find->pos().x(), line.top() - f.find->frameGeometry().height() / 2);  // over the match
    ASSERT_TRUE(f.find->frameGeometry().intersects(line));
    f.h.window->findMenuItemClick();
    f.find->findNextButton()->click();
    EXPECT_EQ(f.e->selectedBytes(), "TARGET");
    EXPECT_FALSE(f.find->frameGeometry().intersects(f.e->lineScreenRect(f.e->selectionStartByte())));
}

// A text of several megabytes is replaced a piece at a time: the result, the
// count, the changed lines and the single undo step are those of one pass.
TEST(FindReplace, ReplaceAllOnALargeTextIsOnePassAndOneUndoStep) {
    std::string text, expected;
    std::vector<int> changed;
    for (int n = 0; n < 120'000; ++n) {
        const std::string line = n % 3 ? "        X = Y + " + std::to_string(n) : "        N = N + " + std::to_string(n);
        text += line + "\r\n";
        expected += (n % 3 ? line : "        TOKEN = TOKEN + " + std::to_string(n)) + "\r\n";
        if (n % 3 == 0) changed.push_back(n);
    }
    text += "END";
    expected += "ETOKEND";
    changed.push_back(120'000);
    FindFixture f(text);
    f.h.window->replaceMenuItemClick();
    f.setReplace("N", "TOKEN");
    f.replace->matchCaseBox()->setChecked(true);
    f.replace->replaceAllButton()->click();
    EXPECT_EQ(f.boxes().last(), "Replace|80001  replacements made.|64");
    EXPECT_TRUE(f.e->textBytes() == expected);
    EXPECT_EQ(f.e->markerLines(Editor::kUnsavedMarker), changed);
    f.e->markChangesSaved();
    f.h.window->undoMenuItemClick();
    EXPECT_TRUE(f.e->textBytes() == text);
    EXPECT_EQ(f.e->markerLines(Editor::kUnsavedMarker), changed);
    EXPECT_EQ(f.e->markerLines(Editor::kSavedMarker), std::vector<int>());
    f.e->redo();
    EXPECT_TRUE(f.e->textBytes() == expected);
    EXPECT_EQ(f.e->markerLines(Editor::kUnsavedMarker), changed);
}
