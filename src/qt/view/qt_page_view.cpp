// Documented in qt_page_view.h
#include "qt/view/qt_page_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPalette>
#include <QScrollBar>
#include <QShortcut>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cstdlib>
#include <cstring>

#include "headless/headless_device_context.h"
#include "platform/frame_host.h"
#include "qt/frame/qt_child_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_form_controls.h"
#include "qt/qt_print_job.h"
#include "qt/screen_measuring_context.h"
#include "qt/view/page_accessible.h"
#include "qt/view/page_keyboard.h"
#include "view/context_menu.h"
#include "view/focus_ring.h"
#include "view/frame_parts.h"
#include "view/page_view.h"
#include "view/view_print_job.h"

namespace {

// How long a momentary status text (the zoom) stays, in milliseconds.
constexpr int kMomentaryStatusMs = 2000;

// Whether the program quits after its first full paint (start-up timing).
bool ExitAfterFirstPaint() {
    // The environment is read once, at the first call; only the exact text "1" counts, so "10" or
    // "true" leaves the program running.
    static const bool exitAfter = [] {
        const char* value = std::getenv("PELLIX_EXIT_AFTER_FIRST_PAINT");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return exitAfter;
}

// The view's key code of a Qt key; 0 for keys the view has none for.
int ViewKeyOf(int key) {
    // These keys go to OnKeyDown. None of them is also in ReaderKeyOf, so a key the reader
    // declines is not tried a second time here.
    switch (key) {
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        default:
            return 0;
    }
}

// The reader's key code of a Qt key (PageView::OnReaderKey); 0 for others.
int ReaderKeyOf(int key) {
    // Qt reports Shift+Tab as a key of its own, Backtab. Both give VK_TAB, and the caller passes
    // the direction separately as shift.
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Backspace:
            return VK_BACK;
        default:
            return 0;
    }
}

// Where the Menu key opens the context menu: on the focused link or
// control, else near the top left of the page.
QPoint ContextMenuKeyPoint(const PageView& view) {
    if (const std::optional<FocusPoint> point = view.Focus().ClickPoint()) return QPoint(point->x, point->y);
    // Without a click point the middle of the ring is used: a ring from 10 to 50 across gives x =
    // 30.
    if (const std::optional<ViewRect> ring = view.Focus().RingRect())
        return QPoint((ring->left + ring->right) / 2, (ring->top + ring->bottom) / 2);
    return QPoint(view.Layout().layoutRect.left + 12, view.Layout().layoutRect.top + 12);
}

// The text of a context menu item.
QString ContextMenuText(uint16_t id) {
    switch (id) {
        case ID_NAV_PREVIOUS:
            return QStringLiteral("&Back");
        case ID_NAV_NEXT:
            return QStringLiteral("&Forward");
        case ID_RELOAD:
            return QStringLiteral("&Reload");
        case ID_EDIT_COPY:
            return QStringLiteral("&Copy");
        case ID_EDIT_SELECT_ALL:
            return QStringLiteral("Select &All");
        case ID_EDIT_FIND:
            return QStringLiteral("&Find...");
        case ID_COPY_LINK_LOCATION:
            return QStringLiteral("Copy &Link Location");
        case ID_OPEN_LINK:
            return QStringLiteral("&Open Link");
        default:
            // Separators never come here, since ShowContextMenu handles id 0 itself; an id missing
            // from this list would show as an item without text.
            return QString();
    }
}

// The scroll code of a scroll-bar action; -1 for an action without one.
int ScrollCodeOf(int action) {
    // SliderMove is the dragged thumb, for which BarAction leaves the bar alone afterwards. The
    // end of a drag is not an action and comes through BarReleased.
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        case QAbstractSlider::SliderMove:
            return SB_THUMBTRACK;
        default:
            return -1;
    }
}

