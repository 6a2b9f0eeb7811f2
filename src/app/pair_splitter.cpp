#include "app/pair_splitter.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace travik {

PairSplitter::PairSplitter(QWidget* parent)
    : QWidget(parent), upper_(new QWidget(this)), lower_(new QWidget(this)), bar_(new QWidget(this)) {
    upper_->setObjectName(QStringLiteral("PairSplitterSide1"));
    lower_->setObjectName(QStringLiteral("PairSplitterSide2"));
    for (QWidget* side : {upper_, lower_}) {
        auto* fill = new QVBoxLayout(side);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    bar_->setCursor(Qt::SplitVCursor);
    bar_->installEventFilter(this);
}

void PairSplitter::setPosition(int pixels) {
    position_ = std::max(0, pixels);
    layoutPanes();
}

void PairSplitter::showLowerSide(int pixels) {
    const int lowerHeight = height() - position_ - kBarHeight;
    if (lowerHeight < pixels) setPosition(std::max(0, height() - kBarHeight - pixels));
}

void PairSplitter::resizeEvent(QResizeEvent*) { layoutPanes(); }

void PairSplitter::layoutPanes() {
    const int w = width(), h = height();
    upper_->setGeometry(0, 0, w, std::min(position_, h));
    const bool lowerShown = position_ + kBarHeight < h;
    bar_->setVisible(position_ < h);
    lower_->setVisible(lowerShown);
    bar_->setGeometry(0, position_, w, kBarHeight);
    if (lowerShown) lower_->setGeometry(0, position_ + kBarHeight, w, h - position_ - kBarHeight);
}

bool PairSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        dragOffset_ = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        return true;
    }
    if (event->type() == QEvent::MouseMove && dragOffset_ >= 0) {
        const int y = bar_->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint()).y() - dragOffset_;
        setPosition(std::clamp(y, 0, std::max(0, height() - kBarHeight)));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        dragOffset_ = -1;
        return true;
    }
    return false;
}

}  // namespace travik
