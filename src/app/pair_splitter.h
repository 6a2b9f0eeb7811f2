// Two panes one above the other with a bar between them. The bar's position
// is kept as set, also beyond the visible height: then the upper pane fills
// the area and the bar and lower pane stay out of sight until it grows.
#pragma once

#include <QWidget>

namespace travik {

class PairSplitter : public QWidget {
    Q_OBJECT
public:
    explicit PairSplitter(QWidget* parent = nullptr);
    QWidget* upperSide() const { return upper_; }
    QWidget* lowerSide() const { return lower_; }
    int position() const { return position_; }
    void setPosition(int pixels);
    /// Moves the bar up so that the lower pane is at least pixels high
    /// (as far as the height allows); a taller lower pane stays as it is.
    void showLowerSide(int pixels);

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanes();
    QWidget* upper_;
    QWidget* lower_;
    QWidget* bar_;
    int position_ = 0;
    int dragOffset_ = -1;
    static constexpr int kBarHeight = 5;
};

}  // namespace travik
