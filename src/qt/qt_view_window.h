// QtViewWindow: the ViewWindow of a page view shown as a QWidget (the
// client area) with two QScrollBars beside it.
//
// Invalidate marks a part of the widget for the next paint (Qt erases the
// background itself, so `erase` needs no action); Update paints the marked
// parts at once; ScrollWindow scrolls the widget with its children
// (QWidget::scroll, which also has Qt repaint the uncovered strip).
// Scroll-bar values set here do not emit the bars' signals: only the user's
// moves reach the view's scroll handlers.
#pragma once

#include <QPointer>
#include <QRegion>

#include "platform/view_window.h"

class QScrollBar;
class QWidget;

class QtViewWindow : public ViewWindow {
public:
    // client must outlive this object; either bar may be null (then its
    // position and range are kept here only).
    QtViewWindow(QWidget& client, QScrollBar* vertical, QScrollBar* horizontal);

    ViewRect ClientRect() const override;
    void Invalidate(const ViewRect& rect, bool erase) override;
    void InvalidateAll(bool erase) override;
    void Update() override;
    void ScrollWindow(int dx, int dy) override;
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override;
    int GetScrollPos(ScrollBar bar) const override;
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override;
    void SetScrollProportion(ScrollBar bar, int64_t visible, int64_t total) override;
    void GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const override;
    void SetCursor(ViewCursor cursor) override;

private:
    struct Bar {
        QPointer<QScrollBar> widget;
        int minimum = 0;
        int maximum = 100;
        int position = 0;
    };
    Bar& BarOf(ScrollBar bar) { return bar == ScrollBar::Vertical ? m_vertical : m_horizontal; }
    const Bar& BarOf(ScrollBar bar) const { return bar == ScrollBar::Vertical ? m_vertical : m_horizontal; }

    QWidget& m_client;
    QRegion m_pending;
    Bar m_vertical;
    Bar m_horizontal;
};
