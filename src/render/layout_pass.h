// RunLayoutPass: lays out and paints a page's element list in one walk, moving
// a pen over the page element by element (see docs/layout.md).
//
// A full pass (the view's relayoutPending is set) walks the whole list, draws
// what falls in the band, and stores the element checkpoints, the link boxes,
// the scroll range (also as the history's scrollRange) and the view's layout
// memo. Every other pass is a repaint: it restores the pen from the
// checkpoints, skips text that lies wholly outside its band, starts at the
// memo's last snapshot above the band, and ends at the first line below it.
// A repaint draws in its band exactly what the full pass drew there.
#pragma once

#include "doc/document_content.h"
#include "platform/device_context.h"

class CQuilletView;

// The band of a pass is TheLayoutGlobals().clipRect, or the view's layoutRect
// when that is null. The view's lineHeight and currentFont must have been set
// by the draw override. Writes the final pen and lineHeight back to the view.
void RunLayoutPass(DeviceContext& dc, DocumentContent& document, CQuilletView& view);
