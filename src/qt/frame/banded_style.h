// A proxy over the desktop's style that paints scroll bars and tool bars in
// bands a few dozen pixels across. The raster engine hands a fill of more
// than about a hundred spans (a tall gradient, a long line drawn pixel by
// pixel) to a pool of threads and waits for them all; for a scroll bar's
// groove or a tool bar's edge lines that costs milliseconds of thread start
// and wake-up on every paint, where painting them on the GUI thread takes
// microseconds. Each band is the same drawing clipped to its part, so the
// pixels are those of the style itself.
#pragma once

#include <QProxyStyle>
#include <functional>

class BandedStyle final : public QProxyStyle {
public:
    // The pixels across one band: below the raster engine's threshold for a
    // parallel fill.
    static constexpr int kBand = 48;

    // Wraps the application's current style (the desktop's).
    BandedStyle();
    explicit BandedStyle(QStyle* base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Calls paint(bandPainter) once per band of rect, band pixels across (rows
// when rect is tall, columns when it is wide), each time on an image of the
// band's own size whose painter is moved so that the band lands on it, and
// then lays the image on painter. The image's edges bound the drawing even
// where paint sets clips of its own, and drawing over transparency and then
// laying it over the background gives the pixels of drawing straight onto
// the background. A rect no more than band across either way is painted
// once, straight.
void PaintInBands(QPainter* painter, const QRect& rect, int band,
                  const std::function<void(QPainter*)>& paint);