// The page's grey, behind everything the pass draws.
void PaintGrey(QWidget* widget) {
    QPalette palette = widget->palette();
    // Only the Window role is changed. PageColours reads Base, Text and Link from the same
    // widget's palette, and these must stay what the desktop or a style sheet made them.
    palette.setColor(QPalette::Window, QtChildWindow::PageBackground());
    widget->setPalette(palette);
    // Qt then fills the widget with the Window colour before paintEvent, so an area without a
    // view, where paintEvent returns at once, still shows the grey.
    widget->setAutoFillBackground(true);
}

// The view's window while the page view widget lives; afterwards every call
// does nothing (the client is 0 x 0, the bars at 0 on 0 to 100).
class GuardedViewWindow final : public ViewWindow {
public:
    // The widget belongs to the page window and can be destroyed before the host, so each call
    // below tests the guarded pointer first.
    explicit GuardedViewWindow(QtPageView* widget) : m_widget(widget) {}

    ViewRect ClientRect() const override { return m_widget ? m_widget->Window().ClientRect() : ViewRect{}; }
    void Invalidate(const ViewRect& rect, bool erase) override {
        if (m_widget) m_widget->Window().Invalidate(rect, erase);
    }
    void InvalidateAll(bool erase) override {
        if (m_widget) m_widget->Window().InvalidateAll(erase);
    }
    void Update() override {
        if (m_widget) m_widget->Window().Update();
    }
    void ScrollWindow(int dx, int dy) override {
        if (m_widget) m_widget->Window().ScrollWindow(dx, dy);
    }
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override {
        if (m_widget) m_widget->Window().SetScrollPos(bar, position, redraw);
    }
    int GetScrollPos(ScrollBar bar) const override {
        return m_widget ? m_widget->Window().GetScrollPos(bar) : 0;
    }
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override {
        if (m_widget) m_widget->Window().SetScrollRange(bar, minimum, maximum, redraw);
    }
    void SetScrollProportion(ScrollBar bar, int64_t visible, int64_t total) override {
        if (m_widget) m_widget->Window().SetScrollProportion(bar, visible, total);
    }
    void GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const override {
        if (m_widget) {
            m_widget->Window().GetScrollRange(bar, minimum, maximum);
            return;
        }
        // Either pointer may be null when the caller wants only the other end of the range.
        if (minimum) *minimum = 0;
        if (maximum) *maximum = 100;
    }
    void SetCursor(ViewCursor cursor) override {
        if (m_widget) m_widget->Window().SetCursor(cursor);
    }

private:
    QPointer<QtPageView> m_widget;
};

// One page's platform view: the widget (owned by the page window), its
// guarded window, its form controls and the screen context for the fonts.
class QtPageViewHost final : public PageViewHost {
public:
    // The controls are made on the widget's client area, so the widget must be fully built before
    // its host is.
    explicit QtPageViewHost(QtPageView* widget)
        : m_widget(widget),
          m_window(widget),
          m_controls(std::make_unique<QtFormControls>(widget->Client())) {}
    ~QtPageViewHost() override {
        // The controls are destroyed first, while the widget still has its view. Then the widget,
        // if it still exists, lets go of the view so that later events find none.
        m_controls.reset();
        if (m_widget) m_widget->SetView(nullptr);
    }

    // Until this call m_view is null: printing does nothing and a momentary status has no frame to
    // show it in.
    void Connect(PageView& view) override {
        m_view = &view;
        if (m_widget) m_widget->SetView(&view);
    }
    ViewWindow& Window() override { return m_window; }
    FormControlHost* Controls() override { return m_controls.get(); }
    DeviceContext& ScreenContext() override { return m_screen; }

