// Completion and argument hints, driven by real key presses on the editor of
// a shown window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/code_completion.h"
#include "editor/editor.h"
#include "editor/completion_names.h"
#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kProgram =
    "        DEFINE('FACT(N,ACC)T')\n"
    "        COUNTER = 0\n"
    "LOOP    LINE = INPUT                 :F(LOOP2)\n"
    "LOOP2   OUTPUT = COUNTER\n"
    "* a comment\n"
    "END\n"
    "REPORT data\n";

// Lets the editor finish what a key started (the list and hint follow the caret once it has moved).
void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

std::vector<QString> listed(CodeCompletion* c) {
    std::vector<QString> out;
    if (!c->list()->isVisible()) return out;
    for (int i = 0; i < c->list()->count(); ++i) out.push_back(c->list()->item(i)->text());
    return out;
}

// A shown window on kProgram with completion on and the caret at the start
// of a new line before END.
struct Completing : ShownWindow {
    CodeCompletion* c = nullptr;
    Completing() : ShownWindow(QStringLiteral("prog.sno"), kProgram) {
        c = h.window->completion();
        if (!c->isOn()) h.window->findChild<QAction*>("completionMenuItem")->trigger();
        e->setCaretByte(e->lineEndByte(3));
        QTest::keyClick(e, Qt::Key_Return);  // a new line, indented as the one above
        e->replaceRange(e->lineStartByte(4), e->caretByte(), "        ");
        e->setCaretByte(e->lineEndByte(4));
        settle();
    }
    std::string line() { return e->lineBytes(e->caretLine()); }
    void type(const char* text) {
        QTest::keyClicks(e, text);
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(e, k, mods);
        settle();
    }
};

}  // namespace

TEST(CodeCompletion, OffByDefaultOnWhenAskedAndRemembered) {
    QSettings().clear();
    {
        ShownWindow w(QStringLiteral("a.sno"), "        X = 1\nEND\n");
        auto* item = w.h.window->findChild<QAction*>("completionMenuItem");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        CodeCompletion* c = w.h.window->completion();
        EXPECT_FALSE(c->isOn());
        w.e->setCaretByte(w.e->lineEndByte(0));
        QTest::keyClicks(w.e, " REP");
        settle();
        EXPECT_FALSE(c->list()->isVisible());  // off: the window behaves as without it
        QTest::keyClick(w.e, Qt::Key_Space, Qt::ControlModifier);
        settle();
        EXPECT_FALSE(c->list()->isVisible());

        item->trigger();
        EXPECT_TRUE(c->isOn());
        QTest::keyClicks(w.e, "L");
        settle();
        EXPECT_EQ(listed(c), std::vector<QString>{"REPLACE"});
    }
    {
        Harness h;  // the next start remembers it
        auto* item = h.window->findChild<QAction*>("completionMenuItem");
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(h.window->completion()->isOn());
        item->trigger();
        EXPECT_FALSE(h.window->completion()->isOn());
    }
    EXPECT_FALSE(QSettings().value("editor/completion").toBool());
}

