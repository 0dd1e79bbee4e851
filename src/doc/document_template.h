// The document template of the program: it opens a page as a document
// (CQuilletDoc) with its page window (CHtmlChildWnd) and its view
// (CQuilletView), and keeps only one page open: every successful open
// closes the page shown before. It also holds activeDocument, the document
// of the page the user works with.
//
// The view's platform window comes from a PageViewFactory (the Qt layer
// gives one; without it a page has no window and is laid out on nothing).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/viewer_app.h"
#include "doc/quillet_doc.h"

class ChildFrameHost;
class CQuilletView;
class DeviceContext;
class FormControlHost;
class ViewWindow;

// The document of the page shown (set by the view's creation); null when no
// page is open.
extern CQuilletDoc* activeDocument;

// The platform part of one page's view: its window, its controls host and a
// context to make the view's fonts on. Destroying it detaches the platform
// window from the view (no event reaches the view afterwards).
class PageViewHost {
public:
    virtual ~PageViewHost() = default;
    virtual ViewWindow& Window() = 0;
    // Where the form controls are made; may be null.
    virtual FormControlHost* Controls() = 0;
    // A context with the screen's fonts and resolution, for window creation.
    virtual DeviceContext& ScreenContext() = 0;
};

class PageViewFactory {
public:
    virtual ~PageViewFactory() = default;
    // Puts a view window for view into the page window frame and connects
    // its events (paint, resize, keys, pointer, wheel, scroll bars,
    // activation, posted commands) to view. Null when it cannot be made.
    virtual std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost& frame, CQuilletView& view) = 0;
};

class QuilletDocumentTemplate final : public DocumentTemplate {
public:
    // app, messages, the dialog and the factory must outlive the template;
    // saveDialog and views may be null. The template registers itself with
    // app and unregisters when it goes.
    QuilletDocumentTemplate(CViewerApp& app, AppSettings& settings, MessageBox& messages, SaveDialog* saveDialog,
                            PageViewFactory* views);
    ~QuilletDocumentTemplate() override;
    QuilletDocumentTemplate(const QuilletDocumentTemplate&) = delete;
    QuilletDocumentTemplate& operator=(const QuilletDocumentTemplate&) = delete;

    // Documented in app/viewer_app.h. A new page window is shown maximized
    // once its document has been read.
    CQuilletDoc* OpenPage(const std::string& url, const std::string& path) override;
    void CloseAllDocuments() override;
    // Closes the page of document (its window, view, controls, then the
    // document). Does nothing for a document that is not open.
    void CloseDocument(CQuilletDoc* document);

    // The open pages' documents, oldest first (one, or none, between opens).
    std::vector<CQuilletDoc*> Documents() const;
    // The view of an open document, or null.
    CQuilletView* ViewOf(const CQuilletDoc* document) const;

private:
    struct Page;
    // Unhooks and destroys everything of page except its objects, which are
    // kept until the next open (a page may close from inside its own
    // handler, whose object must live until that handler returns).
    void Retire(std::unique_ptr<Page> page);

    CViewerApp& m_app;
    AppSettings& m_settings;
    MessageBox& m_messages;
    SaveDialog* m_saveDialog;
    PageViewFactory* m_views;
    std::vector<std::unique_ptr<Page>> m_pages;
    // The zoom of the last page that closed: a page opened when none is
    // shown takes it (one opened in place of another takes that one's).
    int16_t m_zoomPercent = 100;
    std::vector<std::unique_ptr<Page>> m_retired;
};