    // The command is queued on the widget and runs after the current event. The result is true
    // even when the widget is gone and the command is dropped.
    bool PostCommand(uint16_t id) override {
        if (m_widget) m_widget->PostCommand(id);
        return true;
    }
    // Print and Print Preview: the view's print job on Qt's printers.
    void RunPrintJob(bool preview) override {
        if (!m_widget || !m_view) return;
        if (preview)
            RunQtPrintPreview(m_widget->window(), m_view->PrintJob());
        else
            RunQtPrint(m_widget->window(), m_view->PrintJob());
    }
    // A momentary status text goes back to the idle text after a while,
    // unless something else was shown meanwhile.
    bool ShowMomentaryStatus(const std::string& text) override {
        PageFrame* mainFrame = m_view ? m_view->Frame() : nullptr;
        if (!mainFrame) return true;
        mainFrame->SetStatusText(text);
        if (!m_widget) return true;
        // The widget is the timer's context, so the call is dropped if the page closes first. Text
        // is compared at the end: if one zoom text is followed by a different one after a second,
        // the first timer finds the new text and leaves it for the second timer.
        QTimer::singleShot(kMomentaryStatusMs, m_widget, [mainFrame, text] {
            if (mainFrame->Host() && mainFrame->Host()->MessageText() == text)
                mainFrame->SetStatusText(std::string(kIdlePrompt));
        });
        return true;
    }
    void CopyToClipboard(const std::string& text) override {
        // QString reads the bytes as UTF-8, so the text must come in that encoding.
        QApplication::clipboard()->setText(QString::fromStdString(text));
    }
    Clipboard* SelectionClipboard() override { return &TheQtClipboard(); }
    void OpenFindBar() override {
        if (m_widget) m_widget->OpenFindBar();
    }
    void ShowFindOutcome(FindOutcome outcome, bool) override {
        if (m_widget) m_widget->ShowFindOutcome(outcome);
    }
    // False means the widget is gone and the three colours were not written, so the caller must
    // not read them then.
    bool PageColours(ColorRef* background, ColorRef* text, ColorRef* link) override {
        if (!m_widget) return false;
        // The page widget's palette: the desktop's, or what a style sheet
        // made of it.
        const QPalette palette = m_widget->palette();
        // The Active group is named outright, so the page keeps its colours when its window goes
        // into the background.
        const QColor back = palette.color(QPalette::Active, QPalette::Base);
        const QColor fore = palette.color(QPalette::Active, QPalette::Text);
        *background = MakeRgb(uint8_t(back.red()), uint8_t(back.green()), uint8_t(back.blue()));
        *text = MakeRgb(uint8_t(fore.red()), uint8_t(fore.green()), uint8_t(fore.blue()));
        const QColor ink = palette.color(QPalette::Active, QPalette::Link);
        *link = MakeRgb(uint8_t(ink.red()), uint8_t(ink.green()), uint8_t(ink.blue()));
        return true;
    }
    // Works like PageColours, with the same meaning of false; both results are opaque RGB, as any
    // alpha of the palette colour is dropped.
    bool HighlightColours(ColorRef* background, ColorRef* text) override {
        if (!m_widget) return false;
        const QPalette palette = m_widget->palette();
        const QColor back = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor fore = palette.color(QPalette::Active, QPalette::HighlightedText);
        *background = MakeRgb(uint8_t(back.red()), uint8_t(back.green()), uint8_t(back.blue()));
        *text = MakeRgb(uint8_t(fore.red()), uint8_t(fore.green()), uint8_t(fore.blue()));
        return true;
    }

private:
    // This is a guarded pointer because the host does not own the widget, while m_view is a plain
    // one set by Connect.
    QPointer<QtPageView> m_widget;
    PageView* m_view = nullptr;
    GuardedViewWindow m_window;
    std::unique_ptr<QtFormControls> m_controls;
    ScreenMeasuringContext m_screen;
};

}  // namespace

// Client area -----------------------------------------------------------------

QtPageClient::QtPageClient(QWidget* parent) : QWidget(parent) {
    // The page takes the keyboard focus by Tab and by a click.
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and OnMouseMove would miss the
    // pointer passing over the page.
    setMouseTracking(true);
    PaintGrey(this);
    // The context draws through m_painter, which is active only between begin and end in
    // paintEvent; the same two objects serve every paint.
    m_context = std::make_unique<QtDeviceContext>(m_painter);
    WatchControlFocus(this);
}

// The body runs before the members are destroyed, so the context handed to ContextGone still
// exists at that moment.
QtPageClient::~QtPageClient() {
    // The view may outlive this widget: its probes must not use the context.
    if (m_view) m_view->Selection().ContextGone(m_context.get());
}

