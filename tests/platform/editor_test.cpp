#include "platform/editor.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace travik;

namespace {

long send(Editor& e, unsigned msg, unsigned long w = 0, long l = 0) { return e.SendScintilla(msg, w, l); }

bool marked(Editor& e, int line, int marker) { return send(e, QsciScintillaBase::SCI_MARKERGET, line) & (1 << marker); }

}  // namespace

TEST(EditorAdapter, LinesFlagAndChangeMarks) {
    Editor e;
    e.loadFileBytes("");
    EXPECT_EQ(e.lineCount(), 0);
    e.loadFileBytes(std::string("a\0b\nsecond\n\n", 12));
    EXPECT_EQ(e.lineCount(), 3);
    EXPECT_EQ(e.lineBytes(0), std::string("a\0b", 3));
    EXPECT_EQ(e.textBytes(), std::string("a\0b\r\nsecond\r\n", 13));
    EXPECT_FALSE(e.isModified());
    EXPECT_FALSE(marked(e, 1, Editor::kUnsavedMarker));

    send(e, QsciScintillaBase::SCI_GOTOPOS, 5);
    send(e, QsciScintillaBase::SCI_ADDTEXT, 1, reinterpret_cast<long>("X"));
    EXPECT_TRUE(e.isModified());
    EXPECT_TRUE(marked(e, 1, Editor::kUnsavedMarker));
    EXPECT_FALSE(marked(e, 0, Editor::kUnsavedMarker));
    e.markChangesSaved();
    EXPECT_FALSE(marked(e, 1, Editor::kUnsavedMarker));
    EXPECT_TRUE(marked(e, 1, Editor::kSavedMarker));
    e.replaceRange(0, 1, "Z");
    EXPECT_TRUE(marked(e, 0, Editor::kUnsavedMarker));
    EXPECT_TRUE(marked(e, 1, Editor::kSavedMarker));
}

TEST(EditorAdapter, BookmarksAndBlockIndent) {
    Editor e;
    e.loadFileBytes("one\ntwo\nthree\n");
    send(e, QsciScintillaBase::SCI_GOTOLINE, 2);
    e.toggleBookmark(3);
    send(e, QsciScintillaBase::SCI_GOTOLINE, 0);
    e.gotoBookmark(3);
    EXPECT_EQ(send(e, QsciScintillaBase::SCI_LINEFROMPOSITION, send(e, QsciScintillaBase::SCI_GETCURRENTPOS)), 2);
    e.toggleBookmark(3);  // on the same line: cleared
    send(e, QsciScintillaBase::SCI_GOTOLINE, 0);
    e.gotoBookmark(3);
    EXPECT_EQ(send(e, QsciScintillaBase::SCI_GETCURRENTPOS), 0);

    e.setSelectionBytes(0, 6);  // lines 1 and 2
    e.blockIndent(true);
    EXPECT_EQ(e.textBytes(), "    one\r\n    two\r\nthree");
    e.blockIndent(false);
    EXPECT_EQ(e.textBytes(), "one\r\ntwo\r\nthree");
}

TEST(EditorAdapter, TabMovesTheFocusOn) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* e = new Editor(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(e);
    layout->addWidget(after);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->textBytes(), "");
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Tab);
    EXPECT_FALSE(e->hasFocus());  // never reached by Tab
}
