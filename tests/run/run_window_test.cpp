// Run in Window through stand-in SNOBOL systems, for what a real one will not
// do on demand: record what it was given, hang, flood, crash, start children.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

#include "editor/editor.h"
#include "fake_seams.h"
#include "run/fake_system.h"
#include "run/output_view.h"
#include "run/program_run.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kProgram = "    OUTPUT = 'Hello World!'\nEND\n";

// Waits until the program in the window has ended.
bool ended(Harness& h, int ms = 30000) {
    return QTest::qWaitFor([&] { return !h.window->programRun()->isRunning(); }, ms);
}

// The output shown, with a Windows program's CR LF read as LF.
std::string shown(Harness& h) {
    h.window->outputView()->flush();
    std::string text = h.window->outputView()->text()->textBytes();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

QPushButton* button(Harness& h, const char* name) { return h.window->outputView()->findChild<QPushButton*>(name); }

// Whether a process has ended (a zombie waiting for its parent counts as ended).
bool processGone(qint64 pid) {
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return true;
    const bool gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return gone;
#else
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
#endif
}

}  // namespace

TEST(RunInWindow, GuardsAsRunAndStartsTheSystemWithTheSourceOrTheTemplatesWords) {
    Harness none;
    none.window->runInWindowClick();
    EXPECT_EQ(none.script->texts("message"), QStringList({"No program !  (not saved?)"}));
    none.writeFile("prog.sno", kProgram);
    none.open("prog.sno");
    none.window->runInWindowClick();
    EXPECT_EQ(none.script->texts("message").last(), "No Snobol system has been set up - please see:  Tools | Configure.");
    EXPECT_FALSE(none.window->programRun()->isRunning());

    FakeSystem system("printf '%s\\n' \"$@\" > \"$0.args\"; pwd >> \"$0.args\"\n", "args\n");
    Harness h(system.ini(), true);
    QDir(h.dir.path()).mkdir("src");
    h.writeFile("src/prog.sno", kProgram);
    h.open("src/prog.sno");
    QTest::keyClicks(h.window->editWin(), "*");
    h.window->errorListBox()->addItem("old");
    h.window->runInWindowClick();
    ASSERT_TRUE(ended(h));
    // Saved as Run saves, the list cleared; no shell, no batch file, the source's folder.
    EXPECT_EQ(h.readFile("src/prog.sno"), std::string("*") + kProgram);
    EXPECT_FALSE(h.window->document()->isModified());
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
    EXPECT_FALSE(QFile::exists(h.path("src/docomp.bat")));
    const QString src = h.path("src/prog.sno");
    const QString folder = QDir::toNativeSeparators(QDir(h.path("src")).canonicalPath());
    EXPECT_EQ(readAll(system.stem + ".args"), QStringList({src, folder, ""}).join('\n'));
    EXPECT_EQ(h.window->outputView()->status(), "prog.sno ended with exit code 0.");

    // The template's words, with the source in place of MYFILE, a quoted part kept whole.
    h.script->inputs = {{true, "-b MYFILE -o MYFILE.out \"a b\""}};
    h.window->setCommandLineArgsClickClick();
    h.window->runInWindowClick();
    ASSERT_TRUE(ended(h));
    EXPECT_EQ(readAll(system.stem + ".args"), QStringList({"-b", src, "-o", src + ".out", "a b", folder, ""}).join('\n'));

    // A template that needs a shell is refused before anything is saved or started.
    QFile::remove(system.stem + ".args");
    h.script->inputs = {{true, "MYFILE > out.txt"}};
    h.window->setCommandLineArgsClickClick();
    QTest::keyClicks(h.window->editWin(), "*");
    h.window->runInWindowClick();
    EXPECT_EQ(h.script->texts("message").last(),
              "Run in Window starts the Snobol system without a command shell, and the command line "
              "\"MYFILE > out.txt\" holds \">\", which needs one. Use Run, which runs it in a console window.");
    EXPECT_FALSE(h.window->programRun()->isRunning());
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_FALSE(QFile::exists(system.stem + ".args"));
}

