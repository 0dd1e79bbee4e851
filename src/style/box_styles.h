// Fills DocumentContent::boxStyles (doc/box_styles.h) from the computed
// styles: the boxes the page's rules give the block-level elements.
#pragma once

#include "doc/document_content.h"
#include "style/page_styles.h"

// Clears document.boxStyles and fills it with a box for every shown
// block-level element (a kind that breaks lines, PRE, with a block display)
// whose margins, padding, borders, background, width, max-width or
// text-indent the page's rules set, and the events where each box opens and
// closes along the list. Reads document.floatStyles, which must be set
// first: a float's margins and width, and the side margins the float
// layout keeps beside floats, are not a box's.
void MarkBoxStyles(DocumentContent& document, const ComputedStyles& styles);
