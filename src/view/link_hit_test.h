// Which link, and which ismap picture, lies under a point of the page view.
// The anchor and picture boxes are kept in client coordinates by the layout
// and the scroll handlers, so a hit test is a plain comparison.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "doc/document_content.h"
#include "doc/html_text.h"
#include "platform/view_window.h"

// The target string of the link under the client point (x, y), or a null
// text. Anchors are tried in source order:
//  - straight box: x1 < x < x2 and y1 < y < y2 (all strict);
//  - otherwise, for a link that wraps (spansLines 1), with mid = y1 + (y2 -
//    y1) / 2: the end of the first line (x > x1, x < the layout width, y1 <
//    y < mid) or the start of the second (12 < x < x2, mid < y < y2). A point
//    on mid belongs to neither half.
// The first anchor hit ends the walk: its href, else its name when that
// begins with "#" (a fragment-only link), else null. So a named target
// lying over a link hides the link.
HtmlText HitTestLink(const DocumentContent& content, const ViewRect& layoutRect, int16_t x, int16_t y);

// The link under (x, y) as the page wrote it: HitTestLink's target, with
// "#fragment" put back behind the href of a link to a place in another page
// ("page.htm#part"). Nothing when HitTestLink gives null.
std::optional<std::string> HitTestLinkTarget(const DocumentContent& content, const ViewRect& layoutRect,
                                             int16_t x, int16_t y);

// The point's offset inside the picture.
struct MapPictureHit {
    int32_t dx = 0;  // x minus the picture's x
    int32_t dy = 0;  // y minus the picture's y
};

// The first picture in source order that has a bitmap, is an ismap picture
// and holds the point (x, y), edges included: x <= px <= x + width and
// y <= py <= y + height. Nothing when there is none. The offsets are in the
// picture's own pixels: those of a page shown at zoomPercent are taken back
// to 100 %.
std::optional<MapPictureHit> HitTestMapPicture(const DocumentContent& content, int16_t x, int16_t y,
                                               int16_t zoomPercent = 100);
