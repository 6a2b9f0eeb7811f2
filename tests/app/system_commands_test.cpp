#include <QFileInfo>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/data_files.h"
#include "document/core/text.h"
#include "editor/editor.h"

#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

const QString kChooseQuestion =
    "When the following window appears, browse to a snobol?.exe  or  spitbol?.exe file\r\n\r\n"
    "  and click \"open\".  \r\n\r\nDo you wish to continue?";

}  // namespace

TEST(Settings, StartUpReadsSnobolIni) {
    {
        Harness h;  // no snobol.ini
        EXPECT_TRUE(h.window->snobolSystem().isEmpty());
        h.window->saveMenuItemClick();
        EXPECT_TRUE(h.script->dialogs.at(0).initialDir.isEmpty());
    }
    {
        Harness h(" \t/opt/snobol4/bin/snobol4 \r\n\t/home/ann/sno  \r\nignored\r\n", true);
        EXPECT_EQ(h.window->snobolSystem(), "/opt/snobol4/bin/snobol4");
        EXPECT_EQ(h.window->dialogDir(), "/home/ann/sno");
        h.window->saveMenuItemClick();
        h.script->files = {QString()};
        h.window->openMenuItemClick();
        ASSERT_EQ(h.script->dialogs.size(), 2u);
        EXPECT_EQ(h.script->dialogs[0].initialDir, "/home/ann/sno");
        EXPECT_EQ(h.script->dialogs[1].objectName, "OpenDialog");
        EXPECT_TRUE(h.script->dialogs[1].filter.startsWith("Sno files  (*.sno)|*.sno|"));
        EXPECT_EQ(h.script->dialogs[1].initialDir, "/home/ann/sno");
    }
    {
        Harness h("   \r\n/x\r\n", true);  // a blank first line: not configured
        EXPECT_TRUE(h.window->snobolSystem().isEmpty());
        EXPECT_EQ(h.window->dialogDir(), "/x");
    }
}

TEST(Settings, ChooseSnobolSystem) {
    Harness h("/old/snobol4\r\n/dialogs\r\n", true);
    // No, or cancelling the dialog, changes nothing and writes nothing.
    h.script->confirmations = {ResultNo};
    h.window->chooseSystemMenuItemClick();
    h.script->confirmations = {ResultYes};
    h.script->files = {QString()};
    h.window->chooseSystemMenuItemClick();
    EXPECT_EQ(h.window->snobolSystem(), "/old/snobol4");
    EXPECT_EQ(h.readFile("snobol.ini"), "/old/snobol4\r\n/dialogs\r\n");
    EXPECT_EQ(h.script->texts("confirm"), QStringList({kChooseQuestion, kChooseQuestion}));
    EXPECT_TRUE(h.script->texts("message").isEmpty());

    // After a run has moved the current folder, Choose still writes into startDir.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    h.script->confirmations = {ResultYes};
    h.script->files = {"/usr/local/bin/spitbol"};
    h.window->chooseSystemMenuItemClick();
    EXPECT_EQ(h.window->snobolSystem(), "/usr/local/bin/spitbol");
    EXPECT_EQ(h.readFile("snobol.ini"), "/usr/local/bin/spitbol\r\n");
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(h.window->startDir()));
    EXPECT_EQ(h.script->dialogs.back().objectName, "OpenDialogExe");
    EXPECT_EQ(h.script->dialogs.back().title, "Selecting Snobol compiler  .exe file");
    EXPECT_TRUE(h.script->dialogs.back().filter.isEmpty());
    EXPECT_EQ(h.script->texts("message"),
              QStringList({"This program will now make use of this Snobol system: \r\n\r\n/usr/local/bin/spitbol\r\n\r\n"
                           "   -  configuration completed.\r\nRe-run this editor for the change to take effect.\r\n\r\n  "}));
}

TEST(Settings, ShowHelpAndFragments) {
    Harness h;
    h.window->ShowChosenInterpClick();
    h.window->helpMenuItemClick();
    EXPECT_EQ(h.script->texts("message"),
              QStringList({"This program has not been informed about an snobol System.",
                           "Not configured yet - look attravikhelp.txt  with a text editor."}));
    EXPECT_TRUE(h.script->opened.isEmpty());

    // Fragments work without a system, from startDir whatever the current folder.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    h.window->FragmentsButtonClick();
    EXPECT_EQ(h.script->opened, QStringList({"travikfragments.txt"}));
    EXPECT_EQ(QDir(h.script->openedFrom.last()), QDir(h.window->startDir()));

    // Help right after choosing a system, in the same run.
    h.script->confirmations = {ResultYes};
    h.script->files = {"/usr/bin/snobol4"};
    h.window->chooseSystemMenuItemClick();
    h.script->shown.clear();
    h.window->helpMenuItemClick();
    EXPECT_EQ(slashed(h.script->opened.last()), slashed(h.window->startDir()) + "/travikhelp.txt");
    h.window->ShowChosenInterpClick();
    EXPECT_EQ(h.script->texts("message"),
              QStringList({"This program will use this snobol system:\r\n          /usr/bin/snobol4\r\n "}));
}

