// Documented in qt_device_context.h
#include "platform/qt/qt_device_context.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Documented in qt_device_context.h
QtDeviceContext::QtDeviceContext(QPainter& painter)
    : m_painter(painter), m_defaultFont(StyleFontSpec{}, painter.device()) {}

// Documented in qt_device_context.h
QtDeviceContext::~QtDeviceContext() = default;

// Documented in qt_device_context.h
const QtDeviceFont& QtDeviceContext::SelectedFont() const { return m_selected ? *m_selected : m_defaultFont; }

// Documented in device_context.h
std::unique_ptr<DeviceFont> QtDeviceContext::CreateFont(const StyleFontSpec& spec) {
    return std::make_unique<QtDeviceFont>(spec, m_painter.device());
}

// Documented in device_context.h
DeviceFont* QtDeviceContext::SelectFont(DeviceFont* font) {
    DeviceFont* before = m_selected;
    // Fonts given to this context were made by it (device_context.h).
    m_selected = static_cast<QtDeviceFont*>(font);
    return before;
}

// Documented in device_context.h
void QtDeviceContext::SetTextColor(ColorRef colour) { m_textColour = ToQColor(colour); }

// Documented in device_context.h
void QtDeviceContext::SetBkColor(ColorRef colour) { m_background = ToQColor(colour); }

// Documented in device_context.h
void QtDeviceContext::TextOut(int x, int y, const char* text, int count) {
    if (text == nullptr || count <= 0) return;
    const QtDeviceFont& font = SelectedFont();
    const QRawFont& raw = RawFontOf(font);
    if (!raw.isValid()) {
        TextOutByCharacter(x, y, text, count);
        return;
    }
    m_characters.clear();
    m_offsets.clear();
    font.ForEachCharacter(text, count, m_encoding, [&](char32_t character, int offset, int) {
        if (IsInvisibleControl(character)) return;
        // A soft hyphen is shown, as the page bytes are drawn as they stand.
        if (character == U'\u00AD') character = U'-';
        m_characters.push_back(character);
        m_offsets.push_back(offset);
    });
    const QString string = QString::fromUcs4(m_characters.data(), qsizetype(m_characters.size()));
    const QList<quint32> indexes = raw.glyphIndexesForString(string);
    // One glyph per character: a string with surrogate pairs gives more
    // indexes than characters, and is then drawn character by character.
    if (indexes.size() != qsizetype(m_characters.size())) {
        TextOutByCharacter(x, y, text, count);
        return;
    }
    const TextMetrics metrics = font.Metrics();
    const int width = font.Measure(text, count, m_encoding);
    m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
    if (m_characters.empty()) return;
    m_painter.setFont(font.Font());
    m_painter.setPen(m_textColour);
    const int baseline = y + metrics.ascent;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(indexes.size());
    positions.reserve(indexes.size());
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        const char32_t character = m_characters[size_t(i)];
        const int offset = m_offsets[size_t(i)];
        if (indexes[i] == 0 && character != U' ') {
            // Not in this font: the fallback font draws it, alone.
            m_painter.drawText(QPoint(x + offset, baseline), QString::fromUcs4(&character, 1));
            continue;
        }
        glyphs.push_back(indexes[i]);
        positions.push_back(QPointF(offset, 0));
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_painter.drawGlyphRun(QPointF(x, baseline), run);
    }
    // The underline and strike-out are filled here across the measured width
    // rather than left to the glyph run: on a window's backing store Qt draws
    // a glyph run's decoration away from its glyphs (below the next lines).
    const QFontMetrics decoration(font.Font());
    const int thickness = std::max(1, decoration.lineWidth());
    if (font.Font().underline())
        m_painter.fillRect(QRect(x, baseline + decoration.underlinePos(), width, thickness), m_textColour);
    if (font.Font().strikeOut())
        m_painter.fillRect(QRect(x, baseline - decoration.strikeOutPos(), width, thickness), m_textColour);
}

const QRawFont& QtDeviceContext::RawFontOf(const QtDeviceFont& font) {
    auto found = m_rawFonts.find(&font);
    if (found != m_rawFonts.end() && found->second.font == font.Font()) return found->second.raw;
    RawEntry entry{font.Font(), QRawFont::fromFont(font.Font())};
    return (m_rawFonts[&font] = std::move(entry)).raw;
}

