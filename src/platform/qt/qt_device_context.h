// QtDeviceContext: the device context that paints with a QPainter on any
// paint device (the view's widget, an offscreen image, a printer).
//
// A text run is drawn as one glyph run with each glyph at the position the
// advance tables give (see qt_font.h), on a cell rectangle filled with the
// background colour, so what is drawn is exactly as wide as GetTextExtent
// says; no shaping, ligatures or kerning move a glyph. Characters missing
// from the font are drawn one by one from fontconfig's fallback, at the same
// positions. Lines are one pixel wide and not anti-aliased.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRawFont>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/device_context.h"
#include "platform/qt/qt_font.h"

class QPainter;

class QtDeviceContext : public DeviceContext {
public:
    // painter must be active on its device and outlive the context.
    explicit QtDeviceContext(QPainter& painter);
    ~QtDeviceContext() override;

    // The selected font (the context's default when none is selected).
    const QtDeviceFont& SelectedFont() const;

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override;
    DeviceFont* SelectFont(DeviceFont* font) override;
    void SetTextColor(ColorRef colour) override;
    void SetBkColor(ColorRef colour) override;
    void SetTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }
    void TextOut(int x, int y, const char* text, int count) override;
    int GetTextExtent(const char* text, int count) override;
    TextMetrics GetTextMetrics() override;
    void SetROP2(PenMode mode) override { m_pen = mode; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    int GetDeviceCaps(DeviceCap cap) override;
    uintptr_t AttributeHandle() const override;
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override;
    void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                    int height) override;

private:
    // Draws the run one character at a time through QPainter::drawText: for
    // runs the glyph run cannot carry (no raw font, surrogate pairs).
    void TextOutByCharacter(int x, int y, const char* text, int count);
    // The raw font of a device font, made once per font.
    const QRawFont& RawFontOf(const QtDeviceFont& font);

    struct RawEntry {
        QFont font;  // the font the raw font was made from (a freed font's address may come back)
        QRawFont raw;
    };

    QPainter& m_painter;
    QtDeviceFont m_defaultFont;
    QtDeviceFont* m_selected = nullptr;
    QColor m_textColour{0, 0, 0};
    QColor m_background{255, 255, 255};
    PenMode m_pen = PenMode::Black;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    int m_currentX = 0;
    int m_currentY = 0;
    std::unordered_map<const QtDeviceFont*, RawEntry> m_rawFonts;
    std::vector<char32_t> m_characters;  // work buffers of TextOut
    std::vector<int> m_offsets;
};

// A picture of the Qt contexts.
class QtDeviceBitmap : public DeviceBitmap {
public:
    explicit QtDeviceBitmap(QImage image) : m_image(std::move(image)) {}
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    const QImage& Image() const { return m_image; }

private:
    QImage m_image;
};