TEST(CodeCompletion, KeysTakeTheChoiceOrGoToTheText) {
    struct Step {
        const char* text;  // typed, when not null
        Qt::Key key;       // pressed otherwise
        Qt::KeyboardModifiers mods = Qt::NoModifier;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* line;  // the caret's line afterwards
        bool listShown;
        int lines;  // lines in the text afterwards (Enter that went to the text adds one)
    } cases[] = {
        {"Tab takes the first name", {{"X = REP", {}}, {nullptr, Qt::Key_Tab}}, "        X = REPLACE", false, 8},
        {"Tab takes the chosen name", {{"X = BRE", {}}, {nullptr, Qt::Key_Down}, {nullptr, Qt::Key_Down}, {nullptr, Qt::Key_Tab}},
         "        X = BREAKX", false, 8},
        {"Enter takes a chosen name", {{"X = BRE", {}}, {nullptr, Qt::Key_Down}, {nullptr, Qt::Key_Return}},
         "        X = BREAK", false, 8},
        {"Up chooses from the end", {{"X = BRE", {}}, {nullptr, Qt::Key_Up}, {nullptr, Qt::Key_Enter, Qt::KeypadModifier}},
         "        X = BREAKX", false, 8},
        {"Enter with nothing chosen breaks the line", {{"X = REP", {}}, {nullptr, Qt::Key_Return}}, "        ", false, 9},
        {"Escape closes the list", {{"X = REP", {}}, {nullptr, Qt::Key_Escape}}, "        X = REP", false, 8},
        {"a blank is text", {{"X = REP ", {}}}, "        X = REP ", false, 8},
        {"an operator is text", {{"X = REP+", {}}}, "        X = REP+", false, 8},
        {"a bracket is text", {{"X = REP(", {}}}, "        X = REP(", false, 8},
        {"typing on past the list", {{"X = REPLACEMENT", {}}}, "        X = REPLACEMENT", false, 8},
        {"the typed case", {{"x = rep", {}}, {nullptr, Qt::Key_Tab}}, "        x = replace", false, 8},
        {"capitalised", {{"x = Rep", {}}, {nullptr, Qt::Key_Tab}}, "        x = Replace", false, 8},
        {"two letters offer nothing yet", {{"X = RE", {}}}, "        X = RE", false, 8},
        {"Ctrl+Space puts in the one name that fits", {{"X = REPL", {}}, {nullptr, Qt::Key_Escape},
                                                       {nullptr, Qt::Key_Space, Qt::ControlModifier}},
         "        X = REPLACE", false, 8},
        {"Ctrl+Space offers from the first letter", {{"X = B", {}}, {nullptr, Qt::Key_Space, Qt::ControlModifier},
                                                     {nullptr, Qt::Key_Return}},
         "        X = BACKSPACE", false, 8},
        {"Backspace narrows the word, the list stays", {{"X = REPL", {}}, {nullptr, Qt::Key_Backspace}},
         "        X = REP", true, 8},
        {"the list goes with the word", {{"X = REP", {}}, {nullptr, Qt::Key_Backspace}, {nullptr, Qt::Key_Backspace},
                                         {nullptr, Qt::Key_Backspace}},
         "        X = ", false, 8},
        {"Home leaves the list behind", {{"X = REP", {}}, {nullptr, Qt::Key_Home}}, "        X = REP", false, 8},
        {"Left stays in the word", {{"X = REPL", {}}, {nullptr, Qt::Key_Left}}, "        X = REPL", true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Completing w;
        for (const Step& s : c.steps) {
            if (s.text) w.type(s.text);
            else w.key(s.key, s.mods);
        }
        EXPECT_EQ(w.line(), c.line);
        EXPECT_EQ(w.c->list()->isVisible(), c.listShown);
        EXPECT_EQ(w.e->lineCount(), c.lines);
        EXPECT_EQ(QApplication::focusWidget(), w.e);  // the keys stayed with the text
    }
}

TEST(CodeCompletion, OffersWhatTheCaretIsAt) {
    const struct {
        const char* typed;
        std::vector<QString> offered;
    } cases[] = {
        {"X = COU", {"COUNTER"}},               // the program's own name
        {"X = cou", {"counter"}},               // in the case typed
        {"X = FAC", {"FACT"}},                  // a function it defines
        {"X = ACC", {}},                        // ... and its argument, which is offered at once: the only name
        {"&STL", {"STLIMIT"}},                  // a keyword
        {"X = Y :S(LOO", {"LOOP", "LOOP2"}},    // the labels in a goto
        {"X = Y :(RET", {"RETURN"}},
        {"X = 'REP", {}},                       // a string
        {"X = 12345", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Completing w;
        w.type(c.typed);
        if (std::string_view(c.typed) == "X = ACC") {
            EXPECT_FALSE(w.c->list()->isVisible());
            w.key(Qt::Key_Space, Qt::ControlModifier);
            EXPECT_EQ(w.line(), "        X = ACC");  // what is typed is the name already
            continue;
        }
        EXPECT_EQ(listed(w.c), c.offered);
    }
    // A comment and the data after END offer nothing.
    for (const int line : {5, 7}) {
        Completing w;
        w.e->setCaretByte(w.e->lineEndByte(line));
        w.type(" REPLA");
        EXPECT_FALSE(w.c->list()->isVisible()) << line;
        w.key(Qt::Key_Space, Qt::ControlModifier);
        EXPECT_FALSE(w.c->list()->isVisible()) << line;
    }
}

TEST(CodeCompletion, NamesTypedSinceAreOfferedAfterAPause) {
    Completing w;
    QSignalSpy scanned(w.h.window->completionNames(), &CompletionNames::read);
    w.type("WORDCOUNT = 1");
    w.key(Qt::Key_Return);
    ASSERT_TRUE(scanned.wait(5000));
    w.type("Y = WOR");
    EXPECT_EQ(listed(w.c), std::vector<QString>{"WORDCOUNT"});
    // A name the list has put in is chosen from the list; clicking one takes it too.
    QListWidget* list = w.c->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    settle();
    EXPECT_EQ(w.line(), "        Y = WORDCOUNT");
    EXPECT_FALSE(list->isVisible());
}

TEST(CodeCompletion, HintShowsTheArgumentsAndFollowsTheCommas) {
    Completing w;
    QLabel* hint = w.c->hint();
    auto marked = [&] {
        const QString t = hint->text();
        const int from = t.indexOf("<u>"), to = t.indexOf("</u>");
        return hint->isVisible() && from >= 0 ? t.mid(from + 3, to - from - 3) : QString();
    };
    w.type("X = REPLACE(");
    ASSERT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains("REPLACE(")) << hint->text().toStdString();
    EXPECT_EQ(marked(), "S1");
    w.type("LINE, ");
    EXPECT_EQ(marked(), "S2");
    w.type("'a,b'");  // a comma in a string is no argument's end
    EXPECT_EQ(marked(), "S2");
    w.type(", SIZE(");  // a call inside: its own hint
    EXPECT_EQ(marked(), "S");
    w.type("T<1, 2>");
    EXPECT_EQ(marked(), "S");
    w.type(")");  // back in REPLACE
    EXPECT_EQ(marked(), "S3");
    w.key(Qt::Key_Escape);
    EXPECT_FALSE(hint->isVisible());
    w.type(")");
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(w.line(), "        X = REPLACE(LINE, 'a,b', SIZE(T<1, 2>))");

    // A function the program defines shows its own argument names; the
    // hint goes once the call is closed.
    w.key(Qt::Key_Return);
    w.type("Y = FACT(5, ");
    EXPECT_TRUE(hint->text().contains("FACT(N, <b><u>ACC</u></b>)")) << hint->text().toStdString();
    w.type("1)");
    EXPECT_FALSE(hint->isVisible());
    // Ctrl+Space in a call shows its hint again.
    w.key(Qt::Key_Left);
    w.key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(marked(), "ACC");
    // The caret leaving the call takes the hint along.
    w.key(Qt::Key_End);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.e);
}