TEST(RunInWindow, OutputAndInputAsTheyComeUntilEndOfInput) {
    FakeSystem system("echo 'ready'; while read l; do echo \"got $l\"; done; echo 'bye' >&2; exit 3\n",
                      "out ready\nlines\nerr bye\nexit 3\n");
    SystemHarness h(system, kProgram);
    ASSERT_TRUE(h.showActive());
    Editor* editor = h.window->editWin();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_TRUE(h.window->programRun()->isRunning());
    OutputView* view = h.window->outputView();
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(h.window->errorListBox()->isVisible());  // beside it
    QLineEdit* input = view->input();
    ASSERT_EQ(QApplication::focusWidget(), input);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(h) == "ready\n"; }, 10000)) << shown(h);
    QTest::keyClicks(input, "a b");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_TRUE(input->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(h) == "ready\na b\ngot a b\n"; }, 10000)) << shown(h);
    EXPECT_TRUE(h.window->programRun()->isRunning());

    QTest::mouseClick(button(h, "endInputButton"), Qt::LeftButton);
    EXPECT_FALSE(input->isEnabled());
    ASSERT_TRUE(ended(h));
    EXPECT_EQ(shown(h), "ready\na b\ngot a b\nbye\n");
    EXPECT_EQ(view->status(), "prog.sno ended with exit code 3.");
    EXPECT_FALSE(button(h, "stopButton")->isEnabled());
    QTest::mouseClick(button(h, "closeOutputButton"), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
}

TEST(RunInWindow, StopEndsTheProgramAndWhatItStarted) {
    FakeSystem system("sleep 1000 & echo $! > \"$0.child\"; exec sleep 1000\n", "child\nsleep 100000\n");
    SystemHarness h(system, kProgram);
    ASSERT_TRUE(h.showActive());
    h.window->runInWindowClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(system.stem + ".child").toLongLong() > 0; }, 10000));
    const qint64 child = readAll(system.stem + ".child").toLongLong();
    EXPECT_FALSE(processGone(child));
    QTest::mouseClick(button(h, "stopButton"), Qt::LeftButton);
    // Stop waits for the end, for a second at most: the program has ended when it returns.
    EXPECT_FALSE(h.window->programRun()->isRunning());
    EXPECT_EQ(h.window->outputView()->status(), "prog.sno was stopped.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return processGone(child); }, 5000)) << child;
}

TEST(RunInWindow, HowItEndedIsTold) {
    {
        FakeSystem system("kill -SEGV $$\n", "crash\n");
        SystemHarness h(system, kProgram);
        h.window->runInWindowClick();
        ASSERT_TRUE(ended(h));
#ifdef Q_OS_WIN
        EXPECT_EQ(h.window->outputView()->status(), "prog.sno ended abnormally (exception 0xC0000005).");
#else
        EXPECT_TRUE(h.window->outputView()->status().startsWith("prog.sno was ended by signal 11 ("))
            << h.window->outputView()->status().toStdString();
#endif
    }
    Harness h("/nonexistent/snobol4\n", true);
    h.writeFile("prog.sno", kProgram);
    h.open("prog.sno");
    h.window->runInWindowClick();
    ASSERT_TRUE(ended(h));
    EXPECT_TRUE(h.script->texts("message").last().startsWith("Cannot start the Snobol system \"/nonexistent/snobol4\": "));
    EXPECT_TRUE(h.window->outputView()->status().startsWith("prog.sno did not start: "));
}

// A million lines: the view keeps at least the last 10 MB, whole lines, and says what it dropped.
TEST(RunInWindow, AFloodKeepsItsLastTenMegabytes) {
#ifdef Q_OS_WIN
    const qint64 total = 16000000;  // "line of output" and CR LF, a million times
    const std::string last = "line of output\r\n";
#else
    const qint64 total = 15000000;
    const std::string last = "line of output\n";
#endif
    FakeSystem system("yes 'line of output' | head -c 15000000\n", "flood 16000000 line of output\n");
    SystemHarness h(system, kProgram);
    h.window->runInWindowClick();
    ASSERT_TRUE(ended(h, 120000));
    OutputView* view = h.window->outputView();
    const std::string kept = view->text()->textBytes();
    EXPECT_GE(kept.size(), OutputView::kKeptBytes);
    EXPECT_TRUE(kept.starts_with("line of output")) << kept.substr(0, 40);
    EXPECT_TRUE(kept.ends_with(last)) << kept.substr(kept.size() - 40);
    const qint64 dropped = total - static_cast<qint64>(kept.size());
    EXPECT_EQ(view->droppedNotice(), QStringLiteral("The first %1 bytes of output are not shown.").arg(dropped));
    EXPECT_EQ(view->status(), "prog.sno ended with exit code 0.");
}

