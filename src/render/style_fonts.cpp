#include "render/style_fonts.h"

#include <cstring>
#include <utility>
#include <vector>

#include "doc/app_settings.h"
#include "doc/document_content.h"
#include "render/layout_pen.h"
#include "render/page_fonts.h"
#include "render/page_layout.h"

namespace {

// The eight styles a page makes fonts for, in the order they are made.
constexpr int kMadeStyles[] = {STYLE_NORMAL,  STYLE_FIXEDWIDTH, STYLE_HEADER1, STYLE_HEADER2,
                               STYLE_HEADER3, STYLE_HEADER4,    STYLE_HEADER5, STYLE_HEADER6};

constexpr int16_t kBoldWeight = 700;
constexpr int16_t kNormalWeight = 400;

// A start tag opens one more level, an end tag closes one (never below 0).
void CountNesting(int16_t& depth, bool start) {
    if (start) {
        if (depth < INT16_MAX) ++depth;
    } else if (depth > 0) {
        --depth;
    }
}

int16_t ScreenDpi(int16_t dpi) {
    return dpi > 0 ? dpi : int16_t(96);
}

// The run font for spec. Run fonts are kept by the layout for the context
// that made them, so that repaints do not make them again; a pass on another
// context starts a new set.
DeviceFont* RunFontFor(LayoutPass& pass, const StyleFontSpec& spec) {
    PageLayout& layout = pass.layout;
    if (layout.runFontsMadeBy != &pass.dc) {
        layout.runFonts.clear();
        layout.runFontsMadeBy = &pass.dc;
    }
    // The font found is moved to the front: runs in a row mostly take the
    // same font, and a styled page makes many.
    std::vector<RunFontEntry>& fonts = layout.runFonts;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        if (!(fonts[i].spec == spec)) continue;
        if (i > 0) std::swap(fonts[i], fonts[0]);
        return fonts[0].font.get();
    }
    layout.runFonts.push_back(RunFontEntry{
        spec, pass.dc.CreateFont(pass.printingPass ? spec : ZoomedFontSpec(spec, layout.zoomPercent))});
    return layout.runFonts.back().font.get();
}

}  // namespace

// Documented in style_fonts.h
StyleFontSpec ZoomedFontSpec(const StyleFontSpec& spec, int16_t percent) {
    StyleFontSpec zoomed = spec;
    zoomed.height = Clamp16(ZoomedLength(spec.height, percent));
    return zoomed;
}

// Documented in style_fonts.h
int64_t ZoomedLength(int64_t length, int16_t percent) {
    if (percent == 100 || percent <= 0) return length;
    return length * percent / 100;
}

// Documented in style_fonts.h
DeviceFont* StyleFontObject::FontFor(DeviceContext& dc, int16_t zoomPercent) {
    if (!made) return nullptr;
    if (madeBy != &dc) {
        font = dc.CreateFont(ZoomedFontSpec(spec, zoomPercent));
        madeBy = &dc;
    }
    return font.get();
}

// Documented in style_fonts.h
int16_t ZoomFor(const PageLayout& layout, const DeviceContext& dc) {
    // A printer's fonts are made for it by RecreateStyleFontForDevice; one
    // made again on the printer keeps its printed size.
    return layout.IsPrinter(dc) ? int16_t(100) : layout.zoomPercent;
}

// Documented in style_fonts.h
int32_t PointsToPixels(int32_t points, int16_t screenLogPixelsY) {
    return int32_t(int64_t(points) * ScreenDpi(screenLogPixelsY) * 10 / 720);
}

// Documented in style_fonts.h
int16_t ParseFontSize(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value <= INT16_MAX + 1) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    return Clamp16(value);
}

// Documented in style_fonts.h
void CreateStyleFonts(PageLayout& layout, AppSettings& settings, DeviceContext& screen) {
    int dpi = screen.GetDeviceCaps(DeviceCap::LogPixelsY);
    layout.screenLogPixelsY = dpi > 0 ? Clamp16(dpi) : int16_t(96);
    for (int style : kMadeStyles) {
        StyleFontSpec& spec = settings.styleFonts[style];
        if (spec.height > 0) spec.height = Clamp16(-(int64_t(layout.screenLogPixelsY) * spec.height) / 72);
        RecreateStyleFont(layout.styleFont[style], spec, screen, layout.zoomPercent);
    }
}

