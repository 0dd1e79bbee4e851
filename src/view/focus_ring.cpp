// Documented in focus_ring.h
#include "view/focus_ring.h"

#include <algorithm>
#include <cstdint>

#include "doc/html_form.h"
#include "view/frame_parts.h"
#include "view/link_following.h"
#include "view/link_hit_test.h"
#include "view/map_hover.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/page_view_adapter.h"

namespace {

// The ring stands this far outside the box of a link.
constexpr int kRingMargin = 1;
// A target scrolled into view keeps this much room above and below it.
constexpr int kScrollContext = 12;

// An anchor counts as a link only at its start tag and with a target, so end tags and anchors
// without an href are passed over. The null test of e.anchor comes before its href is read.
bool IsLinkStart(const HtmlElement& e) {
    return e.kind == ELEM_ANCHOR && e.isStart == 1 && e.anchor && !e.anchor->href.IsNull();
}

// The control's box as the pass wrote it (view coordinates), or false when
// it has none yet.
bool ControlBox(const HtmlElement& e, ViewRect* box) {
    // These values form an inverted box, so an element of another kind, or one with a null record,
    // fails the size test below and gives false.
    int32_t x1 = 999, y1 = 999, x2 = 0, y2 = 0;
    if (e.kind == ELEM_INPUT && e.input) {
        x1 = e.input->x1, y1 = e.input->y1, x2 = e.input->x2, y2 = e.input->y2;
    } else if (e.kind == ELEM_SELECT && e.select) {
        x1 = e.select->x1, y1 = e.select->y1, x2 = e.select->x2, y2 = e.select->y2;
    } else if (e.kind == ELEM_TEXTAREA && e.textArea) {
        x1 = e.textArea->x1, y1 = e.textArea->y1, x2 = e.textArea->x2, y2 = e.textArea->y2;
    }
    if (x2 <= x1 || y2 <= y1) return false;
    *box = ViewRect{x1 - 2, y1 - 2, x2 + 2, y2 + 2};
    return true;
}

// The link's box: from the start of its text to its end; a link that wraps
// takes the width of the layout on its lines.
bool LinkBox(const PageView& view, const HtmlAnchor& anchor, ViewRect* box) {
    if (anchor.x1 == 999 && anchor.y1 == 999) return false;  // never laid out
    if (anchor.y2 <= anchor.y1) return false;
    int left = std::min(anchor.x1, anchor.x2), right = std::max(anchor.x1, anchor.x2);
    // x2 may lie left of x1 when the text ends on a later line. With a layout from 0 to 600 and a
    // link from 500 to 80, the sides become 80 and 500, then widen to 12 and 588.
    if (anchor.spansLines) {
        left = std::min(left, view.Layout().layoutRect.left + 12);
        right = std::max(right, view.Layout().layoutRect.right - 12);
    }
    *box = ViewRect{left - kRingMargin, anchor.y1, right + kRingMargin, anchor.y2 + kRingMargin};
    return true;
}

// A link that has no box yet gives nothing; it does not fall through to the control test.
std::optional<ViewRect> BoxOf(const PageView& view, const HtmlElement& e) {
    ViewRect box;
    if (IsLinkStart(e)) {
        if (LinkBox(view, *e.anchor, &box)) return box;
    } else if (ControlBox(e, &box)) {
        return box;
    }
    return std::nullopt;
}

// Scrolls the view to newScrollY as a fragment jump does: the link and
// picture boxes move with the page and the whole window is painted again.
void ScrollViewTo(PageView& view, int32_t newScrollY) {
    // A negative maxScrollY counts as 0, because std::clamp needs its low bound not to exceed its
    // high one.
    newScrollY = std::clamp<int32_t>(newScrollY, 0, std::max<int32_t>(view.Layout().maxScrollY, 0));
    // Old minus new: scrolling from 100 to 340 gives -240, which moves a link at y 300 up to 60.
    // The subtraction is 64-bit so it cannot overflow.
    const int64_t delta = int64_t(view.Layout().scrollY) - newScrollY;
    if (delta == 0) return;
    view.Layout().scrollY = newScrollY;
    if (view.Content()) {
        for (HtmlImage* image = view.Content()->imageHead; image; image = image->next)
            image->y = Clamp32(image->y + delta);
        for (HtmlAnchor* anchor = view.Content()->anchorHead; anchor; anchor = anchor->next) {
            anchor->y1 = Clamp32(anchor->y1 + delta);
            anchor->y2 = Clamp32(anchor->y2 + delta);
        }
    }
    // Position 300 of 1200 gives 25. The divisor is at least 1, so a page that does not scroll
    // causes no division by zero.
    const int32_t percent = int32_t(std::clamp<int64_t>(
        int64_t(newScrollY) * 100 / std::max<int32_t>(view.Layout().maxScrollY, 1), 0, 100));
    StoreScrollPlace(view.History(), int16_t(percent), newScrollY, view.Layout().maxScrollY);
    if (view.Window()) view.Window()->SetScrollPos(ScrollBar::Vertical, percent, true);
}

// Brings e wholly into the window. The element's own checkpoints (document
// coordinates) say where it lies, so this holds for the controls too,
// whose boxes a repaint does not move.
void ScrollIntoView(PageView& view, const HtmlElement& e) {
    const int64_t top = e.startLineTop;
    // The target is taken as at least one line high, even when endY lies above its top.
    int64_t bottom = std::max<int64_t>(e.endY, top) + view.Layout().lineHeight;
    // A link's box is in view coordinates, so scrollY is added to compare it with the document
    // coordinates used here.
    if (std::optional<ViewRect> box = BoxOf(view, e))
        bottom = std::max<int64_t>(bottom, int64_t(box->bottom) + view.Layout().scrollY);
    const int64_t windowTop = int64_t(view.Layout().scrollY) + view.Layout().layoutRect.top;
    const int64_t windowBottom = int64_t(view.Layout().scrollY) + view.Layout().layoutRect.bottom;
    int64_t scrollY = view.Layout().scrollY;
    // With a layout rectangle from 0 to 400 and scrollY 0, a target from 500 to 520 scrolls to 520
    // - 400 + 12 = 132. A target taller than the window is aligned by its top, so its beginning
    // shows. One already within the margins leaves scrollY as it is.
    if (top < windowTop + kScrollContext || bottom - top > windowBottom - windowTop)
        scrollY = top - view.Layout().layoutRect.top - kScrollContext;
    else if (bottom > windowBottom - kScrollContext)
        scrollY = bottom - view.Layout().layoutRect.bottom + kScrollContext;
    // A target near the page's top can ask for a negative position here; ScrollViewTo limits it to
    // the page's range.
    ScrollViewTo(view, Clamp32(scrollY));
}

}  // namespace

