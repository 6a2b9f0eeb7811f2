#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "platform/editor.h"
#include "platform/snobol_lexer_qsci.h"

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

void clearSettings() { QSettings("Travik", "Travik").clear(); }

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
    EXPECT_FALSE(QSettings("Travik", "Travik").value("view/syntaxColouring").toBool());
    clearSettings();
}