namespace {

int MakeStyleFont(StyleFontObject& font, const StyleFontSpec& spec, DeviceContext& dc, int16_t zoomPercent) {
    font.font.reset();
    font.spec = spec;
    font.made = true;
    font.madeBy = &dc;
    font.font = dc.CreateFont(ZoomedFontSpec(spec, zoomPercent));
    return font.font ? 1 : 0;
}

}  // namespace

// Documented in style_fonts.h
int RecreateStyleFont(StyleFontObject& font, const StyleFontSpec& spec, DeviceContext& dc,
                      int16_t zoomPercent) {
    return MakeStyleFont(font, spec, dc, zoomPercent);
}

// Documented in style_fonts.h
int RecreateStyleFontForDevice(DeviceContext& deviceContext, StyleFontObject& font, const StyleFontSpec& spec,
                               int16_t screenLogPixelsY) {
    StyleFontSpec scaled = spec;
    scaled.height = Clamp16(int64_t(deviceContext.GetDeviceCaps(DeviceCap::LogPixelsY)) * spec.height /
                            ScreenDpi(screenLogPixelsY));
    return MakeStyleFont(font, scaled, deviceContext, 100);
}

// Documented in style_fonts.h
void SelectStyleFont(PageLayout& layout, DeviceContext& dc, int style) {
    if (style < 0 || style >= kStyleFontCount) style = STYLE_NORMAL;
    StyleFontObject& object = layout.styleFont[style];
    if (DeviceFont* font = object.FontFor(dc, ZoomFor(layout, dc))) dc.SelectFont(font);
    layout.currentFont = &object;
}

// Documented in style_fonts.h
void SelectStyleFont(LayoutPass& pass, int style) {
    SelectStyleFont(pass.layout, pass.dc, style);
    pass.currentStyle = int(pass.layout.currentFont - pass.layout.styleFont);
    if (DeviceFont* font = pass.layout.currentFont->FontFor(pass.dc, ZoomFor(pass.layout, pass.dc)))
        pass.selectedFont = font;
}

// Documented in style_fonts.h
bool IsHeadingStyle(int style) {
    return style >= STYLE_HEADER1 && style <= STYLE_HEADER6;
}

// Documented in style_fonts.h
int16_t SelectedCellHeight(LayoutPass& pass) {
    return Clamp16(pass.dc.GetTextMetrics().height);
}

// Documented in style_fonts.h
void MakeRunFont(LayoutPass& pass) {
    PageLayout& layout = pass.layout;
    const bool fixedInHeading = pass.fixedDepth > 0 && IsHeadingStyle(pass.currentStyle);
    const uint8_t page = pass.pageFont;
    if (!layout.boldOn && !layout.italicOn && !layout.underlineOn && layout.fontSizeDelta == 0 &&
        !fixedInHeading && page == 0 && !PageFontSet(pass))
        return;
    layout.runLogFont = layout.currentFont ? layout.currentFont->spec : StyleFontSpec{};
    StyleFontSpec& spec = layout.runLogFont;
    // The face of another style at this one's size and weight.
    auto takeFace = [&](int style) {
        const StyleFontSpec& face = layout.styleFont[style].spec;
        std::memcpy(spec.faceName, face.faceName, sizeof spec.faceName);
        spec.pitchAndFamily = face.pitchAndFamily;
        spec.charSet = face.charSet;
    };
    // Fixed-width text in a heading: the heading's size and weight in the
    // fixed-width face.
    if (fixedInHeading || (page & kFontFixed)) takeFace(STYLE_FIXEDWIDTH);
    if (page & kFontProportional) takeFace(STYLE_NORMAL);
    if (layout.boldOn) spec.weight = kBoldWeight;
    if (layout.italicOn) spec.italic = 1;
    if (layout.underlineOn) spec.underline = 1;
    // What the page's styles set for the run wins over the tags.
    if (page & kFontBold) spec.weight = kBoldWeight;
    if (page & kFontNotBold) spec.weight = kNormalWeight;
    if (page & kFontItalic) spec.italic = 1;
    if (page & kFontUpright) spec.italic = 0;
    if (page & kFontUnderline) spec.underline = 1;
    if (page & kFontNoUnderline) spec.underline = 0;
    ApplyPageFontSpec(pass, spec);
    // A page's font that changes nothing makes no run font.
    if (!layout.boldOn && !layout.italicOn && !layout.underlineOn && layout.fontSizeDelta == 0 &&
        !fixedInHeading && layout.currentFont && spec == layout.currentFont->spec)
        return;
    if (layout.fontSizeDelta != 0) {
        spec.height = Clamp16(int64_t(spec.height) +
                              (-int64_t(layout.fontSizeDelta) * ScreenDpi(layout.screenLogPixelsY)) / 72);
    }
    DeviceFont* font = RunFontFor(pass, spec);
    if (!font) return;  // the run is drawn in the base font
    pass.dc.SelectFont(font);
    pass.selectedFont = font;
    layout.runFontActive = 1;
}

