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

    // Where Enter clicks the focused link: its ismap picture's centre, else
    // a point inside its box that the hit test gives to it. Nothing when the
    // focus is not on a link.
    std::optional<FocusPoint> ClickPoint() const;

private:
    PageView& m_view;
    const HtmlElement* m_element = nullptr;
    const HtmlElement* m_listHead = nullptr;
};
