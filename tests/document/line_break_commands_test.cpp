// The document's line-break style: shown in the status bar, converted from
// the Edit menu as one undo step, kept by Save.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

QString shownStyle(Harness& h) { return h.window->statusBar()->findChild<QLabel*>("lineBreakStyle")->text(); }
QAction* item(Harness& h, const char* name) { return h.window->findChild<QAction*>(name); }

}  // namespace

TEST(LineBreaks, TheStatusBarShowsTheStyleOfEachDocument) {
    Harness h;
#ifdef Q_OS_WIN
    EXPECT_EQ(shownStyle(h), "CR LF");  // a new document takes the platform's
#else
    EXPECT_EQ(shownStyle(h), "LF");
#endif
    const struct {
        const char* bytes;
        const char* style;
    } files[] = {{"a\r\nb\r\n", "CR LF"}, {"a\nb\n", "LF"}, {"a\rb\r", "CR"}};
    for (const auto& f : files) {
        h.writeFile("f.sno", f.bytes);
        h.script->confirmations = {ResultNo};
        h.open("f.sno");
        EXPECT_EQ(shownStyle(h), f.style) << f.bytes;
    }
}

TEST(LineBreaks, AConversionIsOneUndoStepAndSaveKeepsIt) {
    ShownWindow w("f.sno", "    X = 1\r\nEND\r\n");
    Harness& h = w.h;
    h.window->document()->setModified(false);
    item(h, "convertToLfMenuItem")->trigger();
    EXPECT_EQ(shownStyle(h), "LF");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(w.e->textBytes(), "    X = 1\r\nEND");  // the lines stay as they are
    QTest::keyClick(w.e, Qt::Key_End);
    QTest::keyClicks(w.e, "Z");

    // Typing is a step of its own, then the conversion is the next one back.
    QTest::keyClick(w.e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownStyle(h), "LF");
    EXPECT_EQ(w.e->textBytes(), "    X = 1\r\nEND");
    QTest::keyClick(w.e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownStyle(h), "CR LF");
    EXPECT_EQ(w.e->textBytes(), "    X = 1\r\nEND");
    QTest::keyClick(w.e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(shownStyle(h), "LF");

    h.window->saveMenuItemClick();
    EXPECT_EQ(h.readFile("f.sno"), "    X = 1\nEND\n");
    EXPECT_FALSE(h.window->document()->isModified());
    // Undone after the save, the file's old style comes back with the next save.
    h.window->undoMenuItemClick();
    EXPECT_TRUE(h.window->document()->isModified());
    h.window->saveMenuItemClick();
    EXPECT_EQ(h.readFile("f.sno"), "    X = 1\r\nEND\r\n");

    // The style the document has is ticked and cannot be chosen again.
    QMenu* menu = h.window->findChild<QMenu*>("lineBreaksMenu");
    emit menu->aboutToShow();
    EXPECT_FALSE(item(h, "convertToCrLfMenuItem")->isEnabled());
    EXPECT_TRUE(item(h, "convertToCrLfMenuItem")->isChecked());
    EXPECT_TRUE(item(h, "convertToLfMenuItem")->isEnabled());
    h.window->convertToCrLfMenuItemClick();
    EXPECT_FALSE(h.window->document()->isModified());
}

TEST(LineBreaks, ALoneCrFileConvertsToCrLf) {
    ShownWindow w("f.sno", "a\rb\r");
    w.h.window->convertToCrLfMenuItemClick();
    w.h.window->saveMenuItemClick();
    EXPECT_EQ(w.h.readFile("f.sno"), "a\r\nb\r\n");
    // Opening another file starts a fresh history: Undo has no conversion to revert.
    w.h.writeFile("g.sno", "x\ny\n");
    w.h.open("g.sno");
    w.h.window->undoMenuItemClick();
    EXPECT_EQ(shownStyle(w.h), "LF");
}
