// The sizes, installed faces, line heights and sub and super baselines the
// page's styles give its text runs (DocumentContent::fontStyles), applied
// around the text rule of each run.
//
// Sizes: the page's CSS pixels map onto the viewer's normal style, 16 px
// being its size (so 16 px text looks as an unstyled page does, and
// body { font-size: 90% } makes it a tenth smaller); the zoom and the
// printer scale them as they scale the style fonts. A heading keeps its
// style font unless the page sets its size.
//
// Lines: the pen's lineHeight is the run's line height while the run is laid
// out (the viewer's cell height plus its leading for "normal", else the
// page's line-height, never less than that: the viewer's pixels are a
// quarter smaller than a browser's, and its leading stays below the text
// while what the page adds is shared above and below), the line grows to
// the tallest run on it, and a run that opens a line gives the line its own
// height unless that height is only its inline element's. The text after the run stands on the line's bottom,
// as text after a picture does; the line buffer then sets every piece on one baseline. Sub and super move the
// glyphs down or up from that baseline without making the line taller.
//
// All of it is set and cleared within the run: the snapshots and the carried
// state need nothing new, and a repaint draws what the full pass drew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/font_record.h"

struct LayoutPass;

// The pass's page-font state: the run being laid out, and the faces found
// for the page's family lists (looked up once per list and pass).
struct PageFontPen {
    int16_t height = 0;              // the run font's height from the page's size (< 0), 0: none
    const char* face = nullptr;      // an installed face the page names, null: none
    int16_t lead = 0;                // pixels the run's text stands below the pen (half leading)
    int16_t raise = 0;               // pixels its glyphs are drawn below (sub) or above (super) the baseline
    std::vector<std::string> faces;  // by family list: the face found ("" none)
    std::vector<uint8_t> looked;     // by family list: looked up yet
};

// What BeginPageFontRun changed, for EndPageFontRun.
struct PageFontRun {
    bool active = false;  // the run has a record
    bool lines = false;   // its line height was set
    int16_t lineHeight = 0;
};

// Sets the run font fields of pass.pageFonts for the text run at ordinal
// (before its run font is made).
PageFontRun BeginPageFontRun(LayoutPass& pass, std::size_t ordinal);
// With the run's font selected: its line height and the pen on the line.
void PlacePageFontLine(LayoutPass& pass, PageFontRun& run);
// After the run: the line height back and the pen on the line's bottom,
// the run fields cleared.
void EndPageFontRun(LayoutPass& pass, const PageFontRun& run);

// Whether the run being laid out has a size or face from the page.
bool PageFontSet(const LayoutPass& pass);
// Puts the page's size and face for the run being laid out into spec.
void ApplyPageFontSpec(const LayoutPass& pass, StyleFontSpec& spec);
