// Documented in qt_device_context.h
#include "qt/qt_device_context.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

QColor ToQColor(ColorRef c) {
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// -1, 0 or 1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The pictures of drawn runs, for the runs that are drawn again: a window
// repaints the same lines of text (a repaint of a band, an uncovered part of
// the page), and copying a run's cell costs a small part of drawing its
// glyphs one by one through Qt. A run is kept the second time it is drawn,
// so that a page drawn once keeps little. The pictures live in two
// generations of at most kGenerationBytes each: a picture used is moved into
// the current one, and when that is full the older is dropped, so the
// pictures of what the window shows stay while those of pages and places
// left behind go. One set per thread, as painting may run on several.
struct RunPictures {
    static constexpr size_t kGenerationBytes = size_t(2) << 20;
    static constexpr size_t kMostSeen = 20000;
    // A run's key: its font's render id, colours, encoding and bytes. A null
    // picture: the run cannot be kept (ink outside its cell).
    struct Generation {
        std::unordered_map<std::string, QImage> pictures;
        size_t bytes = 0;
    };
    Generation current;
    Generation older;
    std::unordered_set<std::string> seenOnce;

    static size_t CostOf(const std::string& key, const QImage& picture) {
        return size_t(picture.sizeInBytes()) + key.size() + 64;
    }
    // The picture of key, moved into the current generation; null when there
    // is none.
    const QImage* Find(const std::string& key) {
        if (auto it = current.pictures.find(key); it != current.pictures.end()) return &it->second;
        auto it = older.pictures.find(key);
        if (it == older.pictures.end()) return nullptr;
        QImage picture = std::move(it->second);
        older.bytes -= CostOf(key, picture);
        older.pictures.erase(it);
        return &Keep(key, std::move(picture));
    }
    const QImage& Keep(const std::string& key, QImage picture) {
        const size_t cost = CostOf(key, picture);
        if (current.bytes + cost > kGenerationBytes) {
            older = std::move(current);
            current = Generation();
        }
        current.bytes += cost;
        return current.pictures.insert_or_assign(key, std::move(picture)).first->second;
    }
};

RunPictures& ThreadRunPictures() {
    thread_local RunPictures pictures;
    return pictures;
}

// The largest cell kept as a picture.
constexpr int kMostPictureWidth = 2048;
constexpr int kMostPictureHeight = 64;

}  // namespace

// Documented in qt_device_context.h
QtDeviceContext::QtDeviceContext(QPainter& painter)
    : m_painter(painter),
      // A picture (the print preview records its pages as pictures) keeps
      // a glyph run as the outline of every glyph, some megabytes a page,
      // but text as text.
      m_recordsText(painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture) {}

// Documented in qt_device_context.h
QtDeviceContext::~QtDeviceContext() = default;

// Documented in qt_device_context.h
const QtDeviceFont& QtDeviceContext::SelectedFont() const {
    if (m_selected) return *m_selected;
    // Made when first needed: most contexts draw with selected fonts only.
    // The painter, and so its device, outlives the context.
    if (!m_defaultFont) m_defaultFont = std::make_unique<QtDeviceFont>(StyleFontSpec{}, m_painter.device());
    return *m_defaultFont;
}

// Documented in device_context.h
std::unique_ptr<DeviceFont> QtDeviceContext::CreateFont(const StyleFontSpec& spec) {
    return std::make_unique<QtDeviceFont>(spec, m_painter.device());
}

// Documented in device_context.h
bool QtDeviceContext::HasFontFamily(std::string_view family) {
    return IsInstalledFamily(family);
}

// Documented in device_context.h
DeviceFont* QtDeviceContext::SelectFont(DeviceFont* font) {
    DeviceFont* before = m_selected;
    // Fonts given to this context were made by it (device_context.h).
    m_selected = static_cast<QtDeviceFont*>(font);
    return before;
}

// Documented in device_context.h
void QtDeviceContext::SetTextColor(ColorRef colour) {
    // The layout sets the colours around every run: the same value again
    // costs a compare of the plain value only.
    if (colour == m_textColourRef) return;
    m_textColourRef = colour;
    const QColor c = ToQColor(colour);
    if (c == m_textColour) return;
    m_textColour = c;
    m_textPenStale = true;
}

// Documented in device_context.h
void QtDeviceContext::SetBkColor(ColorRef colour) {
    if (colour == m_backgroundRef) return;
    m_backgroundRef = colour;
    m_background = ToQColor(colour);
}

void QtDeviceContext::UseTextPen() {
    // The painter may have begun again (a window's painter does for each
    // paint event) or drawn a line with another pen since the last run; a
    // pen equal to the text pen is left as it is.
    if (m_textPenStale) {
        m_textPen = QPen(m_textColour);
        m_textPenStale = false;
    }
    if (m_painter.pen() != m_textPen) m_painter.setPen(m_textPen);
}

