// The anchor rule of the layout pass and the re-anchoring of a link's start
// point at its first content. Link boxes are in view coordinates: (x1, y1) is
// the pen where the link's content begins, raised by a fifth of lineHeight;
// (x2, y2) the pen at the end tag on the bottom of the last line.
#pragma once

#include "doc/html_element.h"

struct LayoutPass;

// ELEM_ANCHOR, start and end tags. An anchor that only marks a place (no
// href, IsFragmentTargetOnly) is no link: its start tag places the target
// and leaves the current link, the colour and the underline as they were.
void ApplyAnchorRule(LayoutPass& pass, const HtmlElement& element);

// On a full pass, a fragment target (a named anchor without href, or an id
// target) is placed at the pen: x1 = x2 = penX, y1 = y2 = penY -
// lineHeight / 5. The box is empty, so the target is never hit as a link;
// the scroll handlers keep its y current as they do for links, and the
// fragment search reads y1.
void PlaceFragmentTarget(LayoutPass& pass, HtmlAnchor& target);

// At the first text run of a link: when a link start is pending and there is
// a current link, x1 = penX and y1 = penY - lineHeight / 5; clears the
// pending start. Runs on every pass.
void ReanchorLinkAtText(LayoutPass& pass);
