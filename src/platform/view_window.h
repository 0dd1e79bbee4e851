// ViewWindow: what the page view asks of its window, besides painting: mark
// parts of it for repainting, repaint them at once, move its contents when it
// scrolls, keep its two scroll bars and set its pointer.
//
// Coordinates are client pixels of the view, y downward, (0, 0) the top left
// of the client area. A ViewRect covers columns left to right - 1 and rows
// top to bottom - 1; an empty or inverted rectangle covers nothing.
#pragma once

struct ViewRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

enum class ScrollBar { Horizontal, Vertical };

// The pointer over the view: the window's own arrow, or the link pointer (the
// magnifying glass) while it is over a link.
enum class ViewCursor { Arrow, Link };

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // The client rectangle (left and top 0).
    virtual ViewRect ClientRect() const = 0;

    // Marks rect (clipped to the client area) for the next paint; erase: the
    // background is filled before the paint draws.
    virtual void Invalidate(const ViewRect& rect, bool erase) = 0;
    // Marks the whole client area.
    virtual void InvalidateAll(bool erase) = 0;
    // Paints the marked parts now, before returning (nothing when none is marked).
    virtual void Update() = 0;

    // Moves the contents of the client area, and the child controls with them,
    // by dx to the right and dy down. The strip that is uncovered is not
    // marked for painting: the caller invalidates the band it wants repainted.
    virtual void ScrollWindow(int dx, int dy) = 0;

    // Scroll bars. A bar's range starts as 0 to 100 and its position as 0; a
    // position is kept within the range. redraw: the bar shows the change now.
    virtual void SetScrollPos(ScrollBar bar, int position, bool redraw) = 0;
    virtual int GetScrollPos(ScrollBar bar) const = 0;
    virtual void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) = 0;
    // Stores the range of bar in *minimum and *maximum.
    virtual void GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const = 0;

    virtual void SetCursor(ViewCursor cursor) = 0;

    // How much of the page the window shows along bar: visible of total
    // pixels. The bar's thumb is drawn that share of its track; a horizontal
    // bar is shown only while total exceeds visible. The bar's range and
    // position are not changed. Does nothing where bars have no thumb size.
    virtual void SetScrollProportion(ScrollBar /*bar*/, int64_t /*visible*/, int64_t /*total*/) {}
};