bool QtDeviceContext::LookUpGlyphs(const QtDeviceFont& font) {
    m_indexes.clear();
    bool lone = true;
    for (const char32_t character : m_characters) {
        if (!IsLoneGlyphCharacter(character)) {
            lone = false;
            break;
        }
        m_indexes.push_back(font.GlyphIndex(character));
    }
    if (lone) return true;
    // Characters beyond the Basic Multilingual Plane (or a leading U+FEFF)
    // go through the string as a whole.
    const QString string = QString::fromUcs4(m_characters.data(), qsizetype(m_characters.size()));
    const QList<quint32> indexes = font.RawFont().glyphIndexesForString(string);
    // One glyph per character: a string with surrogate pairs gives more
    // indexes than characters, and is then drawn character by character.
    if (indexes.size() != qsizetype(m_characters.size())) return false;
    m_indexes.assign(indexes.begin(), indexes.end());
    return true;
}

// Documented in device_context.h
void QtDeviceContext::TextOut(int x, int y, const char* text, int count) {
    if (!m_drawing || !m_painter.isActive() || text == nullptr || count <= 0) return;
    const QtDeviceFont& font = SelectedFont();
    const QRawFont& raw = font.RawFont();
    if (m_recordsText || !raw.isValid()) {
        if (!m_recordsText || !raw.isValid() || !TextOutAsString(x, y, text, count))
            TextOutByCharacter(x, y, text, count);
        return;
    }
    if (IsBlankRun(font, text, count)) {
        // Blanks leave no ink: all a run of them draws is its background,
        // the same pixels the glyph run or a kept picture of it gives.
        m_painter.fillRect(QRect(x, y, font.Measure(text, count, m_encoding), font.Metrics().height),
                           m_background);
        return;
    }
    if (m_keepsRuns && m_selected && TextOutFromPicture(x, y, text, count)) return;
    int width = 0;
    CollectCharacters(font, text, count, &width);
    if (!LookUpGlyphs(font)) {
        TextOutByCharacter(x, y, text, count);
        return;
    }
    const TextMetrics metrics = font.Metrics();
    m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
    if (m_characters.empty()) return;
    UseTextPen();
    const int baseline = y + metrics.ascent;
    m_glyphs.clear();
    m_positions.clear();
    bool fontSet = false;
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        const char32_t character = m_characters[i];
        const int offset = m_offsets[i];
        if (m_indexes[i] == 0 && character != U' ') {
            // Not in this font: the fallback font draws it, alone. (The glyph
            // run draws with its raw font, so only this needs the painter's.)
            if (!fontSet) {
                m_painter.setFont(font.Font());
                fontSet = true;
            }
            m_painter.drawText(QPoint(x + offset, baseline), QString::fromUcs4(&character, 1));
            continue;
        }
        m_glyphs.push_back(m_indexes[i]);
        m_positions.push_back(QPointF(offset, 0));
    }
    if (!m_glyphs.empty()) {
        m_run.setRawFont(raw);
        m_run.setRawData(m_glyphs.data(), m_positions.data(), int(m_glyphs.size()));
        m_painter.drawGlyphRun(QPointF(x, baseline), m_run);
    }
    // The underline and strike-out are filled here across the measured width
    // rather than left to the glyph run: on a window's backing store Qt draws
    // a glyph run's decoration away from its glyphs (below the next lines).
    if (font.Font().underline() || font.Font().strikeOut()) {
        const QtDeviceFont::Decoration& decoration = font.DecorationMetrics();
        if (font.Font().underline())
            m_painter.fillRect(QRect(x, baseline + decoration.underlinePos, width, decoration.thickness),
                               m_textColour);
        if (font.Font().strikeOut())
            m_painter.fillRect(QRect(x, baseline - decoration.strikeOutPos, width, decoration.thickness),
                               m_textColour);
    }
}

void QtDeviceContext::CollectCharacters(const QtDeviceFont& font, const char* text, int count, int* width) {
    m_characters.clear();
    m_offsets.clear();
    // The sum of the advances is the measured width (GetTextExtent).
    *width = font.ForEachCharacter(text, count, m_encoding, [&](char32_t character, int offset, int) {
        if (IsInvisibleControl(character)) return;
        // A soft hyphen is shown, as the page bytes are drawn as they stand.
        if (character == U'\u00AD') character = U'-';
        m_characters.push_back(character);
        m_offsets.push_back(offset);
    });
}

