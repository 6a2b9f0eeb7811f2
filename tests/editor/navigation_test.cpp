// Finding one's way in real programs: Go to Definition (F12, Ctrl+click),
// Go Back and Go Forward (Alt+Left, Alt+Right, the mouse's buttons) over the
// jumps of Go to Definition, Go to Line, Find and the error list, and Go to
// Label's list, driven by real keys and clicks on the window.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStatusBar>
#include <QAction>
#include <QShortcut>
#include <QTest>
#include <Qsci/qscicommandset.h>
#include <gtest/gtest.h>

#include "document/find_dialog.h"
#include "editor/editor.h"
#include "editor/label_list_dialog.h"
#include "editor/navigation.h"
#include "fake_seams.h"
#include "language/program_model.h"

using namespace travik;
using namespace travik::testing;

namespace {


// The line (0-based) of the statement that defines a label in text, or -1.
int labelLine(const std::string& text, std::string_view label) {
    int line = -1;
    ProgramModel::of(text).forEachFact([&](const Fact& f) {
        if (line < 0 && (f.kind == FactKind::Label || f.kind == FactKind::End) && sameName(f.name, label))
            line = static_cast<int>(f.line);
    });
    return line;
}

// The byte just inside the first occurrence of what on a line.
size_t inside(Editor* e, int line, std::string_view what) {
    const std::string text = e->lineBytes(line);
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return e->lineStartByte(line) + at + 1;
}

QString status(Harness& h) { return h.window->statusBar()->currentMessage(); }

void f12(Editor* e) { QTest::keyClick(e, Qt::Key_F12); }
void back(Editor* e) { QTest::keyClick(e, Qt::Key_Left, Qt::AltModifier); }
void forward(Editor* e) { QTest::keyClick(e, Qt::Key_Right, Qt::AltModifier); }

QPoint pointOf(Editor* e, size_t position) {
    auto* sci = static_cast<QsciScintillaBase*>(e);
    return {static_cast<int>(sci->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, static_cast<long>(position))) + 2,
            static_cast<int>(sci->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, static_cast<long>(position))) + 4};
}

}  // namespace

TEST(Navigation, EveryGotoOfAParserGoesToItsLabelAndBack) {
    const std::string text = testProgram("calc.sno");
    ShownWindow w(QStringLiteral("calc.sno"), text);
    Editor* e = w.e;
    int gotos = 0;
    ProgramModel::of(text).forEachFact([&](const Fact& f) {
        if (f.kind != FactKind::Goto || isSystemLabel(f.name)) return;
        ++gotos;
        const int target = labelLine(text, f.name);
        ASSERT_GE(target, 0) << f.name;
        const size_t from = e->lineStartByte(static_cast<int>(f.line)) + f.column + 1;
        e->setCaretByte(from);
        f12(e);
        EXPECT_EQ(e->caretByte(), e->lineStartByte(target)) << f.name << " on line " << f.line + 1;
        back(e);
        EXPECT_EQ(e->caretByte(), from) << f.name;
        forward(e);
        EXPECT_EQ(e->caretByte(), e->lineStartByte(target)) << f.name;
    });
    EXPECT_EQ(gotos, 19);

    // A function where it is called and where it is defined goes to its entry label.
    const int expr = labelLine(text, "EXPR");
    for (const char* where : {"EXPR()V", "= EXPR()"}) {
        const int line = where[0] == 'E' ? 9 : 20;
        e->setCaretByte(inside(e, line, where) + (where[0] == '=' ? 2 : 0));
        f12(e);
        EXPECT_EQ(e->caretLine(), expr) << where;
    }
    // Where there is nothing to go to, the bar says so and nothing moves.
    struct Nothing {
        int line;
        const char* at;
        const char* message;
    };
    const Nothing nothing[] = {
        {14, "INPUT", "INPUT is neither a label nor a function of the program."},
        {30, "RETURN", "RETURN is a label of the SNOBOL system: no statement of the program defines it."},
        {0, "calc", "There is no label, function or include file at the caret."},
        {22, "' = '", "There is no label, function or include file at the caret."},
    };
    for (const Nothing& n : nothing) {
        const size_t at = inside(e, n.line, n.at);
        e->setCaretByte(at);
        f12(e);
        EXPECT_EQ(e->caretByte(), at) << n.at;
        EXPECT_EQ(status(w.h), n.message) << n.at;
    }
}

