// Documented in qt_view_window.h
#include "qt/qt_view_window.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

#include "qt/link_cursor.h"

namespace {

QRect ToQRect(const ViewRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

}  // namespace

// Documented in qt_view_window.h
QtViewWindow::QtViewWindow(QWidget& client, QScrollBar* vertical, QScrollBar* horizontal) : m_client(client) {
    m_vertical.widget = vertical;
    m_horizontal.widget = horizontal;
    for (Bar* bar : {&m_vertical, &m_horizontal}) {
        if (!bar->widget) continue;
        const QSignalBlocker blocker(bar->widget.data());
        bar->widget->setRange(bar->minimum, bar->maximum);
        bar->widget->setValue(bar->position);
    }
}

// Documented in view_window.h
ViewRect QtViewWindow::ClientRect() const {
    return ViewRect{0, 0, m_client.width(), m_client.height()};
}

// Documented in view_window.h
void QtViewWindow::Invalidate(const ViewRect& rect, bool /*erase*/) {
    if (rect.IsEmpty()) return;
    const QRect r = ToQRect(rect).intersected(m_client.rect());
    if (r.isEmpty()) return;
    m_pending += r;
    m_client.update(r);
}

// Documented in view_window.h
void QtViewWindow::InvalidateAll(bool /*erase*/) {
    m_pending += m_client.rect();
    m_client.update();
}

// Documented in view_window.h
void QtViewWindow::Update() {
    if (m_pending.isEmpty()) return;
    const QRegion region = m_pending;
    m_pending = QRegion();
    m_client.repaint(region);
}

// Documented in view_window.h
void QtViewWindow::ScrollWindow(int dx, int dy) {
    // What was marked moves with the contents.
    m_pending.translate(dx, dy);
    m_pending &= QRegion(m_client.rect());
    m_client.scroll(dx, dy);
}

// Documented in view_window.h
void QtViewWindow::SetScrollPos(ScrollBar which, int position, bool /*redraw*/) {
    Bar& bar = BarOf(which);
    bar.position = std::clamp(position, bar.minimum, bar.maximum);
    if (bar.widget) {
        const QSignalBlocker blocker(bar.widget.data());
        bar.widget->setValue(bar.position);
    }
}

// Documented in view_window.h
int QtViewWindow::GetScrollPos(ScrollBar which) const {
    return BarOf(which).position;
}

// Documented in view_window.h
void QtViewWindow::SetScrollRange(ScrollBar which, int minimum, int maximum, bool /*redraw*/) {
    Bar& bar = BarOf(which);
    bar.minimum = std::min(minimum, maximum);
    bar.maximum = std::max(minimum, maximum);
    bar.position = std::clamp(bar.position, bar.minimum, bar.maximum);
    if (bar.widget) {
        const QSignalBlocker blocker(bar.widget.data());
        bar.widget->setRange(bar.minimum, bar.maximum);
        bar.widget->setValue(bar.position);
    }
}

// Documented in view_window.h
void QtViewWindow::SetScrollProportion(ScrollBar which, int64_t visible, int64_t total) {
    Bar& bar = BarOf(which);
    if (!bar.widget) return;
    const bool wider = total > visible;
    if (which == ScrollBar::Horizontal && bar.widget->isHidden() == wider) bar.widget->setVisible(wider);
    // Qt draws the thumb pageStep / (range + pageStep) of the track: for the
    // share visible / total the page step is range * visible / (total - visible).
    const int64_t range = std::max(1, bar.maximum - bar.minimum);
    const int64_t hidden = std::max<int64_t>(1, total - std::max<int64_t>(visible, 0));
    const int64_t step = std::clamp<int64_t>(range * std::max<int64_t>(visible, 1) / hidden, 1, 1 << 24);
    const QSignalBlocker blocker(bar.widget.data());
    bar.widget->setPageStep(int(step));
}

// Documented in view_window.h
void QtViewWindow::GetScrollRange(ScrollBar which, int* minimum, int* maximum) const {
    const Bar& bar = BarOf(which);
    if (minimum) *minimum = bar.minimum;
    if (maximum) *maximum = bar.maximum;
}

// Documented in view_window.h
void QtViewWindow::SetCursor(ViewCursor cursor) {
    if (cursor == ViewCursor::Link)
        m_client.setCursor(LinkCursor());
    else
        m_client.unsetCursor();
}
