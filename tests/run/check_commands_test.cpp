// Check Program through fake SNOBOL systems that print what a real one would,
// or misbehave: small shell scripts, and on Windows a program of the tests' own.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

#include "app/pair_splitter.h"
#include "fake_seams.h"
#include "run/fake_system.h"
#include "editor/editor.h"
#include "run/snobol_check.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kProgram = "    X = 1\n    OUTPUT = 'a' 'b\n    Y = F(1\nEND\n";

// Checks prog.sno (opened in the harness) and waits until the list is filled.
void check(Harness& h, int limitMs = SnobolCheck::kDefaultTimeLimitMs) {
    h.window->snobolCheck()->setTimeLimit(limitMs);
    h.window->checkProgramClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
}

}  // namespace

TEST(Check, NeitherKeyIsTakenByTheEditor) {
    Editor editor;
    for (QKeyCombination key : {Qt::CTRL | Qt::Key_F9, Qt::CTRL | Qt::Key_G, Qt::CTRL | Qt::Key_F5})
        EXPECT_EQ(editor.standardCommands()->boundTo(key.toCombined()), nullptr);
}

TEST(Check, GuardsAsRunAndTheSameSave) {
    FakeSystem system("exit 0\n", "exit 0\n");
    Harness h;
    h.window->checkProgramClick();
    EXPECT_EQ(h.script->texts("message"), QStringList({"No program !  (not saved?)"}));
    h.writeFile("prog.sno", kProgram);
    h.open("prog.sno");
    h.window->checkProgramClick();
    EXPECT_EQ(h.script->texts("message").last(), "No Snobol system has been set up - please see:  Tools | Configure.");
    EXPECT_FALSE(h.window->snobolCheck()->isRunning());

    SystemHarness withSystem(system, kProgram);
    QTest::keyClicks(withSystem.window->editWin(), "*");
    check(withSystem);
    EXPECT_EQ(withSystem.readFile("prog.sno"), std::string("*") + kProgram);
    EXPECT_FALSE(withSystem.window->document()->isModified());
    EXPECT_FALSE(QFile::exists(withSystem.path("docomp.bat")));
    EXPECT_EQ(items(withSystem.window->errorListBox()), QStringList({"Check Program found no errors."}));
}

TEST(Check, ColonFormFillsTheListAndEnterGoesToTheLine) {
    FakeSystem system(
        "printf '%s\\n' \"$@\" > \"$0.args\"; pwd >> \"$0.args\"; cat > \"$0.stdin\"\n"
        "echo \"    OUTPUT = 'a' 'b\"\n"
        "echo '                  ^'\n"
        "echo \"$3:2: *** Erroneous or missing break character\"\n"
        "echo 'lib.inc:7: *** Undefined function'\n"
        "echo 'ERRORS DETECTED IN SOURCE PROGRAM'\n"
        "exit 1\n",
        "record\n"
        "out     OUTPUT = 'a' 'b\n"
        "out                   ^\n"
        "out %3:2: *** Erroneous or missing break character\n"
        "out lib.inc:7: *** Undefined function\n"
        "out ERRORS DETECTED IN SOURCE PROGRAM\n"
        "exit 1\n");
    Harness h(system.ini(), true);
    QDir(h.dir.path()).mkdir("src");
    h.writeFile("src/prog.sno", kProgram);
    h.open("src/prog.sno");
    ASSERT_TRUE(h.showActive());
    check(h);

    // No shell: the arguments arrive as they were given, in the source's folder (which Windows
    // names with backslashes), with empty input.
    QFile args(system.stem + ".args");
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n'),
              QStringList({"-b", "-n", h.path("src/prog.sno"),
                           QDir::toNativeSeparators(QDir(h.path("src")).canonicalPath()), ""}));
    QFile input(system.stem + ".stdin");
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    EXPECT_EQ(input.size(), 0);

    QListWidget* list = h.window->errorListBox();
    EXPECT_EQ(items(list), QStringList({"2: *** Erroneous or missing break character",
                                        "lib.inc:7: *** Undefined function"}));
    // About six rows show below the editor.
    EXPECT_TRUE(list->isVisible());
    EXPECT_GE(list->height(), 6 * list->sizeHintForRow(0));
    EXPECT_GT(h.window->editWin()->height(), list->height());

    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    Editor* editor = h.window->editWin();
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->caretLine(), 1);
    EXPECT_EQ(editor->selectedBytes(), "    OUTPUT = 'a' 'b");

    // Another file's item says so and moves nothing.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Enter);
    EXPECT_EQ(h.script->texts("message").last(),
              "This error is in the file \"lib.inc\", not in the program being edited.");
    EXPECT_EQ(editor->caretLine(), 1);

    // Open clears the list.
    h.script->confirmations = {ResultNo};
    h.open("src/prog.sno");
    EXPECT_EQ(list->count(), 0);
}

TEST(Check, ParenFormGoesToTheColumnOnADoubleClick) {
    FakeSystem system(
        "echo 'MACRO SPITBOL Version 3.7'\n"
        "echo \"    Y = F(1\"\n"
        "echo '           !'\n"
        "echo \"$(basename \"$3\")(3,12) : error 226 -- syntax error: missing right paren\"\n"
        "exit 1\n",
        "out MACRO SPITBOL Version 3.7\n"
        "out     Y = F(1\n"
        "out            !\n"
        "out %~nx3(3,12) : error 226 -- syntax error: missing right paren\n"
        "exit 1\n");
    SystemHarness h(system, kProgram);
    h.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    check(h);
    QListWidget* list = h.window->errorListBox();
    ASSERT_EQ(items(list), QStringList({"3: error 226 -- syntax error: missing right paren"}));
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // A double click as the system delivers it: a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    Editor* editor = h.window->editWin();
    EXPECT_EQ(editor->caretLine(), 2);
    EXPECT_EQ(editor->caretByte(), editor->lineStartByte(2) + 11);
    EXPECT_TRUE(editor->selectedBytes().empty());
}

