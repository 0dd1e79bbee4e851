// QtMainWindow: the program's main window (MainFrame's platform window): a
// QMainWindow with a QMdiArea for the page windows, one QAction per command
// (menu text, status-bar prompt, accelerator and button picture from the
// command table), the tool bar with the history box, and the status bar with
// the message pane and the CAP, NUM and SCRL indicators.
//
// It translates and carries out; every decision is MainFrame's: commands go
// to RouteCommand, enabling and check marks come from RouteUpdateCommand, the
// prompts shown while an item is highlighted from OnMenuSelect.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/frame_host.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QToolBar;
class QWidgetAction;
class QtChildWindow;

class QtMainWindow final : public QMainWindow, public FrameHost {
    Q_OBJECT

public:
    explicit QtMainWindow(FrameEvents& frame);
    ~QtMainWindow() override;

    // FrameHost
    bool SetToolBar(std::span<const ToolBarItem> items) override;
    bool CreateHistoryBox(int width, int listHeight) override;
    bool CreateStatusBar() override;
    void ShowToolBar(bool show) override;
    bool IsToolBarVisible() const override;
    void ShowStatusBar(bool show) override;
    bool IsStatusBarVisible() const override;
    void SetMessageText(const std::string& text) override;
    std::string MessageText() const override;
    void ShowHistoryBox(bool show) override;
    int HistoryBoxCount() const override;
    std::string HistoryBoxText(int index) const override;
    int HistoryBoxAppend(const std::string& text) override;
    void HistoryBoxDelete(int index) override;
    void HistoryBoxSelect(int index) override;
    int HistoryBoxSelection() const override;
    void SetMenuBar(MenuSet set) override;
    void RefreshCommandStates() override;
    bool HasActiveChild() const override;
    void MaximizeActiveChild() override;
    void CascadeChildren() override;
    void TileChildren() override;
    void ActivateNextChild() override;
    ChildFrameHost* CreateChildFrame(ChildFrameEvents& child) override;
    void SetTitle(const std::string& title) override;
    void ShowMaximized() override;
    void PostClose() override;

    // For the page code of the Qt layer and for tests.
    QAction* CommandAction(uint16_t id) const;
    QMdiArea* MdiArea() const { return m_mdi; }
    QToolBar* ToolBar() const { return m_toolBar; }
    QComboBox* HistoryBox() const { return m_historyBox; }
    QLabel* MessagePane() const { return m_message; }
    // The indicator label for CAP (0), NUM (1) and SCRL (2).
    QLabel* Indicator(int index) const;
    // Reads the three lock keys again and shows them in the indicators.
    void RefreshIndicators();

    // Files dropped on the window: each local file or folder (a file URL)
    // goes to open, in the order of the drop, one after another, so the last
    // is the page shown. Without a handler drops are refused.
    void SetOpenDroppedPath(std::function<void(const std::string& path)> open) {
        m_openDropped = std::move(open);
    }
    // The local paths a drop of mime carries (file URLs only), in order.
    static std::vector<std::string> DroppedPaths(const QMimeData* mime);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The window's title: the frame's, and " - [page]" while a page window
    // fills the MDI area.
    void RefreshTitle();
    void CreateActions();
    QMenu* BuildMenu(const MenuEntry& popup, QWidget* parent);
    // The command of an action; 0 for one that is not a command's.
    static uint16_t ActionId(const QAction* action);
    void ChildWindowGone();

    FrameEvents& m_frame;
    QMdiArea* m_mdi = nullptr;
    QString m_baseTitle;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_historyBox = nullptr;
    // The history box's place in the tool bar; kept across tool-bar changes,
    // so the box keeps its items when the page tool bar replaces the first.
    QWidgetAction* m_historyPlace = nullptr;
    // Gaps of the current tool bar, made for it and deleted with it.
    std::vector<QAction*> m_toolBarGaps;
    QLabel* m_message = nullptr;
    QLabel* m_indicators[3] = {};
    std::map<uint16_t, QAction*> m_actions;
    std::vector<QMenu*> m_menus;
    bool m_closing = false;
    std::function<void(const std::string& path)> m_openDropped;
};