TEST(RunInWindow, AsksBeforeLeavingTheProgramAndNeverLeavesItBehind) {
    FakeSystem system("exec sleep 1000\n", "sleep 100000\n");
    Harness h(system.ini(), true);
    h.writeFile("prog.sno", kProgram);
    h.writeFile("other.sno", kProgram);
    h.open("prog.sno");
    h.window->show();
    h.window->runInWindowClick();
    ProgramRun* run = h.window->programRun();
    ASSERT_TRUE(run->isRunning());
    const QString ask = "prog.sno is still running. Stop it?";

    // No keeps the program, and the document.
    h.script->confirmations = {ResultNo};
    h.window->newFileClickClick();
    EXPECT_EQ(h.script->texts("confirm").last(), ask);
    EXPECT_EQ(slashed(h.window->currentFile()), h.path("prog.sno"));
    h.script->confirmations = {ResultNo};
    const size_t dialogs = h.script->dialogs.size();
    h.window->openMenuItemClick();
    EXPECT_EQ(h.script->dialogs.size(), dialogs);
    h.script->confirmations = {ResultNo};
    h.window->runInWindowClick();
    h.script->confirmations = {ResultNo};
    EXPECT_FALSE(h.window->close());
    EXPECT_TRUE(h.window->isVisible());
    EXPECT_EQ(h.script->texts("confirm").size(), 4);
    EXPECT_TRUE(run->isRunning());

    // Yes stops it, and the command goes on.
    h.script->confirmations = {ResultYes};
    h.window->runInWindowClick();
    EXPECT_TRUE(run->isRunning());  // the new run
    EXPECT_EQ(h.script->texts("confirm").size(), 5);
    h.script->confirmations = {ResultYes};
    h.open("other.sno");
    EXPECT_FALSE(run->isRunning());
    EXPECT_EQ(slashed(h.window->currentFile()), h.path("other.sno"));
    h.window->runInWindowClick();
    h.script->confirmations = {ResultYes};
    EXPECT_TRUE(h.window->close());
    EXPECT_FALSE(run->isRunning());
}

TEST(RunInWindow, RunTimeErrorsAreItemsOnceAndGoToTheirLines) {
    FakeSystem system(
        "echo 'before'\n"
        "echo \"$1(2) : error 001 -- addition left operand is not numeric\"\n"
        "echo \"$1(2) : error 001 -- addition left operand is not numeric\" >&2\n"
        "echo \"$1:1: Error 1 in statement 1 at level 0\" >&2\n"
        "echo 'Illegal data type' >&2\n"
        "echo 'lib.inc:7: *** Undefined function' >&2\n",
        "out before\n"
        "out %1(2) : error 001 -- addition left operand is not numeric\n"
        "err %1(2) : error 001 -- addition left operand is not numeric\n"
        "err %1:1: Error 1 in statement 1 at level 0\n"
        "err Illegal data type\n"
        "err lib.inc:7: *** Undefined function\n");
    SystemHarness h(system, kProgram);
    ASSERT_TRUE(h.showActive());
    h.window->runInWindowClick();
    ASSERT_TRUE(ended(h));
    QListWidget* list = h.window->errorListBox();
    ASSERT_EQ(list->count(), 3);
    QStringList got = items(list);
    got.sort();
    EXPECT_EQ(got, QStringList({"1: Error 1 in statement 1 at level 0 -- Illegal data type",
                                "2: error 001 -- addition left operand is not numeric",
                                "lib.inc:7: *** Undefined function"}));
    list->setFocus();
    list->setCurrentItem(list->findItems("2: error 001", Qt::MatchStartsWith).first());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), h.window->editWin());
    EXPECT_EQ(h.window->editWin()->caretLine(), 1);
}
