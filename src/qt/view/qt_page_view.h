// QtPageView: the widget of one page view inside its page window: the
// client area (QtPageClient) with a vertical and a horizontal QScrollBar.
// It translates Qt's events into the calls of PageView and decides
// nothing itself:
//  - paint: one QtDeviceContext kept for the view's life (so the view's
//    fonts are made once), painting the event's rectangle through OnPaint;
//  - resize: OnSize; keys: OnKeyDown with the event's repeat count, the
//    reader's keys (Tab, Shift+Tab, Enter, Space, Shift+Space, Backspace)
//    OnReaderKey; Ctrl+wheel zooms; the right button or the Menu key opens
//    the page's context menu; the
//    pointer: OnLButtonDown, OnLButtonUp, OnMouseMove; the wheel, on the
//    page and on either bar: OnMouseWheel in whole notches;
//  - scroll bars: arrow and trough clicks, the ends and the thumb become the
//    scroll codes of OnVScroll and OnHScroll (the thumb reports track
//    positions while it is dragged, then its position and end-scroll when it
//    is released); the bars show only what the view sets;
//  - activation of the page window: OnActivateView, and the keyboard focus
//    goes to the page;
//  - posted commands run from the event queue.
//
// QtPageViewFactory makes one per page for the document template.
//
// PELLIX_EXIT_AFTER_FIRST_PAINT=1 in the environment makes the program quit
// right after the first paint that laid a page out in full (for timing the
// start-up).
#pragma once

#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/page_view_factory.h"
#include "qt/qt_device_context.h"
#include "qt/qt_view_window.h"
#include "view/find_in_page.h"
#include "view/page_caret.h"

class PageView;
class QMenu;
class QScrollBar;
class QLineEdit;
class QCheckBox;
class QLabel;
class QToolButton;
class QtFormControls;
class ScreenMeasuringContext;

// The client area: what the page is painted on.
class QtPageClient final : public QWidget {
    Q_OBJECT
public:
    explicit QtPageClient(QWidget* parent);
    ~QtPageClient() override;

    // The view the events go to; null: events are ignored.
    void SetView(PageView* view) { m_view = view; }
    PageView* View() const { return m_view; }
    // Full paints so far (passes that laid the page out in full).
    int FullPaintCount() const { return m_fullPaints; }
    // The caret of caret browsing (F7).
    PageCaret& Caret() { return m_caret; }
    // Wheel events go to the view from the scroll bars too.
    void Wheel(QWheelEvent* event);
    // The page's context menu for the point p (client coordinates): its
    // items are the commands of view/context_menu.h, enabled as the main
    // frame's update handlers say; a choice is routed through the frame.
    // ShowContextMenu runs it (modal) at p; the menu being built is passed
    // to onShown before it runs, for tests.
    void ShowContextMenu(const QPoint& p);
    static std::function<void(QMenu&)>& ContextMenuShownHook();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab and Shift+Tab belong to the page (its focus ring), not to Qt's
    // focus chain.
    bool focusNextPrevChild(bool next) override;
    // Keyboard focus coming or going changes no pixel of the page (the view
    // draws its own focus ring when it is activated): unlike QWidget's, these
    // do not repaint the whole client, which at start-up would draw the page
    // a second time when the window is activated.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Counts a press as the first, second or third of quick clicks on one
    // spot (Qt reports double clicks; a third is a press soon after one).
    int ClickCount(const QPoint& at);
    qint64 m_lastDoubleClick = -1;  // ms since epoch of the last double click
    QPoint m_doubleClickAt;

    PageView* m_view = nullptr;
    QPainter m_painter;
    std::unique_ptr<QtDeviceContext> m_context;
    int m_wheelRemainder = 0;
    int m_zoomRemainder = 0;
    int m_fullPaints = 0;
    PageCaret m_caret;
};

class QtPageView final : public QWidget {
    Q_OBJECT
public:
    explicit QtPageView(QWidget* parent = nullptr);
    ~QtPageView() override;

    QtPageClient* Client() const { return m_client; }
    QScrollBar* VerticalBar() const { return m_vertical; }
    QScrollBar* HorizontalBar() const { return m_horizontal; }
    QtViewWindow& Window() { return *m_window; }

    // Connects (or, with null, disconnects) the view.
    void SetView(PageView* view) { m_client->SetView(view); }
    PageView* View() const { return m_client->View(); }
    // Runs command id of the view from the event queue.
    void PostCommand(uint16_t id);
    // The page window became active (or stopped being).
    void Activated(bool active);

    // The find bar at the bottom: a line edit searched as it is typed, a
    // "Match case" box, next and previous buttons and a status label
    // ("Not found"). Enter goes to the next match, Shift+Enter to the
    // previous one, Esc closes the bar.
    void OpenFindBar();
    void CloseFindBar();
    QWidget* FindBar() const { return m_findBar; }
    QLineEdit* FindEdit() const { return m_findEdit; }
    QCheckBox* MatchCaseBox() const { return m_matchCase; }
    QLabel* FindStatus() const { return m_findStatus; }
    QToolButton* FindNextButton() const { return m_findNext; }
    QToolButton* FindPreviousButton() const { return m_findPrevious; }
    // Shows how a find step ended in the bar's label.
    void ShowFindOutcome(FindOutcome outcome);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BarAction(QScrollBar* bar, int action);
    void BarReleased(QScrollBar* bar);

    QtPageClient* m_client = nullptr;
    QScrollBar* m_vertical = nullptr;
    QScrollBar* m_horizontal = nullptr;
    std::unique_ptr<QtViewWindow> m_window;
    QWidget* m_findBar = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QLabel* m_findStatus = nullptr;
    QToolButton* m_findNext = nullptr;
    QToolButton* m_findPrevious = nullptr;
    void FindTyped();
    void FindStep(bool forward);
};

// The document template's factory of Qt page views. Print and Print Preview
// of its views run the view's print job on Qt's printers (QPrintDialog,
// QPrintPreviewDialog).
class QtPageViewFactory final : public PageViewFactory {
public:
    std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost& frame) override;
    // A headless context with its default metrics.
    DeviceContext& WindowlessScreen() override;
};
