#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/editor.h"
#include "tools/core/cross_reference.h"
#include "tools/core/source_warnings.h"

using namespace travik;
using namespace travik::testing;

namespace {

void typeAtStart(Editor* e, const char* text) {
    e->setCaretByte(0);
    QTest::keyClicks(e, text);
}

}  // namespace

TEST(Tools, EachToolSavesUnsavedEditsFirst) {
    for (void (TTMainForm::*tool)() : {&TTMainForm::newUnitppClick, &TTMainForm::XrefSpellButtonClick,
                                       &TTMainForm::warnClick}) {
        Harness h;
        h.writeFile("a.sno", "X = 1\n");
        h.open("a.sno");
        typeAtStart(h.window->editWin(), " ");
        (h.window.get()->*tool)();
        EXPECT_EQ(h.readFile("a.sno"), " X = 1\n");
    }
}

TEST(Tools, PrettyLaysOutInOneUndoableStepAndKeepsABackup) {
    Harness h;
    h.writeFile("p.sno", "* /WHILE\n X = 1\n* /WEND\n /IF\n");
    h.open("p.sno");
    h.window->newUnitppClick();
    EXPECT_EQ(h.window->editWin()->textBytes(), "*   /WHILE\r\n        X = 1\r\n*   /WEND\r\n    /IF");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(h.readFile("backup-pretty-sno.txt"), "* /WHILE\n X = 1\n* /WEND\n /IF\n");
    EXPECT_EQ(h.readFile("p.sno"), "* /WHILE\n X = 1\n* /WEND\n /IF\n");
    EXPECT_EQ(h.script->texts("message"), QStringList({"Warning - /IF - /FI unmatched, 1  and 0 occurrences."}));
    h.window->undoMenuItemClick();
    EXPECT_EQ(h.window->editWin()->textBytes(), "* /WHILE\r\n X = 1\r\n* /WEND\r\n /IF");
}

TEST(Tools, PrettyWithoutANameOrOnAnEmptyDocument) {
    Harness h;
    h.window->newFileClickClick();
    h.window->guarded([&] { h.window->newUnitppClick(); });
    EXPECT_EQ(h.script->texts("error").size(), 1);
    EXPECT_EQ(h.window->editWin()->textBytes(), "    OUTPUT = 'Hello World!'\r\nEND");
    EXPECT_FALSE(QFile::exists(h.path("backup-pretty-sno.txt")));

    h.writeFile("empty.sno", "");
    h.script->confirmations = {ResultNo};
    h.open("empty.sno");
    h.window->newUnitppClick();
    EXPECT_EQ(h.window->editWin()->textBytes(), "");
    EXPECT_TRUE(h.window->document()->isModified());
    EXPECT_EQ(h.readFile("backup-pretty-sno.txt"), "");
    EXPECT_TRUE(h.script->texts("message").isEmpty());
}

TEST(Tools, CrossRefWritesBesideTheSourceAndHandsItOver) {
    Harness h;
    h.writeFile("down.sno", "* count down\r\n        N = N - 1 :S(END)\r\nEND\r\n");
    h.open("down.sno");
    h.window->XrefSpellButtonClick();
    EXPECT_FALSE(h.window->document()->isModified());
    EXPECT_EQ(slashed(h.script->opened), QStringList({h.path("crossref-result.txt")}));
    const std::string out = h.readFile("crossref-result.txt");
    EXPECT_EQ(out.substr(0, out.find("\r\n")), "Cross-reference of: " + h.path("down.sno").toStdString());
    EXPECT_NE(out.find("END    2 , 3\r\nN    2 , 2\r\nS    2 \r\n\r\n"), std::string::npos);
}

TEST(Tools, WithoutAFileCrossRefAndWarningsAskForASave) {
    Harness h;
    h.window->newFileClickClick();
    h.window->XrefSpellButtonClick();
    h.window->warnClick();
    EXPECT_EQ(h.script->texts("message"), QStringList({"Please save the file first", "Please save the file first"}));
    EXPECT_TRUE(h.script->opened.isEmpty());
    EXPECT_TRUE(h.window->document()->isModified());
}

TEST(Tools, WarningsShowTheReport) {
    Harness h;
    h.writeFile("w.sno", "* check (demo\n        X = SIZE('abc'\n        OUTPUT = 'it' 's\nEND\n");
    h.open("w.sno");
    h.window->warnClick();
    EXPECT_EQ(h.script->texts("report"),
              QStringList({"Warnings, hints - might not be actual errors:\r\nOdd number of ' in code\r\n"
                           "Over whole file: 1  of:   (      and      0  of:     )\r\n"
                           "line 2    unbalanced (   and   )\r\n\r\nline 3  Odd number of ' in code\r\n\r\n"}));
    EXPECT_FALSE(h.window->document()->isModified());
}

// The report is made from the editor's text after the save: it must be the one
// the saved file gives, whatever the line breaks, a last empty line included.
TEST(Tools, WarningsFromTheEditorEqualThoseFromTheSavedFile) {
    for (const char* source : {"* (\r\n X = '(\r\r\n\n", " A = \"b\rEND\n\n", "(('\"", "", "\n\n)\r"}) {
        Harness h;
        h.writeFile("w.sno", source);
        h.open("w.sno");
        typeAtStart(h.window->editWin(), "'");
        h.window->warnClick();
        EXPECT_EQ(h.script->texts("report"),
                  QStringList({QString::fromStdString(warningsReport(h.readFile("w.sno")))}))
            << source;
    }
}

// Cross Ref is made from the editor's text after the save: it must be the one
// the saved file gives, whatever the line breaks, a last empty line included.
TEST(Tools, CrossRefFromTheEditorEqualsThatFromTheSavedFile) {
    for (const char* source : {"A = B\r\n C = A\r\r\n\n", " X\rY Z\nEND\n\n", "Q(R)", "", "\n\nN\r"}) {
        Harness h;
        h.writeFile("x.sno", source);
        h.open("x.sno");
        typeAtStart(h.window->editWin(), "V ");
        h.window->XrefSpellButtonClick();
        EXPECT_EQ(h.readFile("crossref-result.txt"),
                  crossReferenceFile(h.path("x.sno").toStdString(), h.readFile("x.sno")))
            << source;
    }
}
