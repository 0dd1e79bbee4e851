// Keyboard links: a focus ring that Tab and Shift+Tab move through the
// page's links and form controls in page order, scrolling each into view; Enter follows the focused link as a
// click on it would (an ismap picture is clicked at its centre). The ring is drawn by the draw override after
// every pass, full or repaint, from the boxes the pass wrote, so every band agrees with a full paint.
//
// The view remembers the focused element with the element list it belongs
// to; a new page (another list) has no focus until Tab is pressed.
#pragma once

#include <optional>
#include <vector>

#include "doc/document_content.h"
#include "platform/device_context.h"
#include "platform/view_window.h"

class PageView;

// What Tab moves through, in page order: the start tags of the links
// (anchors with a target) and the form controls (inputs other than hidden
// ones, selection lists and text areas).
std::vector<const HtmlElement*> FocusTargets(const DocumentContent& content);

// Where Enter clicks the focused link.
// Whether the element is a form control the ring stops at (a shown input,
// a drop-down list or a text area).
bool IsFocusableControl(const HtmlElement& e);

struct FocusPoint {
    int x = 0;
    int y = 0;
};

// The focus ring of one page view: the focused element, with the element
// list it belongs to.
class FocusRing {
public:
    explicit FocusRing(PageView& view) : m_view(view) {}
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The focused element, or null (none, or it belongs to another page).
    const HtmlElement* Focused() const;

    // Moves the ring to the next (forward) or previous target, wrapping at
    // the ends (with nothing focused, forward starts at the first and
    // backward at the last), and scrolls the view so that it is wholly in the
    // window. Returns false when the page has no target.
    bool Move(bool forward);
    // Puts the ring on target (one of FocusTargets), scrolling it into view
    // as Move does; false when it is not one of them.
    bool Focus(const HtmlElement* target);

    // The ring's rectangle in view coordinates for the focused element, or
    // nothing when none is focused or it has not been laid out.
    std::optional<ViewRect> RingRect() const;

    // Draws the ring (a one-pixel black rectangle) when there is one.
    void Draw(DeviceContext& dc);

    // Where Enter clicks the focused link: on its ismap picture the map
    // point (the picture's centre until the arrows move it), else a point
    // inside its box that the hit test gives to it. Nothing when the focus
    // is not on a link.
    std::optional<FocusPoint> ClickPoint() const;

    // The arrows over a focused ismap picture: the map point moves by
    // (dx, dy) steps of kMapStep pixels until the status it gives (the map
    // file's target there, through lookUp) changes or the picture's edge is
    // reached. False (nothing moved) when the ring is not on such a picture.
    template <class LookUp>
    bool MoveMapPoint(int dx, int dy, LookUp lookUp);
    static constexpr int kMapStep = 4;

    // The ismap picture inside the focused link, or null.
    const HtmlImage* FocusedMapPicture() const;

private:
    PageView& m_view;
    std::optional<FocusPoint> m_mapPoint;
    const HtmlElement* m_element = nullptr;
    const HtmlElement* m_listHead = nullptr;
};

template <class LookUp>
bool FocusRing::MoveMapPoint(int dx, int dy, LookUp lookUp) {
    const HtmlImage* image = FocusedMapPicture();
    if (!image || (dx == 0 && dy == 0)) return false;
    FocusPoint p = m_mapPoint.value_or(FocusPoint{image->x + image->width / 2, image->y + image->height / 2});
    const auto inside = [&](const FocusPoint& q) {
        return q.x >= image->x && q.x < image->x + image->width && q.y >= image->y &&
               q.y < image->y + image->height;
    };
    const auto before = lookUp(p.x, p.y);
    for (;;) {
        const FocusPoint next{p.x + dx * kMapStep, p.y + dy * kMapStep};
        if (!inside(next)) break;
        p = next;
        if (lookUp(p.x, p.y) != before) break;
    }
    m_mapPoint = p;
    return true;
}
