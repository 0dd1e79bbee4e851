// The anchor rule of the layout pass and the re-anchoring of a link's start
// point at its first content. Link boxes are in view coordinates: (x1, y1) is
// the pen where the link's content begins, raised by a fifth of lineHeight;
// (x2, y2) the pen at the end tag on the bottom of the last line.
#pragma once

#include "doc/html_element.h"

struct LayoutPass;

// ELEM_ANCHOR, start and end tags.
void ApplyAnchorRule(LayoutPass& pass, const HtmlElement& element);

// At the first text run of a link: when a link start is pending and there is
// a current link, x1 = penX and y1 = penY - lineHeight / 5; clears the
// pending start. Runs on every pass.
void ReanchorLinkAtText(LayoutPass& pass);
