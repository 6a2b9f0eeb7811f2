#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "editor/editor.h"
#include "editor/syntax_colouring.h"

using namespace travik;
using namespace travik::testing;

namespace {

constexpr auto kProgram = "* words\nLOOP    X = SPAN('ab')   :S(LOOP)\nEND\ndata\n";

intptr_t sci(Editor* e, unsigned msg, uintptr_t w = 0, intptr_t l = 0) {
    return static_cast<QsciScintillaBase*>(e)->SendScintilla(msg, w, l);
}

// The style of each byte of the text, as the shown window paints it.
std::vector<int> stylesOf(Editor* e) {
    e->window()->show();
    e->viewport()->repaint();
    QApplication::processEvents();
    std::vector<int> out;
    for (size_t i = 0; i < e->length(); ++i) out.push_back(static_cast<int>(sci(e, QsciScintillaBase::SCI_GETSTYLEAT, i)));
    return out;
}

int styleAt(Editor* e, std::string_view what, size_t offset = 0) {
    const size_t at = e->textBytes().find(what);
    return stylesOf(e)[at + offset];
}

void clearSettings() { QSettings().clear(); }

// Everything that makes up the editor's look, style by style.
std::vector<intptr_t> look(Editor* e) {
    std::vector<intptr_t> out;
    for (int s = 0; s < kSnobolStyleCount; ++s) {
        out.push_back(sci(e, QsciScintillaBase::SCI_STYLEGETSIZE, s));
        out.push_back(sci(e, QsciScintillaBase::SCI_STYLEGETBOLD, s));
        out.push_back(sci(e, QsciScintillaBase::SCI_STYLEGETITALIC, s));
        out.push_back(sci(e, QsciScintillaBase::SCI_STYLEGETBACK, s));
        char font[64] = {};
        sci(e, QsciScintillaBase::SCI_STYLEGETFONT, s, reinterpret_cast<intptr_t>(font));
        out.push_back(static_cast<intptr_t>(std::hash<std::string>()(font)));
    }
    for (int m = 0; m < 5; ++m) out.push_back(sci(e, QsciScintillaBase::SCI_GETMARGINWIDTHN, m));
    return out;
}

}  // namespace