bool QtDeviceContext::IsBlankRun(const QtDeviceFont& font, const char* text, int count) {
    for (int i = 0; i < count; ++i)
        if (text[i] != ' ') return false;
    // An underline or strike-out crosses blanks too; a font without a blank
    // of its own would draw its missing-glyph box.
    return !font.Font().underline() && !font.Font().strikeOut() && font.GlyphIndex(U' ') != 0;
}

bool QtDeviceContext::DrawsRunPictures() {
    const QPaintDevice* device = m_painter.device();
    if (device == nullptr) return false;
    if (device != m_checkedDevice) {
        const int type = device->devType();
        m_rasterDevice = device->devicePixelRatio() == 1.0 &&
                         (type == QInternal::Image || type == QInternal::Widget || type == QInternal::Pixmap);
        m_checkedDevice = device;
    }
    if (!m_rasterDevice) return false;
    if (m_painter.compositionMode() != QPainter::CompositionMode_SourceOver || m_painter.opacity() != 1.0)
        return false;
    const QTransform transform = m_painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    return transform.dx() == std::floor(transform.dx()) && transform.dy() == std::floor(transform.dy());
}

QImage QtDeviceContext::DrawRunPicture(const char* text, int count, int width) const {
    const int height = SelectedFont().Metrics().height;
    if (width <= 0 || height <= 0 || width > kMostPictureWidth || height > kMostPictureHeight) return {};
    // The run is drawn with a margin of a cell's height all round; any ink
    // there is ink the cell alone would not hold.
    const int margin = height;
    const QSize size(width + 2 * margin, height + 2 * margin);
    // One work image per thread, grown to the largest run so far: painting
    // starts faster on an image that has painted before.
    thread_local QImage scratch;
    if (scratch.width() < size.width() || scratch.height() < size.height()) {
        scratch = QImage(std::max(scratch.width(), size.width()), std::max(scratch.height(), size.height()),
                         QImage::Format_ARGB32_Premultiplied);
        if (scratch.isNull()) return {};
    }
    const QRect area(QPoint(0, 0), size);
    QImage& work = scratch;
    {
        QPainter painter(&work);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(area, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setClipRect(area);
        painter.setRenderHints(m_painter.renderHints());
        QtDeviceContext drawer(painter);
        drawer.m_keepsRuns = false;
        drawer.m_encoding = m_encoding;
        drawer.m_selected = m_selected;
        drawer.m_textColour = m_textColour;
        drawer.m_textColourRef = m_textColourRef;
        drawer.m_textPenStale = true;
        drawer.m_background = m_background;
        drawer.m_backgroundRef = m_backgroundRef;
        drawer.TextOut(margin, margin, text, count);
    }
    const QRect cell(margin, margin, width, height);
    // Any alpha in the margin: the rows above and below the cell whole, the
    // cell's rows left and right of it.
    const auto alphaIn = [](const uchar* line, int from, int to) {
        const auto* pixels = reinterpret_cast<const uint32_t*>(line);
        uint32_t any = 0;
        for (int x = from; x < to; ++x) any |= pixels[x];
        return (any & 0xFF000000u) != 0;
    };
    for (int y = 0; y < area.height(); ++y) {
        const uchar* line = work.constScanLine(y);
        const bool inCellRows = y >= cell.top() && y <= cell.bottom();
        if (inCellRows ? alphaIn(line, 0, cell.left()) || alphaIn(line, cell.right() + 1, area.width())
                       : alphaIn(line, 0, area.width()))
            return {};
    }
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    if (m_painter.device()->devType() == QInternal::Image) {
        const QImage::Format target = static_cast<const QImage*>(m_painter.device())->format();
        if (target == QImage::Format_RGB32) format = target;
    }
    return work.copy(cell).convertToFormat(format);
}

bool QtDeviceContext::TextOutFromPicture(int x, int y, const char* text, int count) {
    if (!DrawsRunPictures()) return false;
    const QtDeviceFont& font = SelectedFont();
    const uint32_t head[3] = {font.RenderId(), m_textColour.rgb(), m_background.rgb()};
    m_runKey.assign(reinterpret_cast<const char*>(head), sizeof head);
    m_runKey += m_encoding == TextEncoding::Utf8 ? 'u' : 'w';
    m_runKey.append(text, size_t(count));
    RunPictures& kept = ThreadRunPictures();
    if (const QImage* picture = kept.Find(m_runKey)) {
        if (picture->isNull()) return false;
        m_painter.drawImage(QPoint(x, y), *picture);
        return true;
    }
    // The first time, the run is only noted.
    if (kept.seenOnce.size() >= RunPictures::kMostSeen) kept.seenOnce.clear();
    if (kept.seenOnce.insert(m_runKey).second) return false;
    kept.seenOnce.erase(m_runKey);
    const QImage& stored =
        kept.Keep(m_runKey, DrawRunPicture(text, count, font.Measure(text, count, m_encoding)));
    if (stored.isNull()) return false;
    m_painter.drawImage(QPoint(x, y), stored);
    return true;
}

bool QtDeviceContext::TextOutAsString(int x, int y, const char* text, int count) {
    const QtDeviceFont& font = SelectedFont();
    int width = 0;
    CollectCharacters(font, text, count, &width);
    if (m_characters.empty() || !LookUpGlyphs(font)) return false;
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        // A character the font lacks is drawn from the fallback, alone.
        if (m_indexes[i] == 0 && m_characters[i] != U' ') return false;
    }
    // The string is laid out as the picture's player will lay it out again:
    // only when that puts this font's own glyph of every character at its
    // table position (no ligature, no fallback, no shaping that moves a
    // glyph) does the one string stand for the characters drawn one by one.
    const QString string = QString::fromUcs4(m_characters.data(), qsizetype(m_characters.size()));
    QTextLayout layout(string, font.Font(), m_painter.device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    layout.endLayout();
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1) return false;
    const QList<quint32> glyphs = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (glyphs.size() != qsizetype(m_indexes.size()) || positions.size() != glyphs.size()) return false;
    if (runs.front().rawFont().familyName() != font.RawFont().familyName()) return false;
    const qreal start = positions.front().x();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] != m_indexes[size_t(i)]) return false;
        if (std::abs(positions[i].x() - start - m_offsets[size_t(i)]) > 0.001) return false;
    }
    const TextMetrics metrics = font.Metrics();
    m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
    m_painter.setFont(font.Font());
    UseTextPen();
    m_painter.drawText(QPoint(x, y + metrics.ascent), string);
    return true;
}