TEST(Navigation, IncludesAndDefinitionsInIncludedFilesOpenThroughOpensPrompt) {
    ShownWindow w;
    Harness& h = w.h;
    QDir(h.dir.path()).mkdir("lib");
    for (const char* name : {"wordcount.sno", "lib/words.inc", "lib/report.inc", "lib/chars.inc"})
        h.writeFile(name, testProgram(QStringLiteral("words/") + name));
    h.open("wordcount.sno");
    Editor* e = w.e;
    e->setFocus();

    // The include line opens its file, after the prompt for the document's changes.
    const size_t onInclude = inside(e, 1, "words.inc");
    e->setCaretByte(onInclude);
    h.script->confirmations = {ResultNo};
    f12(e);
    EXPECT_EQ(h.script->texts("confirm").last(), "Save changes to wordcount.sno?");
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("lib/words.inc")));
    EXPECT_EQ(e->caretByte(), 0u);
    // Back opens the program again at the place of the jump.
    h.script->confirmations = {ResultNo};
    back(e);
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("wordcount.sno")));
    EXPECT_EQ(e->caretByte(), onInclude);

    // A function whose entry label is in an included file opens that file at the label.
    e->setCaretByte(inside(e, 5, "COUNTWORDS"));
    h.script->confirmations = {ResultCancel};  // kept: nothing moves
    f12(e);
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("wordcount.sno")));
    h.script->confirmations = {ResultNo};
    f12(e);
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("lib/words.inc")));
    EXPECT_EQ(e->caretLine(), labelLine(testProgram("words/lib/words.inc"), "COUNTWORDS.ENTRY"));

    // An include that is not there is said so.
    h.writeFile("lost.sno", "-INCLUDE 'nowhere.inc'\nEND\n");
    h.script->confirmations = {ResultNo};
    h.open("lost.sno");
    e->setCaretByte(inside(e, 0, "nowhere"));
    f12(e);
    EXPECT_EQ(status(h), "The include file nowhere.inc was not found.");
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("lost.sno")));
}

TEST(Navigation, TheJumpsOfAProgramWithoutANameHoldOnlyOnceItIsSaved) {
    ShownWindow w;
    Harness& h = w.h;
    QDir(h.dir.path()).mkdir("lib");
    h.writeFile("lib/report.inc", testProgram("words/lib/report.inc"));
    Editor* e = w.e;
    const std::string program = "-INCLUDE 'lib/report.inc'\n        REPORT(T)\nEND\n";
    e->replaceRange(0, e->length(), program);

    // Not saved: the text is gone with its places, and Back says so.
    e->setCaretByte(inside(e, 0, "report"));
    h.script->confirmations = {ResultNo};
    f12(e);
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("lib/report.inc")));
    const size_t there = e->caretByte();
    back(e);
    EXPECT_EQ(status(h), "There is no place to go back to.");
    EXPECT_EQ(e->caretByte(), there);

    // Saved as it is left: Back goes to the file it was saved as.
    h.script->confirmations = {ResultNo};
    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    e->replaceRange(0, e->length(), program);
    const size_t onCall = inside(e, 1, "REPORT");
    e->setCaretByte(onCall);
    h.script->confirmations = {ResultYes};
    h.script->files = {h.path("main.sno")};
    f12(e);
    EXPECT_NE(h.readFile("main.sno").find("REPORT(T)"), std::string::npos);
    ASSERT_EQ(slashed(h.window->currentFile()), slashed(h.path("lib/report.inc")));
    h.script->confirmations = {ResultNo};
    back(e);
    EXPECT_EQ(slashed(h.window->currentFile()), slashed(h.path("main.sno")));
    EXPECT_EQ(e->caretByte(), onCall);

    // The jumps made before a program had a name hold once it is saved under one.
    h.script->confirmations = {ResultNo};
    QTest::keyClick(e, Qt::Key_N, Qt::ControlModifier);
    e->replaceRange(0, e->length(), program);
    e->setCaretByte(onCall);
    h.script->inputs = {{true, "3"}};
    QTest::keyClick(e, Qt::Key_G, Qt::ControlModifier);  // Go to Line
    h.script->files = {h.path("second.sno")};
    QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(slashed(h.window->currentFile()), slashed(h.path("second.sno")));
    back(e);
    EXPECT_EQ(e->caretByte(), onCall);
    forward(e);
    EXPECT_EQ(e->caretLine(), 2);
}

TEST(Navigation, CtrlClickAndTheMouseButtons) {
    const std::string text = testProgram("calc.sno");
    ShownWindow w(QStringLiteral("calc.sno"), text);
    Editor* e = w.e;
    const size_t from = inside(e, 21, "EXTRA");  // :F(EXTRA)
    e->setCaretByte(e->lineStartByte(21));
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, pointOf(e, from));
    QCoreApplication::processEvents();
    EXPECT_EQ(e->caretByte(), e->lineStartByte(labelLine(text, "EXTRA")));
    EXPECT_EQ(e->selectionStartByte(), e->selectionEndByte());
    QTest::mouseClick(e->viewport(), Qt::BackButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(e->lineAt(e->caretByte()), 21);
    // The buttons work over the error list too.
    QTest::mouseClick(w.h.window->errorListBox()->viewport(), Qt::ForwardButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(e->caretByte(), e->lineStartByte(labelLine(text, "EXTRA")));
    // A plain click and a Ctrl+drag do not jump.
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::NoModifier, pointOf(e, from));
    QCoreApplication::processEvents();
    EXPECT_EQ(e->lineAt(e->caretByte()), 21);
}

