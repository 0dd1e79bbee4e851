#include "view/link_hit_test.h"

#include "render/style_fonts.h"

namespace {

// The target an anchor that was hit yields.
HtmlText HitResult(const HtmlAnchor& anchor) {
    if (!anchor.href.IsNull()) return anchor.href;
    if (!anchor.name.IsNull() && anchor.name.view().starts_with('#')) return anchor.name;
    return HtmlText();
}

// The first anchor hit at (x, y), or null.
const HtmlAnchor* HitAnchor(const DocumentContent& content, const ViewRect& layoutRect, int16_t x,
                            int16_t y) {
    // The layout width in 16 bits, like the client point it is compared with
    // (a width past 32767 wraps).
    const int16_t width = static_cast<int16_t>(layoutRect.right - layoutRect.left);
    for (const HtmlAnchor* anchor = content.anchorHead; anchor != nullptr; anchor = anchor->next) {
        const int64_t x1 = anchor->x1, y1 = anchor->y1, x2 = anchor->x2, y2 = anchor->y2;
        bool hit = x1 < x && x < x2 && y1 < y && y < y2;
        if (!hit && anchor->spansLines == 1) {
            // 64-bit so that no box, however far off, overflows; the division
            // truncates toward zero as the 32-bit one does.
            const int64_t mid = y1 + (y2 - y1) / 2;
            const bool firstLine = x > x1 && x < width && y > y1 && y < mid;
            const bool secondLine = x > 12 && x < x2 && y > mid && y < y2;
            hit = firstLine || secondLine;
        }
        if (hit) return anchor;
    }
    return nullptr;
}

}  // namespace

// Documented in link_hit_test.h
HtmlText HitTestLink(const DocumentContent& content, const ViewRect& layoutRect, int16_t x, int16_t y) {
    const HtmlAnchor* anchor = HitAnchor(content, layoutRect, x, y);
    return anchor ? HitResult(*anchor) : HtmlText();
}

// Documented in link_hit_test.h
std::optional<std::string> HitTestLinkTarget(const DocumentContent& content, const ViewRect& layoutRect,
                                             int16_t x, int16_t y) {
    const HtmlAnchor* anchor = HitAnchor(content, layoutRect, x, y);
    if (!anchor) return std::nullopt;
    const HtmlText result = HitResult(*anchor);
    if (result.IsNull()) return std::nullopt;
    std::string target = result.str();
    if (anchor->hrefFragment == 1 && !anchor->href.IsNull() && !anchor->name.IsNull())
        target += anchor->name.view();
    return target;
}

// Documented in link_hit_test.h
std::optional<MapPictureHit> HitTestMapPicture(const DocumentContent& content, int16_t x, int16_t y,
                                               int16_t zoomPercent) {
    for (const HtmlImage* image = content.imageHead; image != nullptr; image = image->next) {
        if (!image->bitmap || image->isMap != 1) continue;
        const int64_t left = image->x, top = image->y;
        if (x >= left && x <= left + image->width && y >= top && y <= top + image->height) {
            // The map speaks of the picture's own pixels: a zoomed picture's
            // offsets are taken back to them.
            const int64_t percent = zoomPercent > 0 ? zoomPercent : 100;
            return MapPictureHit{static_cast<int32_t>((x - left) * 100 / percent),
                                 static_cast<int32_t>((y - top) * 100 / percent)};
        }
    }
    return std::nullopt;
}
