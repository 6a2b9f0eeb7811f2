// Check Program and Run in Window with the real CSNOBOL4 and SPITBOL: the
// error list holds exactly what the system printed, each diagnostic once.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "fake_seams.h"
#include "real_systems.h"
#include "run/fake_system.h"
#include "run/output_view.h"
#include "run/program_run.h"
#include "run/snobol_check.h"

using namespace travik;
using namespace travik::testing;

namespace {

class RealCheck : public RealSystemTest {
protected:
    std::string ini() const { return QDir::toNativeSeparators(systemQtPath()).toStdString() + "\n"; }
    QString systemQtPath() const { return QString::fromStdString(systemPath().string()); }
    bool isSpitbol() const { return std::string(GetParam().name) == "SPITBOL"; }
    void check(Harness& h) {
        h.window->checkProgramClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
    }
};

using RealRun = RealCheck;

struct File {
    const char* name;
    std::string bytes;
};

struct CheckCase {
    const char* what;
    std::vector<File> files;  // the first is the program checked
    QStringList csnobol4, spitbol;
};

}  // namespace

TEST_P(RealCheck, ListsExactlyWhatTheSystemPrinted) {
    const CheckCase cases[] = {
        {"one error",
         {{"e.sno", "    X = 1\n    Y = 2\n    X = (1 +\n    Z = 3\nEND\n"}},
         {"4: *** Improperly terminated statement"},
         {"3: error 221 -- syntax error: missing operand"}},
        // CSNOBOL4 names the same error twice on line 2, SPITBOL at two columns of it.
        {"several errors, two on one line",
         {{"m.sno", "    A = 1\n    X = F(( ))) ; Y = F(( )))\n    W = 1\n    Q = (3 +\nEND\n"}},
         {"2: *** Erroneous or missing break character", "2: *** Erroneous or missing break character",
          "5: *** Improperly terminated statement"},
         {"2: error 224 -- syntax error: unbalanced right parenthesis",
          "2: error 224 -- syntax error: unbalanced right parenthesis", "4: error 221 -- syntax error: missing operand"}},
        {"an error in a continued statement",
         {{"c.sno", "    X = 1 +\n+ (2 +\n+ 3 ((\n    Y = 1\nEND\n"}},
         {"4: *** Erroneous or missing break character"},
         {"3: error 226 -- syntax error: missing right paren"}},
        {"an error in an included file",
         {{"i.sno", "    X = 1\n-INCLUDE 'lib.inc'\n    Y = 2\nEND\n"}, {"lib.inc", "    Q = F(( )))\n"}},
         {"lib.inc:1: *** Erroneous or missing break character"},
         {"lib.inc:1: error 224 -- syntax error: unbalanced right parenthesis"}},
        {"an echoed statement that looks like a diagnostic",
         {{"l.sno", "L1  X = 'a:1: b' F(1) :(L1\nEND\n"}},
         {"2: *** Error in goto"},
         {"1: error 227 -- syntax error: right paren missing from goto"}},
        // SPITBOL points at no column of a doubled label: its statement comes without a
        // caret line. Travik's own finding follows the system's.
        {"a label defined twice",
         {{"d.sno", "L   X = 1\nL   Y = 2\nEND\n"}},
         {"2: *** Previously defined label", "2: warning: the label L is defined twice (also on line 1)"},
         {"2: error 217 -- syntax error: duplicate label", "2: warning: the label L is defined twice (also on line 1)"}},
        {"no END statement",
         {{"n.sno", "    X = (1 +\n    Y = 1\n"}},
         {"2: *** Improperly terminated statement", "2: Error 32 in statement 0 at level 0 -- Missing END statement"},
         {"1: error 221 -- syntax error: missing operand", "No END statement found in source file(s)."}},
        {"a correct program",
         {{"ok.sno", "    OUTPUT = 'Hello World!'\nEND\n"}},
         {"Check Program found no errors."},
         {"Check Program found no errors."}},
        // SPITBOL takes the carriage return for a character of the statement.
        {"a correct program with CR LF line breaks",
         {{"crlf.sno", "    X = 1\r\n    OUTPUT = 'hi'\r\nEND\r\n"}},
         {"Check Program found no errors."},
         {"The Snobol system does not accept CR LF line breaks: choose Edit > Line Breaks > Convert to LF, then "
          "check again.",
          "1: error 230 -- syntax error: illegal character", "2: error 230 -- syntax error: illegal character",
          "No END statement found in source file(s)."}},
    };
    for (const CheckCase& c : cases) {
        Harness h(ini(), true);
        for (const File& f : c.files) h.writeFile(f.name, f.bytes);
        h.open(c.files[0].name);
        check(h);
        EXPECT_EQ(items(h.window->errorListBox()), isSpitbol() ? c.spitbol : c.csnobol4) << c.what;
    }
}

// The explanation's two steps: convert, check again.
TEST_P(RealCheck, ACrLfProgramChecksCleanOnceConverted) {
    Harness h(ini(), true);
    h.writeFile("crlf.sno", "    X = 1\r\n    OUTPUT = 'hi'\r\nEND\r\n");
    h.open("crlf.sno");
    check(h);
    h.window->findChild<QAction*>("convertToLfMenuItem")->trigger();
    check(h);
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"Check Program found no errors."}));
    EXPECT_EQ(h.readFile("crlf.sno"), "    X = 1\n    OUTPUT = 'hi'\nEND\n");
}

