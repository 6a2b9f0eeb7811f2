// Travik's findings of the labels a goto cannot reach, on real programs:
// from Tools > Find Undefined Labels without a SNOBOL system, and after the
// system's own items in Check Program with each real system.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "fake_seams.h"
#include "real_systems.h"
#include "run/snobol_check.h"

using namespace travik;
using namespace travik::testing;

namespace {


QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

// The program (a name under data/programs) and the files beside it, in the harness's folder.
void place(Harness& h, const QString& name) {
    QDir(h.dir.path()).mkpath(QStringLiteral("lib"));
    if (name.startsWith(QStringLiteral("words/")))
        for (const char* lib : {"lib/words.inc", "lib/report.inc", "lib/chars.inc"})
            h.writeFile(lib, testProgram(QStringLiteral("words/") + lib));
    h.writeFile(QFileInfo(name).fileName(), testProgram(name));
    h.open(QFileInfo(name).fileName());
}

const QStringList kGuessFindings = {
    "4: warning: the function CHECK has no entry label CHECK",
    "12: warning: the label GEUSS is not defined",
    "15: warning: the label LOW is defined twice (also on line 11)",
};
const QString kNoFindings = QStringLiteral("Find Undefined Labels found nothing to report.");

}  // namespace

TEST(FindUndefinedLabels, FindingsOnRealProgramsWithoutASystem) {
    struct Case {
        const char* program;
        QStringList expected;
    };
    const Case cases[] = {
        {"guess_bugs.sno", kGuessFindings},
        {"missing_include.sno", {"2: warning: the include file lib/strings.inc was not found"}},
        {"calc.sno", {kNoFindings}},
        {"functions.sno", {kNoFindings}},
        {"words/wordcount.sno", {kNoFindings}},
    };
    for (const Case& c : cases) {
        Harness h;
        place(h, QString::fromUtf8(c.program));
        h.window->findUndefinedLabelsClick();
        EXPECT_EQ(items(h.window->errorListBox()), c.expected) << c.program;
        EXPECT_TRUE(h.script->shown.empty() || h.script->shown.back().kind == "dialog") << c.program;
    }
    // Without END, gotos are not judged; an unnamed document is judged as well as a saved one.
    Harness h;
    h.window->newFileClickClick();
    h.window->editWin()->selectAll(true);
    QTest::keyClicks(h.window->editWin(), "  X = 1 :(NOWHERE)");
    h.window->findUndefinedLabelsClick();
    EXPECT_EQ(items(h.window->errorListBox()),
              QStringList({"The program has no END statement: its gotos were not judged."}));
    QTest::keyClick(h.window->editWin(), Qt::Key_Return);
    QTest::keyClick(h.window->editWin(), Qt::Key_Backspace);  // the indentation Enter kept
    QTest::keyClick(h.window->editWin(), Qt::Key_Backspace);
    QTest::keyClicks(h.window->editWin(), "END");
    h.window->findUndefinedLabelsClick();
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"1: warning: the label NOWHERE is not defined"}));
}

TEST(FindUndefinedLabels, AnItemGoesToItsPlace) {
    Harness h;
    place(h, QStringLiteral("guess_bugs.sno"));
    ASSERT_TRUE(h.showActive());
    h.window->findUndefinedLabelsClick();
    QListWidget* list = h.window->errorListBox();
    EXPECT_TRUE(list->hasFocus());
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    Editor* e = h.window->editWin();
    EXPECT_EQ(e->caretLine(), 11);
    EXPECT_EQ(e->caretByte() - e->lineStartByte(11), 50u);  // on GEUSS
}

// Check Program with each real system: the system's own items first, then Travik's, each once.
class CheckWithFindings : public RealSystemTest {};

TEST_P(CheckWithFindings, AfterTheSystemsItems) {
    struct Case {
        const char* program;
        QStringList travik;  // Travik's items, last in the list
        bool systemSaysSomething;
    };
    const Case cases[] = {
        {"guess_bugs.sno", kGuessFindings, true},  // the systems see the doubled label only
        {"missing_include.sno", {"2: warning: the include file lib/strings.inc was not found"}, true},
        {"calc.sno", {}, false},
        {"functions.sno", {}, false},
        {"words/wordcount.sno", {}, false},
    };
    for (const Case& c : cases) {
        Harness h(QDir::toNativeSeparators(QString::fromStdString(systemPath().string())).toStdString() + "\n", true);
        place(h, QString::fromUtf8(c.program));
        h.window->checkProgramClick();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
        const QStringList all = items(h.window->errorListBox());
        if (!c.systemSaysSomething) {
            EXPECT_EQ(all, QStringList({"Check Program found no errors."})) << c.program << ": " << all.join(" | ").toStdString();
            continue;
        }
        ASSERT_GT(all.size(), c.travik.size()) << c.program;
        EXPECT_EQ(all.mid(all.size() - c.travik.size()), c.travik) << c.program << ": " << all.join(" | ").toStdString();
        for (const QString& finding : c.travik) EXPECT_EQ(all.count(finding), 1) << finding.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(RealSystems, CheckWithFindings, ::testing::ValuesIn(realSystems()), realSystemName);

// A library include found where the system finds it: CSNOBOL4's own library
// beside its executable. SPITBOL has no library of its own.
using CsnobolLibrary = CheckWithFindings;

TEST_P(CsnobolLibrary, IncludesFromTheSystemsLibraryAreFound) {
    Harness h(QDir::toNativeSeparators(QString::fromStdString(systemPath().string())).toStdString() + "\n", true);
    h.writeFile("lib.sno", "-INCLUDE 'basename.sno'\n        OUTPUT = BASENAME('/a/b/c.sno')  :(END)\nEND\n");
    h.open("lib.sno");
    h.window->findUndefinedLabelsClick();
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({kNoFindings}));
    h.window->checkProgramClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window->snobolCheck()->isRunning(); }, 20000));
    EXPECT_EQ(items(h.window->errorListBox()), QStringList({"Check Program found no errors."}));
}

INSTANTIATE_TEST_SUITE_P(RealSystems, CsnobolLibrary, ::testing::Values(realSystems().front()), realSystemName);
