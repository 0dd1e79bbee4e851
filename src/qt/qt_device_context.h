// QtDeviceContext: the device context that paints with a QPainter on any
// paint device (the view's widget, an offscreen image, a printer).
//
// A text run is drawn as one glyph run with each glyph at the position the
// advance tables give (see qt_font.h), on a cell rectangle filled with the
// background colour, so what is drawn is exactly as wide as GetTextExtent
// says; no shaping, ligatures or kerning move a glyph. Characters missing
// from the font are drawn one by one from fontconfig's fallback, at the same
// positions. Lines are one pixel wide and not anti-aliased. A picture (the
// print preview's pages) gets text, not glyph runs: a run as one string when
// Qt lays it out at the same positions, else character by character. A run
// drawn a second time on a raster device is kept as a picture of its cell and
// copied from then on (see RunPictures in the .cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPen>
#include <QPointF>
#include <QRawFont>

#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "qt/qt_font.h"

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
    bool HasFontFamily(std::string_view family) override;
    void SetTextColor(ColorRef colour) override;
    void SetBkColor(ColorRef colour) override;
    void SetTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }
    void TextOut(int x, int y, const char* text, int count) override;
    int GetTextExtent(const char* text, int count) override;
    TextMetrics GetTextMetrics() override;
    void SetROP2(PenMode mode) override { m_pen = mode; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x, int y, int width, int height, ColorRef colour) override;
    int GetDeviceCaps(DeviceCap cap) override;
    uintptr_t AttributeHandle() const override;
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override;
    void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                    int height) override;
    void StretchBitmap(const DeviceBitmap& bitmap, int dstX, int dstY, int width, int height) override;
    // Off also while the painter is not active: a pass outside a paint event
    // (a hit test) measures but cannot draw.
    void SetDrawingEnabled(bool on) override { m_drawing = on; }

private:
    // Draws the run one character at a time through QPainter::drawText: for
    // runs the glyph run cannot carry (no raw font, surrogate pairs).
    void TextOutByCharacter(int x, int y, const char* text, int count);
    // A run drawn before with the same font, colours and bytes is copied
    // from the picture kept of it (RunPictures in the .cpp); false when the
    // run is to be drawn: the first time, or when its picture cannot stand
    // for it.
    bool TextOutFromPicture(int x, int y, const char* text, int count);
    // Whether this painter draws a kept picture exactly as the run would be
    // drawn (a raster device, whole-pixel translation only, plain blending).
    bool DrawsRunPictures();
    // The run drawn alone onto a picture of its cell; null when some of its
    // ink falls outside the cell (an overhanging italic letter), so that a
    // copy of the cell would lose it.
    QImage DrawRunPicture(const char* text, int count, int width) const;

    // A picture's run: the whole run as one string, when Qt lays that string
    // out glyph for glyph as the characters drawn one by one (a picture keeps
    // one record instead of one a character, and its player shapes one
    // string). False, with nothing drawn, when it would not.
    bool TextOutAsString(int x, int y, const char* text, int count);
    // Fills m_characters and m_offsets with the drawn characters of the run
    // and their table positions; width gets the measured width.
    void CollectCharacters(const QtDeviceFont& font, const char* text, int count, int* width);
    // Fills m_indexes with the glyphs of m_characters. False when the run
    // must be drawn character by character instead.
    bool LookUpGlyphs(const QtDeviceFont& font);
    // Whether the run is blanks only, drawn as their background alone.
    static bool IsBlankRun(const QtDeviceFont& font, const char* text, int count);
    // Sets the text colour as the painter's pen unless it is the pen already.
    void UseTextPen();

    QPainter& m_painter;
    mutable std::unique_ptr<QtDeviceFont> m_defaultFont;  // made on first use
    // Text is drawn character by character as text, never as a glyph run.
    bool m_recordsText;
    QtDeviceFont* m_selected = nullptr;
    QColor m_textColour{0, 0, 0};
    QPen m_textPen{QColor(0, 0, 0)};  // m_textColour as a pen, made when text is next drawn with it
    bool m_textPenStale = false;
    QColor m_background{255, 255, 255};
    // The values m_textColour and m_background were last set from.
    ColorRef m_textColourRef = MakeRgb(0, 0, 0);
    ColorRef m_backgroundRef = MakeRgb(255, 255, 255);
    PenMode m_pen = PenMode::Black;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    bool m_drawing = true;
    // Runs may be copied from kept pictures (off for the context that draws
    // the pictures).
    bool m_keepsRuns = true;
    std::string m_runKey;  // work buffer of TextOutFromPicture
    // Whether m_checkedDevice is a raster device of whole pixels.
    const QPaintDevice* m_checkedDevice = nullptr;
    bool m_rasterDevice = false;
    int m_currentX = 0;
    int m_currentY = 0;
    // Work buffers of TextOut, kept so that a run allocates nothing.
    std::vector<char32_t> m_characters;
    std::vector<int> m_offsets;
    std::vector<quint32> m_indexes;
    std::vector<quint32> m_glyphs;
    std::vector<QPointF> m_positions;
    QGlyphRun m_run;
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
