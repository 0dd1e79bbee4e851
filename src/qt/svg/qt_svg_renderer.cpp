// Documented in qt_svg_renderer.h
#include "qt_svg_renderer.h"

#include "image/picture_header.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <new>

// Draws the SVG on a transparent 32-bit image, then lays that over background as a BMP. The memory
// needed is reckoned before anything is allocated, and each refusal or failure returns a result to
// which no picture was given.
DecodedBmpImage QtSvgRenderer::Render(std::string_view bytes, std::uint32_t width, std::uint32_t height,
                                      PictureRgb background, std::uint64_t memoryLimit) const noexcept {
    DecodedBmpImage result;
    if (width == 0 || height == 0 || width > kSvgMaxSide || height > kSvgMaxSide) return result;
    // What the drawing holds at once: the document, the 32-bit image and
    // the 24-bit BMP made from it.
    const std::uint64_t pixels = std::uint64_t(width) * height;
    // BMP rows are padded to 4 bytes. For 10 by 10 pixels: 400 for the image, 54 for the headers
    // and 32 * 10 for the rows, 774 plus the document.
    const std::uint64_t need =
        bytes.size() + pixels * 4 + 54 + ((std::uint64_t(width) * 3 + 3) & ~3ull) * height;
    result.peakBytes = need;
    if (pixels > kPictureMaxPixels || need > memoryLimit) {
        // Set only for the caller's limit; too many pixels alone leaves it false.
        result.overMemoryLimit = need > memoryLimit;
        return result;
    }
    try {
        if (m_ensureApplication) m_ensureApplication();
        // fromRawData does not copy, so bytes must stay alive as long as the renderer.
        QSvgRenderer renderer(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
        if (!renderer.isValid()) return result;
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
        if (image.isNull()) return result;
        image.fill(Qt::transparent);
        {
            // The block ends the painter before the image's pixels are read.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, width, height));
        }
        DecodedBmpImage bmp = BmpImageFromRgba(
            image.constBits(), static_cast<std::size_t>(image.bytesPerLine()), width, height, background);
        bmp.peakBytes = need;
        return bmp;
    } catch (const std::bad_alloc&) {
        return result;
    }
}
