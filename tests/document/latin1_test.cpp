// Files that are not UTF-8 are shown as Latin-1: each byte a character,
// saved byte for byte, typed and found as Latin-1.
#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "document/find_dialog.h"
#include "fake_seams.h"
#include "editor/editor.h"

using namespace travik;
using namespace travik::testing;

namespace {

// Types characters that have no key of their own, as a keyboard layout gives them.
void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The text as the editor shows it to the user.
QString shownText(Editor* e) { return static_cast<QsciScintilla*>(e)->text(); }

// The window with a Latin-1 file open, as old.sno.
struct Latin1Window : ShownWindow {
    explicit Latin1Window(const std::string& file) : ShownWindow("old.sno", file) {}
};

}  // namespace

TEST(Latin1Files, ShownAsLatin1AndSavedByteForByte) {
    const std::string file = "* Gr\xFC\xDF" "e\r\n        X = \xAC Y\r\n\xC4RGER   Z = 1\r\n";
    Latin1Window w(file);
    EXPECT_EQ(w.e->encoding(), TextEncoding::Latin1);
    EXPECT_EQ(shownText(w.e), QString::fromUtf8("* Grüße\r\n        X = ¬ Y\r\nÄRGER   Z = 1"));

    // Saved untouched, every byte is as loaded.
    w.h.window->saveMenuItemClick();
    EXPECT_EQ(w.h.readFile("old.sno"), file);

    // A typed Latin-1 character is one byte; one that Latin-1 lacks is not typed.
    w.e->setCaretByte(0);
    typeText(w.e, QString::fromUtf8("é€ñ"));
    EXPECT_EQ(w.e->lineBytes(0), "\xE9\xF1* Gr\xFC\xDF" "e");
    w.h.window->saveMenuItemClick();
    EXPECT_EQ(w.h.readFile("old.sno"), "\xE9\xF1" + file);

    // Copy gives the characters, not the bytes.
    w.e->setSelectionBytes(0, 2);
    QTest::keyClick(w.e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("éñ"));
}

// Pasted text and an input method's text take other ways in than a typed key:
// what Latin-1 cannot store is refused whole there too, the selection kept, and
// the status bar says why.
TEST(Latin1Files, PastedOrComposedTextItCannotStoreIsRefusedWhole) {
    Latin1Window w("X = '\xAC'\r\n");
    const auto commit = [&](const QString& text) {
        QInputMethodEvent event(QString(), {});
        event.setCommitString(text);
        QApplication::sendEvent(w.e, &event);
    };
    const struct {
        const char* how;
        std::function<void(const QString&)> put;
    } ways[] = {
        {"paste", [&](const QString& text) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(w.e, Qt::Key_V, Qt::ControlModifier);
         }},
        {"input method", commit},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        w.h.window->statusBar()->clearMessage();
        w.e->setSelectionBytes(0, 1);
        way.put(QString::fromUtf8("a€b"));
        EXPECT_EQ(w.e->textBytes(), "X = '\xAC'");
        EXPECT_EQ(w.e->selectionEndByte(), 1u);
        EXPECT_EQ(w.h.window->statusBar()->currentMessage(),
                  "The text holds characters that a Latin-1 file cannot store.");
        way.put(QString::fromUtf8("ö"));
        EXPECT_EQ(w.e->textBytes(), "\xF6 = '\xAC'");
        w.e->setSelectionBytes(0, 1);
        w.e->replaceRange(0, 1, "X");  // back as it was for the next way
    }
}

TEST(Latin1Files, FindAndReplaceInTheFilesEncoding) {
    Latin1Window w("X = '\xE4rger \xC4RGER \xAC'\r\n");
    FindDialog* find = w.h.window->findDialog();
    w.h.window->findMenuItemClick();
    find->findEdit()->setText(QString::fromUtf8("ÄRGER"));
    find->matchCaseBox()->setChecked(false);
    find->findNextButton()->click();
    EXPECT_EQ(std::make_pair(w.e->selectionStartByte(), w.e->selectionEndByte()), std::make_pair(size_t{5}, size_t{10}));
    find->findNextButton()->click();
    EXPECT_EQ(w.e->selectionStartByte(), 11u);
    find->findEdit()->setText(QString::fromUtf8("€"));
    find->findNextButton()->click();
    EXPECT_EQ(w.h.script->texts("box"), QStringList({"Text was not found!"}));
    find->close();

    // Replace All puts the replacement in as Latin-1 bytes.
    FindDialog* replace = w.h.window->replaceDialog();
    w.h.window->replaceMenuItemClick();
    replace->findEdit()->setText(QString::fromUtf8("¬"));
    replace->replaceEdit()->setText(QString::fromUtf8("ö"));
    replace->replaceAllButton()->click();
    EXPECT_EQ(w.e->textBytes(), "X = '\xE4rger \xC4RGER \xF6'");
    // A replacement that Latin-1 cannot hold is refused, not turned into "?".
    w.h.script->shown.clear();
    replace->findEdit()->setText(QString::fromUtf8("ö"));
    replace->replaceEdit()->setText(QString::fromUtf8("€"));
    replace->replaceAllButton()->click();
    EXPECT_EQ(w.h.script->texts("box"),
              QStringList({"The replacement text holds characters that a Latin-1 file cannot store."}));
    EXPECT_EQ(w.e->textBytes(), "X = '\xE4rger \xC4RGER \xF6'");
    replace->close();
}

// A UTF-8 file, and any file after a Latin-1 one, is UTF-8 as before.
TEST(Latin1Files, Utf8FilesStayUtf8) {
    Latin1Window w("X = '\xAC'\r\n");
    w.h.writeFile("new.sno", "X = '\xC2\xAC'\r\n");
    w.h.script->confirmations = {ResultNo};
    w.h.open("new.sno");
    EXPECT_EQ(w.e->encoding(), TextEncoding::Utf8);
    EXPECT_EQ(shownText(w.e), QString::fromUtf8("X = '¬'"));
    w.e->setCaretByte(0);
    typeText(w.e, QString::fromUtf8("€"));
    EXPECT_EQ(w.e->lineBytes(0), "\xE2\x82\xAC" "X = '\xC2\xAC'");
    w.h.script->confirmations = {ResultNo};
    w.h.window->newFileClickClick();
    EXPECT_EQ(w.e->encoding(), TextEncoding::Utf8);
}
