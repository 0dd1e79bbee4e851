// PageWindow: the frame of one page window inside the main window. The
// document template makes one per opened page and shows it maximized; the
// page's view lives inside it.
//
// The user cannot close a page window: a close request from the user goes to
// the close query (the document's CanCloseFrame, which says why and refuses).
// The program closes page windows itself, through Destroy.
#pragma once

#include <functional>
#include <string>

#include "platform/frame_host.h"

class PageWindow : public ChildFrameEvents {
public:
    PageWindow() = default;
    ~PageWindow() override;
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    // Makes the page window in the main window; false when it cannot be made.
    bool Create(FrameHost& frame, const std::string& title);
    // Shows the page window maximized, filling the main window.
    void ShowMaximized();
    // Closes the page window without asking; safe to call more than once.
    void Destroy();

    // The user asked to close the window: returns true when it may close.
    // Without a close query the window may close.
    bool OnClose() override;
    // The query asked by OnClose; the document sets it to its CanCloseFrame.
    void SetCloseQuery(std::function<bool(PageWindow&)> query) { m_closeQuery = std::move(query); }

    // Called by the platform when its window is gone (for example when the
    // main window closes): the frame no longer has a window.
    void OnHostDestroyed() override { m_host = nullptr; }

    // The platform window; null before Create and after Destroy.
    ChildFrameHost* Host() const { return m_host; }

private:
    ChildFrameHost* m_host = nullptr;
    std::function<bool(PageWindow&)> m_closeQuery;
};
