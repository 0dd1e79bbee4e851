// Documented in headless_view_window.h
#include "headless/headless_view_window.h"

#include <algorithm>

#include "headless/headless_child_controls.h"

namespace {

// Writes the four edges, not a size: left 10, top 20, right 110, bottom 50 gives "10,20 110,50".
std::string RectText(const ViewRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

const char* BarName(ScrollBar bar) {
    return bar == ScrollBar::Vertical ? "v" : "h";
}

}  // namespace

// Documented in headless_view_window.h
HeadlessViewWindow::HeadlessViewWindow(int width, int height, HeadlessChildControls* controls)
    : m_width(width), m_height(height), m_controls(controls) {}

// Documented in headless_view_window.h
void HeadlessViewWindow::SetClientSize(int width, int height) {
    // Only the size changes: no event is recorded, and a rectangle already marked invalid is not
    // clipped again to the new size.
    m_width = width;
    m_height = height;
}

// Documented in headless_view_window.h
std::string HeadlessViewWindow::Log() const {
    std::string out;
    for (const ViewEvent& e : m_events) {
        switch (e.kind) {
            case ViewEvent::Kind::Invalidate:
                out += "INVALIDATE " + RectText(e.rect) + (e.erase ? " erase" : "");
                break;
            case ViewEvent::Kind::InvalidateAll:
                // The std::string is needed for + to join the parts, since two plain literals
                // cannot be added.
                out += std::string("INVALIDATE_ALL") + (e.erase ? " erase" : "");
                break;
            case ViewEvent::Kind::Update:
                out += "UPDATE " + RectText(e.rect);
                break;
            case ViewEvent::Kind::Scroll:
                out += "SCROLL " + std::to_string(e.dx) + "," + std::to_string(e.dy);
                break;
            case ViewEvent::Kind::SetScrollPos:
                out += std::string("SCROLLPOS ") + BarName(e.bar) + " " + std::to_string(e.value);
                break;
            case ViewEvent::Kind::SetScrollRange:
                out += std::string("SCROLLRANGE ") + BarName(e.bar) + " " + std::to_string(e.value) + " " +
                       std::to_string(e.value2);
                break;
            case ViewEvent::Kind::SetCursor:
                out += e.cursor == ViewCursor::Link ? "CURSOR link" : "CURSOR arrow";
                break;
        }
        out += '\n';
    }
    return out;
}

// Documented in view_window.h
ViewRect HeadlessViewWindow::ClientRect() const {
    return ViewRect{0, 0, m_width, m_height};
}

void HeadlessViewWindow::AddInvalid(const ViewRect& rect) {
    // Clips to the client area: in an 800 x 600 window, -10,590 50,700 becomes 0,590 50,600.
    const ViewRect clipped{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, m_width),
                           std::min(rect.bottom, m_height)};
    // A rectangle wholly outside must stop here, or its crossed edges would distort the bounds
    // below.
    if (clipped.IsEmpty()) return;
    // The first rectangle replaces the empty one; a union with the empty one's corners could
    // stretch the result past what was marked.
    if (m_invalid.IsEmpty()) {
        m_invalid = clipped;
        return;
    }
    // The union is a bounding box and may cover unmarked parts: 0,0 10,10 with 50,50 60,60 gives
    // 0,0 60,60.
    m_invalid =
        ViewRect{std::min(m_invalid.left, clipped.left), std::min(m_invalid.top, clipped.top),
                 std::max(m_invalid.right, clipped.right), std::max(m_invalid.bottom, clipped.bottom)};
}

// Documented in view_window.h
void HeadlessViewWindow::Invalidate(const ViewRect& rect, bool erase) {
    ViewEvent e;
    e.kind = ViewEvent::Kind::Invalidate;
    // The event keeps the rectangle unclipped, and is recorded even when nothing of it lies in the
    // client area.
    e.rect = rect;
    e.erase = erase;
    m_events.push_back(e);
    AddInvalid(rect);
}

// Documented in view_window.h
void HeadlessViewWindow::InvalidateAll(bool erase) {
    ViewEvent e;
    e.kind = ViewEvent::Kind::InvalidateAll;
    e.erase = erase;
    m_events.push_back(e);
    AddInvalid(ClientRect());
}

// Documented in view_window.h
void HeadlessViewWindow::Update() {
    // With nothing marked there is neither an event nor a paint call.
    if (m_invalid.IsEmpty()) return;
    const ViewRect band = m_invalid;
    // Cleared before the handler runs, so whatever the handler invalidates while painting is kept
    // for the next Update.
    m_invalid = ViewRect{};
    ViewEvent e;
    e.kind = ViewEvent::Kind::Update;
    e.rect = band;
    // Recorded before painting, so events caused by the handler come after this one in the log.
    m_events.push_back(e);
    if (m_paint) m_paint(band);
}

// Documented in view_window.h
void HeadlessViewWindow::ScrollWindow(int dx, int dy) {
    ViewEvent e;
    e.kind = ViewEvent::Kind::Scroll;
    e.dx = dx;
    e.dy = dy;
    m_events.push_back(e);
    // Scrolling moves the controls but marks nothing invalid and leaves the scroll bar positions
    // as they are.
    if (m_controls) m_controls->Offset(dx, dy);
}

// Documented in view_window.h
void HeadlessViewWindow::SetScrollPos(ScrollBar bar, int position, bool /*redraw*/) {
    Bar& b = BarOf(bar);
    // Under the initial range of 0 to 100, a position of 150 is stored as 100, and the event
    // carries that stored value. The clamp needs minimum <= maximum, which SetScrollRange keeps
    // true.
    b.position = std::clamp(position, b.minimum, b.maximum);
    ViewEvent e;
    e.kind = ViewEvent::Kind::SetScrollPos;
    e.bar = bar;
    e.value = b.position;
    m_events.push_back(e);
}

// Documented in view_window.h
int HeadlessViewWindow::GetScrollPos(ScrollBar bar) const {
    return BarOf(bar).position;
}

// Documented in view_window.h
void HeadlessViewWindow::SetScrollRange(ScrollBar bar, int minimum, int maximum, bool /*redraw*/) {
    Bar& b = BarOf(bar);
    // Limits given in reverse are put in order, so 100 and 0 become 0 to 100.
    b.minimum = std::min(minimum, maximum);
    b.maximum = std::max(minimum, maximum);
    // A narrower range pulls the position in: 80 becomes 50 under 0 to 50. No separate
    // SetScrollPos event tells of it.
    b.position = std::clamp(b.position, b.minimum, b.maximum);
    ViewEvent e;
    e.kind = ViewEvent::Kind::SetScrollRange;
    e.bar = bar;
    e.value = b.minimum;
    e.value2 = b.maximum;
    m_events.push_back(e);
}

// Documented in view_window.h
void HeadlessViewWindow::GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const {
    const Bar& b = BarOf(bar);
    // Either pointer may be null when the caller wants only the other limit.
    if (minimum) *minimum = b.minimum;
    if (maximum) *maximum = b.maximum;
}

// Documented in view_window.h
void HeadlessViewWindow::SetCursor(ViewCursor cursor) {
    m_cursor = cursor;
    ViewEvent e;
    e.kind = ViewEvent::Kind::SetCursor;
    e.cursor = cursor;
    // Each call is recorded, even when the pointer stays the same.
    m_events.push_back(e);
}