// One paint runs in a fixed order: open the painter, set the encoding, refresh the colours, fill
// the canvas, draw the page, then draw the caret on top. After the painter is closed come the
// steps that follow only a full layout.
void QtPageClient::paintEvent(QPaintEvent* event) {
    if (!m_view) return;
    // Read before OnPaint, so that it tells whether this paint started with a layout still to do.
    const bool full = m_view->Layout().relayoutPending;
    const QRect r = event->rect();
    // QRect's right and bottom are the last pixels inside, while the band ends one past them: a
    // 100 pixel wide rectangle at 0 has right() 99 and gives a band from 0 to 100.
    const ViewRect band{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    if (!m_painter.begin(this)) return;
    m_context->SetTextEncoding(m_view->Encoding());
    // The canvas is the page's own colour whatever the desktop's palette or
    // style sheet paints behind it, so that it matches the text cells.
    m_view->UpdateScreenColours();
    const ColorRef canvas = m_view->Layout().screenBackground;
    m_painter.fillRect(r, QColor(RedOf(canvas), GreenOf(canvas), BlueOf(canvas)));
    m_view->OnPaint(*m_context, &band);
    if (const std::optional<ViewRect> caret = m_caret.Box(*m_view)) {
        const ColorRef ink = m_view->Layout().screenText;
        // The caret is one pixel wide whatever the width of its box, in the page's text colour.
        m_painter.fillRect(QRect(caret->left, caret->top, 1, caret->bottom - caret->top),
                           QColor(RedOf(ink), GreenOf(ink), BlueOf(ink)));
    }
    m_painter.end();
    if (full && m_view->Content()) {
        // Counts full paints with content only; partial repaints and empty pages leave it. The
        // first one announces the page to the screen reader, and the accessible model uses the
        // count to notice a new layout.
        ++m_fullPaints;
        // Once this frame is on the screen, the link boxes are listed for
        // the scrolls to come.
        QTimer::singleShot(0, this, [this] {
            // The view may have been taken away between the paint and this timer, so it is tested
            // again; a destroyed client drops the timer itself.
            if (m_view) m_view->ListLinkBoxes();
        });
        if (m_fullPaints == 1) NotifyPageLoaded(this);
        if (m_fullPaints == 1 && ExitAfterFirstPaint())
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }
}

void QtPageClient::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base class comes first; the view then reads the new size through its window.
    if (m_view) m_view->OnSize();
}

// A key is offered in turn to the context menu, caret browsing, the reader keys, the view's scroll
// keys and at last the base class. The order matters: with caret browsing on, the arrows must move
// the caret before the view can scroll with them.
void QtPageClient::keyPressEvent(QKeyEvent* event) {
    const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (m_view && (event->key() == Qt::Key_Menu || shiftF10)) {
        event->accept();
        // The menu runs its own event loop, and a command chosen there may close the page, so this
        // widget may be gone when the call returns.
        QPointer<QtPageClient> self(this);
        ShowContextMenu(ContextMenuKeyPoint(*m_view));
        // The keys come back to the page when the menu closes.
        if (self && !QApplication::focusWidget()) {
            self->activateWindow();
            self->setFocus(Qt::PopupFocusReason);
        }
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_view && CaretBrowsingKey(this, event)) return;
    // Keys with Ctrl, Alt or Meta pass by the reader but still reach OnKeyDown below, which is not
    // told of the modifiers.
    if (m_view && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int reader = ReaderKeyOf(event->key());
        const bool shift = (modifiers & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
        // The view may be replaced by a followed link before this returns.
        if (reader != 0 && m_view->OnReaderKey(reader, shift)) {
            event->accept();
            if (reader == VK_TAB) SyncFocusWithRing(this);
            return;
        }
    }
    const int key = ViewKeyOf(event->key());
    // The repeat count is at least 1, so that a key event reporting none still moves the page
    // once.
    if (m_view && key != 0 && m_view->OnKeyDown(key, std::max(1, event->count()))) {
        event->accept();
        return;
    }
    // The base class ignores the event, which lets the parent widgets have a key the page did not
    // use.
    QWidget::keyPressEvent(event);
}

// Tells a third click from a single one, as Qt has no event for it. A press close enough in time
// and place to the last double click gives 3, anything else 1.
int QtPageClient::ClickCount(const QPoint& at) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool third =
        m_lastDoubleClick >= 0 &&
        now - m_lastDoubleClick <= QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (at - m_doubleClickAt).manhattanLength() <= QGuiApplication::styleHints()->startDragDistance();
    // Cleared on every press, so one double click can lead to one triple click at most; the press
    // after that is counted afresh.
    m_lastDoubleClick = -1;
    return third ? 3 : 1;
}