TEST(Check, OutputItCannotReadIsShownAsItStands) {
    struct Case {
        const char* sh;
        const char* windows;
        QStringList expected;
    };
    const Case cases[] = {
        {"exit 0\n", "exit 0\n", {"Check Program found no errors."}},
        // Clean is what the system printed: SPITBOL ends every compile-only run with 231.
        {"exit 231\n", "exit 231\n", {"Check Program found no errors."}},
        {"printf 'Segmentation fault\\n\\n\\377junk\\n' >&2; exit 139\n",
         "err Segmentation fault\nerr \nerr \377junk\nexit 139\n",
         {"Segmentation fault", QString::fromUtf8("\xef\xbf\xbdjunk")}},
        {"echo 'all fine'; exit 0\n", "out all fine\nexit 0\n", {"Check Program found no errors."}},
        // Killed by a signal; on Windows, ended by an exception nothing handled.
        {"kill -9 $$\n", "crash\n", {"The check ended abnormally without any output."}},
        {"echo \"$3:1: *** first\" >&2; kill -9 $$\n", "err %3:1: *** first\ncrash\n",
         {"1: *** first", "The check ended abnormally."}},
    };
    for (const Case& c : cases) {
        FakeSystem system(c.sh, c.windows);
        SystemHarness h(system, kProgram);
        check(h);
        EXPECT_EQ(items(h.window->errorListBox()), c.expected) << c.sh;
    }
}

TEST(Check, HugeOutputIsCappedAndCounted) {
    FakeSystem system("yes 'prog.sno:1: flood' | head -c 3000000; exit 1\n", "flood 3000000 prog.sno:1: flood\nexit 1\n");
    SystemHarness h(system, kProgram);
    check(h);
    QListWidget* list = h.window->errorListBox();
    // Whole lines of 18 bytes (19 on Windows, which ends them with CR LF) and one
    // cut short (no diagnostic) are kept; a thousand are listed, the rest counted,
    // and so are the bytes not kept.
#ifdef Q_OS_WIN
    const int lineBytes = 19;
#else
    const int lineBytes = 18;
#endif
    const int diagnostics = SnobolCheck::kDefaultOutputCap / lineBytes;
    ASSERT_EQ(list->count(), 1002);
    EXPECT_EQ(list->item(0)->text(), "1: flood");
    EXPECT_EQ(list->item(999)->text(), "1: flood");
    EXPECT_EQ(list->item(1000)->text(), QStringLiteral("(%1 more errors are not listed.)").arg(diagnostics - 1000));
    EXPECT_EQ(list->item(1001)->text(),
              QStringLiteral("(%1 more bytes of output were not read.)").arg(3000000 - SnobolCheck::kDefaultOutputCap));
}

TEST(Check, ASystemPastTheLimitIsEnded) {
    FakeSystem system("echo \"$3:1: *** first\"; exec sleep 30\n", "out %3:1: *** first\nsleep 30000\n");
    SystemHarness h(system, kProgram);
    // Long enough for the first line to come also where starting a program is slow (Wine on a busy machine).
    check(h, 1500);
    EXPECT_EQ(items(h.window->errorListBox()),
              QStringList({"1: *** first", "The check was stopped after 1.5 seconds: the Snobol system did not finish."}));
}

TEST(Check, AResultForAnotherDocumentIsDropped) {
    FakeSystem system("echo \"$3:1: *** late\"; exec sleep 1\n", "out %3:1: *** late\nsleep 1000\n");
    Harness h(system.ini(), true);
    h.writeFile("prog.sno", kProgram);
    h.writeFile("other.sno", kProgram);
    h.open("prog.sno");
    h.window->snobolCheck()->setTimeLimit(300);
    h.window->checkProgramClick();
    h.script->confirmations = {ResultNo};
    h.open("other.sno");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
}

TEST(Check, ASystemThatCannotStartIsNamed) {
    Harness h("/nonexistent/snobol4\n", true);
    h.writeFile("prog.sno", kProgram);
    h.open("prog.sno");
    check(h);
    const QString message = h.script->texts("message").last();
    EXPECT_TRUE(message.startsWith("Cannot start the Snobol system \"/nonexistent/snobol4\": ")) << message.toStdString();
    EXPECT_GT(message.size(), QString("Cannot start the Snobol system \"/nonexistent/snobol4\": ").size());
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
}

// The keys: Ctrl+F9 checks, Tab reaches the list from the buttons, the arrows and Enter use it.
TEST(Check, TheListIsUsedWithoutAMouse) {
    FakeSystem system("echo \"$3:1: *** one\"; echo \"$3:3: *** three\"; exit 1\n",
                      "out %3:1: *** one\nout %3:3: *** three\nexit 1\n");
    SystemHarness h(system, kProgram);
    ASSERT_TRUE(h.showActive());
    Editor* editor = h.window->editWin();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
    QListWidget* list = h.window->errorListBox();
    ASSERT_EQ(list->count(), 2);

    auto* warn = h.window->findChild<QPushButton*>("warn");
    warn->setFocus();
    QTest::keyClick(warn, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), editor);  // the text comes after the buttons
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(editor->caretLine(), 2);
    EXPECT_EQ(editor->textBytes(), "    X = 1\r\n    OUTPUT = 'a' 'b\r\n    Y = F(1\r\nEND");
}
