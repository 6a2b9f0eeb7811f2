#include "editor/bookmark_marks.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace travik {

QImage bookmarkImage(int number, int height, const QString& fontFamily) {
    const int h = std::max(height, 8);
    const int w = std::max(h * 3 / 4, 8);
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), 2.0, 2.0);
    painter.fillPath(tab, QColor(0, 0, 160));
    QFont font(fontFamily);
    font.setPixelSize(std::max(h * 3 / 4, 6));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, QString::number(number % 10));
    return image;
}

}  // namespace travik
