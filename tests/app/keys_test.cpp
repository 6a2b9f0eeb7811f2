// The window's keys, pressed in the editor: each reaches its command, none
// types into the text, and the editor's own keys keep working.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QShortcut>
#include <QTest>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

#include "document/find_dialog.h"
#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {


}  // namespace

TEST(WindowKeys, FileKeysAndRunFromTheEditor) {
    ShownWindow w;
    Harness& h = w.h;
    Editor* e = w.e;
    QTest::keyClick(e, Qt::Key_F5);
    EXPECT_EQ(h.script->texts("message"), QStringList({"No program !  (not saved?)"}));

    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(e->textBytes(), "    OUTPUT = 'Hello World!'\r\nEND");
    EXPECT_TRUE(e->hasFocus());

    h.writeFile("a.sno", "X\n");
    h.script->confirmations = {ResultNo};  // the new program is dropped
    h.script->files = {h.path("a.sno")};
    QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(h.window->currentFile(), h.path("a.sno"));
    EXPECT_EQ(h.script->dialogs.back().objectName, "OpenDialog");

    QTest::keyClicks(e, "Y");
    QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(h.readFile("a.sno"), "YX\n");
    EXPECT_FALSE(h.window->document()->isModified());

    h.script->files = {h.path("b.sno")};
    QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(h.script->dialogs.back().objectName, "SaveDialog");
    EXPECT_EQ(h.readFile("b.sno"), "YX\n");
    EXPECT_EQ(h.window->currentFile(), h.path("b.sno"));

    h.script->shown.clear();
    QTest::keyClick(e, Qt::Key_F5);  // a named program and no system: the second message
    EXPECT_EQ(h.script->texts("message").size(), 1);
    EXPECT_TRUE(h.script->texts("message").value(0).startsWith("No Snobol system"));
    EXPECT_EQ(e->textBytes(), "YX");  // nothing typed
}

TEST(WindowKeys, EditorKeysStillWork) {
    ShownWindow w;
    Editor* e = w.e;
    QTest::keyClicks(e, "ABC");
    e->setSelectionBytes(0, 2);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e->textBytes(), "C");
    EXPECT_EQ(QApplication::clipboard()->text(), "AB");
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    e->setSelectionBytes(0, 1);
    QTest::keyClick(e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "C");
    QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->textBytes(), "C");
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(e->selectionEndByte(), 1u);
    QTest::keyClick(e, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(w.h.window->findDialog()->isVisible());
    w.h.window->findDialog()->close();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w.h.window->replaceDialog()->isVisible());
    w.h.window->replaceDialog()->close();
    EXPECT_EQ(e->textBytes(), "C");
}

// The window's keys are not the editor's: a key bound in both would reach
// only one of them. Cut, copy and paste are the same commands in both.
TEST(WindowKeys, NoneIsBoundInTheEditor) {
    Harness h;
    QList<QKeySequence> keys;
    for (QAction* action : h.window->findChildren<QAction*>())
        if (!action->shortcut().isEmpty()) keys << action->shortcut();
    for (QShortcut* shortcut : h.window->findChildren<QShortcut*>())
        if (shortcut->parent() == h.window.get()) keys << shortcut->key();
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::Key_F5)));
    EXPECT_TRUE(keys.contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    const QList<QKeySequence> shared = {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste};
    QsciCommandSet* editorKeys = h.window->editWin()->standardCommands();
    for (const QKeySequence& key : keys) {
        if (shared.contains(key)) continue;
        EXPECT_EQ(editorKeys->boundTo(key[0].toCombined()), nullptr) << key.toString().toStdString();
    }
}
