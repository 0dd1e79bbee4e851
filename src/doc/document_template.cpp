// Documented in document_template.h
#include "doc/document_template.h"

#include <algorithm>

#include "app/child_frame.h"
#include "app/main_frame.h"
#include "platform/frame_host.h"
#include "platform/headless/headless_device_context.h"
#include "view/quillet_view.h"
#include "doc/url.h"

CQuilletDoc* activeDocument = nullptr;

// One open page. The members go in reverse order: the platform view first,
// then the view (its controls), the page window, the document last.
struct QuilletDocumentTemplate::Page {
    std::unique_ptr<CQuilletDoc> document;
    std::unique_ptr<CHtmlChildWnd> frame;
    std::unique_ptr<CQuilletView> view;
    std::unique_ptr<PageViewHost> host;
};

namespace {

// The file name of path, for the page window's first caption.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The context a page without a platform window makes its fonts on.
HeadlessDeviceContext& WindowlessScreen() {
    static HeadlessDeviceContext context;
    return context;
}

}  // namespace

// Documented in document_template.h
QuilletDocumentTemplate::QuilletDocumentTemplate(CViewerApp& app, AppSettings& settings, MessageBox& messages,
                                                 SaveDialog* saveDialog, PageViewFactory* views)
    : m_app(app), m_settings(settings), m_messages(messages), m_saveDialog(saveDialog), m_views(views) {
    m_app.SetDocumentTemplate(this);
}

// Documented in document_template.h
QuilletDocumentTemplate::~QuilletDocumentTemplate() {
    CloseAllDocuments();
    m_retired.clear();
    if (m_app.Documents() == this) m_app.SetDocumentTemplate(nullptr);
}

// Documented in app/viewer_app.h
CQuilletDoc* QuilletDocumentTemplate::OpenPage(const std::string& url, const std::string& path) {
    // Pages closed before are no longer on any call stack now.
    m_retired.clear();
    SetCurrentUrl(url);
    CQuilletDoc* const previousActive = activeDocument;
    CMainFrame* const mainFrame = m_app.MainFrame();
    FrameHost* const window = m_app.MainWindow();

    auto page = std::make_unique<Page>();
    DocumentEnvironment environment;
    environment.history = &m_app.navHistory;
    environment.settings = &m_settings;
    environment.messages = &m_messages;
    environment.saveDialog = m_saveDialog;
    environment.mainFrame = [app = &m_app] { return app->MainFrame(); };
    page->document = std::make_unique<CQuilletDoc>(std::move(environment));
    CQuilletDoc* const document = page->document.get();

    page->frame = std::make_unique<CHtmlChildWnd>();
    if (window) page->frame->Create(*window, FileNameOf(path));
    page->frame->SetCloseQuery([document](CHtmlChildWnd& frame) { return document->CanCloseFrame(frame); });
    document->SetFrame(page->frame.get());
    document->SetTitle(FileNameOf(path));

    page->view = std::make_unique<CQuilletView>(m_settings, m_app.navHistory);
    CQuilletView* const view = page->view.get();
    view->layout.zoomPercent = m_pages.empty() ? m_zoomPercent : m_pages.back()->view->layout.zoomPercent;
    view->document = &document->content;
    view->pageDocument = document;
    view->mainFrame = mainFrame;
    if (mainFrame) view->sharedPalette = &mainFrame->sharedPalette;
    document->SetView(view);
    // Before every full layout the caption becomes the page's URL.
    view->beforeFullPass = [document] { document->SetTitle(CurrentUrl); };
    if (m_views && page->frame->Host()) page->host = m_views->CreatePageView(*page->frame->Host(), *view);
    if (page->host) {
        view->window = &page->host->Window();
        view->AttachControls(page->host->Controls());
    }
    view->OnCreate(page->host ? page->host->ScreenContext() : WindowlessScreen());

    if (!document->OnOpenDocument(path)) {
        // The page shown before stays the page the user works with.
        Retire(std::move(page));
        activeDocument = previousActive;
        return nullptr;
    }
    document->SetPathName(path);
    if (mainFrame) {
        mainFrame->AddPageTarget(view);
        mainFrame->AddPageTarget(document);
    }

    // One page at a time: the pages open before this one close.
    std::vector<std::unique_ptr<Page>> before = std::move(m_pages);
    m_pages.clear();
    m_pages.push_back(std::move(page));
    page.reset();
    for (std::unique_ptr<Page>& old : before) Retire(std::move(old));
    activeDocument = document;

    m_pages.back()->frame->ShowMaximized();
    if (mainFrame) mainFrame->OnChildActivate();
    return document;
}

// Documented in app/viewer_app.h
void QuilletDocumentTemplate::CloseAllDocuments() {
    std::vector<std::unique_ptr<Page>> pages = std::move(m_pages);
    m_pages.clear();
    for (std::unique_ptr<Page>& page : pages) Retire(std::move(page));
}

// Documented in document_template.h
void QuilletDocumentTemplate::CloseDocument(CQuilletDoc* document) {
    auto found = std::find_if(m_pages.begin(), m_pages.end(),
                              [document](const std::unique_ptr<Page>& page) { return page->document.get() == document; });
    if (found == m_pages.end()) return;
    std::unique_ptr<Page> page = std::move(*found);
    m_pages.erase(found);
    Retire(std::move(page));
}

// Documented in document_template.h
std::vector<CQuilletDoc*> QuilletDocumentTemplate::Documents() const {
    std::vector<CQuilletDoc*> documents;
    for (const std::unique_ptr<Page>& page : m_pages) documents.push_back(page->document.get());
    return documents;
}

// Documented in document_template.h
CQuilletView* QuilletDocumentTemplate::ViewOf(const CQuilletDoc* document) const {
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page->document.get() == document) return page->view.get();
    }
    return nullptr;
}

// Documented in document_template.h
void QuilletDocumentTemplate::Retire(std::unique_ptr<Page> page) {
    if (!page) return;
    if (CMainFrame* frame = m_app.MainFrame()) {
        frame->RemovePageTarget(page->view.get());
        frame->RemovePageTarget(page->document.get());
    }
    if (page->view) {
        m_zoomPercent = page->view->layout.zoomPercent;
        // The controls go while their platform host is still there.
        page->view->OnDestroy();
        page->view->AttachControls(nullptr);
        page->view->window = nullptr;
        page->view->postCommand = nullptr;
        page->view->runPrintJob = nullptr;
        page->view->mainFrame = nullptr;
    }
    page->host.reset();
    if (page->frame) page->frame->Destroy();
    if (page->document) page->document->SetFrame(nullptr);
    if (activeDocument == page->document.get()) activeDocument = nullptr;
    m_retired.push_back(std::move(page));
}
