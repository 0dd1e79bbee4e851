// What the page's styles set for the fonts and lines of its text runs: the
// size, an installed face named by font-family, the line height and the
// raised or lowered baseline of sub and super, kept with the document per
// text run (DocumentContent::fontStyles) so that the layout pass does not
// read computed styles itself. Only values that come from the page's rules
// are kept; the table is empty under No Style and on a page without styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One distinct combination of what the page sets for a run. Lengths are CSS
// pixels (96 to the inch); the layout maps them onto the viewer's fonts.
struct RunFontStyle {
    enum LineKind : std::uint8_t { kLineUnset, kLineNormal, kLineFactor, kLinePx };
    float sizePx = 0;  // font-size; 0: the viewer's style font keeps its size
    float line = 0;    // line-height: a factor of the size (kLineFactor) or pixels (kLinePx)
    // How far the baseline moves down (sub: positive) or up (super:
    // negative) from the line's, summed over the run's inline ancestors.
    float shiftPx = 0;
    std::uint32_t family = 0;  // index into FontStyles::families; 0: no family list
    LineKind lineKind = kLineUnset;
    // The run's size or line height is its inline element's own, not its
    // block's: a line it opens is still as high as the viewer's lines.
    bool inlineOwn = false;

    bool operator==(const RunFontStyle&) const = default;
};

struct FontStyles {
    // Per element ordinal, the index of its run's record in records (0: the
    // page sets nothing of these for it). Empty when no run has a record.
    std::vector<std::uint16_t> runOf;
    // The distinct records; index 0 is the empty one.
    std::vector<RunFontStyle> records;
    // The font-family lists the records name, as the style engine writes
    // them (names unquoted, joined by ", "); index 0 is the empty list.
    std::vector<std::string> families;

    bool empty() const { return runOf.empty(); }
    // The record of the run at ordinal, or null when the page sets nothing for it.
    const RunFontStyle* At(std::size_t ordinal) const {
        if (ordinal >= runOf.size() || runOf[ordinal] == 0 || runOf[ordinal] >= records.size())
            return nullptr;
        return &records[runOf[ordinal]];
    }
    // Frees everything (the table of a page without such styles holds nothing).
    void clear() {
        runOf.clear();
        runOf.shrink_to_fit();
        records.clear();
        records.shrink_to_fit();
        families.clear();
        families.shrink_to_fit();
    }
};