TEST(CodeCompletion, TurningItOffHidesEverything) {
    Completing w;
    w.type("X = REPLACE(A, REP");
    EXPECT_TRUE(w.c->list()->isVisible());
    EXPECT_TRUE(w.c->hint()->isVisible());
    w.h.window->findChild<QAction*>("completionMenuItem")->trigger();
    EXPECT_FALSE(w.c->list()->isVisible());
    EXPECT_FALSE(w.c->hint()->isVisible());
    w.key(Qt::Key_Tab);  // the Tab key moves the focus on again
    EXPECT_NE(QApplication::focusWidget(), w.e);
}

TEST(CodeCompletion, ALargeProgramsNamesAreReadASliceAtATimeAfterThePause) {
    // More than is read at once: after a pause, a slice at a time, each in a turn of the event loop.
    std::string text;
    char line[64];
    for (int i = 0; i < 80000; ++i) {
        std::snprintf(line, sizeof line, "L%05d   V%05d = %d\n", i, i, i);
        text += line;
    }
    text += "END\n";
    ASSERT_GT(text.size(), CompletionNames::kReadAtOnceBytes);
    ShownWindow w(QStringLiteral("big.sno"), text);
    QSettings().clear();
    CodeCompletion* c = w.h.window->completion();
    if (!c->isOn()) w.h.window->findChild<QAction*>("completionMenuItem")->trigger();
    CompletionNames* names = w.h.window->completionNames();
    QSignalSpy read(names, &CompletionNames::read);
    w.e->setCaretByte(w.e->lineEndByte(79999));  // the last statement
    EXPECT_TRUE(names->names()->names.empty());  // nothing is read yet
    // Typing while the slices are read: what is typed is among the names read.
    bool typed = false;
    QObject::connect(names, &CompletionNames::readingBegun, w.e, [&] {
        if (typed) return;
        typed = true;
        QTest::keyClick(w.e, Qt::Key_Return);
        QTest::keyClicks(w.e, "ZNEW = 1");
        QTest::keyClick(w.e, Qt::Key_Return);
        EXPECT_TRUE(names->isReading());
    });
    ASSERT_TRUE(read.wait(20000));
    EXPECT_TRUE(typed);
    const auto found = names->names();
    EXPECT_EQ(found->labels.size(), 80000u);
    EXPECT_EQ(std::count(found->names.begin(), found->names.end(), "ZNEW"), 1);
    EXPECT_EQ(found->endLine, 80002);
    EXPECT_EQ(read.count(), 1);
}

