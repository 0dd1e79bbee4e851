// Documented in page_fonts.h
#include "render/page_fonts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "doc/app_settings.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

// The height of the viewer's normal style on the pass's device, in pixels
// (zoomed on the screen; the printer's fonts are scaled for it already).
int64_t NormalPixels(const LayoutPass& pass) {
    const PageLayout& layout = pass.layout;
    int64_t h = std::abs(int64_t(layout.styleFont[STYLE_NORMAL].spec.height));
    if (h == 0) h = 12;
    return pass.printingPass ? h : ZoomedLength(h, layout.zoomPercent);
}

// Page pixels on the pass's device: 16 of them are the normal style's height.
int64_t DevicePixels(float px, int64_t normal) {
    return std::llround(double(px) * double(normal) / 16.0);
}

bool IsGeneric(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower == "monospace" || lower == "serif" || lower == "sans-serif" || lower == "system-ui" ||
           lower == "cursive" || lower == "fantasy" || lower == "ui-monospace" || lower == "ui-sans-serif" ||
           lower == "ui-serif";
}

// Faces that stand for the sans-serif family and for the common sans faces
// a page names but a free system seldom has under that name (Arial,
// Helvetica), best first; the first one installed is taken.
constexpr std::string_view kSansFaces[] = {"Liberation Sans", "DejaVu Sans", "Noto Sans", "FreeSans"};

bool IsSansAlias(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower == "sans-serif" || lower == "system-ui" || lower == "arial" || lower == "helvetica" ||
           lower == "helvetica neue";
}

// The first name of list the platform has, up to the first generic family;
// sans-serif, and the faces it commonly stands for, take an installed sans
// face. "" when none: the generic faces of the page's font bits (the
// viewer's fixed-width or normal style) or the style's own face stay.
std::string FindFace(DeviceContext& dc, std::string_view list) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        if (name.empty()) continue;
        // A face name must fit the font record's field.
        if (!IsGeneric(name) && name.size() < sizeof(StyleFontSpec{}.faceName) && dc.HasFontFamily(name))
            return std::string(name);
        if (IsSansAlias(name)) {
            for (std::string_view face : kSansFaces)
                if (dc.HasFontFamily(face)) return std::string(face);
        }
        if (IsGeneric(name)) break;
    }
    return std::string();
}

const char* FaceOf(LayoutPass& pass, std::uint32_t family) {
    const std::vector<std::string>& lists = pass.document.fontStyles.families;
    if (family == 0 || family >= lists.size()) return nullptr;
    PageFontPen& pen = pass.pageFonts;
    if (pen.looked.size() != lists.size()) {
        pen.looked.assign(lists.size(), 0);
        pen.faces.assign(lists.size(), std::string());
    }
    if (!pen.looked[family]) {
        pen.faces[family] = FindFace(pass.dc, lists[family]);
        pen.looked[family] = 1;
    }
    return pen.faces[family].empty() ? nullptr : pen.faces[family].c_str();
}

}  // namespace

// Documented in page_fonts.h
PageFontRun BeginPageFontRun(LayoutPass& pass, std::size_t ordinal) {
    PageFontRun run;
    const RunFontStyle* r = pass.document.fontStyles.At(ordinal);
    if (!r) return run;
    run.active = true;
    PageFontPen& pen = pass.pageFonts;
    const int64_t normal = std::abs(int64_t(pass.layout.styleFont[STYLE_NORMAL].spec.height));
    if (r->sizePx > 0) {
        const int64_t h = std::llround(double(r->sizePx) * double(normal == 0 ? 12 : normal) / 16.0);
        pen.height = Clamp16(-std::max<int64_t>(1, h));
    }
    pen.face = FaceOf(pass, r->family);
    pen.raise = Clamp16(DevicePixels(r->shiftPx, NormalPixels(pass)));
    return run;
}

// Documented in page_fonts.h
void PlacePageFontLine(LayoutPass& pass, PageFontRun& run) {
    if (!run.active) return;
    const RunFontStyle* r = pass.document.fontStyles.At(pass.ordinal);
    PageFontPen& pen = pass.pageFonts;
    if (!r || (r->sizePx <= 0 && r->lineKind == RunFontStyle::kLineUnset && pen.raise == 0)) return;
    const int64_t cell = SelectedCellHeight(pass);
    int64_t height = cell + pass.layout.extraLeading;
    if (r->lineKind == RunFontStyle::kLineFactor || r->lineKind == RunFontStyle::kLinePx) {
        if (r->lineKind == RunFontStyle::kLinePx) {
            height = DevicePixels(r->line, NormalPixels(pass));
        } else {
            // A factor of the run font's size.
            const PageLayout& layout = pass.layout;
            const StyleFontSpec& spec =
                layout.runFontActive ? layout.runLogFont
                                     : (layout.currentFont ? layout.currentFont->spec : StyleFontSpec{});
            int64_t em = std::abs(int64_t(spec.height));
            if (em == 0) em = 12;
            if (!pass.printingPass) em = ZoomedLength(em, layout.zoomPercent);
            height = std::llround(double(r->line) * double(em));
        }
        // The viewer draws the page's pixels a quarter smaller than a
        // browser (16 px are its 12-pixel normal style) and its lines have
        // their own leading: the page's line height may add room to a line,
        // never take away the viewer's leading.
        height = std::clamp<int64_t>(height, cell + pass.layout.extraLeading, INT16_MAX);
        // The viewer's leading stays below the text; what the page's line
        // height adds is shared above and below it.
        pen.lead = Clamp16((height - cell - pass.layout.extraLeading) / 2);
    }
    // Sub and super make room for their shift below or above the text, so
    // that their glyphs stay within their line.
    const int64_t shift = std::abs(int64_t(pen.raise));
    height = std::min<int64_t>(height + shift, INT16_MAX);
    if (pen.raise < 0) pen.lead = Clamp16(int64_t(pen.lead) + shift);
    run.lines = true;
    run.lineHeight = pass.lineHeight;
    // A run that opens a line sets its height, unless its size or line
    // height is only its inline element's: the line keeps the viewer's
    // height then, as a browser's line keeps its block's.
    const bool opensLine = pass.penX == pass.LineStartX() && !r->inlineOwn;
    pass.lineHeight = Clamp16(height);
    pass.lineExtent = opensLine ? pass.lineHeight : std::max(pass.lineExtent, pass.lineHeight);
    // The run stands on the line's bottom.
    pass.penY = Clamp32(int64_t(pass.lineTop) + pass.lineExtent - pass.lineHeight);
}

// Documented in page_fonts.h
void EndPageFontRun(LayoutPass& pass, const PageFontRun& run) {
    if (!run.active) return;
    if (run.lines) {
        pass.lineHeight = run.lineHeight;
        pass.penY = Clamp32(int64_t(pass.lineTop) + pass.lineExtent - pass.lineHeight);
    }
    PageFontPen& pen = pass.pageFonts;
    pen.height = 0;
    pen.face = nullptr;
    pen.lead = 0;
    pen.raise = 0;
}

// Documented in page_fonts.h
bool PageFontSet(const LayoutPass& pass) {
    return pass.pageFonts.height != 0 || pass.pageFonts.face != nullptr;
}

// Documented in page_fonts.h
void ApplyPageFontSpec(const LayoutPass& pass, StyleFontSpec& spec) {
    const PageFontPen& pen = pass.pageFonts;
    if (pen.height != 0) spec.height = pen.height;
    if (pen.face) {
        std::memset(spec.faceName, 0, sizeof spec.faceName);
        std::strncpy(spec.faceName, pen.face, sizeof spec.faceName - 1);
    }
}
