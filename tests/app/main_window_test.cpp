#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/pair_splitter.h"
#include "document/find_dialog.h"
#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

// The caption as shown: the mnemonic's "&" only underlines a letter.
QString shown(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

}  // namespace

TEST(MainWindow, ButtonStrip) {
    Harness h;
    auto* strip = h.window->findChild<QWidget*>("Panel1");
    ASSERT_TRUE(strip);
    h.window->show();
    EXPECT_EQ(strip->height(), 24);
    EXPECT_EQ(strip->palette().color(QPalette::Window), QColor(166, 202, 240));
    const struct {
        const char *name, *caption;
        QRect geometry;
    } buttons[] = {
        {"runButton", "Run", {16, 0, 69, 24}},
        {"XrefSpellButton", "Cross Ref", {104, 0, 63, 24}},
        {"newUnitpp", "Pretty", {184, 0, 75, 24}},
        {"warn", "Warnings", {282, 1, 69, 20}},
        {"FragmentsButton", "Code Fragments", {408, 0, 102, 20}},
    };
    for (const auto& b : buttons) {
        auto* button = strip->findChild<QPushButton*>(b.name);
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->geometry(), b.geometry) << b.name;
    }
    // Tab order: Run, Cross Ref, Pretty, Code Fragments, Warnings.
    QWidget* w = strip->findChild<QPushButton*>("runButton");
    QStringList order;
    for (int i = 0; i < 5; ++i, w = w->nextInFocusChain()) order << w->objectName();
    EXPECT_EQ(order, QStringList({"runButton", "XrefSpellButton", "newUnitpp", "FragmentsButton", "warn"}));
    EXPECT_EQ(h.window->centralWidget()->size(), QSize(712, 551));
    EXPECT_EQ(h.window->pos(), QPoint(324, 175));
}

TEST(MainWindow, MenusInOrderWithCaptionsAndShortcuts) {
    Harness h;
    const struct {
        const char *menu, *caption;
        std::vector<std::tuple<const char*, const char*, QKeySequence>> items;
    } menus[] = {
        {"MenuItem1", "File",
         {{"newProgramMenuItem", "New Program...", QKeySequence("Ctrl+N")},
          {"openMenuItem", "Open...", QKeySequence("Ctrl+O")},
          {"saveMenuItem", "Save", QKeySequence("Ctrl+S")},
          {"saveAsMenuItem", "Save As...", QKeySequence("Ctrl+Shift+S")},
          {"recentFilesMenuItem", "Recent Files", {}},
          {"exitMenuItem", "Exit", {}}}},
        {"MenuItem2", "Edit",
         {{"cutMenuItem", "Cut  Ctrl+x", QKeySequence("Ctrl+X")},
          {"copyMenuItem", "Copy  Ctrl+c", QKeySequence("Ctrl+C")},
          {"pasteMenuItem", "Paste  Ctrl+v", QKeySequence("Ctrl+V")},
          {"findMenuItem", "Find     Ctrl+f...", QKeySequence("Ctrl+F")},
          {"replaceMenuItem", "Replace  Ctrl+r", QKeySequence("Ctrl+R")},
          {"undoMenuItem", "Undo", {}},
          {"selectAllMenu", "Select All", {}},
          {"gotoLineMenuItem", "Go to Line...", QKeySequence("Ctrl+G")},
          {"goToDefinitionMenuItem", "Go to Definition", QKeySequence("F12")},
          {"goToLabelMenuItem", "Go to Label...", QKeySequence("Ctrl+Shift+O")},
          {"goBackMenuItem", "Go Back", QKeySequence("Alt+Left")},
          {"goForwardMenuItem", "Go Forward", QKeySequence("Alt+Right")},
          {"nextDiagnosticMenuItem", "Next Diagnostic", QKeySequence("F8")},
          {"previousDiagnosticMenuItem", "Previous Diagnostic", QKeySequence("Shift+F8")},
          {"lineBreaksMenuItem", "Line Breaks", {}}}},
        {"MenuItem3", "Tools",
         {{"setCommandLineArgsClick", "Set Command-Line...", {}},
          {"showCommLineArgsMenu", "Show Command Line", {}},
          {"ClearCLA", "Clear Command Line", {}},
          {"biggerTextmenuItem", "Bigger Text", {}},
          {"smallerTextMenuItem", "Smaller Text", {}},
          {"chooseSystemMenuItem", "Choose Snobol System", {}},
          {"ShowChosenInterp", "Show Chosen System", {}},
          {"checkProgramMenuItem", "Check Program", QKeySequence("Ctrl+F9")},
          {"runInWindowMenuItem", "Run in Window", QKeySequence("Ctrl+F5")},
          {"liveCheckMenuItem", "Check While Typing", {}},
          {"syntaxColouringMenuItem", "Syntax Colouring", {}},
          {"completionMenuItem", "Completion and Hints", {}},
          {"findUndefinedLabelsMenuItem", "Find Undefined Labels", {}},
          {"occurrencesMenuItem", "Mark Occurrences", {}}}},
        {"MenuItem4", "Help", {{"helpMenuItem", "Help...", {}}, {"MenuItem5", "About...", {}}}},
    };
    const auto bar = h.window->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    for (int m = 0; m < 4; ++m) {
        QMenu* menu = bar[m]->menu();
        EXPECT_EQ(menu->objectName(), menus[m].menu);
        EXPECT_EQ(shown(menu->title()), menus[m].caption);
        EXPECT_EQ(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | menus[m].caption[0]));
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].items.size()));
        QList<QKeySequence> mnemonics;
        for (size_t i = 0; i < menus[m].items.size(); ++i) {
            const auto& [name, caption, key] = menus[m].items[i];
            EXPECT_FALSE(actions[i]->isSeparator());
            EXPECT_EQ(actions[i]->objectName(), name);
            EXPECT_EQ(shown(actions[i]->text()), QString::fromUtf8(caption));
            EXPECT_EQ(actions[i]->shortcut(), key) << name;
            // Every item has a letter of its own within its menu.
            const QKeySequence mnemonic = QKeySequence::mnemonic(actions[i]->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << name;
            EXPECT_FALSE(mnemonics.contains(mnemonic)) << name;
            mnemonics << mnemonic;
        }
    }
}

