// Keeps windows within the screen: the main window at its designed place and
// size where that fits, every dialog and message within the free area of the
// screen its parent is on.
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace travik {

/// Where a window frame designed at frame goes within available (the free
/// area of its screen): unchanged when it fits; else moved in; made smaller
/// only in the direction in which it cannot fit.
QRect fitFrameToScreen(const QRect& frame, const QRect& available);

/// The window frame's margins around window's client area: the window
/// system's once it has framed the window, else those of a framed window of
/// this program (the parent's first), else a generous estimate.
QMargins frameMarginsOf(const QWidget* window);

/// Applies fitFrameToScreen to a top-level widget as it stands (position and
/// size), on the screen its parent is on, else on the screen under it. A size
/// below the widget's minimum is not forced.
void fitWindowToScreen(QWidget* window);

/// Fits every top-level window and dialog as it is shown, after it has placed
/// and sized itself, and once more when the window system has framed it.
/// Installed on the application while it lives.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QObject* parent = nullptr);
    ~ScreenFitter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* dispatching_ = nullptr;
};

}  // namespace travik
