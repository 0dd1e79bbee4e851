// PageLayout: everything the layout pass reads and writes between one pass
// and the next (the pen as the last pass left it, the layout rectangle, the
// scroll position and range, the line height, the style fonts and the style
// state, the run fonts and the layout memo). The page view owns one and
// hands it to every pass; nothing else keeps layout state across passes.
//
// PassInputs: what one pass is given besides the record (its band, whether
// it prints, and the services the rules draw with), and PassResult: what the
// pass found that its caller acts on (the scroll range of a full pass, and
// on a printed page whether the document ended there).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device_context.h"
#include "platform/font_record.h"
#include "platform/text_encoding.h"
#include "platform/view_window.h"
#include "render/layout_memo.h"
#include "render/layout_pen.h"
#include "render/style_fonts.h"
#include "render/text_positions.h"

struct AppSettings;
class ChildControls;
class FormControlSet;
struct SharedPalette;

// The style fonts of a page: one per text style (render/style_fonts.h).
inline constexpr int kStyleFontCount = 9;

// The line spacing added to a font's cell height: 3 normally, 10 between a
// FORM start and end tag.
inline constexpr int16_t kNormalLeading = 3;
inline constexpr int16_t kFormLeading = 10;

// A screen leading on a device of deviceDpi pixels per inch (a printer):
// scaled by deviceDpi over screenDpi, to the nearest pixel, as fonts are, so
// that printed lines keep the screen's spacing. The screen's own value when
// either resolution is unknown.
inline int16_t DeviceLeading(int16_t screenLeading, int deviceDpi, int screenDpi) {
    if (deviceDpi <= 0 || screenDpi <= 0) return screenLeading;
    return int16_t((int64_t(screenLeading) * deviceDpi + screenDpi / 2) / screenDpi);
}

struct PageLayout {
    ViewRect layoutRect;  // client rectangle, or the print margins while printing
    // The page's background and text colours on the screen: grey and black,
    // or the desktop's with View > Use the Desktop's Colours (the view sets
    // them before each pass). Paper is always white with black text.
    ColorRef screenBackground = MakeRgb(192, 192, 192);
    ColorRef screenText = MakeRgb(0, 0, 0);
    ColorRef screenLink = MakeRgb(0, 0, 255);
    int16_t lineHeight = 0;  // cell height of the current font + extraLeading
    int32_t penX = 0;        // pen as the last pass left it
    int32_t penY = 0;
    int32_t scrollY = 0;     // vertical scroll position, pixels
    int16_t scrollX = 0;     // horizontal scroll position, pixels
    int32_t maxScrollY = 1;  // vertical scroll range, at least 1
    int16_t maxScrollX = 1;
    bool relayoutPending = true;
    int16_t printing = 0;  // a print job has the page (its layout is the printer's)
    // Pixels added to a font's cell height to make a line: kNormalLeading,
    // or kFormLeading inside a form. The draw override sets it before every
    // pass; the pass's snapshots keep it.
    int16_t extraLeading = kNormalLeading;
    // The screen's vertical pixels per inch, taken when the style fonts are
    // made. 96 until then, so that conversions never divide by zero.
    int16_t screenLogPixelsY = 96;
    // The printer's attribute handle while a print job runs, else 0: a
    // context with this handle is the printer's, and a pass on it prints.
    uintptr_t printerDC = 0;
    // The zoom the page is shown at, in percent of the fonts' and pictures'
    // own size: it applies to every screen font the layout makes (style and
    // run fonts) and to the pictures on screen; printer fonts and printed
    // pictures keep their own size. Changing it does not remake fonts
    // already made: the zoom commands (view/zoom.h) do that.
    int16_t zoomPercent = 100;

    // ---- Fonts and style state ----
    StyleFontObject styleFont[kStyleFontCount];
    StyleFontObject* currentFont = nullptr;  // the base font in force
    int16_t fontSizeDelta = 0;
    int16_t boldOn = 0;
    int16_t italicOn = 0;
    int16_t underlineOn = 0;
    int16_t runFontActive = 0;
    StyleFontSpec runLogFont;         // scratch copy the run font is made from
    DeviceFont* savedFont = nullptr;  // the font painting first replaced, null after creation
    // The run fonts made so far, for the context that made them (see
    // MakeRunFont); emptied when a pass runs on another context.
    std::vector<RunFontEntry> runFonts;
    DeviceContext* runFontsMadeBy = nullptr;

    // The page's width in pixels (from the left edge of the page), as the
    // last full screen pass found it: the rightmost pen position it left.
    int32_t pageWidth = 0;
    // What full passes keep for the repaints (see render/layout_memo.h).
    LayoutMemo layoutMemo;

    // Whether dc is the printer's of the running print job.
    bool IsPrinter(const DeviceContext& dc) const {
        return printerDC != 0 && dc.AttributeHandle() == printerDC;
    }
};

struct PassInputs {
    // The band to draw: null lays out and draws the whole layoutRect.
    const ViewRect* band = nullptr;
    // The pass is a printing pass: page breaks, paper colours, printer
    // fonts at their own size.
    bool printing = false;
    // The printer's vertical pixels per inch while a job runs, else 0.
    int16_t printerLogPixelsY = 0;

    // What the rules draw with. settings, formControls and palette must be
    // given; the probe and the controls may be null (none).
    const AppSettings* settings = nullptr;
    TextEncoding textEncoding = TextEncoding::Windows1252;
    SelectionPaint selection;            // drawn highlighted on screen passes
    TextPieceSink* textProbe = nullptr;  // told every element and text piece placed
    ChildControls* controls = nullptr;   // the run-time form controls to place
    const FormControlSet* formControls = nullptr;
    SharedPalette* palette = nullptr;
};

struct PassResult {
    // A full pass that reached an element: the scroll range it set.
    bool rangeFound = false;
    int32_t maxScrollY = 1;
    // A printing pass: the document ended on this page.
    bool documentEnded = false;
};
