#include "platform/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "fake_seams.h"
#include "platform/qt_seams.h"
#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>
#endif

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

// The frame of a shown window: on Windows as the system draws it; elsewhere
// as the fitter reckons it (offscreen, no frame is drawn at all).
QRect frameOf(const QWidget* w) {
#ifdef Q_OS_WIN
    const HWND hwnd = reinterpret_cast<HWND>(w->winId());
    RECT r;
    if (DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r) != S_OK) GetWindowRect(hwnd, &r);
    const qreal ratio = w->devicePixelRatioF();
    return QRect(qRound(r.left / ratio), qRound(r.top / ratio), qRound((r.right - r.left) / ratio),
                 qRound((r.bottom - r.top) / ratio));
#else
    return QRect(w->pos(), w->size().grownBy(frameMarginsOf(w)));
#endif
}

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

TEST(ScreenFit, ALongReportFillsTheScreensHeightWithItsFrameOnIt) {
    const ScreenFitter fitter;
    travik::testing::Harness h;
    QWidget& parent = *h.window;
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    const QRect free = available(&parent);
    QString report = "Warnings, hints - might not be actual errors:\n";
    for (int i = 1; i <= 300; ++i) report += QStringLiteral("line %1  Odd number of ' in code\n\n").arg(i);
    QRect shown, frame;
    QMargins margins;
    travik::testing::ModalAnswer answer([&](QWidget* box) {
        QTest::qWait(100);  // framed by the window system by now
        shown = frameOf(box);
        frame = box->frameGeometry();
        margins = frameMarginsOf(box);

        if (auto* buttons = box->findChild<QDialogButtonBox*>()) buttons->button(QDialogButtonBox::Ok)->click();
    });
    QtUi().showReport(&parent, report);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(free.contains(shown)) << "frame " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
                                      << shown.height() << " (Qt: " << frame.y() << " " << frame.height()
                                      << "; margins " << margins.top() << "/" << margins.bottom() << ") in " << free.y()
                                      << "+" << free.height();
    EXPECT_GE(shown.height(), free.height() * 9 / 10);  // a long text takes the height there is
}