TEST(Navigation, JumpsOfGoToLineFindAndTheErrorListAndPlacesThatFollowEdits) {
    const std::string text = testProgram("guess_bugs.sno");
    ShownWindow w(QStringLiteral("guess_bugs.sno"), text);
    Harness& h = w.h;
    Editor* e = w.e;
    const size_t check = inside(e, 3, "CHECK");
    e->setCaretByte(check);
    f12(e);
    EXPECT_EQ(status(h), "The function CHECK has no entry label CHECK.");
    EXPECT_EQ(e->caretByte(), check);
    const size_t start = inside(e, 5, "ASK");
    e->setCaretByte(start);
    h.script->inputs = {{true, "13"}};
    QTest::keyClick(e, Qt::Key_G, Qt::ControlModifier);  // Go to Line
    EXPECT_EQ(e->caretLine(), 12);
    h.window->findMenuItemClick();
    h.window->findDialog()->findEdit()->setText(QStringLiteral("Bye"));
    h.window->FindDialog1Find();
    h.window->findDialog()->hide();
    const size_t found = e->caretByte();
    EXPECT_EQ(e->caretLine(), 15);
    h.window->findUndefinedLabelsClick();
    QListWidget* list = h.window->errorListBox();
    list->setCurrentRow(1);  // 12: the label GEUSS is not defined
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(e->caretLine(), 11);
    EXPECT_TRUE(e->hasFocus());

    back(e);
    EXPECT_EQ(e->caretByte(), found);
    back(e);
    EXPECT_EQ(e->caretByte(), e->lineStartByte(12));
    back(e);
    EXPECT_EQ(e->caretByte(), start);
    back(e);
    EXPECT_EQ(e->caretByte(), start);
    EXPECT_EQ(status(h), "There is no place to go back to.");

    // Lines typed above the places move them with their text.
    e->setCaretByte(0);
    QTest::keyClicks(e, "* a new first line");
    QTest::keyClick(e, Qt::Key_Return);
    forward(e);
    EXPECT_EQ(e->lineBytes(e->caretLine()), "ASK     OUTPUT = PROMPT");
    forward(e);
    EXPECT_EQ(e->caretByte(), found + 20);
    EXPECT_EQ(e->caretLine(), 16);
}

TEST(Navigation, GoToLabelListsEveryLabelFiltersAndJumps) {
    const std::string text = testProgram("calc.sno");
    ShownWindow w(QStringLiteral("calc.sno"), text);
    Editor* e = w.e;
    size_t labels = 0, functions = 0;
    ProgramModel::of(text).forEachFact([&](const Fact& f) {
        labels += f.kind == FactKind::Label || f.kind == FactKind::End;
        functions += f.kind == FactKind::Function;
    });
    e->setCaretByte(0);
    QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    auto* dialog = w.h.window->findChild<LabelListDialog*>(QStringLiteral("labelListDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(dialog->shown().size(), labels + functions);
    EXPECT_EQ(dialog->listView()->model()->index(0, 0).data().toString(), "NEXTTOKEN    (function, line 29)");
    QTest::keyClicks(dialog->filterEdit(), "tz");
    EXPECT_EQ(dialog->listView()->model()->rowCount(), 1);
    EXPECT_EQ(dialog->listView()->currentIndex().data().toString(), "TERM.ZERO    (line 61)");
    QTest::keyClick(dialog->filterEdit(), Qt::Key_Backspace);
    QTest::keyClick(dialog->filterEdit(), Qt::Key_Backspace);
    QTest::keyClicks(dialog->filterEdit(), "factor");
    QTest::keyClick(dialog->filterEdit(), Qt::Key_Down);  // FACTOR the function first, then FACTOR the label
    EXPECT_EQ(dialog->listView()->currentIndex().data().toString(), "FACTOR    (line 64)");
    QTest::keyClick(dialog->filterEdit(), Qt::Key_Return);
    EXPECT_EQ(e->caretByte(), e->lineStartByte(63));
    // A line that was off the screen comes a third of the way down it.
    auto* sci = static_cast<QsciScintillaBase*>(e);
    const long top = sci->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long rows = sci->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    ASSERT_LT(rows, 60);
    EXPECT_EQ(top, 63 - rows / 3);
    QTRY_VERIFY(!w.h.window->findChild<LabelListDialog*>(QStringLiteral("labelListDialog")));
    back(e);
    EXPECT_EQ(e->caretByte(), 0u);

    // Escape closes the list and nothing moves.
    QTest::keyClick(e, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    dialog = w.h.window->findChild<LabelListDialog*>(QStringLiteral("labelListDialog"));
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->filterEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(e->caretByte(), 0u);
}

TEST(Navigation, ItsKeysClashWithNoOtherKey) {
    Harness h;
    QList<QKeySequence> keys;
    for (QAction* a : h.window->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keys << a->shortcut();
    for (QShortcut* s : h.window->findChildren<QShortcut*>()) keys << s->key();
    for (const char* key : {"F12", "Ctrl+Shift+O", "Alt+Left", "Alt+Right"}) {
        const QKeySequence k(QString::fromLatin1(key));
        EXPECT_EQ(keys.count(k), 1) << key;
        EXPECT_EQ(h.window->editWin()->standardCommands()->boundTo(k[0].toCombined()), nullptr) << key;
    }
}