void QtPageClient::mousePressEvent(QMouseEvent* event) {
    if (m_view && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_view->OnLButtonPress(p.x(), p.y(), event->modifiers().testFlag(Qt::ShiftModifier), ClickCount(p));
    } else if (m_view && event->button() == Qt::RightButton) {
        const QPoint p = event->position().toPoint();
        // The button press only tells the view; the menu itself opens from contextMenuEvent.
        m_view->OnRButtonDown(p.x(), p.y());
    }
    QWidget::mousePressEvent(event);
}

void QtPageClient::mouseReleaseEvent(QMouseEvent* event) {
    if (m_view && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // The view hears of one release twice, the click first and the end of the selection
        // gesture after it.
        m_view->OnLButtonUp(p.x(), p.y());
        m_view->OnLButtonRelease(p.x(), p.y());
    }
    QWidget::mouseReleaseEvent(event);
}

void QtPageClient::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_view && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // Time and place are kept for ClickCount, which compares the next press with them.
        m_lastDoubleClick = QDateTime::currentMSecsSinceEpoch();
        m_doubleClickAt = p;
        m_view->OnLButtonPress(p.x(), p.y(), false, 2);
        event->accept();
        // The base class must not run here: its default passes a double click on to
        // mousePressEvent, where ClickCount would find the time just stored and report a third
        // click.
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void QtPageClient::mouseMoveEvent(QMouseEvent* event) {
    if (m_view) {
        const QPoint p = event->position().toPoint();
        // A held button alone is not a drag. If the selection recorded no press, because the
        // button went down elsewhere, the move is treated as plain pointer movement.
        if (event->buttons().testFlag(Qt::LeftButton) && m_view->Selection().Gesture().pressed)
            m_view->OnLButtonDrag(p.x(), p.y());
        else
            m_view->OnMouseMove(p.x(), p.y());
    }
    QWidget::mouseMoveEvent(event);
}

void QtPageClient::wheelEvent(QWheelEvent* event) {
    Wheel(event);
}

// Also called by QtPageView for a wheel over its scroll bars, so it uses only the deltas and
// modifiers and not the event's position. The event is accepted even without a view, so that no
// parent scrolls instead.
void QtPageClient::Wheel(QWheelEvent* event) {
    event->accept();
    if (!m_view) return;
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms, a notch a step: away from the user is larger.
        m_zoomRemainder += event->angleDelta().y();
        // Division goes toward zero and the rest is kept with its sign: -130 gives one notch down
        // and leaves -10. Zooming and scrolling have separate remainders, so half a notch of one
        // never counts for the other.
        const int notches = m_zoomRemainder / 120;
        m_zoomRemainder -= notches * 120;
        PageView* view = m_view;
        for (int i = 0; i < std::abs(notches); ++i) {
            const uint16_t id = notches > 0 ? ID_VIEW_ZOOM_IN : ID_VIEW_ZOOM_OUT;
            if (view->Frame())
                view->Frame()->RouteCommand(id);
            else
                view->OnCommand(id);
        }
        return;
    }
    // Touch pads give fractions of a notch; they add up to whole ones.
    m_wheelRemainder += event->angleDelta().y();
    // Three events of 50 add up to 50, 100 and 150: the third gives one notch and leaves 30 for
    // the next.
    const int notches = m_wheelRemainder / 120;
    m_wheelRemainder -= notches * 120;
    if (notches != 0) m_view->OnMouseWheel(notches);
}

