// Documented in document_template.h
#include "app/document_template.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>

#include <algorithm>

#include "app/main_frame.h"
#include "app/page_window.h"
#include "app/viewer_app.h"
#include "platform/form_control_host.h"
#include "platform/frame_host.h"
#include "platform/regular_file.h"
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

DocumentEnvironment PageDocumentTemplate::MakeEnvironment() {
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
    return environment;
}

PageDocument* PageDocumentTemplate::Open(const std::string& path, bool read,
                                         std::unique_ptr<PageDocument> prepared, const ScrollPlace* place,
                                         const std::string* fragment) {
    // Pages closed before are no longer on any call stack now.
    m_retired.clear();
    MainFrame* const mainFrame = m_app.Frame();
    FrameHost* const window = m_app.MainWindow();
    NavHistory& history = m_app.navHistory;

    auto page = std::make_unique<Page>();
    const bool whole = prepared != nullptr;
    page->document = prepared ? std::move(prepared) : std::make_unique<PageDocument>(MakeEnvironment());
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

    std::unique_ptr<PageDocument> rest;
    if (read) {
        // A page seen before keeps the URL and title it was first opened with.
        LookUpOpenedPath(history, path, document->content.title, m_shown);
        if (mainFrame) mainFrame->SetStatusText(kReadingFilePrefix + path + " ... ");
        std::error_code ec;
        const bool early = showLargePagesEarly && !m_app.Ui().reloading && !m_app.Ui().restoringPlace &&
                           std::filesystem::is_regular_file(path, ec) &&
                           std::filesystem::file_size(path, ec) >= kEarlyShowBytes && !ec;
        if (early ? !OpenEarly(*document, path, rest) : !document->OnOpenDocument(path, m_shown.Url())) {
            // Nothing is recorded; the page swap makes the page shown before
            // the shown page again. The status line no longer says the file
            // is being read.
            if (mainFrame) mainFrame->SetStatusText(std::string(kIdlePrompt));
            Retire(std::move(page));
            return nullptr;
        }
    }
    if (place) {
        view->StartAt(*place);
        view->KeepPlaceAfterLayout();
    }
    if (fragment) view->OpenAtFragment(*fragment);
    view->ShowOpenedPage();
    if (read || whole) {
        if (document->content.title.empty()) document->content.title = m_shown.Url();
        if (read && !m_app.Ui().reloading)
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
    if (rest) {
        m_pending.shown = document;
        m_pending.document = std::move(rest);
        m_pending.path = path;
        m_pending.baseUrl = m_shown.Url();
        view->ContinueReadingLater();
    }
    return document;
}

bool PageDocumentTemplate::OpenEarly(PageDocument& document, const std::string& path,
                                     std::unique_ptr<PageDocument>& rest) {
    // The encoding comes from every byte, as a whole read chooses it, so
    // that the first part shows its characters as the whole page will.
    TextEncoding encoding = TextEncoding::Utf8;
    FileReadFailure failure;
    if (!PageDocument::ScanPageEncoding(path, &encoding, &failure) ||
        !document.OpenFirstPart(path, m_shown.Url(), kFirstPartBytes, encoding))
        return document.OnOpenDocument(path, m_shown.Url());
    rest = std::make_unique<PageDocument>(MakeEnvironment());
    rest->readChunkBytes = pageReadChunk > 0 ? pageReadChunk : PageDocument::kPageReadChunk;
    if (!rest->BeginRead(path, encoding, &failure)) {
        rest.reset();
        return document.OnOpenDocument(path, m_shown.Url());
    }
    return true;
}

// Documented in document_template.h
bool PageDocumentTemplate::ContinueReading(PageDocument* shown) {
    if (!m_pending.document || m_pending.shown != shown) return false;
    // Steps of a few milliseconds: a key or a paint waits at most that long.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(4);
    do {
        switch (m_pending.document->ContinueRead(PageDocument::kPageReadChunk, m_pending.baseUrl)) {
            case PageDocument::ReadStep::More:
                break;
            case PageDocument::ReadStep::Done:
                ShowWholePage();
                return false;
            case PageDocument::ReadStep::Failed:
                // The first part stays, as what could be read of the page.
                m_pending = PendingRead{};
                return false;
        }
    } while (std::chrono::steady_clock::now() < until);
    return true;
}

void PageDocumentTemplate::ShowWholePage() {
    PendingRead pending = std::move(m_pending);
    m_pending = PendingRead{};
    PageView* before = ViewOf(pending.shown);
    if (!before) return;
    // The whole page opens where the first part was scrolled to, or at the
    // fragment the first part was opened at (which may lie further on).
    const ScrollPlace place = before->Place();
    const std::optional<std::string> fragment = before->OpenedFragment();
    const std::string firstTitle = pending.shown->content.title;
    PageDocument* whole = Open(pending.path, false, std::move(pending.document), fragment ? nullptr : &place,
                               fragment ? &*fragment : nullptr);
    // A title further on than the first part names the history entry as a
    // whole read would have.
    if (whole && whole->content.title != firstTitle)
        RetitleReloadedPage(m_app.navHistory, whole->content.title, m_app.Frame());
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
    // A page that goes before the rest of it is read takes the read along.
    if (m_pending.shown == page->document.get()) m_pending = PendingRead{};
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