// Documented in focus_ring.h
bool IsFocusableControl(const HtmlElement& e) {
    switch (e.kind) {
        case ELEM_INPUT:
            return e.input && e.input->type != INPUT_HIDDEN;
        case ELEM_SELECT:
            // The isStart test keeps the closing element from becoming a second stop for the same
            // control.
            return e.isStart == 1 && e.select;
        case ELEM_TEXTAREA:
            return e.isStart == 1 && e.textArea;
        default:
            return false;
    }
}

// Documented in focus_ring.h
std::vector<const HtmlElement*> FocusTargets(const DocumentContent& content) {
    std::vector<const HtmlElement*> targets;
    for (const HtmlElement* e = content.elementHead; e; e = e->next) {
        // A link is listed only at the element its anchor names as its own, so several start
        // elements sharing one anchor make one stop.
        if ((IsLinkStart(*e) && e->anchor->element == e) || IsFocusableControl(*e)) targets.push_back(e);
    }
    return targets;
}

// Documented in focus_ring.h
const HtmlElement* FocusRing::Focused() const {
    const DocumentContent* document = m_view.Content();
    // The stored head is compared before m_element is handed out, so once the page has another
    // list the old pointer is not returned.
    if (!document || !m_element || m_listHead != document->elementHead) return nullptr;
    return m_element;
}