bool QtPageClient::focusNextPrevChild(bool next) {
    // With false, Qt does not move the focus along its own chain and delivers Tab as an ordinary
    // key, which is how the focus ring gets it.
    if (m_view) return false;  // the key goes to keyPressEvent
    return QWidget::focusNextPrevChild(next);
}

// The base class would repaint the whole widget on a focus change; accepting the event without
// calling it spares the page that paint. The same holds for focusOutEvent.
void QtPageClient::focusInEvent(QFocusEvent* event) {
    event->accept();
}

void QtPageClient::focusOutEvent(QFocusEvent* event) {
    event->accept();
}

void QtPageClient::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_view) return;
    event->accept();
    const QPoint p =
        event->reason() == QContextMenuEvent::Keyboard ? ContextMenuKeyPoint(*m_view) : event->pos();
    ShowContextMenu(p);
}

// One hook serves all clients and is empty until someone assigns to the returned reference. It is
// called with the filled menu just before that opens.
std::function<void(QMenu&)>& QtPageClient::ContextMenuShownHook() {
    static std::function<void(QMenu&)> hook;
    return hook;
}

void QtPageClient::ShowContextMenu(const QPoint& p) {
    if (!m_view) return;
    // OpenAt must come before the items are made, since what lies under the point decides which
    // commands are listed.
    const bool onLink = m_view->Menu().OpenAt(p.x(), p.y());
    PageFrame* frame = m_view->Frame();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pageContextMenu"));
    for (uint16_t id : ContextMenuCommands(onLink)) {
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(ContextMenuText(id));
        // The id travels with the action, so the choice is read back from it and not from its text
        // or place in the menu.
        action->setProperty("commandId", int(id));
        // Without a frame there is nobody to ask, and every item stays enabled.
        if (frame) action->setEnabled(frame->RouteUpdateCommand(id).enabled);
    }
    if (ContextMenuShownHook()) ContextMenuShownHook()(menu);
    // The status text the right button set stays while the menu is up and
    // after it closes without a choice: the menu shows no prompts.
    QAction* chosen = menu.exec(mapToGlobal(p));
    if (!chosen) return;
    const uint16_t id = uint16_t(chosen->property("commandId").toInt());
    if (frame)
        frame->RouteCommand(id);
    else if (m_view)
        m_view->OnCommand(id);
}

// Page view ---------------------------------------------------------------------

