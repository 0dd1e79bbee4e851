/*
 * Carries a link through the layout walk: the start tag sets the current link, its colour, the
 * underline and a provisional box start, the first text run moves that start to where the content
 * really begins, and the end tag closes the box and restores the plain text state. The steps share
 * currentLink and linkStartPending in the pass, so they must run in that order.
 */
#include "render/link_rules.h"

#include "doc/tag_attributes.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"

namespace {
constexpr ColorRef kLinkBlue = MakeRgb(0, 0, 255);
constexpr ColorRef kBlack = MakeRgb(0, 0, 0);

// Sets the pass's record and the device context together, so that the two agree.
void SetTextColour(LayoutPass& pass, ColorRef colour) {
    pass.textColour = colour;
    pass.dc.SetTextColor(colour);
}
}  // namespace

// Documented in link_rules.h
void ApplyAnchorRule(LayoutPass& pass, const HtmlElement& element) {
    if (element.isStart) {
        HtmlAnchor* anchor = element.anchor;
        if (anchor && IsFragmentTargetOnly(*anchor)) {
            // A place, not a link: the link state and the colours stay.
            PlaceFragmentTarget(pass, *anchor);
            return;
        }
        pass.currentLink = anchor;
        if (anchor) {
            SetTextColour(pass, pass.printingPass ? kLinkBlue : pass.layout.screenLink);
            if (pass.fullPass && !pass.measuring) {
                LineBox(pass, &anchor->x1, pass.penX);
                anchor->y1 = Clamp32(int64_t(pass.penY) - pass.lineHeight / 5);
            }
            pass.linkStartPending = 1;
            pass.layout.underlineOn = 1;
        }
        return;
    }
    HtmlAnchor* link = pass.currentLink;
    if (!link) return;
    // A measuring walk (render/table_layout.cpp) places nothing for good:
    // the link's box is the real walk's.
    if (!pass.measuring && int64_t(pass.lineTop) - link->y1 > pass.lineHeight) link->spansLines = 1;
    if (pass.fullPass && !pass.measuring) {
        LineBox(pass, &link->x2, pass.penX);
        link->y2 = Clamp32(int64_t(pass.lineTop) + pass.lineExtent);
    }
    pass.linkStartPending = 0;
    pass.currentLink = nullptr;
    SetTextColour(pass, pass.printingPass ? kBlack : pass.layout.screenText);
    pass.layout.underlineOn = 0;
}

// Documented in link_rules.h
void PlaceFragmentTarget(LayoutPass& pass, HtmlAnchor& target) {
    if (!pass.fullPass || pass.measuring) return;
    // Assigned directly rather than through LineBox, so the target stays put when its line is
    // shifted.
    target.x1 = target.x2 = pass.penX;
    target.y1 = target.y2 = Clamp32(int64_t(pass.penY) - pass.lineHeight / 5);
    target.spansLines = 0;
}

// Documented in link_rules.h
void ReanchorLinkAtText(LayoutPass& pass) {
    if (!pass.linkStartPending || !pass.currentLink) return;
    if (pass.measuring) {
        // Only the pending mark is used up here; the box keeps its values.
        pass.linkStartPending = 0;
        return;
    }
    LineBox(pass, &pass.currentLink->x1, pass.penX);
    pass.currentLink->y1 = Clamp32(int64_t(pass.penY) - pass.lineHeight / 5);
    pass.linkStartPending = 0;
}