// Documented in focus_ring.h
bool FocusRing::Move(bool forward) {
    PageView& view = m_view;
    if (!view.Content()) return false;
    const std::vector<const HtmlElement*> targets = FocusTargets(*view.Content());
    if (targets.empty()) return false;
    const HtmlElement* current = Focused();
    const auto found = std::find(targets.begin(), targets.end(), current);
    // With three targets, forward from index 2 gives (2 + 1) % 3 = 0, and backward from 0 gives (0
    // + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned index from going below zero.
    std::size_t index;
    if (found == targets.end())
        index = forward ? 0 : targets.size() - 1;
    else if (forward)
        index = (std::size_t(found - targets.begin()) + 1) % targets.size();
    else
        index = (std::size_t(found - targets.begin()) + targets.size() - 1) % targets.size();
    m_element = targets[index];
    // The head must be stored together with the element, or Focused would reject the new focus.
    m_listHead = view.Content()->elementHead;
    // The map point belongs to the picture of the link being left; without the reset the next
    // picture would be clicked there instead of at its centre.
    m_mapPoint.reset();
    ScrollIntoView(view, *targets[index]);
    // ScrollIntoView may not move the page at all, so the repaint is asked for here to erase the
    // old ring and draw the new one.
    if (view.Window()) view.Window()->InvalidateAll(true);
    return true;
}

// Documented in focus_ring.h
bool FocusRing::Focus(const HtmlElement* target) {
    PageView& view = m_view;
    if (!view.Content() || !target) return false;
    const std::vector<const HtmlElement*> targets = FocusTargets(*view.Content());
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) return false;
    // Focusing the same target again keeps its map point and does not scroll.
    if (Focused() == target) return true;
    m_mapPoint.reset();
    m_element = target;
    m_listHead = view.Content()->elementHead;
    ScrollIntoView(view, *target);
    if (view.Window()) view.Window()->InvalidateAll(true);
    return true;
}

// Documented in focus_ring.h
const HtmlImage* FocusRing::FocusedMapPicture() const {
    const HtmlElement* e = Focused();
    if (!e || !IsLinkStart(*e)) return nullptr;
    // The walk ends at the next anchor element, start or end, so a picture beyond the link is not
    // taken for its own.
    for (const HtmlElement* inside = e->next; inside && inside->kind != ELEM_ANCHOR; inside = inside->next) {
        if (inside->kind == ELEM_IMG && inside->image && inside->image->isMap == 1 && inside->image->bitmap)
            return inside->image;
    }
    return nullptr;
}

// Documented in focus_ring.h
std::optional<ViewRect> FocusRing::RingRect() const {
    const HtmlElement* e = Focused();
    if (!e) return std::nullopt;
    return BoxOf(m_view, *e);
}

// Documented in focus_ring.h
void FocusRing::Draw(DeviceContext& dc) {
    if (m_view.Layout().printing) return;
    const std::optional<ViewRect> ring = RingRect();
    if (!ring) return;
    dc.SetROP2(PenMode::Black);
    dc.MoveTo(ring->left, ring->top);
    dc.LineTo(ring->right, ring->top);
    dc.LineTo(ring->right, ring->bottom);
    dc.LineTo(ring->left, ring->bottom);
    dc.LineTo(ring->left, ring->top);
}

