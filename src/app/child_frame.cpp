// Documented in child_frame.h
#include "app/child_frame.h"

#include "platform/frame_host.h"

CHtmlChildWnd::~CHtmlChildWnd() { Destroy(); }

bool CHtmlChildWnd::Create(FrameHost& frame, const std::string& title) {
    // A second call keeps the existing window and its title.
    if (m_host) return true;
    m_host = frame.CreateChildFrame(*this);
    if (!m_host) return false;
    m_host->SetTitle(title);
    return true;
}

void CHtmlChildWnd::ShowMaximized() {
    if (m_host) m_host->ShowMaximized();
}

void CHtmlChildWnd::Destroy() {
    // The member is cleared before the call, so a nested Destroy or OnHostDestroyed finds it null
    // and the window is destroyed once.
    ChildFrameHost* host = m_host;
    m_host = nullptr;
    if (host) host->Destroy();
}

bool CHtmlChildWnd::OnClose() {
    if (!m_closeQuery) return true;
    return m_closeQuery(*this);
}