void QtDeviceContext::TextOutByCharacter(int x, int y, const char* text, int count) {
    const QtDeviceFont& font = SelectedFont();
    const TextMetrics metrics = font.Metrics();
    const int width = font.Measure(text, count, m_encoding);
    m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
    m_painter.setFont(font.Font());
    m_painter.setPen(m_textColour);
    const int baseline = y + metrics.ascent;
    QString glyph;
    font.ForEachCharacter(text, count, m_encoding, [&](char32_t character, int offset, int advance) {
        if (IsInvisibleControl(character) || character == U' ') {
            // Nothing to draw, but the underline and strike-out still cross a blank.
            if (character == U' ' && (font.Font().underline() || font.Font().strikeOut()) && advance > 0)
                m_painter.drawText(QPoint(x + offset, baseline), QStringLiteral(" "));
            return;
        }
        // A soft hyphen is shown, as the page bytes are drawn as they stand;
        // Qt's shaping would hide the character itself.
        if (character == U'\u00AD') character = U'-';
        glyph = QString::fromUcs4(&character, 1);
        m_painter.drawText(QPoint(x + offset, baseline), glyph);
    });
}

// Documented in device_context.h
int QtDeviceContext::GetTextExtent(const char* text, int count) {
    return SelectedFont().Measure(text, count, m_encoding);
}

// Documented in device_context.h
TextMetrics QtDeviceContext::GetTextMetrics() { return SelectedFont().Metrics(); }

// Documented in device_context.h
void QtDeviceContext::MoveTo(int x, int y) {
    m_currentX = x;
    m_currentY = y;
}

// Documented in device_context.h
void QtDeviceContext::LineTo(int x, int y) {
    const int x1 = m_currentX;
    const int y1 = m_currentY;
    m_currentX = x;
    m_currentY = y;
    if (x1 == x && y1 == y) return;
    const QColor colour = m_pen == PenMode::White ? QColor(Qt::white) : QColor(Qt::black);
    // A horizontal or vertical line is the run of pixels from the start point
    // up to, not including, the end point: filled as a one-pixel rectangle, so
    // no pen cap or rasteriser rule adds or drops a pixel.
    if (y1 == y) {
        m_painter.fillRect(QRect(std::min(x1, x + 1), y, std::abs(x - x1), 1), colour);
        return;
    }
    if (x1 == x) {
        m_painter.fillRect(QRect(x, std::min(y1, y + 1), 1, std::abs(y - y1)), colour);
        return;
    }
    QPen pen(colour);
    pen.setWidth(0);  // cosmetic: one device pixel
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setPen(pen);
    m_painter.drawLine(x1, y1, x - Sign(x - x1), y - Sign(y - y1));
    m_painter.restore();
}

// Documented in device_context.h
int QtDeviceContext::GetDeviceCaps(DeviceCap cap) {
    const QPaintDevice* device = m_painter.device();
    if (device == nullptr) return 0;
    switch (cap) {
    case DeviceCap::LogPixelsX: return device->logicalDpiX();
    case DeviceCap::LogPixelsY: return device->logicalDpiY();
    case DeviceCap::HorzRes: return device->width();
    case DeviceCap::VertRes: return device->height();
    }
    return 0;
}

// Documented in device_context.h
uintptr_t QtDeviceContext::AttributeHandle() const { return reinterpret_cast<uintptr_t>(m_painter.device()); }

// Documented in device_context.h
std::unique_ptr<DeviceBitmap> QtDeviceContext::CreateBitmap(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return nullptr;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return nullptr;
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), pixels + size_t(row) * size_t(width), size_t(width) * sizeof(uint32_t));
    return std::make_unique<QtDeviceBitmap>(std::move(image));
}

// Documented in device_context.h
void QtDeviceContext::DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                                 int height) {
    // Bitmaps given to this context were made by it (device_context.h).
    const auto& image = static_cast<const QtDeviceBitmap&>(bitmap).Image();
    m_painter.drawImage(QPoint(dstX, dstY), image, QRect(srcX, srcY, width, height));
}
