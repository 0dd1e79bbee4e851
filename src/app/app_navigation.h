// AppNavigation: the program around the pages as link following and the
// commands see it (NavigationHost): the shown page is the document
// template's, pages open through it (which also closes the page shown
// before), the status line and the history box are the main frame's, the idle update asks the
// main window to refresh every command's state.
#pragma once

#include <functional>
#include <memory>

#include "doc/shown_page.h"
#include "view/navigation_host.h"

class ViewerApp;
class PageViewAdapter;

class AppNavigation final : public NavigationHost {
public:
    // app must outlive this object.
    explicit AppNavigation(ViewerApp& app);
    ~AppNavigation() override;

    // The platform's wait cursor: called with true to begin, false to end.
    void SetWaitCursor(std::function<void(bool)> waitCursor) { m_waitCursor = std::move(waitCursor); }

    // The template's shown page; without a template one of this object's own.
    ShownPage& Shown() override;
    PageDocument* OpenDocument(const std::string& path) override;
    void CloseDocument(PageDocument* document) override;
    // The view of document, valid until the next call.
    PageViewInterface* ViewOf(PageDocument* document) override;
    std::string TitleOf(PageDocument* document) override;
    void SetStatusText(const std::string& text) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void IdleUpdate() override;
    HistoryBox* HistoryTitles() override;
    bool ContinueReading(PageDocument* shown) override;

private:
    ViewerApp& m_app;
    std::function<void(bool)> m_waitCursor;
    std::unique_ptr<PageViewAdapter> m_viewAdapter;
    ShownPage m_noTemplate;
};