// Documented in style_fonts.h
void DropRunFont(LayoutPass& pass) {
    PageLayout& layout = pass.layout;
    if (!layout.runFontActive) return;
    // The run font itself stays with the pass for the next run that needs it.
    // With an empty base font object the context's default font comes back:
    // the run font must not stay selected once the pass lets go of it.
    DeviceFont* base =
        layout.currentFont ? layout.currentFont->FontFor(pass.dc, ZoomFor(layout, pass.dc)) : nullptr;
    pass.dc.SelectFont(base);
    pass.selectedFont = base;
    layout.runFontActive = 0;
}

// Documented in style_fonts.h
void ApplyStyleRule(LayoutPass& pass, const HtmlElement& element) {
    PageLayout& layout = pass.layout;
    bool start = element.isStart != 0;
    int16_t extra = layout.extraLeading;
    switch (element.kind) {
        case ELEM_TT:
        case ELEM_CODE:
        case ELEM_SAMP:
            // Nested fixed-width tags count; the end of the outermost returns
            // to the block's style (a heading's, PRE's, or the normal one).
            CountNesting(pass.fixedDepth, start);
            // Inside a heading the heading's font stays selected and its
            // runs take the fixed-width face (MakeRunFont).
            if (IsHeadingStyle(pass.blockStyle)) break;
            SelectStyleFont(pass, pass.fixedDepth > 0 ? int(STYLE_FIXEDWIDTH) : int(pass.blockStyle));
            pass.lineHeight = Clamp16(int64_t(SelectedCellHeight(pass)) + extra);
            break;
        case ELEM_B:
        case ELEM_EM:
        case ELEM_STRONG:
            // A bold inside a bold ends without ending the outer one.
            CountNesting(layout.boldOn, start);
            break;
        case ELEM_I:
        case ELEM_VAR:
            CountNesting(layout.italicOn, start);
            break;
        case ELEM_FONT:
            if (start) {
                layout.fontSizeDelta =
                    element.text.IsNull() ? int16_t(0) : ParseFontSize(element.text.c_str());
                if (layout.fontSizeDelta >= 0) {
                    // Held to the 16 bits of lineHeight, so that the pen
                    // never rises above the line for a font taller than that.
                    const int64_t h =
                        Clamp16(int64_t(PointsToPixels(layout.fontSizeDelta, layout.screenLogPixelsY)) +
                                SelectedCellHeight(pass) + extra);
                    if (h > pass.lineHeight) pass.lineHeight = int16_t(h);
                    int64_t tallest = pass.lineExtent > pass.lineHeight ? pass.lineExtent : pass.lineHeight;
                    pass.penY = Clamp32(int64_t(pass.lineTop) + tallest - h);
                } else {
                    pass.AddPenY(-int64_t(PointsToPixels(layout.fontSizeDelta, layout.screenLogPixelsY)));
                }
            } else {
                if (layout.fontSizeDelta >= 0) {
                    pass.AddPenY(PointsToPixels(layout.fontSizeDelta, layout.screenLogPixelsY));
                } else {
                    pass.penY = pass.lineTop;
                }
                layout.fontSizeDelta = 0;
            }
            pass.Reach(pass.penY);
            break;
        default:
            break;
    }
}
