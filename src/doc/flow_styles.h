// How the page's styles change the flow of its elements, kept with the
// document by element ordinal (DocumentContent::flowStyles) for the layout
// pass and the text writers, which do not read computed styles themselves:
// elements that break lines where their kind does not (display: block) or
// that flow where their kind breaks (display: inline), list items' marker
// kinds (list-style-type), the runs' white-space, and justified lines.
// Every table is empty when the page sets none of these, and under No Style.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/html_element.h"
#include "doc/tag_table.h"

// DocumentContent::FlowStyles::display: what an element does to the lines
// beside what its kind does.
enum FlowDisplay : std::uint8_t {
    kFlowAsKind = 0,     // as its kind
    kFlowBlock = 1,      // an inline kind shown as a block: lines break around it as around a DIV
    kFlowInline = 2,     // a block kind shown inline: its block rule is not run (no break, no blank line)
    kFlowListItem = 3,   // a kind other than LI shown as a list item: breaks as LI does, with a marker
    kFlowListBreak = 4,  // a list whose items are shown inline: its start tag breaks as a DIV's does
    // A block kind shown inline right after the end of a block (a note's
    // title paragraph): it starts on a line of its own (as a DIV's start
    // tag breaks), and is inline after that.
    kFlowInlineAfterBlock = 5,
};

// FlowStyles::marker: the marker of a list item (by the ordinal of its
// start tag). kMarkerAsList draws the list's own (bullet or number).
enum FlowMarker : std::uint8_t {
    kMarkerAsList = 0,
    kMarkerNone,
    kMarkerDisc,
    kMarkerCircle,
    kMarkerSquare,
    kMarkerDecimal,
    kMarkerDecimalLeadingZero,
    kMarkerLowerRoman,
    kMarkerUpperRoman,
    kMarkerLowerAlpha,
    kMarkerUpperAlpha,
};

// FlowStyles::whiteSpace: how a text run's blanks and line ends are kept
// beside what its element does (PRE keeps them all).
enum FlowWhiteSpace : std::uint8_t {
    kWhiteAsKind = 0,
    kWhiteNormal,   // collapsed and wrapped, even inside PRE
    kWhiteNowrap,   // collapsed, never wrapped
    kWhitePre,      // kept, never wrapped
    kWhitePreWrap,  // kept, wrapped
    kWhitePreLine,  // blanks collapsed, line ends kept, wrapped
};
// Set beside the value (whiteSpace & kWhiteLineEndBefore) on a run that a
// line end of the page parts from the run before it: the parser ends a
// run at a line end and starts the next with one blank for it.
inline constexpr std::uint8_t kWhiteLineEndBefore = 0x80;
inline constexpr std::uint8_t kWhiteModeMask = 0x07;

// How a text run of FlowStyles::whiteSpace value white is laid out and
// saved: whether its blanks are kept, whether it wraps, whether a line end
// goes before it (and its first byte, the line end's blank, is dropped).
struct RunWhiteSpace {
    bool keepBlanks = false;
    bool wrap = true;
    bool lineEndBefore = false;
};
inline RunWhiteSpace RunWhiteSpaceOf(std::uint8_t white) {
    RunWhiteSpace out;
    const std::uint8_t mode = white & kWhiteModeMask;
    out.keepBlanks = mode == kWhitePre || mode == kWhitePreWrap;
    out.wrap = mode != kWhitePre && mode != kWhiteNowrap;
    out.lineEndBefore = (white & kWhiteLineEndBefore) != 0 && (out.keepBlanks || mode == kWhitePreLine);
    return out;
}

struct FlowStyles {
    std::vector<std::uint8_t> display;     // FlowDisplay by ordinal
    std::vector<std::uint8_t> marker;      // FlowMarker by ordinal
    std::vector<std::uint8_t> whiteSpace;  // FlowWhiteSpace by ordinal of text runs
    std::vector<std::uint8_t> justify;     // 1 for text runs whose lines are justified

    std::uint8_t DisplayAt(std::size_t ordinal) const { return At(display, ordinal); }
    std::uint8_t MarkerAt(std::size_t ordinal) const { return At(marker, ordinal); }
    std::uint8_t WhiteSpaceAt(std::size_t ordinal) const { return At(whiteSpace, ordinal); }
    bool JustifiedAt(std::size_t ordinal) const { return At(justify, ordinal) != 0; }
    bool Empty() const { return display.empty() && marker.empty() && whiteSpace.empty() && justify.empty(); }
    // Empties every table and frees its memory.
    void Clear() {
        for (std::vector<std::uint8_t>* v : {&display, &marker, &whiteSpace, &justify}) {
            v->clear();
            v->shrink_to_fit();
        }
    }

private:
    static std::uint8_t At(const std::vector<std::uint8_t>& v, std::size_t ordinal) {
        return ordinal < v.size() ? v[ordinal] : std::uint8_t(0);
    }
};

// The block row an element has once the page's display is applied, for the
// layout and for Save as text alike: a block kind shown inline has none, an
// inline kind shown as a block breaks as a section (DIV) does, and one shown
// as a list item as LI does. Kinds the page leaves alone keep BlockKindOf.
// start: the element is a start tag.
inline BlockKind FlowBlockKindOf(int kind, std::uint8_t flowDisplay, bool start) {
    switch (flowDisplay) {
        case kFlowInline:
            return BlockKind{};
        case kFlowInlineAfterBlock:
            return start ? BlockKind{BlockLayout::Section, BlockText::None} : BlockKind{};
        case kFlowBlock:
            return BlockKind{BlockLayout::Section, BlockText::None};
        case kFlowListItem:
            return BlockKindOf(ELEM_LI);
        default:
            return BlockKindOf(kind);
    }
}
