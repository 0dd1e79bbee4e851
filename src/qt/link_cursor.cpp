// Documented in link_cursor.h
#include "qt/link_cursor.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kSize = 32;
constexpr int kHotX = 9;
constexpr int kHotY = 8;
constexpr int kLensRadius = 6;

QCursor MakeLinkCursor() {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The handle, from the rim of the lens down to the right.
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(kHotX + 4.5, kHotY + 4.5), QPointF(kHotX + 12, kHotY + 12));
    // The lens: a white glass in a black rim, centred on the hot spot.
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(kHotX + 0.5, kHotY + 0.5), kLensRadius, kLensRadius);
    painter.end();
    return QCursor(pixmap, kHotX, kHotY);
}

}  // namespace

// Documented in link_cursor.h
const QCursor& LinkCursor() {
    static const QCursor cursor = MakeLinkCursor();
    return cursor;
}
