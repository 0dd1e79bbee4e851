// Documented in page_window.h
#include "app/page_window.h"

#include "platform/frame_host.h"

PageWindow::~PageWindow() {
    Destroy();
}

bool PageWindow::Create(FrameHost& frame, const std::string& title) {
    // A repeated call keeps the existing window and ignores the new title.
    if (m_host) return true;
    m_host = frame.CreateChildFrame(*this);
    if (!m_host) return false;
    m_host->SetTitle(title);
    return true;
}

void PageWindow::ShowMaximized() {
    if (m_host) m_host->ShowMaximized();
}

void PageWindow::Destroy() {
    ChildFrameHost* host = m_host;
    // Cleared before the host call, so a nested or later Destroy finds null and does nothing.
    m_host = nullptr;
    if (host) host->Destroy();
}

bool PageWindow::OnClose() {
    // Calling an empty std::function would throw.
    if (!m_closeQuery) return true;
    return m_closeQuery(*this);
}
