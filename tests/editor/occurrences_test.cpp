// Mark Occurrences: the name under the caret, marked in view where it stands
// as a name of the code, in any case; off until turned on, and remembered.
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "editor/occurrences.h"
#include "fake_seams.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kText =
    "* N in a comment\n"
    "START   N = 1 ; NN = 'N' n ;* N\n"
    "        OUTPUT = N.X N &N              :S(N)F(\n"
    "+       n)\n"
    "N       X = DUPL('-', N)\n"
    "END\n"
    "N after END\n";

// The marked ranges as "line:column+length", from 1, once the editor has
// painted what changed (and told of it).
std::vector<std::string> marks(Editor* e, Occurrences* o) {
    e->viewport()->repaint();
    QApplication::processEvents();
    std::vector<std::string> out;
    for (const auto& [start, end] : o->marked()) {
        const int line = e->lineAt(start);
        out.push_back(std::to_string(line + 1) + ":" + std::to_string(start - e->lineStartByte(line) + 1) + "+" +
                      std::to_string(end - start));
    }
    return out;
}

// The same ranges as the document holds them: every run of bytes that carries
// the mark, whatever the list says.
std::vector<std::string> drawn(Editor* e) {
    std::vector<std::string> out;
    auto* sci = static_cast<QsciScintillaBase*>(e);
    const auto length = static_cast<long>(e->length());
    for (long at = 0; at < length;) {
        const long end = sci->SendScintilla(QsciScintillaBase::SCI_INDICATOREND, Occurrences::kIndicator, at);
        if (sci->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, Occurrences::kIndicator, at) != 0) {
            const int line = e->lineAt(static_cast<size_t>(at));
            out.push_back(std::to_string(line + 1) + ":" + std::to_string(at - static_cast<long>(e->lineStartByte(line)) + 1) +
                          "+" + std::to_string(end - at));
        }
        if (end <= at) break;
        at = end;
    }
    return out;
}

}  // namespace

TEST(Occurrences, TheNameUnderTheCaretAsANameOfTheCodeOnly) {
    QSettings().remove("view/markOccurrences");
    ShownWindow w(QStringLiteral("n.sno"), kText);
    Editor* e = w.e;
    Occurrences* o = w.h.window->occurrences();
    auto* item = w.h.window->findChild<QAction*>(QStringLiteral("occurrencesMenuItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->isChecked());  // off until asked for
    e->setCaretByte(e->lineStartByte(1) + 8);
    EXPECT_TRUE(marks(e, o).empty());

    item->trigger();
    EXPECT_TRUE(QSettings().value("view/markOccurrences").toBool());
    // Not in the comment, the literal, NN, N.X, &N or the data after END.
    const std::vector<std::string> expected = {"2:9+1", "2:26+1", "3:22+1", "3:43+1", "4:9+1", "5:1+1", "5:23+1"};
    EXPECT_EQ(marks(e, o), expected);
    // Anywhere on the name, in any case; after it too.
    e->setCaretByte(e->lineStartByte(3) + 9);
    EXPECT_EQ(marks(e, o), expected);
    e->setCaretByte(e->lineStartByte(4) + 1);
    EXPECT_EQ(marks(e, o), expected);
    // Another name, and none.
    e->setCaretByte(e->lineStartByte(1) + 17);
    EXPECT_EQ(marks(e, o), (std::vector<std::string>{"2:17+2"}));
    e->setCaretByte(e->lineStartByte(1) + 22);  // inside the literal
    EXPECT_TRUE(marks(e, o).empty());
    e->setCaretByte(e->lineStartByte(1) + 9);
    EXPECT_FALSE(marks(e, o).empty());
    // Typing keeps them current, in the document too: the marks the edit
    // moved go with the others.
    EXPECT_EQ(drawn(e), expected);
    QTest::keyClicks(e, "2");
    EXPECT_EQ(marks(e, o), (std::vector<std::string>{"2:9+2"}));
    EXPECT_EQ(drawn(e), (std::vector<std::string>{"2:9+2"}));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(marks(e, o), expected);
    EXPECT_EQ(drawn(e), expected);
    QTest::keyClicks(e, " ");  // the caret leaves the name
    EXPECT_TRUE(marks(e, o).empty());
    EXPECT_TRUE(drawn(e).empty());
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(marks(e, o), expected);
    EXPECT_EQ(drawn(e), expected);
    e->setSelectionBytes(e->lineStartByte(1), e->lineStartByte(2));  // a selection shows none
    EXPECT_TRUE(marks(e, o).empty());

    e->setCaretByte(e->lineStartByte(4) + 1);
    EXPECT_FALSE(marks(e, o).empty());
    item->trigger();
    EXPECT_TRUE(marks(e, o).empty());
    EXPECT_FALSE(QSettings().value("view/markOccurrences").toBool());
}

TEST(Occurrences, OnlyTheLinesInViewAreMarked) {
    std::string text = "TOP     X = 1\n";
    for (int i = 0; i < 5000; ++i) text += "        Y = X + " + std::to_string(i) + "\n";
    text += "END\n";
    ShownWindow w(QStringLiteral("long.sno"), text);
    Editor* e = w.e;
    Occurrences* o = w.h.window->occurrences();
    o->setOn(true);
    e->setCaretByte(8);
    const size_t shown = marks(e, o).size();
    EXPECT_GT(shown, 5u);
    EXPECT_LT(shown, 200u);
    // Scrolled to the end, the marks follow the view.
    e->setCaretByte(e->lineStartByte(4990) + 12);
    ASSERT_FALSE(marks(e, o).empty());
    EXPECT_GT(e->lineAt(o->marked().front().first), 4900);
    o->setOn(false);
}