TEST(MainWindow, AltKeysOpenMenusAndNeverType) {
    Harness h;
    ASSERT_TRUE(h.showActive());
    Editor* editor = h.window->editWin();
    editor->setFocus();
    auto* file = h.window->findChild<QMenu*>("MenuItem1");
    auto* help = h.window->findChild<QMenu*>("MenuItem4");

    QTest::keyClick(editor, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(file->isVisible());
    file->close();
    QTest::keyClick(editor, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(help->isVisible());
    help->close();
    QTest::keyClick(editor, Qt::Key_F10);
    EXPECT_TRUE(file->isVisible());
    file->close();
    // No menu answers Alt+Q, and Ctrl+W is no command: neither types.
    QTest::keyClick(editor, 'q', Qt::AltModifier);
    QTest::keyClick(editor, 'w', Qt::ControlModifier);
    EXPECT_EQ(editor->textBytes(), "");

    // AltGr types: X11 reports it as the group switch, Windows as Ctrl+Alt.
    QTest::keyClicks(editor, "ab");
    for (const char c : std::string("{}[]@\\|")) {
        QTest::keyClick(editor, c, Qt::GroupSwitchModifier);
        QTest::keyClick(editor, c, Qt::ControlModifier | Qt::AltModifier);
    }
    EXPECT_EQ(editor->textBytes(), "ab{{}}[[]]@@\\\\||");
}

TEST(MainWindow, StartUpState) {
    Harness h;
    EXPECT_EQ(h.window->windowTitle(), "Travik : []");
    EXPECT_EQ(h.window->editWin()->lineCount(), 0);
    EXPECT_FALSE(h.window->document()->isModified());
    EXPECT_TRUE(h.window->currentFile().isEmpty());
    EXPECT_TRUE(h.window->snobolSystem().isEmpty());
    EXPECT_TRUE(h.window->commandLineTemplate().isEmpty());
    EXPECT_EQ(QDir(h.window->startDir()), QDir(h.dir.path()));
    EXPECT_EQ(h.window->editWin()->pointSize(), 11);
    EXPECT_EQ(h.window->editWin()->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(h.script->shown.empty());

    // The error list lies below the visible area and holds nothing.
    h.window->show();
    auto* splitter = h.window->findChild<PairSplitter*>("PairSplitter1");
    EXPECT_EQ(splitter->position(), 576);
    EXPECT_FALSE(h.window->errorListBox()->isVisible());
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    EXPECT_EQ(h.window->editWin()->height(), splitter->height());
}

TEST(MainWindow, CloseAsksAboutAModifiedDocument) {
    Harness h;
    h.writeFile("a.sno", "X\n");
    h.open("a.sno");
    h.script->confirmations = {ResultCancel};
    h.window->show();
    EXPECT_FALSE(h.window->close());
    EXPECT_TRUE(h.window->isVisible());
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"Save changes to a.sno?"}));
    h.script->confirmations = {ResultNo};
    EXPECT_TRUE(h.window->close());
    EXPECT_EQ(h.readFile("a.sno"), "X\n");
}

