// MainFrame: the program's main window as the core sees it. It carries the
// menus, the tool bar with the history box (the titles of visited pages) and
// the status bar, and it routes every command: to the open page first, then
// to its own handlers, then to the application object.
//
// Its construction loads the settings and its destruction finishes them
// (saves them, or stores only the save-on-exit answer); its window is made by
// OnCreate on a FrameHost of the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/shared_palette.h"
#include "platform/command_ids.h"
#include "platform/frame_host.h"
#include "view/frame_parts.h"

class MessageBox;
struct AppSettings;

class MainFrame : public CommandTarget, public PageFrame, public HistoryBox, public FrameEvents {
public:
    // Loads the settings file into settings (LoadSettings); settings must
    // outlive the frame. messages, when given (it must outlive the frame
    // too), tells the user at exit that a read-only settings file was left
    // alone.
    explicit MainFrame(AppSettings& settings, MessageBox* messages = nullptr);
    // Finishes the settings (FinishSettingsOnExit). The window must be gone.
    ~MainFrame() override;
    MainFrame(const MainFrame&) = delete;
    MainFrame& operator=(const MainFrame&) = delete;

    // Window creation on host: the first tool bar, the history box in its
    // place, the status bar and menu 2. Returns 0, or -1 when a part cannot be
    // made (the program then does not start).
    int OnCreate(FrameHost& host);
    // The platform window is about to go: the frame forgets it.
    void OnDestroy() override { m_host = nullptr; }
    // The platform window; null before OnCreate and after OnDestroy.
    FrameHost* Host() const override { return m_host; }

    AppSettings& Settings() { return m_settings; }

    // Sets the message pane's text and repaints the status bar at once.
    void SetStatusText(const std::string& text) override;

    // History box (view/frame_parts.h); the last selection is
    // lastHistorySelection.
    void AddHistoryTitle(const std::string& text) override;
    void RemoveHistoryTitle(const std::string& text) override;
    void ClearHistoryTitles() override;
    std::optional<int> HistoryBoxSelection() const override;
    std::string HistoryBoxText(int index) const override;
    int16_t LastHistorySelection() const override { return lastHistorySelection; }
    // The history box selection as last recorded; 0 after creation.
    int16_t lastHistorySelection = 0;

    // The palette shared by the pictures of the page shown; deleted when a
    // page's document goes and, if one is left, at destruction.
    SharedPalette sharedPalette;

    // Command routing, called by the platform for menu items, tool-bar
    // buttons and accelerators. RouteCommand returns false when nobody
    // handles id; a command nobody handles is enabled and does nothing.
    bool RouteCommand(uint16_t id) override;
    CommandState RouteUpdateCommand(uint16_t id) override;
    // The page's handlers (document, view) come before the frame's own; the
    // application's after them. The targets must outlive their registration.
    void AddPageTarget(CommandTarget* target);
    void RemovePageTarget(CommandTarget* target);
    void SetAppTarget(CommandTarget* target) { m_appTarget = target; }

    // The frame's own commands: tool-bar and status-bar toggles, Cascade,
    // Tile, Exit and Save Settings On Exit.
    bool OnCommand(uint16_t id) override;
    bool OnUpdateCommand(uint16_t id, CommandState* state) override;

    // A menu item or tool-bar button is highlighted: the message pane shows
    // the prompt of command id, blank when it has none (a submenu or a
    // separator is id 0). OnMenuExit: the menu closed or the pointer left the
    // button; the pane shows the idle text again.
    void OnMenuSelect(uint16_t id) override;
    void OnMenuExit() override;

    // The user picked an item of the history box. Runs the handler set with
    // SetHistorySelectionHandler (the history's selection operation).
    void OnHistorySelChange() override;
    void SetHistorySelectionHandler(std::function<void()> handler) {
        m_historySelection = std::move(handler);
    }

    // The active page window changed (opened, closed or switched): menu 3 and
    // its accelerators while a page window is active, menu 2 otherwise.
    void OnChildActivate() override;
    // The menu set shown now.
    MenuSet CurrentMenuSet() const { return m_menuSet; }

    // The main window is closing: every page closes without a question (the
    // handler set with SetCloseAllPagesHandler), then the window may go.
    // Always true.
    bool OnClose() override;
    void SetCloseAllPagesHandler(std::function<void()> handler) { m_closeAllPages = std::move(handler); }

private:
    // Index of the history box item whose text equals text (ASCII case
    // folded), or -1.
    int FindHistoryTitle(const std::string& text) const;

    AppSettings& m_settings;
    MessageBox* m_messages = nullptr;
    FrameHost* m_host = nullptr;
    MenuSet m_menuSet = MenuSet::NoPage;
    std::vector<CommandTarget*> m_pageTargets;
    CommandTarget* m_appTarget = nullptr;
    std::function<void()> m_historySelection;
    std::function<void()> m_closeAllPages;
};