TEST(Settings, AboutNamesVersionsAndSystem) {
    Harness h;
    h.window->MenuItem5Click();
    ASSERT_EQ(h.script->texts("box").size(), 1);
    const QString about = h.script->texts("box")[0];
    EXPECT_TRUE(about.startsWith("Travik " TRAVIK_VERSION));
    EXPECT_TRUE(about.contains("QScintilla"));
    EXPECT_TRUE(about.contains("No SNOBOL system is chosen yet"));
}

TEST(Settings, HelpAndFragmentsFallBackToTheInstalledDataFolder) {
    QTemporaryDir data;
    QFile(data.filePath("travikhelp.txt")).open(QIODevice::WriteOnly);
    QFile(data.filePath("travikfragments.txt")).open(QIODevice::WriteOnly);
    Harness h;
    h.writeFile("travikhelp.txt", "local help");
    const QStringList folders = {"/nonexistent/share/travik", data.path()};
    const QString start = h.window->startDir();
    EXPECT_EQ(slashed(locateDataFile(start, "travikhelp.txt", folders)), slashed(start) + "/travikhelp.txt");
    EXPECT_EQ(slashed(locateDataFile(start, "travikfragments.txt", folders)), data.filePath("travikfragments.txt"));
    EXPECT_EQ(slashed(locateDataFile(start, "other.txt", folders)), slashed(start) + "/other.txt");
}

TEST(Settings, AFailedHandOverIsShown) {
    Harness h;
    h.script->shellFailures = {"Cannot show travikfragments.txt: No such file or directory"};
    h.window->FragmentsButtonClick();
    EXPECT_EQ(h.script->texts("box"), QStringList({"Cannot show travikfragments.txt: No such file or directory"}));
}

TEST(StartupFile, OpensAsOpenDoesAfterItsDialog) {
    Harness h;
    QDir(h.dir.path()).mkdir("src");
    h.writeFile("src/hello.sno", "    OUTPUT = 'Hi'\nEND\n");
    h.window->errorListBox()->addItem("x");
    h.window->openStartupFile("src/hello.sno");  // relative: from startDir
    // Named as the Open dialog names files: with the platform's separators.
    EXPECT_EQ(h.window->currentFile(), QDir::toNativeSeparators(h.path("src/hello.sno")));
    EXPECT_EQ(h.window->editWin()->textView(), "    OUTPUT = 'Hi'\r\nEND");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    EXPECT_TRUE(h.script->shown.empty());

    // A file in a missing folder ends in the same error box as Open with that file.
    Harness viaDialog;
    viaDialog.script->files.push_back(QDir::toNativeSeparators(viaDialog.path("nofolder/missing.sno")));
    viaDialog.window->guarded([&] { viaDialog.window->openMenuItemClick(); });
    Harness viaArgument;
    viaArgument.window->openStartupFile(viaArgument.path("nofolder/missing.sno"));
    ASSERT_EQ(viaArgument.script->texts("error").size(), 1);
    EXPECT_EQ(viaArgument.script->texts("error"),
              viaDialog.script->texts("error").replaceInStrings(QDir::toNativeSeparators(viaDialog.dir.path()),
                                                                QDir::toNativeSeparators(viaArgument.dir.path())));
    EXPECT_TRUE(viaArgument.window->currentFile().isEmpty());
}

// A file that does not exist yet, in a folder that does, starts an empty
// document of that name; the first Save creates it.
TEST(StartupFile, ANewFileIsCreatedByTheFirstSave) {
    Harness h;
    h.window->openStartupFile("new.sno");
    EXPECT_TRUE(h.script->shown.empty());
    EXPECT_EQ(h.window->currentFile(), QDir::toNativeSeparators(h.path("new.sno")));
    EXPECT_EQ(h.window->windowTitle(), "Travik : [new.sno]");
    EXPECT_EQ(h.window->editWin()->lineCount(), 0);
    EXPECT_FALSE(h.window->document()->isModified());
    EXPECT_FALSE(QFileInfo::exists(h.path("new.sno")));  // nothing written yet

    ASSERT_TRUE(h.showActive());
    h.window->editWin()->setFocus();
    QTest::keyClicks(h.window->editWin(), "END");
    QTest::keyClick(h.window->editWin(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(h.script->dialogs.empty());  // saved in place, no Save dialog
    EXPECT_EQ(h.readFile("new.sno"), "END" + std::string(lineBreakChars(platformLineBreak())));
    EXPECT_FALSE(h.window->document()->isModified());

    // Closing an untouched new document writes nothing and asks nothing.
    Harness untouched;
    untouched.window->openStartupFile("other.sno");
    EXPECT_TRUE(untouched.window->close());
    EXPECT_TRUE(untouched.script->shown.empty());
    EXPECT_FALSE(QFileInfo::exists(untouched.path("other.sno")));
}
