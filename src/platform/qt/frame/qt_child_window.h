// QtChildWindow: the page window (CHtmlChildWnd's platform window), a
// QMdiSubWindow in the main window's MDI area. It holds the page's view
// widget on the light grey background of a page. A close request from the
// user goes to CHtmlChildWnd::OnClose, which may refuse it; Destroy closes
// without asking.
#pragma once

#include <QMdiSubWindow>

#include "platform/frame_host.h"

class CHtmlChildWnd;

class QtChildWindow final : public QMdiSubWindow, public ChildFrameHost {
    Q_OBJECT

public:
    explicit QtChildWindow(CHtmlChildWnd& child, QWidget* parent = nullptr);
    ~QtChildWindow() override;

    void SetTitle(const std::string& title) override;
    void ShowMaximized() override;
    void Destroy() override;

    // Puts the page's view widget in the window (the window takes it over).
    void SetViewWidget(QWidget* view);
    QWidget* ViewWidget() const { return widget(); }

    CHtmlChildWnd* Child() const { return m_child; }

    // The light grey of a page, RGB(192, 192, 192).
    static QColor PageBackground();

signals:
    // The window was shown (the main window's menu then follows the page).
    void Shown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CHtmlChildWnd* m_child;
    bool m_destroying = false;
};
