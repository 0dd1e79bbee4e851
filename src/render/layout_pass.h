// RunLayoutPass: lays out and paints a page's element list in one walk, moving
// a pen over the page element by element (see docs/layout.md).
//
// A full pass (the layout's relayoutPending is set) walks the whole list,
// draws what falls in the band, and stores the element checkpoints, the link
// boxes, the scroll range and the layout memo. Every other pass is a repaint: it restores the pen from the
// checkpoints, skips text that lies wholly outside its band, starts at the
// memo's last snapshot above the band, and ends at the first line below it.
// A repaint draws in its band exactly what the full pass drew there.
#pragma once

#include "doc/document_content.h"
#include "platform/device_context.h"
#include "render/page_layout.h"

// The band of a pass is inputs.band, or layout.layoutRect when that is null.
// The layout's lineHeight, extraLeading and currentFont must have been set by
// the draw override. Writes the final pen and lineHeight back to the layout;
// the result says what the caller keeps (the scroll range goes to the
// history, the end of the document ends a print job).
PassResult RunLayoutPass(DeviceContext& dc, DocumentContent& document, PageLayout& layout,
                         const PassInputs& inputs);

// Runs the rule of one element's kind at the pen (the walk's step; the table
// rules use it for their measuring walks).
void ApplyElementRule(LayoutPass& pass, const HtmlElement& element);
// The rule of the element's kind alone (ApplyElementRule without the page's
// block boxes around it).
void ApplyElementKindRule(LayoutPass& pass, const HtmlElement& element);
