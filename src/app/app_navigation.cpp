#include "app/app_navigation.h"

#include "app/document_template.h"
#include "app/main_frame.h"
#include "app/viewer_app.h"
#include "doc/page_document.h"
#include "doc/url.h"
#include "platform/frame_host.h"
#include "view/page_view_adapter.h"

// Documented in app_navigation.h
AppNavigation::AppNavigation(ViewerApp& app) : m_app(app) {}
AppNavigation::~AppNavigation() = default;

ShownPage& AppNavigation::Shown() {
    DocumentTemplate* documents = m_app.Documents();
    return documents ? documents->Shown() : m_noTemplate;
}

PageDocument* AppNavigation::OpenDocument(const std::string& path) {
    DocumentTemplate* documents = m_app.Documents();
    if (!documents) return nullptr;
    // The page swap has set the shown URL to the page's URL already.
    return documents->OpenDocument(path);
}

void AppNavigation::CloseDocument(PageDocument* document) {
    // The template closes the page shown before as soon as a new one is
    // open, so this usually finds the document gone and does nothing.
    if (auto* documents = dynamic_cast<PageDocumentTemplate*>(m_app.Documents()))
        documents->CloseDocument(document);
}

bool AppNavigation::ContinueReading(PageDocument* shown) {
    auto* documents = dynamic_cast<PageDocumentTemplate*>(m_app.Documents());
    return documents && documents->ContinueReading(shown);
}

PageViewInterface* AppNavigation::ViewOf(PageDocument* document) {
    DocumentTemplate* documents = m_app.Documents();
    PageView* view = documents ? documents->ViewOf(document) : nullptr;
    if (!view) return nullptr;
    m_viewAdapter = std::make_unique<PageViewAdapter>(*view);
    return m_viewAdapter.get();
}

std::string AppNavigation::TitleOf(PageDocument* document) {
    return document ? document->content.title : std::string();
}

void AppNavigation::SetStatusText(const std::string& text) {
    if (MainFrame* frame = m_app.Frame()) frame->SetStatusText(text);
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

HistoryBox* AppNavigation::HistoryTitles() {
    return m_app.Frame();
}
