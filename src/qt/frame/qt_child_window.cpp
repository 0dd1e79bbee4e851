// Documented in qt_child_window.h
#include "qt/frame/qt_child_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPalette>
#include <QShowEvent>

#include "app/page_window.h"
#include "qt/frame/toolbar_icons.h"

// Hosts one page in the MDI area and keeps its core object, m_child, informed. A close request is
// put to m_child, which may refuse it, while Destroy drops m_child first and so closes without
// asking or reporting back. Filling the area is tracked in m_filling, apart from Qt's window
// state: ShowMaximized sets it, ShowFramed clears it, and an event filter on the area's viewport
// refits the window while it is set.
QColor QtChildWindow::PageBackground() {
    return QColor(192, 192, 192);
}

QtChildWindow::QtChildWindow(ChildFrameEvents& child, QWidget* parent)
    : QMdiSubWindow(parent), m_child(&child) {
    // Closing also deletes the window, so no pointer to it may be used after an accepted close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kPageWindowFlags);
    setWindowIcon(ProgramIcon());
    // Until the view is put in, the window shows the page's empty background.
    auto* blank = new QWidget;
    QPalette palette = blank->palette();
    palette.setColor(QPalette::Window, PageBackground());
    blank->setPalette(palette);
    blank->setAutoFillBackground(true);
    setWidget(blank);
}

QtChildWindow::~QtChildWindow() {
    // Reached with m_child set when the window goes by a way other than Destroy, such as the main
    // window deleting it.
    if (m_child) m_child->OnHostDestroyed();
}

void QtChildWindow::SetTitle(const std::string& title) {
    setWindowTitle(QString::fromStdString(title));
}

void QtChildWindow::ShowMaximized() {
    const bool was = m_filling;
    m_filling = true;
    // Leaves Qt's own maximized or minimized state first, so that the geometry set below holds.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) setWindowState(Qt::WindowNoState);
    // Changing the flags hides a visible widget, hence the show() further down.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    FillArea();
    show();
    raise();
    // A repeated call only refits the window; the signal marks a real change.
    if (!was) emit FillingChanged();
}

void QtChildWindow::ShowFramed() {
    if (!m_filling) return;
    m_filling = false;
    setWindowFlags(kPageWindowFlags);
    show();
    emit FillingChanged();
}

void QtChildWindow::FillArea() {
    QMdiArea* area = mdiArea();
    if (!area) return;
    QWidget* viewport = area->viewport();
    // The filter follows the window if it is moved to another area, and is installed once per
    // viewport.
    if (viewport != m_watchedViewport) {
        if (m_watchedViewport) m_watchedViewport->removeEventFilter(this);
        viewport->installEventFilter(this);
        m_watchedViewport = viewport;
    }
    setGeometry(viewport->rect());
}

bool QtChildWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter stays installed after ShowFramed, so m_filling decides whether a resize matters.
    if (watched == m_watchedViewport && event->type() == QEvent::Resize && m_filling) FillArea();
    return QMdiSubWindow::eventFilter(watched, event);
}

void QtChildWindow::changeEvent(QEvent* event) {
    QMdiSubWindow::changeEvent(event);
    // The title bar's maximize button (or a double click on the title) asks
    // for Qt's maximized state: the window fills the area instead.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized)) {
        // Queued so that Qt finishes its own state change first. ShowMaximized then clears the
        // maximized state, so the event this causes does not lead back here.
        QMetaObject::invokeMethod(
            this, [this] { ShowMaximized(); }, Qt::QueuedConnection);
    }
}

void QtChildWindow::SetViewWidget(QWidget* view) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, PageBackground());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    QWidget* old = widget();
    setWidget(view);
    // setWidget lets go of the former widget without deleting it.
    delete old;
}

void QtChildWindow::Destroy() {
    // The core has let go of this window already; it must not be told again.
    m_child = nullptr;
    // Makes closeEvent skip the question to the page.
    m_destroying = true;
    close();
}

void QtChildWindow::closeEvent(QCloseEvent* event) {
    if (!m_destroying && m_child && !m_child->OnClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void QtChildWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    // Also emitted when ShowMaximized or ShowFramed shows the window again after a change of
    // flags.
    emit Shown();
}