namespace {

// Runs prog.sno in the window and waits until it has ended.
void runToEnd(Harness& h) {
    h.window->runInWindowClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->programRun()->isRunning(); }, 20000));
}

}  // namespace

TEST_P(RealRun, HelloWorldsOutputShows) {
    Harness h(ini(), true);
    h.writeFile("prog.sno", "    OUTPUT = 'Hello World!'\nEND\n");
    h.open("prog.sno");
    runToEnd(h);
    OutputView* view = h.window->outputView();
    EXPECT_EQ(view->text()->textBytes(), "Hello World!\n");
    EXPECT_EQ(view->status(), "prog.sno ended with exit code 0.");
    EXPECT_EQ(h.window->errorListBox()->count(), 0);
}

TEST_P(RealRun, TypedLinesAreReadAndEndOfInputEndsTheProgram) {
    Harness h(ini(), true);
    h.writeFile("prog.sno", "LOOP OUTPUT = INPUT :S(LOOP)\nEND\n");
    h.open("prog.sno");
    ASSERT_TRUE(h.showActive());
    h.window->runInWindowClick();
    OutputView* view = h.window->outputView();
    QLineEdit* input = view->input();
    ASSERT_EQ(QApplication::focusWidget(), input);
    // Each typed line is shown where it was typed, then the program's copy of it.
    QTest::keyClicks(input, "one");
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->text()->textBytes() == "one\none\n"; }, 10000))
        << view->text()->textBytes();
    QTest::keyClicks(input, "two");
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->text()->textBytes() == "one\none\ntwo\ntwo\n"; }, 10000))
        << view->text()->textBytes();
    EXPECT_TRUE(h.window->programRun()->isRunning());
    QTest::keyClick(input, Qt::Key_D, Qt::ControlModifier);  // end of input
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->programRun()->isRunning(); }, 10000));
    EXPECT_EQ(view->status(), "prog.sno ended with exit code 0.");
}

TEST_P(RealRun, StopEndsAnEndlessLoopAtOnce) {
    Harness h(ini(), true);
    h.writeFile("prog.sno", "L :(L)\nEND\n");
    h.open("prog.sno");
    ASSERT_TRUE(h.showActive());
    h.window->runInWindowClick();
    QTest::qWait(300);
    ASSERT_TRUE(h.window->programRun()->isRunning());
    auto* stop = h.window->outputView()->findChild<QPushButton*>("stopButton");
    QTest::mouseClick(stop, Qt::LeftButton);
    // Stop waits for the end, for a second at most: the program has ended when it returns.
    EXPECT_FALSE(h.window->programRun()->isRunning());
    EXPECT_EQ(h.window->outputView()->status(), "prog.sno was stopped.");
}

TEST_P(RealRun, ARunTimeErrorIsAnItemThatGoesToItsLine) {
    Harness h(ini(), true);
    h.writeFile("prog.sno", "    OUTPUT = 'before'\n    X = 'a'\n    Y = X + 1\n    OUTPUT = 'after'\nEND\n");
    h.open("prog.sno");
    ASSERT_TRUE(h.showActive());
    runToEnd(h);
    QListWidget* list = h.window->errorListBox();
    // SPITBOL writes it to both channels: listed once.
    EXPECT_EQ(items(list), QStringList({isSpitbol() ? "3: error 001 -- addition left operand is not numeric"
                                                    : "3: Error 1 in statement 3 at level 0 -- Illegal data type"}));
    EXPECT_EQ(h.window->outputView()->text()->textBytes().substr(0, 7), "before\n");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), h.window->editWin());
    EXPECT_EQ(h.window->editWin()->caretLine(), 2);
}

// SPITBOL fails a CR LF program on every line when it runs it too: the list says why.
TEST_P(RealRun, ACrLfProgramThatTheSystemRefusesIsExplained) {
    Harness h(ini(), true);
    h.writeFile("prog.sno", "    X = 1\r\n    OUTPUT = 'hi'\r\nEND\r\n");
    h.open("prog.sno");
    runToEnd(h);
    if (isSpitbol()) {
        EXPECT_EQ(items(h.window->errorListBox()),
                  QStringList({"The Snobol system does not accept CR LF line breaks: choose Edit > Line Breaks > "
                               "Convert to LF, then run again.",
                               "1: error 230 -- syntax error: illegal character",
                               "2: error 230 -- syntax error: illegal character"}));
        h.window->findChild<QAction*>("convertToLfMenuItem")->trigger();
        runToEnd(h);
    }
    EXPECT_EQ(items(h.window->errorListBox()), QStringList());
    EXPECT_EQ(h.window->outputView()->text()->textBytes(), "hi\n");
}

INSTANTIATE_TEST_SUITE_P(Real, RealCheck, ::testing::ValuesIn(realSystems()), realSystemName);
INSTANTIATE_TEST_SUITE_P(Real, RealRun, ::testing::ValuesIn(realSystems()), realSystemName);