TEST(MainWindow, ErrorBoxReportsAFailedCommandAndGoesOn) {
    Harness h;
    h.script->files = {h.path("missing.sno")};
    auto* open = h.window->findChild<QAction*>("openMenuItem");
    open->trigger();
    ASSERT_EQ(h.script->texts("error").size(), 1);
    EXPECT_TRUE(h.script->texts("error")[0].contains("missing.sno"));
    EXPECT_EQ(h.window->windowTitle(), "Travik : []");
}

// Abort in the error box leaves as File > Exit does: never without the save prompt.
TEST(MainWindow, AbortClosesThroughTheExitPrompt) {
    Harness h;
    h.window->show();
    h.window->findChild<QAction*>("newProgramMenuItem")->trigger();  // unsaved text
    const std::string text = h.window->editWin()->textBytes();
    auto failingSave = [&] {
        h.script->files = {h.path("missing/a.sno")};
        h.script->errorAnswers = {false};  // Abort
        h.window->findChild<QAction*>("saveAsMenuItem")->trigger();
        QCoreApplication::sendPostedEvents();
    };
    h.script->confirmations = {ResultCancel};
    failingSave();
    EXPECT_EQ(h.script->texts("confirm"), QStringList({"Save changes to a.sno?"}));
    EXPECT_TRUE(h.window->isVisible());  // Cancel goes back to the program
    EXPECT_EQ(h.window->editWin()->textBytes(), text);
    EXPECT_TRUE(h.window->document()->isModified());

    h.script->confirmations = {ResultNo};
    failingSave();
    EXPECT_EQ(h.script->texts("error").size(), 2);
    EXPECT_EQ(h.script->texts("confirm").size(), 2);
    EXPECT_FALSE(h.window->isVisible());
}

// The keyboard reaches the text: Tab from the buttons, Shift+Tab back, and
// closing Find or Replace in every way returns to it.
TEST(MainWindow, TheKeyboardReachesTheText) {
    Harness h;
    h.window->show();
    h.window->activateWindow();
    // Qt's own active window (QWidget::isActiveWindow() on Windows says yes as
    // soon as the window is in the foreground, before Qt has taken it in).
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.window.get(); }, 2000));
    Editor* e = h.window->editWin();
    const auto focus = [] { return QApplication::focusWidget(); };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focus(), k, mods);
    };
    const auto focusName = [&] { return focus() ? focus()->objectName() : QStringLiteral("(no focus)"); };
    ASSERT_EQ(focusName(), "runButton");  // at start, as before
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Tab);
        order << focusName();
    }
    EXPECT_EQ(order, QStringList({"XrefSpellButton", "newUnitpp", "FragmentsButton", "warn", "editWin"}));
    QTest::keyClicks(focus(), "X");
    EXPECT_EQ(e->textBytes(), "X");
    key(Qt::Key_Tab);  // Tab in the text moves on; it types nothing
    EXPECT_NE(focus(), e);
    EXPECT_EQ(e->textBytes(), "X");
    h.window->findChild<QPushButton*>("runButton")->setFocus();
    key(Qt::Key_Backtab);
    EXPECT_EQ(focus(), e);

    const struct {
        Qt::Key dialogKey;
        const char* how;
    } closings[] = {{Qt::Key_F, "Escape"}, {Qt::Key_R, "Escape"}, {Qt::Key_F, "cancel"}, {Qt::Key_R, "close"}};
    for (const auto& c : closings) {
        SCOPED_TRACE(std::string(c.dialogKey == Qt::Key_F ? "Find " : "Replace ") + c.how);
        h.window->findChild<QPushButton*>("runButton")->setFocus();
        key(c.dialogKey, Qt::ControlModifier);
        FindDialog* d = c.dialogKey == Qt::Key_F ? h.window->findDialog() : h.window->replaceDialog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == d; }, 2000));
        if (std::string(c.how) == "Escape") key(Qt::Key_Escape);
        else if (std::string(c.how) == "cancel") QTest::mouseClick(d->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        else d->close();  // the title bar's close button
        EXPECT_FALSE(d->isVisible());
        // The window is active again, for Qt too, with the text focused.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == h.window.get() && focus() == e; }, 2000));
    }
}
