// The device context: what the layout pass and the pictures draw and measure
// with. The headless implementation (fixed metrics, a record of every call)
// serves pellix-tool and the tests; the Qt one paints with QPainter.
//
// Coordinate rules. Coordinates are device pixels of the output, x growing to
// the right and y downward; pixel (x, y) is the square from (x, y) to
// (x + 1, y + 1). TextOut(x, y, ...) puts the top left corner of the first
// character cell at (x, y); the cells are GetTextMetrics().height high and
// together exactly GetTextExtent() of the same bytes wide, so a text of
// width w drawn at x covers columns x to x + w - 1 and rows y to
// y + height - 1. Text is drawn in opaque cells: the background colour
// (SetBkColor) fills those cells behind the glyphs. LineTo draws from the
// current position (MoveTo) to the given point with a one-pixel pen, the end
// point itself excluded, and makes that point the current position.
//
// Text is page bytes. How bytes become characters for showing and measuring
// is set once per page with SetTextEncoding (see text_encoding.h); the
// headless context measures bytes whatever the encoding.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/font_record.h"
#include "platform/text_encoding.h"

// A colour packed in 32 bits: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) {
    return uint8_t(c & 0xFF);
}
constexpr uint8_t GreenOf(ColorRef c) {
    return uint8_t((c >> 8) & 0xFF);
}
constexpr uint8_t BlueOf(ColorRef c) {
    return uint8_t((c >> 16) & 0xFF);
}

// A font made by a device context from a StyleFontSpec. Owned by whoever asked
// for it; it must outlive its selection into any context.
class DeviceFont {
public:
    virtual ~DeviceFont() = default;
    virtual const StyleFontSpec& Spec() const = 0;
};

// The metrics the layout reads from the selected font.
struct TextMetrics {
    int height = 0;  // character cell height
    int ascent = 0;
    int descent = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The two pens of SetROP2: black (R2_BLACK) or white (R2_WHITE).
enum class PenMode { Black, White };

// GetDeviceCaps: pixels per inch across and down, and the output's width and
// height in pixels.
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

    // Fonts. CreateFont returns null when the font cannot be made (the caller
    // then leaves its font object empty). A font made by one context may be
    // selected only into that context. SelectFont(null) selects the context's
    // default font; it returns the font selected before (null for the default).
    virtual std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) = 0;
    virtual DeviceFont* SelectFont(DeviceFont* font) = 0;
    // Whether the platform has an installed font family of this name (ASCII
    // case ignored), so that a font asked for with it is drawn in it. A
    // context that knows none answers false.
    virtual bool HasFontFamily(std::string_view /*family*/) { return false; }

    // Text colour (black at the start) and the colour of the opaque text cells
    // (white at the start).
    virtual void SetTextColor(ColorRef colour) = 0;
    virtual void SetBkColor(ColorRef colour) = 0;

    // How the bytes given to TextOut and GetTextExtent are read; Windows1252
    // until set. Set once per page, before its first pass.
    virtual void SetTextEncoding(TextEncoding encoding) = 0;

    // Draws count bytes of text at (x, y), the top left of the first cell, in
    // the selected font and the text colour, on cells filled with the
    // background colour. count <= 0 (or a null text) draws nothing.
    virtual void TextOut(int x, int y, const char* text, int count) = 0;
    // Width of count bytes of text in the selected font (measured on the
    // attribute context): the sum of the advances of their characters, exactly
    // the width that TextOut covers with the same bytes. count <= 0 gives 0.
    virtual int GetTextExtent(const char* text, int count) = 0;
    virtual TextMetrics GetTextMetrics() = 0;

    // The pen of LineTo (Black at the start); the current position starts at (0, 0).
    virtual void SetROP2(PenMode mode) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Fills the width x height rectangle at (x, y) with colour (nothing when
    // either size is not positive). A context that shows nothing may ignore it.
    virtual void FillRect(int /*x*/, int /*y*/, int /*width*/, int /*height*/, ColorRef /*colour*/) {}

    virtual int GetDeviceCaps(DeviceCap cap) = 0;
    // Identifies the attribute context: a view compares it with the printer handle of its print job.
    virtual uintptr_t AttributeHandle() const = 0;

    // Drawing on or off (on at the start). While it is off, TextOut, LineTo
    // and the bitmap calls draw (and record) nothing; fonts, colours, the
    // current position and measuring work as ever. A pass run only for the
    // positions of its text (pointer hit tests, copying) turns it off. A
    // context that never shows anything may ignore it.
    virtual void SetDrawingEnabled(bool /*on*/) {}

    // Pictures. pixels holds width * height values 0xAARRGGBB, rows top-down.
    // Returns null when width or height is not positive or pixels is null.
    virtual std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) = 0;
    // Copies the width x height rectangle at (srcX, srcY) of bitmap to (dstX, dstY).
    virtual void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                            int height) = 0;
    // Draws the whole bitmap scaled into the width x height rectangle at
    // (dstX, dstY). A context that cannot scale copies what fits unscaled.
    virtual void StretchBitmap(const DeviceBitmap& bitmap, int dstX, int dstY, int width, int height) {
        DrawBitmap(bitmap, 0, 0, dstX, dstY, std::min(width, bitmap.Width()),
                   std::min(height, bitmap.Height()));
    }
};
