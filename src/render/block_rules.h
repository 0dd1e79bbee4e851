// The rules of the layout pass for the tags that start lines and blocks:
// headings, P, BR, ADDRESS, BLOCKQUOTE, HR, FORM, the list tags UL, MENU,
// DIR, OL, LI, DL, DT and DD, and the list marker that the first text run of
// an item draws. Every block rule moves the pen down by a whole number of the
// current line height (or a fixed fraction of it); lists indent by 20 pixels
// a level.
#pragma once

#include <string>

#include "doc/html_element.h"
#include "doc/tag_table.h"

struct LayoutPass;

// The block rule of element: the one its kind's row of the block-kind table
// names (BlockKindOf(kind).layout, doc/tag_table.h); nothing for a kind
// without one.
void ApplyBlockRule(LayoutPass& pass, const HtmlElement& element);
// The block rule of the row layout for element (its start or end tag),
// whatever its kind's row: the breaks the page's display asks for.
void ApplyBlockLayout(LayoutPass& pass, const HtmlElement& element, BlockLayout layout);

// CENTER, start and end tags: a block whose lines are centred.
void ApplyCenterRule(LayoutPass& pass, const HtmlElement& element);

// The list marker step of a text run: draws "* " or the numbered label at
// the pen when a marker is due, and moves the pen past it.
void DrawListMarker(LayoutPass& pass);

// The numbered label of the counters of levels 0 to `level` (at most the ten
// kept levels): each counter as "%1d." cut to 2 characters below 10, else as
// "%2d." cut to 3 characters, then one space.
std::string NumberedLabel(const int16_t* counters, int level);
