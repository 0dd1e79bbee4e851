// QtChildWindow: the page window (PageWindow's platform window), a
// QMdiSubWindow in the main window's MDI area. It holds the page's view
// widget on the light grey background of a page. A close request goes to
// PageWindow::OnClose, which may refuse it; Destroy closes without asking.
//
// A page window shown "maximized" fills the MDI area without a frame rather
// than taking Qt's maximized state: in that state Qt puts minimize, restore
// and a close button in the menu bar, and the close button cannot be taken
// away, though pages close only by navigating. The main window's title then
// names the page, as for a maximized window. Cascade and Tile give the
// windows their frame back, whose title bar has no close button either.
#pragma once

#include <QMdiSubWindow>

#include "platform/frame_host.h"

class QtChildWindow final : public QMdiSubWindow, public ChildFrameHost {
    Q_OBJECT

public:
    explicit QtChildWindow(ChildFrameEvents& child, QWidget* parent = nullptr);
    ~QtChildWindow() override;

    void SetTitle(const std::string& title) override;
    void ShowMaximized() override;
    void Destroy() override;

    // Whether the window fills the MDI area (ShowMaximized), and the way
    // back to a framed window that Cascade and Tile arrange.
    bool IsFilling() const { return m_filling; }
    void ShowFramed();

    // Puts the page's view widget in the window (the window takes it over).
    void SetViewWidget(QWidget* view);
    QWidget* ViewWidget() const { return widget(); }

    ChildFrameEvents* Child() const { return m_child; }

    // The light grey of a page, RGB(192, 192, 192).
    static QColor PageBackground();

    // Pages close by navigating: the window has a title, minimize and
    // maximize, but no close button or system menu that would offer a close
    // that the page refuses.
    static constexpr Qt::WindowFlags kPageWindowFlags =
        Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint;

signals:
    // The window was shown (the main window's menu then follows the page).
    void Shown();
    // The window began or stopped filling the MDI area.
    void FillingChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillArea();

    ChildFrameEvents* m_child;
    bool m_destroying = false;
    bool m_filling = false;
    QWidget* m_watchedViewport = nullptr;
};
