#include "platform/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "platform/qt_seams.h"

using namespace travik;

TEST(ScreenFit, KeepsWhatFitsMovesInWhatDoesNotAndShrinksOnlyWhatCannot) {
    const QRect screen1024(0, 0, 1024, 768), withPanel(0, 28, 1366, 740), second(1024, 0, 1366, 768);
    const struct {
        const char* what;
        QRect frame, available, expected;
    } cases[] = {
        {"fits", {300, 100, 720, 600}, screen1024, {300, 100, 720, 600}},
        {"fills exactly", {0, 0, 1024, 768}, screen1024, {0, 0, 1024, 768}},
        {"right edge off", {324, 175, 720, 600}, screen1024, {304, 168, 720, 600}},
        {"bottom edge off", {324, 175, 720, 600}, withPanel, {324, 168, 720, 600}},
        {"above and left of it", {-50, -20, 300, 200}, screen1024, {0, 0, 300, 200}},
        {"under the panel", {100, 10, 300, 200}, withPanel, {100, 28, 300, 200}},
        {"too tall: only the height shrinks", {324, 175, 720, 900}, screen1024, {304, 0, 720, 768}},
        {"too wide: only the width shrinks", {449, 40, 1100, 724}, screen1024, {0, 40, 1024, 724}},
        {"too big both ways", {10, 10, 2000, 1000}, withPanel, withPanel},
        {"on a second screen", {2200, 700, 400, 300}, second, {1990, 468, 400, 300}},
        {"nothing known of the screen", {324, 175, 720, 600}, QRect(), {324, 175, 720, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitFrameToScreen(c.frame, c.available), c.expected);
    }
}

namespace {

QRect available(const QWidget* w) { return w->screen()->availableGeometry(); }

// The frame of a shown window as the fitter reckons it.
QRect frameOf(const QWidget* w) { return QRect(w->pos(), w->size().grownBy(frameMarginsOf(w))); }

}  // namespace

TEST(ScreenFit, DialogsAreKeptWithinTheScreenTheirParentIsOn) {
    const ScreenFitter fitter;
    QWidget parent;
    parent.resize(300, 200);
    parent.show();
    const QRect free = available(&parent);

    // Placed half off the right edge: moved in, its size kept.
    QDialog placed(&parent);
    placed.resize(300, 200);
    placed.move(free.right() - 100, free.top() + 10);
    placed.show();
    EXPECT_TRUE(free.contains(frameOf(&placed))) << frameOf(&placed).x();
    EXPECT_EQ(placed.size(), QSize(300, 200));
    EXPECT_EQ(placed.y(), free.top() + 10);

    // Already within the screen: left where it was put.
    placed.hide();
    placed.move(free.topLeft() + QPoint(20, 30));
    placed.show();
    EXPECT_EQ(placed.pos(), free.topLeft() + QPoint(20, 30));

    // Larger than the screen: made to fit, centred by the dialog itself.
    QDialog big(&parent);
    big.resize(free.size() + QSize(200, 300));
    big.show();
    EXPECT_TRUE(free.contains(frameOf(&big)));
    EXPECT_GE(big.width(), free.width() - 20);  // shrunk no more than the frame needs
}

TEST(ScreenFit, AMessageBoxBesideAWindowAtTheScreensEdgeStaysOnIt) {
    const ScreenFitter fitter;
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    const QRect free = available(&parent);
    parent.move(free.right() - 150, free.bottom() - 100);  // mostly off the screen
    QRect shown;
    travik::testing::ModalAnswer answer([&](QWidget* box) {
        shown = frameOf(box);
        static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    QtUi().messageBox(&parent, "Text was not found!", "Find", IconExclamation);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(free.contains(shown)) << shown.x() << "," << shown.y();
}

TEST(ScreenFit, TheMainWindowKeepsItsDesignWhereItFits) {
    const ScreenFitter fitter;
    travik::testing::Harness h;
    const QSize designed = h.window->size();
    h.window->show();
    const QRect free = available(h.window.get());
    const QRect frame = frameOf(h.window.get());
    EXPECT_TRUE(free.contains(frame));
    const QMargins margins = frameMarginsOf(h.window.get());
    // Each side keeps its designed length unless the screen is too small for it.
    EXPECT_EQ(h.window->width(), std::min(designed.width(), free.width() - margins.left() - margins.right()));
    EXPECT_EQ(h.window->height(), std::min(designed.height(), free.height() - margins.top() - margins.bottom()));
    if (free.contains(QRect(QPoint(324, 175), designed.grownBy(margins)))) {
        EXPECT_EQ(h.window->pos(), QPoint(324, 175));
    }
    h.window->hide();
}
