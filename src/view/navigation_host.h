// The two small interfaces that link following, the history commands, the
// picture pass and the option commands work through, so that they run the
// same on the real program and in the tests:
//  - LinkView: what they need of one page view (its page, its layout
//    rectangle and scroll position, its window, its fonts and controls);
//  - NavigationHost: what they need of the program around it (opening and
//    closing pages, the status line, the wait cursor, the refresh of the
//    tool bar, the main frame with its history box).
// CQuilletView and the application implement them through adapters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/font_spec.h"
#include "platform/view_window.h"

class CMainFrame;
class CQuilletDoc;
class FormControlSet;
struct DocumentContent;

class LinkView {
public:
    virtual ~LinkView() = default;

    // The parsed page shown (anchors and pictures); null when there is none.
    virtual DocumentContent* Content() = 0;
    // The document of the page shown.
    virtual CQuilletDoc* Document() = 0;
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
};

class NavigationHost {
public:
    virtual ~NavigationHost() = default;

    // The application's open-document operation: opens the local file path as
    // the new page (CurrentUrl is its URL; the open records it in the history)
    // and returns its document, or null when it cannot be opened. The page
    // shown before stays open: the caller closes it.
    virtual CQuilletDoc* OpenDocument(const std::string& path) = 0;
    // Closes the document, its window and its view.
    virtual void CloseDocument(CQuilletDoc* document) = 0;
    // The view showing document; null when there is none.
    virtual LinkView* ViewOf(CQuilletDoc* document) = 0;
    // The title of document's page ("" for null).
    virtual std::string TitleOf(CQuilletDoc* document) = 0;

    // The status line of the main frame.
    virtual void SetStatusText(const std::string& text) = 0;
    // The wait cursor over the program; Begin and End come in pairs.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    // The idle update: the enabled state of menu items and tool-bar buttons
    // is asked again now.
    virtual void IdleUpdate() = 0;

    // The main frame (status line, history box); null when there is none.
    virtual CMainFrame* Frame() = 0;
};
