// Documented in qt_child_window.h
#include "platform/qt/frame/qt_child_window.h"

#include <QCloseEvent>
#include <QPalette>
#include <QShowEvent>

#include "app/child_frame.h"
#include "platform/qt/frame/toolbar_icons.h"

QColor QtChildWindow::PageBackground() { return QColor(192, 192, 192); }

QtChildWindow::QtChildWindow(CHtmlChildWnd& child, QWidget* parent) : QMdiSubWindow(parent), m_child(&child) {
    // An accepted close deletes the window, so both a user's close and Destroy end in the
    // destructor.
    setAttribute(Qt::WA_DeleteOnClose);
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
    // After a user's close m_child is still set and the core hears of it here; after Destroy it is
    // null and the core is not called.
    if (m_child) m_child->OnHostDestroyed();
}

void QtChildWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void QtChildWindow::ShowMaximized() { showMaximized(); }

void QtChildWindow::SetViewWidget(QWidget* view) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, PageBackground());
    view->setPalette(palette);
    view->setAutoFillBackground(true);
    // Fetched before setWidget, after which widget() returns the new view. The view passed in must
    // not be the one already held, or it would be deleted here.
    QWidget* old = widget();
    setWidget(view);
    delete old;
}

void QtChildWindow::Destroy() {
    // The core has let go of this window already; it must not be told again.
    m_child = nullptr;
    m_destroying = true;
    // close() runs closeEvent at once, so both members must be set before it.
    close();
}

void QtChildWindow::closeEvent(QCloseEvent* event) {
    if (!m_destroying && m_child && !m_child->OnClose()) {
        // An ignored event keeps the window open and undeleted.
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void QtChildWindow::showEvent(QShowEvent* event) {
    QMdiSubWindow::showEvent(event);
    emit Shown();
}