TEST(SyntaxColouring, OffByDefaultOnWhenAskedAndRemembered) {
    clearSettings();
    {
        Harness h;
        auto* item = h.window->findChild<QAction*>("syntaxColouringMenuItem");
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        EXPECT_FALSE(item->isChecked());
        h.writeFile("a.sno", kProgram);
        h.open("a.sno");
        Editor* e = h.window->editWin();
        // Off: documents carry no style bytes, every byte has the default style.
        EXPECT_EQ(sci(e, QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE,
                  QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
        for (int s : stylesOf(e)) ASSERT_EQ(s, 0);
        const std::vector<intptr_t> plainLook = look(e);

        // On: the text keeps its bytes, marks, caret and flag, and is coloured.
        e->toggleBookmark(3);
        e->setSelectionBytes(12, 14);
        const bool modified = h.window->document()->isModified();
        item->trigger();
        EXPECT_TRUE(h.window->syntaxColouring()->isOn());
        EXPECT_FALSE(QFile::exists(h.path("snobol.ini")));  // the choice goes to the user's configuration
        EXPECT_EQ(e->textBytes(), "* words\r\nLOOP    X = SPAN('ab')   :S(LOOP)\r\nEND\r\ndata");
        EXPECT_EQ(e->markerLines(Editor::kBookmarkFirst + 3), std::vector<int>({0}));
        EXPECT_EQ(e->selectionStartByte(), 12u);
        EXPECT_EQ(e->selectionEndByte(), 14u);
        EXPECT_EQ(h.window->document()->isModified(), modified);
        EXPECT_EQ(styleAt(e, "* words"), int(SnobolStyle::Comment));
        EXPECT_EQ(styleAt(e, "LOOP "), int(SnobolStyle::Label));
        EXPECT_EQ(styleAt(e, "SPAN"), int(SnobolStyle::Builtin));
        EXPECT_EQ(styleAt(e, "'ab'"), int(SnobolStyle::String));
        EXPECT_EQ(styleAt(e, "(LOOP)", 1), int(SnobolStyle::GotoLabel));
        EXPECT_EQ(styleAt(e, "END"), int(SnobolStyle::End));
        EXPECT_EQ(styleAt(e, "data"), int(SnobolStyle::Data));
        EXPECT_NE(sci(e, QsciScintillaBase::SCI_STYLEGETFORE, int(SnobolStyle::Builtin)), 0);
        // Font, size, bold, background and gutter stay as they were.
        EXPECT_EQ(look(e), plainLook);

        // Edits restyle the lines after them: an opened quote runs to the line's end.
        e->setCaretByte(e->textBytes().find("SPAN"));
        QTest::keyClick(e, '\'');
        EXPECT_EQ(styleAt(e, "SPAN"), int(SnobolStyle::String));
        EXPECT_EQ(styleAt(e, "END"), int(SnobolStyle::End));
        // Bigger Text keeps the colours.
        h.window->biggerTextmenuItemClick();
        EXPECT_NE(sci(e, QsciScintillaBase::SCI_STYLEGETFORE, int(SnobolStyle::Comment)), 0);
        EXPECT_EQ(sci(e, QsciScintillaBase::SCI_STYLEGETSIZE, int(SnobolStyle::Comment)), 12);
        h.window->smallerTextMenuItemClick();
    }
    {
        // The next start remembers it; opening a file colours it at once.
        Harness h;
        auto* item = h.window->findChild<QAction*>("syntaxColouringMenuItem");
        EXPECT_TRUE(item->isChecked());
        h.writeFile("a.sno", kProgram);
        h.open("a.sno");
        Editor* e = h.window->editWin();
        EXPECT_EQ(styleAt(e, "SPAN"), int(SnobolStyle::Builtin));
        item->trigger();
        EXPECT_FALSE(h.window->syntaxColouring()->isOn());
        EXPECT_EQ(sci(e, QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) & QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE,
                  QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
        for (int s : stylesOf(e)) ASSERT_EQ(s, 0);
        for (int s = 1; s < kSnobolStyleCount; ++s) EXPECT_EQ(sci(e, QsciScintillaBase::SCI_STYLEGETFORE, s), 0);
    }
    EXPECT_FALSE(QSettings().value("view/syntaxColouring").toBool());
    clearSettings();
}

namespace {

// The styles the core lexer gives the editor's text, line by line from the top.
std::vector<int> referenceStyles(const std::string& text) {
    std::vector<int> out;
    SnobolLineState state;
    size_t at = 0;
    while (true) {
        const size_t brk = text.find("\r\n", at);
        const size_t end = brk == std::string::npos ? text.size() : brk;
        std::vector<SnobolStyle> styles(end - at);
        state = lexSnobolLine(std::string_view(text).substr(at, end - at), state, styles.data());
        for (SnobolStyle s : styles) out.push_back(static_cast<int>(s));
        if (brk == std::string::npos) break;
        out.push_back(0);
        out.push_back(0);
        at = brk + 2;
    }
    return out;
}

// Whether the shown lines have the styles the core lexer gives them.
void expectShownLinesRight(Editor* e, const char* where) {
    e->viewport()->repaint();
    QApplication::processEvents();
    const std::vector<int> expected = referenceStyles(e->textBytes());
    const int top = static_cast<int>(sci(e, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const int count = static_cast<int>(sci(e, QsciScintillaBase::SCI_LINESONSCREEN));
    for (int line = top; line < std::min(top + count, e->lineCount()); ++line)
        for (size_t i = e->lineStartByte(line); i < e->lineEndByte(line); ++i)
            ASSERT_EQ(sci(e, QsciScintillaBase::SCI_GETSTYLEAT, i), expected[i]) << where << ": line " << line + 1;
}

}  // namespace

// A jump far ahead styles only what is shown; scrolling back, editing in the
// lines passed over and an END among them all still give the right colours.
TEST(SyntaxColouring, JumpsFarAheadStyleOnlyWhatIsShown) {
    clearSettings();
    Harness h;
    std::string text;
    for (int i = 0; i < 40000; ++i) {
        switch (i % 5) {
        case 0: text += "* comment " + std::to_string(i) + "\n"; break;
        case 1:  // appended piece by piece: GCC 12 at -O3 warns wrongly about a chain of + here
            text += 'L';
            text += std::to_string(i);
            text += "  X = SPAN('a') :S(L1)F(\n";
            break;
        case 2: text += "+      L2)\n"; break;
        case 3: text += "        Y = 'open\n"; break;
        default: text += "        Z = &TRIM 12\n"; break;
        }
    }
    h.writeFile("big.sno", text);
    h.window->syntaxColouring()->setOn(true);
    h.open("big.sno");
    h.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.window.get()));
    Editor* e = h.window->editWin();
    e->setFocus();
    expectShownLinesRight(e, "top");
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    expectShownLinesRight(e, "end");
    // Far less than the whole text was styled: the middle was passed over.
    EXPECT_EQ(sci(e, QsciScintillaBase::SCI_GETSTYLEAT, e->lineStartByte(20000)), 0);
    e->gotoLine(20000);
    expectShownLinesRight(e, "middle");
    // The end stays styled after the middle was shown; back in the middle, an
    // edit there restyles what follows it.
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    expectShownLinesRight(e, "end again");
    e->gotoLine(20002);
    expectShownLinesRight(e, "middle again");
    e->setCaretByte(e->lineStartByte(20003) + 8);
    QTest::keyClick(e, '\'');
    expectShownLinesRight(e, "quote in the middle");
    QTest::keyClick(e, Qt::Key_Backspace);
    expectShownLinesRight(e, "quote taken away");
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    expectShownLinesRight(e, "end after the middle's edit");
    // An edit inside the lines passed over: an END there makes the rest data.
    e->setCaretByte(e->lineStartByte(10000));
    QTest::keyClicks(e, "END\r");
    expectShownLinesRight(e, "after END");
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    expectShownLinesRight(e, "end after END");
    EXPECT_EQ(sci(e, QsciScintillaBase::SCI_GETSTYLEAT, e->length() - 3), int(SnobolStyle::Data));
    e->gotoLine(15000);
    expectShownLinesRight(e, "data in the middle");
    // Taking the END away again.
    e->setSelectionBytes(e->lineStartByte(10000), e->lineStartByte(10001));
    QTest::keyClick(e, Qt::Key_Delete);
    e->gotoLine(30000);
    expectShownLinesRight(e, "code again");
    e->gotoLine(5000);
    expectShownLinesRight(e, "before the edit");
    h.window->document()->setModified(false);
}