void QtDeviceContext::TextOutByCharacter(int x, int y, const char* text, int count) {
    const QtDeviceFont& font = SelectedFont();
    const TextMetrics metrics = font.Metrics();
    const int width = font.Measure(text, count, m_encoding);
    m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
    m_painter.setFont(font.Font());
    UseTextPen();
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
TextMetrics QtDeviceContext::GetTextMetrics() {
    return SelectedFont().Metrics();
}

// Documented in device_context.h
void QtDeviceContext::MoveTo(int x, int y) {
    m_currentX = x;
    m_currentY = y;
}

// Documented in device_context.h
void QtDeviceContext::FillRect(int x, int y, int width, int height, ColorRef colour) {
    if (width <= 0 || height <= 0 || !m_drawing || !m_painter.isActive()) return;
    m_painter.fillRect(QRect(x, y, width, height), ToQColor(colour));
}

// Documented in device_context.h
void QtDeviceContext::LineTo(int x, int y) {
    const int x1 = m_currentX;
    const int y1 = m_currentY;
    m_currentX = x;
    m_currentY = y;
    if (x1 == x && y1 == y) return;
    if (!m_drawing || !m_painter.isActive()) return;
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
        case DeviceCap::LogPixelsX:
            return device->logicalDpiX();
        case DeviceCap::LogPixelsY:
            return device->logicalDpiY();
        case DeviceCap::HorzRes:
            return device->width();
        case DeviceCap::VertRes:
            return device->height();
    }
    return 0;
}

// Documented in device_context.h
uintptr_t QtDeviceContext::AttributeHandle() const {
    return reinterpret_cast<uintptr_t>(m_painter.device());
}

// Documented in device_context.h
std::unique_ptr<DeviceBitmap> QtDeviceContext::CreateBitmap(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return nullptr;
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull()) return nullptr;
    for (int row = 0; row < height; ++row)
        std::memcpy(image.scanLine(row), pixels + size_t(row) * size_t(width),
                    size_t(width) * sizeof(uint32_t));
    return std::make_unique<QtDeviceBitmap>(std::move(image));
}

// Documented in device_context.h
void QtDeviceContext::DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY,
                                 int width, int height) {
    if (!m_drawing || !m_painter.isActive()) return;
    // Bitmaps given to this context were made by it (device_context.h).
    const auto& image = static_cast<const QtDeviceBitmap&>(bitmap).Image();
    m_painter.drawImage(QPoint(dstX, dstY), image, QRect(srcX, srcY, width, height));
}

// Documented in device_context.h
void QtDeviceContext::StretchBitmap(const DeviceBitmap& bitmap, int dstX, int dstY, int width, int height) {
    if (!m_drawing || !m_painter.isActive() || width <= 0 || height <= 0) return;
    const auto& image = static_cast<const QtDeviceBitmap&>(bitmap).Image();
    m_painter.drawImage(QRect(dstX, dstY, width, height), image);
}
