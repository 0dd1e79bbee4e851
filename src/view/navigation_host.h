// The two small interfaces that link following, the history commands, the
// picture pass and the option commands work through, so that they run the
// same on the real program and in the tests:
//  - PageViewInterface: what they need of one page view (its page, its
//    layout rectangle and scroll position, its window, its fonts and
//    controls, the UI state it was given);
//  - NavigationHost: what they need of the program around it (the shown
//    page, opening and closing pages, the page swap, the status line, the
//    wait cursor, the refresh of the tool bar, the history box).
// PageView and the application implement them through adapters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/font_record.h"
#include "platform/view_window.h"

class PageDocument;
class FormControlSet;
class HistoryBox;
class ShownPage;
struct DocumentContent;
struct ScrollPlace;
struct UiState;

class PageViewInterface {
public:
    virtual ~PageViewInterface() = default;

    // The parsed page shown (anchors and pictures); null when there is none.
    virtual DocumentContent* Content() = 0;
    // The document of the page shown.
    virtual PageDocument* Document() = 0;
    // The client rectangle the layout uses.
    virtual ViewRect LayoutRect() const = 0;

    virtual int32_t ScrollY() const = 0;
    virtual void SetScrollY(int32_t y) = 0;
    virtual int32_t MaxScrollY() const = 0;
    virtual void SetMaxScrollY(int32_t range) = 0;
    // The view's vertical scroll handler with a scroll code and thumb position.
    virtual void VScroll(int code, int position) = 0;
    // The next paint lays the whole page out again.
    virtual void SetRelayoutPending() = 0;

    // The platform window; null when nothing is shown.
    virtual ViewWindow* Window() = 0;
    // The UI state the view was given (busy, stopRequest, reloading).
    virtual UiState& Ui() = 0;

    // The run-time form controls of the page; null when it has none.
    virtual FormControlSet* FormControls() = 0;
    // Makes the style font of style again from spec on the screen. false when
    // the font cannot be made.
    virtual bool RemakeStyleFont(int style, const StyleFontSpec& spec) = 0;
    // The screen's vertical pixels per inch that the style fonts are made for.
    virtual int16_t ScreenLogPixelsY() const { return 96; }
    // The zoom the page is shown at, in percent.
    virtual int16_t ZoomPercent() const { return 100; }

    // The page was just opened by a link (or hot-list entry) to its place
    // "#name": it is scrolled to that target as a fragment link of its own
    // would scroll it, once its full layout has placed the targets. This
    // default scrolls at once, on the boxes the page has now.
    virtual void ScrollToOpenedFragment(std::string_view name);
    // The page starts at place (a reloaded page where the page before it
    // was): see PageView::StartAt. This default leaves it where it is.
    virtual void StartAt(const ScrollPlace& place) { static_cast<void>(place); }
};

// How a page swap (NavigationHost::ReplacePage) treats the shown page's URL
// and which page it replaces. Each caller's rules:
//  - File Open, the hot list, a followed link: the URL is the new page's
//    for the open and comes back when the open fails (kSwapOpenUrl; a link
//    replaces the page that was clicked, which it names);
//  - Reload: the URL stays the page's own, and is put back after a failed
//    open (which may have taken the history's URL for the file)
//    (kSwapReopen);
//  - the history moves and the history box: the open takes the URL the
//    history remembers for the file; nothing is put back but the page
//    (kSwapFromHistory);
//  - Setup Homepage and the pages the program opens by itself (start page,
//    home page, help): the URL is the new page's and stays so after a failed
//    open (kSwapKeepUrl; Setup Homepage then sets it from the history).
struct PageSwap {
    // The URL given becomes the shown page's URL for the open.
    bool setsUrl = true;
    // When the open fails or gives the replaced page back, the URL the shown
    // page had before comes back.
    bool restoresUrl = true;
    // The page replaced; the shown page when not given.
    std::optional<PageDocument*> replacing;
};

inline constexpr PageSwap kSwapOpenUrl{true, true, std::nullopt};
inline constexpr PageSwap kSwapReopen{false, true, std::nullopt};
inline constexpr PageSwap kSwapFromHistory{false, false, std::nullopt};
inline constexpr PageSwap kSwapKeepUrl{true, false, std::nullopt};

// What a page swap did: the document opened (null when the open failed),
// and whether it took the replaced page's place (opened, and not the
// replaced page itself).
struct PageSwapResult {
    PageDocument* opened = nullptr;
    bool replaced = false;
};

class NavigationHost {
public:
    virtual ~NavigationHost() = default;

    // The page shown: its document and the base URL of its references.
    virtual ShownPage& Shown() = 0;

    // The application's open-document operation: opens the local file path as
    // the new page (the shown page's URL is its URL; the open records it in
    // the history) and returns its document, or null when it cannot be
    // opened. The page shown before stays open: the caller closes it.
    virtual PageDocument* OpenDocument(const std::string& path) = 0;
    // Closes the document, its window and its view.
    virtual void CloseDocument(PageDocument* document) = 0;
    // The view showing document; null when there is none.
    virtual PageViewInterface* ViewOf(PageDocument* document) = 0;
    // The title of document's page ("" for null).
    virtual std::string TitleOf(PageDocument* document) = 0;

    // The status line of the main frame.
    virtual void SetStatusText(const std::string& text) = 0;
    // The wait cursor over the program; Begin and End come in pairs.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The idle update: the enabled state of menu items and tool-bar buttons
    // is asked again now.
    virtual void IdleUpdate() = 0;

    // The history box of the main frame; null when there is none.
    virtual HistoryBox* HistoryTitles() = 0;

    // The next step of reading the rest of a large page whose first part
    // shown is document's (an early show); true while more steps remain.
    // The last step puts the whole page in the first part's place.
    virtual bool ContinueReading(PageDocument* shown) {
        static_cast<void>(shown);
        return false;
    }

    // The page swap, the one way a page takes the place of the page shown:
    // remembers the page replaced (mode.replacing, else the shown page) and
    // the shown URL, sets the URL to url when mode.setsUrl, opens path
    // (OpenDocument), and then either closes the replaced page (when the open
    // gave another page) or makes it the shown page again, with its URL back
    // when mode.restoresUrl.
    PageSwapResult ReplacePage(const std::string& url, const std::string& path, const PageSwap& mode);
};
