#include "platform/screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QWidget>
#include <QVariant>
#include <QWindow>
#include <algorithm>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <dwmapi.h>
#endif

namespace travik {

namespace {

// A window's designed place and size, kept from its showing until the
// window system has framed it when its first fit had to guess the frame.
constexpr char kDesigned[] = "travikDesignedGeometry";

bool isFittedKind(const QWidget* w) {
    if (!w->isWindow()) return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Window && type != Qt::Dialog) return false;
    return !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

#ifdef Q_OS_WIN
// The frame as Windows draws it around the client area: the visible frame
// where the desktop composes windows, else the window's rectangle. Qt's own
// idea of a resizable dialog's frame can leave out its sizing border.
QMargins nativeMargins(const QWidget* w) {
    const HWND hwnd = reinterpret_cast<HWND>(w->windowHandle()->winId());
    RECT outer, client;
    if (DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer) != S_OK &&
        !GetWindowRect(hwnd, &outer))
        return {};
    if (!GetClientRect(hwnd, &client)) return {};
    POINT topLeft{client.left, client.top}, bottomRight{client.right, client.bottom};
    if (!ClientToScreen(hwnd, &topLeft) || !ClientToScreen(hwnd, &bottomRight)) return {};
    const qreal ratio = w->devicePixelRatioF();
    const auto scaled = [ratio](LONG v) { return qRound(static_cast<qreal>(std::max<LONG>(v, 0)) / ratio); };
    return QMargins(scaled(topLeft.x - outer.left), scaled(topLeft.y - outer.top), scaled(outer.right - bottomRight.x),
                    scaled(outer.bottom - bottomRight.y));
}
#endif

// The margins the window system has drawn around a shown window, or none.
QMargins knownMargins(const QWidget* w) {
    if (!w || !w->isVisible() || !w->windowHandle()) return {};
#ifdef Q_OS_WIN
    if (w->windowHandle()->handle()) {
        const QMargins native = nativeMargins(w);
        if (!native.isNull()) return native;
    }
#endif
    return w->windowHandle()->frameMargins();
}

QScreen* screenFor(const QWidget* w, const QRect& frame) {
    if (const QWidget* parent = w->parentWidget())
        if (QScreen* s = parent->window()->screen()) return s;
    if (QScreen* s = QGuiApplication::screenAt(frame.center())) return s;
    if (QScreen* s = QGuiApplication::screenAt(frame.topLeft())) return s;
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QRect fitFrameToScreen(const QRect& frame, const QRect& available) {
    if (available.isEmpty()) return frame;
    QRect r = frame;
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    if (r.right() > available.right()) r.moveRight(available.right());
    if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
    if (r.left() < available.left()) r.moveLeft(available.left());
    if (r.top() < available.top()) r.moveTop(available.top());
    return r;
}

QMargins frameMarginsOf(const QWidget* window) {
    QMargins m = knownMargins(window);
    if (m.isNull() && window->parentWidget()) m = knownMargins(window->parentWidget()->window());
    if (m.isNull())
        for (const QWidget* other : QApplication::topLevelWidgets())
            if (other != window && isFittedKind(other) && !(m = knownMargins(other)).isNull()) break;
    // Before anything is framed: a title bar and thin borders as most desktops draw them.
    return m.isNull() ? QMargins(4, 30, 4, 8) : m;
}

namespace {

// Places window by its designed frame corner and client size, fitted to the screen.
void placeWithin(QWidget* window, const QPoint& corner, const QSize& client) {
    const QMargins margins = frameMarginsOf(window);
    // Qt places a window by the frame it believes in; where the frame drawn
    // is larger, its corner lies this much above and left of Qt's.
    QMargins believed =
        window->isVisible() && window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (believed.isNull()) believed = margins;
    const QPoint shift(margins.left() - believed.left(), margins.top() - believed.top());
    const QRect frame(corner - shift, client.grownBy(margins));
    QScreen* screen = screenFor(window, frame);
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    QRect fitted = fitFrameToScreen(frame, available);
    if (fitted.size().shrunkBy(margins) != window->size()) {
        window->resize(fitted.size().shrunkBy(margins).expandedTo(window->minimumSize()));
        fitted = fitFrameToScreen(QRect(fitted.topLeft(), window->size().grownBy(margins)), available);
    }
    if (fitted.topLeft() + shift != window->pos()) window->move(fitted.topLeft() + shift);
}

}  // namespace

void fitWindowToScreen(QWidget* window) {
    // pos() is the frame's corner, size() the client area's.
    if (window && isFittedKind(window)) placeWithin(window, window->pos(), window->size());
}

ScreenFitter::ScreenFitter(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ScreenFitter::~ScreenFitter() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool ScreenFitter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show && event->type() != QEvent::WindowActivate) return false;
    if (!watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!isFittedKind(w)) return false;
    if (event->type() == QEvent::WindowActivate) {
        // Framed by now: if the first fit guessed the frame, fit the window as
        // it was designed again with the real one.
        const QRect designed = w->property(kDesigned).toRect();
        if (designed.isValid() && !knownMargins(w).isNull()) {
            w->setProperty(kDesigned, QVariant());
            placeWithin(w, designed.topLeft(), designed.size());
        }
        return false;
    }
    if (w == dispatching_ || event->spontaneous()) return false;
    // Let the window place and size itself first (a dialog centres on its
    // parent, a message box sizes to its text), then fit what it chose,
    // before the window system maps it.
    QWidget* outer = dispatching_;
    dispatching_ = w;
    QCoreApplication::sendEvent(w, event);
    dispatching_ = outer;
    const QRect designed(w->pos(), w->size());
    w->setProperty(kDesigned, knownMargins(w).isNull() ? QVariant(designed) : QVariant());
    fitWindowToScreen(w);
    return true;
}

}  // namespace travik
