#include "app/app_navigation.h"

#include "app/document_template.h"
#include "app/main_frame.h"
#include "app/viewer_app.h"
#include "doc/quillet_doc.h"
#include "platform/frame_host.h"
#include "doc/url.h"
#include "view/quillet_view_adapter.h"

// Documented in app_navigation.h
AppNavigation::AppNavigation(CViewerApp& app) : m_app(app) {}
AppNavigation::~AppNavigation() = default;

ShownPage& AppNavigation::Shown() {
    DocumentTemplate* documents = m_app.Documents();
    return documents ? documents->Shown() : m_noTemplate;
}

CQuilletDoc* AppNavigation::OpenDocument(const std::string& path) {
    DocumentTemplate* documents = m_app.Documents();
    if (!documents) return nullptr;
    // The page swap has set the shown URL to the page's URL already.
    return documents->OpenDocument(path);
}

void AppNavigation::CloseDocument(CQuilletDoc* document) {
    // The template closes the page shown before as soon as a new one is
    // open, so this usually finds the document gone and does nothing.
    if (auto* documents = dynamic_cast<QuilletDocumentTemplate*>(m_app.Documents()))
        documents->CloseDocument(document);
}

PageViewInterface* AppNavigation::ViewOf(CQuilletDoc* document) {
    DocumentTemplate* documents = m_app.Documents();
    CQuilletView* view = documents ? documents->ViewOf(document) : nullptr;
    if (!view) return nullptr;
    m_viewAdapter = std::make_unique<QuilletViewAdapter>(*view);
    return m_viewAdapter.get();
}

std::string AppNavigation::TitleOf(CQuilletDoc* document) { return document ? document->content.title : std::string(); }

void AppNavigation::SetStatusText(const std::string& text) {
    if (CMainFrame* frame = m_app.MainFrame()) frame->SetStatusText(text);
}

void AppNavigation::BeginWaitCursor() {
    if (m_waitCursor) m_waitCursor(true);
}

void AppNavigation::EndWaitCursor() {
    if (m_waitCursor) m_waitCursor(false);
}

void AppNavigation::IdleUpdate() {
    if (FrameHost* window = m_app.MainWindow()) window->RefreshCommandStates();
}

HistoryBox* AppNavigation::HistoryTitles() { return m_app.MainFrame(); }