QtPageView::QtPageView(QWidget* parent) : QWidget(parent) {
    m_client = new QtPageClient(this);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_client, 0, 0);
    layout->addWidget(m_vertical, 0, 1);
    layout->addWidget(m_horizontal, 1, 0);
    // The horizontal bar is hidden until a layout finds the page wider than
    // the window (most pages are not): shown at first, it would be hidden by
    // the first layout, whose paint would then be thrown away for a second
    // layout and paint of the taller client.
    m_horizontal->hide();

    m_findBar = new QWidget(this);
    auto* findRow = new QHBoxLayout(m_findBar);
    findRow->setContentsMargins(4, 2, 4, 2);
    findRow->addWidget(new QLabel(tr("Find:"), m_findBar));
    m_findEdit = new QLineEdit(m_findBar);
    // The filter catches Enter, Escape and F3 before the line edit handles them.
    m_findEdit->installEventFilter(this);
    findRow->addWidget(m_findEdit, 1);
    m_findPrevious = new QToolButton(m_findBar);
    m_findPrevious->setText(tr("Previous"));
    m_findPrevious->setToolTip(tr("Previous match (Shift+F3)"));
    findRow->addWidget(m_findPrevious);
    m_findNext = new QToolButton(m_findBar);
    m_findNext->setText(tr("Next"));
    m_findNext->setToolTip(tr("Next match (F3)"));
    findRow->addWidget(m_findNext);
    m_matchCase = new QCheckBox(tr("Match case"), m_findBar);
    findRow->addWidget(m_matchCase);
    m_findStatus = new QLabel(m_findBar);
    // Room for the longest text is kept from the start, so that the edit field does not change its
    // width when a search fails.
    m_findStatus->setMinimumWidth(m_findStatus->fontMetrics().horizontalAdvance(tr("Not found")) + 8);
    findRow->addWidget(m_findStatus);
    auto* close = new QToolButton(m_findBar);
    close->setText(QStringLiteral("\u00d7"));
    close->setToolTip(tr("Close the find bar (Esc)"));
    findRow->addWidget(close);
    layout->addWidget(m_findBar, 2, 0, 1, 2);
    // The bar takes its own height; every other pixel is the page's.
    m_findBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->setRowStretch(0, 1);
    m_findBar->hide();
    // textEdited comes only from the user's typing, so text set by the program would not start a
    // search.
    connect(m_findEdit, &QLineEdit::textEdited, this, [this] { FindTyped(); });
    connect(m_matchCase, &QCheckBox::toggled, this, [this] { FindTyped(); });
    connect(m_findNext, &QToolButton::clicked, this, [this] { FindStep(true); });
    connect(m_findPrevious, &QToolButton::clicked, this, [this] { FindStep(false); });
    connect(close, &QToolButton::clicked, this, [this] { CloseFindBar(); });
    PaintGrey(this);
    // The window works on the client and both bars, so it can be made only after all three exist.
    m_window = std::make_unique<QtViewWindow>(*m_client, m_vertical, m_horizontal);
    // Focus given to the page view goes to the client, where the keys are handled.
    setFocusProxy(m_client);

    for (QScrollBar* bar : {m_vertical, m_horizontal}) {
        // The bars keep their 0 to 100 range: one step is one percent.
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // A click on a bar must not take the keyboard from the page or from a form control.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->installEventFilter(this);
        // actionTriggered comes from the user's actions and not from positions set in code, so the
        // view moving a bar does not come back as another scroll.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar](int action) { BarAction(bar, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar] { BarReleased(bar); });
    }
}

QtPageView::~QtPageView() = default;

// The view is looked up when the queued call runs, not when it is posted: a view replaced
// meanwhile is not touched, and with none left the command is dropped.
void QtPageView::PostCommand(uint16_t id) {
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (PageView* view = View()) view->OnCommand(id);
        },
        Qt::QueuedConnection);
}

void QtPageView::Activated(bool active) {
    PageView* view = View();
    if (!view) return;
    view->OnActivateView(active);
    // The view learns of the activation before the focus moves. A page losing its activation
    // leaves the focus where it is.
    if (active) m_client->setFocus(Qt::OtherFocusReason);
}

void QtPageView::OpenFindBar() {
    m_findBar->show();
    m_findEdit->setFocus(Qt::ShortcutFocusReason);
    // The last query is still in the field; selecting it lets typing replace it and Enter search
    // for it again.
    m_findEdit->selectAll();
    if (PageView* view = View()) view->Find().SetOpen(true);
}

// The query stays in the field for the next opening; only the outcome text is cleared. The focus
// goes back to the page, as the hidden field could not use the keys.
void QtPageView::CloseFindBar() {
    m_findBar->hide();
    m_findStatus->clear();
    if (PageView* view = View()) view->Find().SetOpen(false);
    m_client->setFocus(Qt::OtherFocusReason);
}

void QtPageView::ShowFindOutcome(FindOutcome outcome) {
    // Every outcome other than NotFound clears the text, so an old failure does not stay beside a
    // new match.
    m_findStatus->setText(outcome == FindOutcome::NotFound ? tr("Not found") : QString());
}

void QtPageView::FindTyped() {
    PageView* view = View();
    if (!view) return;
    // The search takes UTF-8, and the size is passed along so that the bytes are copied by length
    // and not up to a zero byte. A change of the match case box also comes here and searches
    // again.
    const QByteArray query = m_findEdit->text().toUtf8();
    ShowFindOutcome(view->Find().AsYouType(std::string(query.constData(), size_t(query.size())),
                                           m_matchCase->isChecked()));
}

