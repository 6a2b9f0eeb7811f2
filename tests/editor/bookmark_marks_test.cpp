// Numbered bookmarks show their numbers in the bookmark margin.
#include <QTest>
#include <gtest/gtest.h>

#include "editor/bookmark_marks.h"
#include "editor/editor.h"

using namespace travik;

namespace {

// Columns of the bookmark margin, on the given line of the shown editor,
// that hold the bookmark's dark blue.
int blueColumns(Editor& e, int line) {
    const QImage shot = e.grab().toImage();
    auto& base = static_cast<QsciScintillaBase&>(e);
    const int y = static_cast<int>(base.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                                      base.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
    const int height = static_cast<int>(base.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    const int width = static_cast<int>(base.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL));
    int columns = 0;
    for (int x = 0; x < width; ++x) {
        bool blue = false;
        for (int dy = 0; dy < height && !blue; ++dy) {
            const QColor c = shot.pixelColor(x + e.frameWidth(), y + dy + e.frameWidth());
            blue = c.blue() > 120 && c.red() < 60 && c.green() < 60;
        }
        columns += blue;
    }
    return columns;
}

}  // namespace

TEST(BookmarkMarks, EachNumberIsDrawnInTheMargin) {
    // The pictures differ by their digit and fill the line's height.
    const QImage three = bookmarkImage(3, 17, QStringLiteral("Liberation Mono"));
    EXPECT_EQ(three.height(), 17);
    EXPECT_GE(three.width(), 8);
    EXPECT_EQ(three.format(), QImage::Format_RGBA8888);
    EXPECT_NE(three, bookmarkImage(7, 17, QStringLiteral("Liberation Mono")));

    Editor e;
    e.resize(400, 200);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.loadFileBytes("one\ntwo\nthree\n");
    auto& base = static_cast<QsciScintillaBase&>(e);
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(base.SendScintilla(QsciScintillaBase::SCI_MARKERSYMBOLDEFINED, b), QsciScintillaBase::SC_MARK_RGBAIMAGE);
    e.gotoLine(1);
    e.setFocus();
    QTest::keyClick(&e, Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(e.markerLines(Editor::kBookmarkFirst + 3), std::vector<int>({1}));
    // A tab as wide as a digit, not a line at the gutter's edge; none where there is no bookmark.
    EXPECT_GE(blueColumns(e, 1), 8);
    EXPECT_EQ(blueColumns(e, 0), 0);
    // Still drawn after the text size changes.
    e.setPointSize(20);
    EXPECT_GE(blueColumns(e, 1), 8);
}
