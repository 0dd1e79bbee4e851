// The rules that apply how the page's styles change the flow
// (doc/flow_styles.h): block kinds shown inline and inline kinds shown as
// blocks or list items, the list-style-type of markers, the white-space of
// runs and justified lines. The pass runs them only when the page has
// flow styles (DocumentContent::flowStyles is not empty).
#pragma once

#include <cstdint>
#include <string>

#include "doc/html_element.h"

struct LayoutPass;

// The tag state of the flow rules that a repaint restores with the other
// tag state (LayoutPass::flow, LayoutSnapshot::flow).
struct FlowPen {
    std::uint8_t marker = 0;  // FlowMarker of the list item being laid out
    // The text run being laid out is justified (set for the run only, so
    // always false between elements): the lines it opens take it.
    bool justify = false;
    // Document y of the line the end of an inline kind shown as a block
    // broke to (INT32_MIN: none): a list item that starts there takes that
    // line instead of leaving it blank.
    std::int32_t blockEndTop = INT32_MIN;
};

// Before the element's own rule: the breaks its display adds in front of
// it. Returns true when the element runs no rule of its own (a block kind
// shown inline).
bool ApplyFlowBefore(LayoutPass& pass, const HtmlElement& element);
// After the element's own rule: the break after an inline kind shown as a
// block, at its end tag (at the tag itself for a picture, which has none).
void ApplyFlowAfter(LayoutPass& pass, const HtmlElement& element);

// The marker label of the current item for marker (a FlowMarker other than
// kMarkerAsList) and the item's number: "* " and its kin for the bullets
// (UTF-8 glyphs when utf8), "3. " and its kin for the numbers; empty for
// kMarkerNone.
std::string FlowMarkerLabel(std::uint8_t marker, int number, bool utf8);
