// Documented in banded_style.h
#include "qt/frame/banded_style.h"

#include <QImage>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

// Passes drawing on to the wrapped style, but routes tall scroll bars and tool bars through
// PaintInBands, which calls the same base drawing once per band on a small image. Each override
// wraps its base call in a lambda that takes the target painter, so the banded and the direct path
// differ only in where they draw.
BandedStyle::BandedStyle() = default;

BandedStyle::BandedStyle(QStyle* base) : QProxyStyle(base) {}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto paint = [&](QPainter* target) {
        QProxyStyle::drawComplexControl(control, option, target, widget);
    };
    // Only down a tall scroll bar: across a wide one the thumb's rounded
    // ends come out a shade different where a band's edge cuts them.
    if (control == CC_ScrollBar && option && option->rect.height() > option->rect.width())
        PaintInBands(painter, option->rect, kBand, paint);
    else
        paint(painter);
}

// Tool bars are cut in either direction; PaintInBands picks rows or columns from the shape of the
// rectangle.
void BandedStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto paint = [&](QPainter* target) { QProxyStyle::drawControl(element, option, target, widget); };
    if (element == CE_ToolBar && option)
        PaintInBands(painter, option->rect, kBand, paint);
    else
        paint(painter);
}

// Documented in banded_style.h
void PaintInBands(QPainter* painter, const QRect& rect, int band,
                  const std::function<void(QPainter*)>& paint) {
    // The loop advances by band, so a zero would never end it.
    band = std::max(band, 1);
    if (!painter || !painter->device() || (rect.height() <= band && rect.width() <= band)) {
        paint(painter);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    // Across the longer side, so that each band's spans stay few.
    const bool rows = rect.height() >= rect.width();
    // QRect's bottom and right are the last pixel inside, hence the <= and the + 1 below. A height
    // of 100 from 0 with band 48 ends at 99 and gives rows at 0, 48 and 96, the last one 4 high.
    const int end = rows ? rect.bottom() : rect.right();
    for (int at = rows ? rect.top() : rect.left(); at <= end; at += band) {
        const QRect part = rows ? QRect(rect.left(), at, rect.width(), std::min(band, end - at + 1))
                                : QRect(at, rect.top(), std::min(band, end - at + 1), rect.height());
        // The image is sized in device pixels, so a 20 x 48 part at ratio 2 gets 40 x 96 and stays
        // sharp.
        QImage image((QSizeF(part.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised pixels.
        image.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is drawn below.
            QPainter bandPainter(&image);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.setFont(painter->font());
            bandPainter.setPen(painter->pen());
            bandPainter.setBrush(painter->brush());
            // Moves the part's corner to the image's origin: for a part at (0, 48), the point (5,
            // 50) lands on (5, 2).
            bandPainter.translate(-part.topLeft());
            paint(&bandPainter);
        }
        painter->drawImage(part.topLeft(), image);
    }
}