TEST(CodeCompletion, TheIncludedFilesNamesAreOfferedToo) {
    ShownWindow w(QStringLiteral("main.sno"), "-INCLUDE 'lib.inc'\n        X = 1\nEND\n");
    w.h.writeFile("lib.inc", "        DEFINE('LIBFN(FIRST,SECOND)')\n        LIBCOUNT = 0\n");
    QSettings().clear();
    CodeCompletion* c = w.h.window->completion();
    if (!c->isOn()) w.h.window->findChild<QAction*>("completionMenuItem")->trigger();
    w.e->setCaretByte(w.e->lineEndByte(1));
    QTest::keyClick(w.e, Qt::Key_Return);
    QTest::keyClicks(w.e, "Y = LIB");
    settle();
    EXPECT_EQ(listed(c), (std::vector<QString>{"LIBCOUNT", "LIBFN"}));
    QTest::keyClick(w.e, Qt::Key_Escape);
    QTest::keyClicks(w.e, "FN(1, ");
    settle();
    EXPECT_TRUE(c->hint()->text().contains("LIBFN(FIRST, <b><u>SECOND</u></b>)")) << c->hint()->text().toStdString();
}

TEST(CodeCompletion, NamesCanComeFromElsewhere) {
    Completing w;
    auto names = std::make_shared<ProgramNames>();
    names->names = {"MODELNAME"};
    names->labels = {"MODELLABEL"};
    names->functions = {{"MODELFN", {"ONE", "TWO"}, false}};
    int asked = 0;
    w.c->setNamesSource([&] {
        ++asked;
        return std::shared_ptr<const ProgramNames>(names);
    });
    w.type("X = MOD");
    EXPECT_EQ(listed(w.c), (std::vector<QString>{"MODELFN", "MODELNAME"}));
    w.key(Qt::Key_Escape);
    w.type("(MODELFN(1, ");
    EXPECT_TRUE(w.c->hint()->text().contains("MODELFN(ONE, <b><u>TWO</u></b>)"));
    w.type("1)) :(MODE");
    EXPECT_EQ(listed(w.c), std::vector<QString>{"MODELLABEL"});
    EXPECT_GT(asked, 0);
}
