// Documented in document_template.h
#include "app/document_template.h"

#include <algorithm>

#include "app/main_frame.h"
#include "app/page_window.h"
#include "app/viewer_app.h"
#include "platform/form_control_host.h"
#include "platform/frame_host.h"
#include "view/nav_history.h"
#include "view/page_view.h"

// One open page. The members go in reverse order: the platform view first,
// then the view (its controls), the page window, the document last.
struct PageDocumentTemplate::Page {
    std::unique_ptr<PageDocument> document;
    std::unique_ptr<PageWindow> frame;
    std::unique_ptr<PageView> view;
    std::unique_ptr<PageViewHost> host;
};

namespace {

// The file name of path, for the page window's first caption.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Documented in document_template.h
PageDocumentTemplate::PageDocumentTemplate(ViewerApp& app, AppSettings& settings, MessageBox& messages,
                                           SaveDialog* saveDialog, PageViewFactory& views)
    : m_app(app), m_settings(settings), m_messages(messages), m_saveDialog(saveDialog), m_views(views) {
    m_app.SetDocumentTemplate(this);
}

// Documented in document_template.h
PageDocumentTemplate::~PageDocumentTemplate() {
    CloseAllDocuments();
    m_retired.clear();
    if (m_app.Documents() == this) m_app.SetDocumentTemplate(nullptr);
}

// Documented in document_template.h
PageDocument* PageDocumentTemplate::OpenPage(const std::string& url, const std::string& path) {
    return m_app.Navigation().ReplacePage(url, path, kSwapKeepUrl).opened;
}

// Documented in document_template.h
PageDocument* PageDocumentTemplate::OpenDocument(const std::string& path) {
    return Open(path, true);
}

// Documented in document_template.h
PageDocument* PageDocumentTemplate::OpenEmptyPage() {
    m_shown.SetUrl("");
    return Open(std::string(), false);
}

PageDocument* PageDocumentTemplate::Open(const std::string& path, bool read) {
    // Pages closed before are no longer on any call stack now.
    m_retired.clear();
    MainFrame* const mainFrame = m_app.Frame();
    FrameHost* const window = m_app.MainWindow();
    NavHistory& history = m_app.navHistory;

    auto page = std::make_unique<Page>();
    DocumentEnvironment environment;
    environment.settings = &m_settings;
    environment.messages = &m_messages;
    environment.saveDialog = m_saveDialog;
    environment.shown = &m_shown;
    environment.sharedPalette = [app = &m_app]() -> SharedPalette* {
        MainFrame* frame = app->Frame();
        return frame ? &frame->sharedPalette : nullptr;
    };
    environment.formControls = [this](const PageDocument& opened) -> FormControlSet* {
        PageView* view = ViewOf(&opened);
        return view ? &view->Controls().Set() : nullptr;
    };
    page->document = std::make_unique<PageDocument>(std::move(environment));
    PageDocument* const document = page->document.get();
    document->readChunkBytes = pageReadChunk;

    page->frame = std::make_unique<PageWindow>();
    if (window) page->frame->Create(*window, FileNameOf(path));
    page->frame->SetCloseQuery([document](PageWindow&) { return document->CanCloseFrame(); });
    document->SetCaption([frame = page->frame.get()](const std::string& title) {
        if (frame->Host()) frame->Host()->SetTitle(title);
    });
    document->SetTitle(FileNameOf(path));

    if (page->frame->Host())
        page->host = m_views.CreatePageView(*page->frame->Host());
    else if (!window)
        page->host = m_views.CreateFramelessPageView();
    PageViewHost* const host = page->host.get();
    PageViewParts parts{m_settings,
                        history,
                        m_app.Ui(),
                        m_app.PageViewServices(),
                        *document,
                        &m_shown,
                        host ? host->ScreenContext() : m_views.WindowlessScreen()};
    parts.window = host ? &host->Window() : nullptr;
    parts.controls = host ? host->Controls() : nullptr;
    parts.frame = mainFrame;
    parts.host = host;
    parts.palette = mainFrame ? &mainFrame->sharedPalette : nullptr;
    parts.zoomPercent = m_pages.empty() ? m_zoomPercent : m_pages.back()->view->Layout().zoomPercent;
    parts.printPageCount = &m_app.printPageCount;
    page->view = std::make_unique<PageView>(parts);
    PageView* const view = page->view.get();
    if (host) host->Connect(*view);
    // The view made last is the page the user works with.
    m_shown.document = document;

    if (read) {
        // A page seen before keeps the URL and title it was first opened with.
        LookUpOpenedPath(history, path, document->content.title, m_shown);
        if (mainFrame) mainFrame->SetStatusText(kReadingFilePrefix + path + " ... ");
        if (!document->OnOpenDocument(path, m_shown.Url())) {
            // Nothing is recorded; the page swap makes the page shown before
            // the shown page again. The status line no longer says the file
            // is being read.
            if (mainFrame) mainFrame->SetStatusText(std::string(kIdlePrompt));
            Retire(std::move(page));
            return nullptr;
        }
    }
    view->ShowOpenedPage();
    if (read) {
        if (document->content.title.empty()) document->content.title = m_shown.Url();
        if (!m_app.Ui().reloading)
            RecordOpen(history, path, document->content.title, m_shown.Url(), mainFrame);
        document->SetPathName(path);
    }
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
    m_shown.document = document;

    m_pages.back()->frame->ShowMaximized();
    if (mainFrame) mainFrame->OnChildActivate();
    return document;
}

// Documented in document_template.h
void PageDocumentTemplate::CloseAllDocuments() {
    std::vector<std::unique_ptr<Page>> pages = std::move(m_pages);
    m_pages.clear();
    for (std::unique_ptr<Page>& page : pages) Retire(std::move(page));
}

// Documented in document_template.h
void PageDocumentTemplate::CloseDocument(PageDocument* document) {
    auto found = std::find_if(m_pages.begin(), m_pages.end(), [document](const std::unique_ptr<Page>& page) {
        return page->document.get() == document;
    });
    if (found == m_pages.end()) return;
    std::unique_ptr<Page> page = std::move(*found);
    m_pages.erase(found);
    Retire(std::move(page));
}

// Documented in document_template.h
std::vector<PageDocument*> PageDocumentTemplate::Documents() const {
    std::vector<PageDocument*> documents;
    for (const std::unique_ptr<Page>& page : m_pages) documents.push_back(page->document.get());
    return documents;
}

// Documented in document_template.h
PageView* PageDocumentTemplate::ViewOf(const PageDocument* document) const {
    for (const std::unique_ptr<Page>& page : m_pages) {
        if (page->document.get() == document) return page->view.get();
    }
    return nullptr;
}

// Documented in document_template.h
void PageDocumentTemplate::Retire(std::unique_ptr<Page> page) {
    if (!page) return;
    if (MainFrame* frame = m_app.Frame()) {
        frame->RemovePageTarget(page->view.get());
        frame->RemovePageTarget(page->document.get());
    }
    if (page->view) {
        m_zoomPercent = page->view->Layout().zoomPercent;
        // The controls go while their platform host is still there.
        page->view->Detach();
    }
    page->host.reset();
    if (page->frame) page->frame->Destroy();
    if (page->document) page->document->SetCaption(nullptr);
    if (m_shown.document == page->document.get()) m_shown.document = nullptr;
    m_retired.push_back(std::move(page));
}
