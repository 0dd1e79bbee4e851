// FrameHost: what the main frame (MainFrame) asks of the platform's main
// window: its tool bar with the history box, its status bar, its menu bar and
// accelerators, its page windows (MDI children), and closing it. ProgramHost:
// what start-up asks of the platform before and around the main window.
// FrameEvents and ChildFrameEvents: what the platform's windows tell the core
// back (MainFrame and PageWindow implement them).
//
// The core decides; the platform only carries out. The menu bar, tool bar and
// prompts are given as the tables of platform/command_ids.h; commands come
// back to the core through FrameEvents (RouteCommand, RouteUpdateCommand,
// OnMenuSelect).
//
// History-box indices run from 0 to HistoryBoxCount() - 1; a selection of -1
// means no item is selected. The box behaves as a plain drop-down list: adding
// or deleting an item never selects one by itself, and deleting the selected
// item leaves nothing selected.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/command_ids.h"

class ChildFrameHost;

// What the main window tells the core's main frame: the commands of menu
// items, tool-bar buttons and accelerators, highlights, the history box, page
// window changes and its own closing.
class FrameEvents {
public:
    virtual ~FrameEvents() = default;

    // Runs command id; false when nobody handles it (a command nobody
    // handles is enabled and does nothing).
    virtual bool RouteCommand(uint16_t id) = 0;
    // The state command id is shown in (enabled, checked).
    virtual CommandState RouteUpdateCommand(uint16_t id) = 0;
    // A menu item or tool-bar button is highlighted (id 0: a submenu or a
    // separator); OnMenuExit: the menu closed or the pointer left the button.
    virtual void OnMenuSelect(uint16_t id) = 0;
    virtual void OnMenuExit() = 0;
    // The user picked an item of the history box.
    virtual void OnHistorySelChange() = 0;
    // The active page window changed (opened, closed or switched).
    virtual void OnChildActivate() = 0;
    // The main window is closing; true when it may go.
    virtual bool OnClose() = 0;
    // The main window is about to go: the core forgets it.
    virtual void OnDestroy() = 0;
};

// What a page window tells the core's page window.
class ChildFrameEvents {
public:
    virtual ~ChildFrameEvents() = default;

    // The user asked to close the window: true when it may close.
    virtual bool OnClose() = 0;
    // The platform window is gone (for example because the main window
    // closed): the core no longer has a window.
    virtual void OnHostDestroyed() = 0;
};

class FrameHost {
public:
    virtual ~FrameHost() = default;

    // Window creation. Each returns false when that part cannot be made.
    // Replaces the tool bar's positions with items (pictures, widths and the
    // place of the history box as the items say).
    virtual bool SetToolBar(std::span<const ToolBarItem> items) = 0;
    // Makes the history box in the tool bar's HistoryBox place: a drop-down list
    // of width pixels whose list part is listHeight pixels high.
    virtual bool CreateHistoryBox(int width, int listHeight) = 0;
    // Makes the status bar: the message pane and the CAP, NUM and SCRL indicators.
    virtual bool CreateStatusBar() = 0;

    // Shows or hides the tool bar and the status bar.
    virtual void ShowToolBar(bool show) = 0;
    virtual bool IsToolBarVisible() const = 0;
    virtual void ShowStatusBar(bool show) = 0;
    virtual bool IsStatusBarVisible() const = 0;

    // Message pane: sets its text and repaints the status bar before returning.
    virtual void SetMessageText(const std::string& text) = 0;
    virtual std::string MessageText() const = 0;

    // History box.
    virtual void ShowHistoryBox(bool show) = 0;
    virtual int HistoryBoxCount() const = 0;
    virtual std::string HistoryBoxText(int index) const = 0;
    // Appends text as the last item; returns its index, or -1 when it cannot.
    virtual int HistoryBoxAppend(const std::string& text) = 0;
    virtual void HistoryBoxDelete(int index) = 0;
    virtual void HistoryBoxSelect(int index) = 0;
    virtual int HistoryBoxSelection() const = 0;

    // Menu bar and accelerators, from the tables of platform/command_ids.h.
    virtual void SetMenuBar(MenuSet set) = 0;
    // Asks FrameEvents::RouteUpdateCommand again for every command shown
    // (menu items and tool-bar buttons), after the core's state changed.
    virtual void RefreshCommandStates() = 0;

    // Page windows (MDI children).
    virtual bool HasActiveChild() const = 0;
    virtual void MaximizeActiveChild() = 0;
    virtual void CascadeChildren() = 0;
    virtual void TileChildren() = 0;
    // Activates the page window after the active one (the MDI next-window request).
    virtual void ActivateNextChild() = 0;
    // Makes a page window for child, hidden until it is shown; null when it
    // cannot be made. The window lives until ChildFrameHost::Destroy or until
    // the main window goes; child must outlive it.
    virtual ChildFrameHost* CreateChildFrame(ChildFrameEvents& child) = 0;

    // Main window.
    virtual void SetTitle(const std::string& title) = 0;
    // Shows the main window maximized and paints it.
    virtual void ShowMaximized() = 0;
    // Asks the main window to close once the current event is handled (the
    // program then ends, as when the user closes it).
    virtual void PostClose() = 0;
};

// The child frame's platform window: one page window in the main window.
class ChildFrameHost {
public:
    virtual ~ChildFrameHost() = default;

    virtual void SetTitle(const std::string& title) = 0;
    virtual void ShowMaximized() = 0;
    // Closes the window without asking the core (the program closes pages
    // itself; only the user's close request goes through
    // ChildFrameEvents::OnClose).
    virtual void Destroy() = 0;
};

// An RGB colour of the dialogs.
struct DialogRgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class ProgramHost {
public:
    virtual ~ProgramHost() = default;

    // Background and text colour of every dialog and message box.
    virtual void SetDialogColours(DialogRgb background, DialogRgb text) = 0;
    // Makes the main window that hosts frame; null when it cannot be made.
    // The window exists, hidden, until the returned object is destroyed.
    virtual std::unique_ptr<FrameHost> CreateMainWindow(FrameEvents& frame) = 0;
    // Makes the pointer shown over links (the magnifying glass); false when it
    // cannot be made.
    virtual bool LoadLinkCursor() = 0;
};
