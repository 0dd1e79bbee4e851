// The device context: what the layout pass and the pictures draw and measure
// with. The headless implementation (fixed metrics, a record of every call)
// serves pellix-tool and the tests; the Qt one paints with QPainter.
//
// Coordinates are device pixels, y growing downward. Text is drawn in opaque
// cells: the background colour fills each character cell behind the glyphs.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/font_spec.h"

// A colour as the description writes it: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

// A font made by a device context from a StyleFontSpec. Owned by whoever asked
// for it; it must outlive its selection into any context.
class DeviceFont {
public:
    virtual ~DeviceFont() = default;
    virtual const StyleFontSpec& Spec() const = 0;
};

// The metrics the layout reads from the selected font.
struct TextMetrics {
    int height = 0;        // character cell height
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The two pens of SetROP2: black (R2_BLACK) or white (R2_WHITE).
enum class PenMode { Black, White };

enum class DeviceCap { LogPixelsX, LogPixelsY, HorzRes, VertRes };

// A picture ready for blitting, made by the device context from 32-bit pixels.
class DeviceBitmap {
public:
    virtual ~DeviceBitmap() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

class DeviceContext {
public:
    virtual ~DeviceContext() = default;

    // Fonts. SelectFont returns the font selected before (null for the context's default).
    virtual std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) = 0;
    virtual DeviceFont* SelectFont(DeviceFont* font) = 0;

    virtual void SetTextColor(ColorRef colour) = 0;
    virtual void SetBkColor(ColorRef colour) = 0;

    // Draws count bytes of text at (x, y), the top left of the first cell.
    virtual void TextOut(int x, int y, const char* text, int count) = 0;
    // Width of count bytes of text in the selected font (measured on the attribute context).
    virtual int GetTextExtent(const char* text, int count) = 0;
    virtual TextMetrics GetTextMetrics() = 0;

    virtual void SetROP2(PenMode mode) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    virtual int GetDeviceCaps(DeviceCap cap) = 0;
    // Identifies the attribute context: a printing pass compares it with printerDC.
    virtual uintptr_t AttributeHandle() const = 0;

    // Pictures. pixels holds width * height values 0xAARRGGBB, rows top-down.
    virtual std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) = 0;
    // Copies the width x height rectangle at (srcX, srcY) of bitmap to (dstX, dstY).
    virtual void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY,
                            int width, int height) = 0;
};