// Documented in focus_ring.h
std::optional<FocusPoint> FocusRing::ClickPoint() const {
    const HtmlElement* e = Focused();
    if (!e || !IsLinkStart(*e)) return std::nullopt;
    const HtmlAnchor& anchor = *e->anchor;
    // An ismap picture inside the link is clicked at its map point.
    if (const HtmlImage* image = FocusedMapPicture())
        return m_mapPoint.value_or(FocusPoint{image->x + image->width / 2, image->y + image->height / 2});
    // A box less than 2 high has no row strictly between its edges.
    if (anchor.y2 - anchor.y1 < 2) return std::nullopt;
    if (!anchor.spansLines) {
        if (anchor.x2 - anchor.x1 < 2) return std::nullopt;
        // A box from (40, 10) to (100, 24) is clicked at (70, 17).
        return FocusPoint{anchor.x1 + (anchor.x2 - anchor.x1) / 2, anchor.y1 + (anchor.y2 - anchor.y1) / 2};
    }
    // A wrapped link: just inside the start of its first line.
    const int mid = anchor.y1 + (anchor.y2 - anchor.y1) / 2;
    // For y from 100 to 140, mid is 120 and the click lands at y 110, a quarter of the way down; a
    // height under 4 gives no point.
    if (mid - anchor.y1 < 2) return std::nullopt;
    return FocusPoint{anchor.x1 + 1, anchor.y1 + (mid - anchor.y1) / 2};
}

// Documented in page_view.h
bool PageView::OnReaderKey(int key, bool shift) {
    switch (key) {
        case VK_TAB:
            // Tab is consumed even when the page has no target to move to.
            if (m_focus.Move(!shift)) ShowFocusedTarget();
            return true;
        case VK_RETURN: {
            const std::optional<FocusPoint> point = m_focus.ClickPoint();
            // With no link to click, as when a control has the focus, Enter is reported as not
            // handled.
            if (!point) return false;
            // The point is a local copy and only a constant is returned afterwards, so no member
            // is touched once the click has run.
            OnLButtonDown(point->x, point->y);  // the view may be gone now
            return true;
        }
        case VK_SPACE:
            OnVScroll(shift ? SB_PAGEUP : SB_PAGEDOWN, 0);
            return true;
        case VK_BACK:
            if (m_frame) m_frame->RouteCommand(ID_NAV_PREVIOUS);
            return true;
        default:
            return false;
    }
}

// Documented in page_view.h
void PageView::ShowFocusedTarget() {
    const std::optional<FocusPoint> point = m_focus.ClickPoint();
    if (!point || !m_services.links) return;
    PageViewAdapter link(*this);
    NavigationHost& host = m_services.links->host;
    // Clamping comes before the narrowing: 40000 becomes 32767 instead of wrapping to a negative
    // number.
    const int16_t x = int16_t(std::clamp(point->x, -32768, 32767));
    const int16_t y = int16_t(std::clamp(point->y, -32768, 32767));
    // The map lookup goes first; the link's own target is shown only when it reports false.
    if (OnMapPointerMove(link, host, m_services.linkCursor, x, y)) return;
    ShowLinkTargetAt(link, host, x, y);
}

// Documented in page_view.h
bool PageView::MoveFocusedMapPoint(int key) {
    const int dx = key == VK_LEFT ? -1 : key == VK_RIGHT ? 1 : 0;
    const int dy = key == VK_UP ? -1 : key == VK_DOWN ? 1 : 0;
    if ((dx == 0 && dy == 0) || !m_focus.FocusedMapPicture() || !m_services.links || !m_content) return false;
    // FocusedMapPicture was not null, so the focus is on a link start and its anchor and href can
    // be read below.
    const HtmlElement* link = m_focus.Focused();
    const std::string mapPath = MapFilePath(ShownUrl(), link->anchor->href.view());
    const int16_t zoom = m_layout.zoomPercent;
    DocumentContent& content = *m_content;
    // A miss or an empty map path gives an empty status, so MoveMapPoint sees no change between
    // two misses and goes on stepping.
    const auto lookUp = [&](int x, int y) {
        const std::optional<MapPictureHit> hit = HitTestMapPicture(
            content, int16_t(std::clamp(x, -32768, 32767)), int16_t(std::clamp(y, -32768, 32767)), zoom);
        return hit && !mapPath.empty() ? LookUpMapHover(mapPath, hit->dx, hit->dy).status : std::string();
    };
    // Right from the centre of a picture 100 wide at x 0 tries 54, 58 and so on, stopping where
    // the status differs from that at 50, or at 98, since 102 is outside.
    if (!m_focus.MoveMapPoint(dx, dy, lookUp)) return false;
    ShowFocusedTarget();
    return true;
}
