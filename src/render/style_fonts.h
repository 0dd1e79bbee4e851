// The page's style fonts and the inline style rules of the layout pass: the
// nine font objects made from the settings' StyleFontSpec records, their
// scaling for another device, the temporary run font of bold, italic,
// underlined or resized text, the rules for TT, CODE, SAMP, B, EM, STRONG, I,
// VAR and FONT, and the point-to-pixel conversion.
#pragma once

#include <cstdint>
#include <memory>

#include "doc/html_element.h"
#include "platform/device_context.h"
#include "platform/font_record.h"

struct AppSettings;
struct LayoutPass;
struct PageLayout;

// One of the page's base fonts. It remembers the font description it was made from and
// the device context that made it, because a font may be selected only into
// the context that made it: selecting it into another context makes it again
// from the same spec on that context first (see FontFor).
struct StyleFontObject {
    StyleFontSpec spec;
    std::unique_ptr<DeviceFont> font;  // null: empty (never made, or making it failed)
    DeviceContext* madeBy = nullptr;
    bool made = false;  // a font was asked for (the terminal style never is)

    // The font to select into dc: the object's font, made again on dc when
    // another context made it, at zoomPercent of its spec's height (100 for
    // a printer: its fonts keep their printed size; see PageLayout's
    // ZoomFor). Null when the object is empty or the font cannot be made on dc.
    DeviceFont* FontFor(DeviceContext& dc, int16_t zoomPercent);
};

// spec with its character height scaled by percent, toward zero. At 100 %
// (and at a percent that is not positive) spec itself.
StyleFontSpec ZoomedFontSpec(const StyleFontSpec& spec, int16_t percent);

// A length on screen scaled by percent, toward zero (unscaled at 100 % and
// at a percent that is not positive).
int64_t ZoomedLength(int64_t length, int16_t percent);

// The zoom a font made on dc gets for layout: 100 on the printer of its
// print job, else the layout's zoomPercent.
int16_t ZoomFor(const PageLayout& layout, const DeviceContext& dc);

// P(n) = n * screenLogPixelsY * 10 / 720, in integers, toward zero (with
// 96 for a value that is not positive).
int32_t PointsToPixels(int32_t points, int16_t screenLogPixelsY);

// The size value of a FONT tag's text: leading blanks skipped, an optional
// sign, then decimal digits up to the first other character; no digits give
// 0, a null text gives 0. Kept within -32768 to 32767 (the 16 bits of
// fontSizeDelta): longer digit strings stop growing there.
int16_t ParseFontSize(const char* text);

// CreateStyleFonts: layout.screenLogPixelsY = the screen's LOGPIXELSY; for the
// normal, fixed-width and header1 to header6 styles, a positive height in
// settings.styleFonts (a point size as loaded) becomes -(screenLogPixelsY *
// height) / 72 in the settings themselves; zero and negative heights stay;
// then each style's font object is made from its record on screen. The
// terminal style's object stays empty.
void CreateStyleFonts(PageLayout& layout, AppSettings& settings, DeviceContext& screen);

// Makes font again from spec on dc; the object keeps spec, and the font
// made has spec's height at zoomPercent (ZoomedFontSpec). Returns 1 when the
// font was made, 0 when not (the object is then empty).
int RecreateStyleFont(StyleFontObject& font, const StyleFontSpec& spec, DeviceContext& dc,
                      int16_t zoomPercent);

// Makes font again on deviceContext from a copy of spec whose height is
// scaled to that device: LOGPIXELSY(deviceContext) * height /
// screenLogPixelsY, toward zero, and not zoomed. Returns 1 when made.
int RecreateStyleFontForDevice(DeviceContext& deviceContext, StyleFontObject& font, const StyleFontSpec& spec,
                               int16_t screenLogPixelsY);

// Selects layout.styleFont[style] into dc and makes it currentFont. An empty
// font object is still made current, but nothing is selected: text then uses
// whatever font dc has.
void SelectStyleFont(PageLayout& layout, DeviceContext& dc, int style);
// The same within a pass (also records the style for the pass's snapshots).
void SelectStyleFont(LayoutPass& pass, int style);

// Whether style is one of the six heading styles.
bool IsHeadingStyle(int style);

// Cell height of the font selected in the pass's context.
int16_t SelectedCellHeight(LayoutPass& pass);

// MakeRunFont: when bold, italic, underline or a FONT size is in force, makes
// the run font from currentFont's spec with those changes and selects it
// (runFontActive = 1); when the font cannot be made, the run uses the base font.
void MakeRunFont(LayoutPass& pass);
// DropRunFont: when runFontActive is set, selects currentFont back and clears it.
void DropRunFont(LayoutPass& pass);

// The rules of TT, CODE, SAMP, B, EM, STRONG, I, VAR and FONT.
void ApplyStyleRule(LayoutPass& pass, const HtmlElement& element);
