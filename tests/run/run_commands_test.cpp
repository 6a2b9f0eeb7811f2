#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

TEST(Run, GuardsSaveNothing) {
    Harness h;
    h.window->newFileClickClick();
    h.window->runButtonClick();
    EXPECT_EQ(h.script->texts("message"), QStringList({"No program !  (not saved?)"}));

    h.writeFile("a.sno", "old\n");
    h.script->confirmations = {ResultNo};
    h.open("a.sno");
    h.window->runButtonClick();
    EXPECT_EQ(h.script->texts("message").last(), "No Snobol system has been set up - please see:  Tools | Configure.");
    EXPECT_EQ(h.readFile("a.sno"), "old\n");
    EXPECT_FALSE(QFile::exists(h.path("docomp.bat")));
    EXPECT_TRUE(h.script->opened.isEmpty());
}

TEST(Run, SavesWritesTheBatchFileAndHandsItOver) {
    Harness h("/opt/100%/snobol4\r\n", true);
    QDir(h.dir.path()).mkdir("src");
    h.writeFile("src/hello.sno", "    OUTPUT = 'Hello World!'\nEND\n");
    h.open("src/hello.sno");
    h.window->editWin()->setCaretByte(0);
    QTest::keyClicks(h.window->editWin(), "* ");
    h.window->errorListBox()->addItem("x");
    h.window->runButtonClick();
    EXPECT_EQ(h.readFile("src/hello.sno"), "*     OUTPUT = 'Hello World!'\nEND\n");
    EXPECT_FALSE(h.window->document()->isModified());
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    const std::string src = h.path("src/hello.sno").toStdString();
    EXPECT_EQ(h.readFile("src/docomp.bat"), "\"/opt/100%%/snobol4\" \"" + src + "\" \r\npause\r\n");
    EXPECT_EQ(slashed(h.script->opened), QStringList({h.path("src/docomp.bat")}));
    EXPECT_EQ(QDir(h.script->openedFrom.last()), QDir(h.path("src")));

    // A template is used by the next run; Cancel keeps it; an empty text unsets it.
    h.script->inputs = {{true, "-b MYFILE -o MYFILE.out"}, {false, "ignored"}};
    h.window->setCommandLineArgsClickClick();
    h.window->setCommandLineArgsClickClick();
    h.window->showCommLineArgsMenuClick();
    EXPECT_EQ(h.script->texts("message").last(), "Command line is:\n\n-b MYFILE -o MYFILE.out");
    EXPECT_EQ(h.script->shown[h.script->shown.size() - 2].caption, "Enter Command-Line, ");
    EXPECT_EQ(h.script->shown[h.script->shown.size() - 2].text,
              "Enter command-line , using MYFILE to stand for your source file name");
    h.window->runButtonClick();
    EXPECT_EQ(h.readFile("src/docomp.bat"),
              "\"/opt/100%%/snobol4\" -b  \"" + src + "\" -o  \"" + src + "\".out\r\npause\r\n");
    h.window->ClearCLAClick();
    h.window->showCommLineArgsMenuClick();
    EXPECT_EQ(h.script->texts("message").last(), "Command line unset.");
    h.script->inputs = {{true, "-x"}, {true, ""}};
    h.window->setCommandLineArgsClickClick();
    h.window->setCommandLineArgsClickClick();
    EXPECT_TRUE(h.window->commandLineTemplate().isEmpty());
}

TEST(Run, AFailedSaveStopsBeforeTheShell) {
    Harness h("/usr/bin/snobol4\r\n", true);
    QDir(h.dir.path()).mkdir("folder.sno");
    h.window->setDocumentName(h.path("folder.sno"));
    h.window->guarded([&] { h.window->runButtonClick(); });
    EXPECT_EQ(h.script->texts("error").size(), 1);
    EXPECT_TRUE(h.script->opened.isEmpty());
    EXPECT_FALSE(QFile::exists(h.path("docomp.bat")));
}

// A line break or a quote in a path would turn the run script's first line
// into other commands or other arguments: Run stops before touching anything.
// (Windows allows neither in a file's name.)
#ifndef Q_OS_WIN
TEST(Run, APathTheScriptCannotCarryIsRefused) {
    Harness h("/usr/bin/snobol4\r\n", true);
    QDir(h.dir.path()).mkdir("proj\nsh -c \"id > PWNED\"\n");
    const QString source = "proj\nsh -c \"id > PWNED\"\n/a.sno";
    h.writeFile(source, "old\n");
    h.open(source);
    QTest::keyClicks(h.window->editWin(), "* ");
    h.window->errorListBox()->addItem("x");
    h.window->runButtonClick();
    ASSERT_EQ(h.script->texts("message").size(), 1);
    EXPECT_TRUE(h.script->texts("message")[0].startsWith("Cannot run: the path \"" + h.path(source) + "\" holds a line feed (10)"))
        << h.script->texts("message")[0].toStdString();
    EXPECT_EQ(h.readFile(source), "old\n");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_FALSE(QFile::exists(h.path("proj\nsh -c \"id > PWNED\"\n/docomp.bat")));
    EXPECT_TRUE(h.script->opened.isEmpty());
    EXPECT_EQ(h.window->errorListBox()->count(), 1);
}
#endif

// Someone else's link in place of docomp.bat is replaced; what it points at stays.
TEST(Run, ALinkInPlaceOfTheBatchFileIsReplacedNotFollowed) {
    Harness h("/usr/bin/snobol4\r\n", true);
    h.writeFile("victim", "precious\n");
    ASSERT_TRUE(QFile::link(h.path("victim"), h.path("docomp.bat")));
    h.writeFile("a.sno", "END\n");
    h.open("a.sno");
    h.window->runButtonClick();
    EXPECT_EQ(h.readFile("victim"), "precious\n");
    EXPECT_FALSE(QFileInfo(h.path("docomp.bat")).isSymLink());
    EXPECT_EQ(h.readFile("docomp.bat"), "\"/usr/bin/snobol4\" \"" + h.path("a.sno").toStdString() + "\" \r\npause\r\n");
    EXPECT_EQ(slashed(h.script->opened), QStringList({h.path("docomp.bat")}));
}

TEST(Run, TitlesTheConsoleAndReportsAConsoleThatDoesNotStart) {
    Harness h("/usr/bin/snobol4\r\n", true);
    h.writeFile("hello.sno", "END\n");
    h.open("hello.sno");
    h.script->shellFailures = {"No terminal could be started to run the program."};
    h.window->runButtonClick();
    EXPECT_EQ(h.script->titles, QStringList({"Travik: hello.sno"}));
    // The script is written all the same, and the user is told.
    EXPECT_NE(h.readFile("docomp.bat"), "<missing>");
    ASSERT_EQ(h.script->texts("box"), QStringList({"No terminal could be started to run the program."}));
    EXPECT_EQ(h.script->shown.back().flags, IconExclamation);
}
