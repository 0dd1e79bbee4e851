// HeadlessViewWindow: a view window without a screen, for the tests. It keeps
// the scroll bars and the pointer, and records every invalidation, update and
// scroll as a ViewEvent. Invalid parts are kept as one bounding rectangle;
// Update hands that rectangle to the paint handler (when one is set), as a
// paint message would, and clears it. ScrollWindow also moves the child
// controls given at construction.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/view_window.h"

class HeadlessChildControls;

struct ViewEvent {
    enum class Kind { Invalidate, InvalidateAll, Update, Scroll, SetScrollPos, SetScrollRange, SetCursor };
    Kind kind = Kind::Invalidate;
    ViewRect rect;                          // Invalidate: the rectangle as given; Update: the band painted
    bool erase = false;                     // Invalidate, InvalidateAll
    int dx = 0;                             // Scroll
    int dy = 0;                             // Scroll
    ScrollBar bar = ScrollBar::Vertical;    // SetScrollPos, SetScrollRange
    int value = 0;                          // SetScrollPos: the position; SetScrollRange: the minimum
    int value2 = 0;                         // SetScrollRange: the maximum
    ViewCursor cursor = ViewCursor::Arrow;  // SetCursor

    friend bool operator==(const ViewEvent&, const ViewEvent&) = default;
};

class HeadlessViewWindow : public ViewWindow {
public:
    // A client area width x height; controls (may be null) move with ScrollWindow.
    HeadlessViewWindow(int width, int height, HeadlessChildControls* controls = nullptr);

    void SetClientSize(int width, int height);
    // Called by Update with the band to paint.
    void SetPaintHandler(std::function<void(const ViewRect&)> handler) { m_paint = std::move(handler); }

    const std::vector<ViewEvent>& Events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    // One line per event, each ended by "\n", for example:
    //   INVALIDATE 0,0 800,22 erase | INVALIDATE_ALL erase | UPDATE 0,0 800,22 |
    //   SCROLL 0,-20 | SCROLLPOS v 25 | SCROLLRANGE h 0 100 | CURSOR link
    std::string Log() const;
    // The bounding rectangle of what is marked and not yet painted (empty when none).
    ViewRect InvalidRect() const { return m_invalid; }
    ViewCursor Cursor() const { return m_cursor; }

    ViewRect ClientRect() const override;
    void Invalidate(const ViewRect& rect, bool erase) override;
    void InvalidateAll(bool erase) override;
    void Update() override;
    void ScrollWindow(int dx, int dy) override;
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override;
    int GetScrollPos(ScrollBar bar) const override;
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override;
    void GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const override;
    void SetCursor(ViewCursor cursor) override;
    // Kept, not recorded as an event: the last proportion told for each bar.
    void SetScrollProportion(ScrollBar bar, int64_t visible, int64_t total) override {
        Proportion& p = bar == ScrollBar::Vertical ? verticalProportion : horizontalProportion;
        p.visible = visible;
        p.total = total;
        ++p.told;
    }
    struct Proportion {
        int64_t visible = 0;
        int64_t total = 0;
        int told = 0;
    };
    Proportion verticalProportion;
    Proportion horizontalProportion;

private:
    struct Bar {
        int minimum = 0;
        int maximum = 100;
        int position = 0;
    };
    Bar& BarOf(ScrollBar bar) { return bar == ScrollBar::Vertical ? m_vertical : m_horizontal; }
    const Bar& BarOf(ScrollBar bar) const { return bar == ScrollBar::Vertical ? m_vertical : m_horizontal; }
    void AddInvalid(const ViewRect& rect);

    int m_width;
    int m_height;
    HeadlessChildControls* m_controls;
    std::function<void(const ViewRect&)> m_paint;
    std::vector<ViewEvent> m_events;
    ViewRect m_invalid;
    Bar m_vertical;
    Bar m_horizontal;
    ViewCursor m_cursor = ViewCursor::Arrow;
};
