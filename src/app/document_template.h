// The document template of the program: it assembles a page, a document
// (PageDocument) with its page window (PageWindow) and its view
// (PageView), and keeps only one page open: every successful open
// closes the page shown before. It holds the shown page (doc/shown_page.h),
// the document and URL of the page the user works with.
//
// Opening a page runs, in this order: the history look-up (a file seen
// before keeps its URL and title), the "Reading file: " status text, the
// document's read and parse (with the local pictures), the view's part (the
// text encoding, the form controls, the first full layout and paint, the
// posted picture pass), and the history record.
//
// The view's platform window comes from a PageViewFactory
// (app/page_view_factory.h): for a page window frame, or, in a program
// without a main window (the tools and tests), without one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/page_view_factory.h"
#include "doc/page_document.h"
#include "doc/shown_page.h"

class ViewerApp;
class PageView;
struct ScrollPlace;
class MessageBox;
class SaveDialog;
struct AppSettings;

// The document template: document PageDocument, frame PageWindow, view
// PageView. It owns the shown page.
class DocumentTemplate {
public:
    virtual ~DocumentTemplate() = default;

    // The page shown: its document and URL.
    virtual ShownPage& Shown() = 0;
    // Opens the file at path as the page shown, url becoming the shown URL
    // first (the base of the page's relative references), through the page
    // swap (NavigationHost::ReplacePage, kSwapKeepUrl). Returns the new
    // document, or null when the file cannot be opened (the page shown
    // before then stays, the URL stays url).
    virtual PageDocument* OpenPage(const std::string& url, const std::string& path) = 0;
    // The open itself, for the page swap: makes the document, its page window
    // and its view, reads the file with the shown URL as its base, and then
    // closes the page that was shown before, the new page becoming the shown
    // one. Returns the new document, or null when the file cannot be opened
    // (the new page is gone again; the page before is still open, and the
    // swap makes it the shown page again).
    virtual PageDocument* OpenDocument(const std::string& path) = 0;
    // A page window with an empty page, for when there is no page to show:
    // nothing is read or recorded in the history, and the page shown before
    // (if any) closes. Returns its document.
    virtual PageDocument* OpenEmptyPage() = 0;
    // Closes every page without asking (the program is ending).
    virtual void CloseAllDocuments() = 0;
    // The view of an open page's document; null when document is not open
    // (or null).
    virtual PageView* ViewOf(const PageDocument* document) const = 0;
};

class PageDocumentTemplate final : public DocumentTemplate {
public:
    // app, messages, the dialog and the factory must outlive the template;
    // saveDialog may be null. The template registers itself with
    // app and unregisters when it goes.
    PageDocumentTemplate(ViewerApp& app, AppSettings& settings, MessageBox& messages, SaveDialog* saveDialog,
                         PageViewFactory& views);
    ~PageDocumentTemplate() override;
    PageDocumentTemplate(const PageDocumentTemplate&) = delete;
    PageDocumentTemplate& operator=(const PageDocumentTemplate&) = delete;

    // Documented above. A new page window is shown maximized once its
    // document has been read.
    ShownPage& Shown() override { return m_shown; }
    PageDocument* OpenPage(const std::string& url, const std::string& path) override;
    PageDocument* OpenDocument(const std::string& path) override;
    PageDocument* OpenEmptyPage() override;
    void CloseAllDocuments() override;
    // Closes the page of document (its window, view, controls, then the
    // document). Does nothing for a document that is not open.
    void CloseDocument(PageDocument* document);

    // The open pages' documents, oldest first (one, or none, between opens).
    std::vector<PageDocument*> Documents() const;
    PageView* ViewOf(const PageDocument* document) const override;

    // The bytes each opened page reads and parses at a time
    // (PageDocument::readChunkBytes; 0: whole file, then the parse).
    std::size_t pageReadChunk = PageDocument::kPageReadChunk;

    // A page file of at least kEarlyShowBytes is shown before it is read
    // (the program sets this; a tool reads every page whole): its first
    // kFirstPartBytes are parsed and shown at once, the whole file is then
    // read a step at a time from the event loop (ContinueReading, posted by
    // the view; without an event loop the caller takes the steps), and the
    // whole page takes the first part's place where the user has scrolled
    // to, with no new history entry.
    bool showLargePagesEarly = false;
    static constexpr std::uint64_t kEarlyShowBytes = std::uint64_t(4) << 20;
    static constexpr std::size_t kFirstPartBytes = 256 * 1024;
    // The next step of the read of the page whose first part shown is
    // shown's; false when none remains (the whole page then shown, or the
    // read failed and the first part stays).
    bool ContinueReading(PageDocument* shown);

private:
    struct Page;
    DocumentEnvironment MakeEnvironment();
    // The first part of a large page into document, and the read of the
    // whole file started in rest; false when the page cannot be opened.
    bool OpenEarly(PageDocument& document, const std::string& path, std::unique_ptr<PageDocument>& rest);
    // Puts the page read whole in the place of its first part.
    void ShowWholePage();
    struct PendingRead {
        PageDocument* shown = nullptr;
        std::unique_ptr<PageDocument> document;
        std::string path;
        std::string baseUrl;
    };
    PendingRead m_pending;
    // Unhooks and destroys everything of page except its objects, which are
    // kept until the next open (a page may close from inside its own
    // handler, whose object must live until that handler returns).
    void Retire(std::unique_ptr<Page> page);
    // OpenDocument, and with read false OpenEmptyPage; with prepared, that
    // document (already read) shown at place.
    PageDocument* Open(const std::string& path, bool read, std::unique_ptr<PageDocument> prepared = nullptr,
                       const ScrollPlace* place = nullptr, const std::string* fragment = nullptr);

    ViewerApp& m_app;
    AppSettings& m_settings;
    MessageBox& m_messages;
    SaveDialog* m_saveDialog;
    PageViewFactory& m_views;
    ShownPage m_shown;
    std::vector<std::unique_ptr<Page>> m_pages;
    // The zoom of the last page that closed: a page opened when none is
    // shown takes it (one opened in place of another takes that one's).
    int16_t m_zoomPercent = 100;
    std::vector<std::unique_ptr<Page>> m_retired;
};