void QtPageView::FindStep(bool forward) {
    PageView* view = View();
    if (!view) return;
    const QByteArray query = m_findEdit->text().toUtf8();
    // The query is set on each step, so the command searches for what the field and the box show
    // now, even if nothing was typed since the bar opened.
    view->Find().SetQuery(std::string(query.constData(), size_t(query.size())), m_matchCase->isChecked());
    view->OnCommand(forward ? ID_FIND_NEXT : ID_FIND_PREVIOUS);
}

bool QtPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_findEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift turns the direction round: Enter goes to the next match, Shift+Enter to the
            // previous one. F3 below does the same.
            FindStep(!key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            CloseFindBar();
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            FindStep(!key->modifiers().testFlag(Qt::ShiftModifier));
            return true;
        }
    }
    // The wheel over a bar scrolls the page as over the page itself, instead
    // of moving the bar's thumb on its own.
    if (event->type() == QEvent::Wheel && (watched == m_vertical || watched == m_horizontal)) {
        // Returning true afterwards keeps the bar from handling the same wheel event and moving a
        // second time.
        m_client->Wheel(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Qt sends this after it has worked out the new slider position but before it takes it as the
// value, so a position set here replaces Qt's own.
void QtPageView::BarAction(QScrollBar* bar, int action) {
    const int code = ScrollCodeOf(action);
    PageView* view = View();
    if (code < 0 || !view) return;
    const bool vertical = bar == m_vertical;
    const int position = bar->sliderPosition();
    if (vertical)
        view->OnVScroll(code, position);
    else
        view->OnHScroll(code, position);
    // While the thumb is dragged it follows the pointer; every other action
    // leaves the bar where the view put it.
    if (action != QAbstractSlider::SliderMove)
        bar->setSliderPosition(
            m_window->GetScrollPos(vertical ? ScrollBar::Vertical : ScrollBar::Horizontal));
}

// The end of a drag: the final position is sent first, then the end of the scroll, which carries
// no position.
void QtPageView::BarReleased(QScrollBar* bar) {
    PageView* view = View();
    if (!view) return;
    const int position = bar->sliderPosition();
    if (bar == m_vertical) {
        view->OnVScroll(SB_THUMBPOSITION, position);
        view->OnVScroll(SB_ENDSCROLL, 0);
    } else {
        view->OnHScroll(SB_THUMBPOSITION, position);
        view->OnHScroll(SB_ENDSCROLL, 0);
    }
}

// Factory --------------------------------------------------------------------------

DeviceContext& QtPageViewFactory::WindowlessScreen() {
    // One context is made at the first call and shared by all later callers for the rest of the
    // run.
    static HeadlessDeviceContext context;
    return context;
}

std::unique_ptr<PageViewHost> QtPageViewFactory::CreatePageView(ChildFrameHost& frame) {
    // A frame of another kind gives null, and nothing has been created by then.
    auto* window = dynamic_cast<QtChildWindow*>(&frame);
    if (!window) return nullptr;
    auto* widget = new QtPageView;
    // The widget is made without a parent and handed to the page window, which owns it from here
    // on; the host keeps only a guarded pointer.
    window->SetViewWidget(widget);
    auto host = std::make_unique<QtPageViewHost>(widget);
    // Queued: the activation changes the tool bar, which must not happen
    // while Qt is still showing the windows that made the page active.
    QObject::connect(
        window, &QMdiSubWindow::windowStateChanged, widget,
        [widget](Qt::WindowStates before, Qt::WindowStates now) {
            const bool was = before.testFlag(Qt::WindowActive);
            const bool is = now.testFlag(Qt::WindowActive);
            // The signal also comes for minimising and maximising; only a change of the active
            // flag is passed on. With the widget as context, a queued call is dropped if the
            // widget has gone by then.
            if (was != is) widget->Activated(is);
        },
        Qt::QueuedConnection);
    return host;
}
