// PageView: the window that shows one page. This file holds the view's
// layout record (render/page_layout.h: the pen as the last pass left it, the
// layout rectangle, the scroll position and range, the style fonts and the
// style state), its two
// painting entry points (the draw override OnDraw, which runs one layout pass
// on a device context, and the paint handler OnPaint, which sets the band of
// the pass first), and its window's life: creation, destruction, resizing,
// activation, the view's own scroll model, the keys, and the commands the
// view handles (making the form controls, the picture pass, Print and Print
// Preview).
//
// Scroll model (view/scroll_model.h, one for both bars): the view keeps its
// offsets in pixels (scrollY 32 bits, scrollX 16 bits) and shows them on
// standard scroll bars whose range stays 0 to 100 (the vertical one shows the
// position in percent). Scrolling moves
// the window contents, moves every link and picture box by the same amount
// (so hit testing stays right without a new layout) and repaints only the
// uncovered band; a jump of 32000 pixels or more repaints the whole window.
//
// Everything the view works with is given to its constructor (PageViewParts)
// and must outlive it: the page, the settings, the history, the UI state and
// the services of the program, and the front end's window, controls host,
// main frame and ViewHost, which may be null (nothing is then shown or told).
// Its features are objects of their own that it owns: the selection
// (PageSelection), find in page (PageFind), the focus ring (FocusRing), the
// zoom (PageZoom), the context menu (ContextMenu), the form controls and
// their scroll-following (PageControls) and the print job (ViewPrintJob).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/document_content.h"
#include "image/shared_palette.h"
#include "platform/command_ids.h"
#include "platform/device_context.h"
#include "platform/text_encoding.h"
#include "platform/view_window.h"
#include "render/layout_memo.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"
#include "render/text_positions.h"
#include "view/context_menu.h"
#include "view/find_in_page.h"
#include "view/focus_ring.h"
#include "view/page_controls.h"
#include "view/scroll_model.h"
#include "view/selection.h"
#include "view/ui_state.h"
#include "view/view_host.h"
#include "view/view_print_job.h"
#include "view/view_services.h"
#include "view/zoom.h"

struct AppSettings;
struct NavHistory;
class FormControlHost;
class PageDocument;
class PageFrame;
class ShownPage;

// The virtual-key codes OnKeyDown acts on.
enum ViewKey : int {
    VK_PRIOR = 0x21,  // Page Up
    VK_NEXT = 0x22,   // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    // The reader's keys (OnReaderKey).
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SPACE = 0x20,
};

// A wheel notch scrolls this many vertical lines (the scroll bar's own line
// step, like the arrow keys).
inline constexpr int kWheelLinesPerNotch = 3;

// What a view is made with. The references and the page must outlive the
// view; the pointers may be null.
struct PageViewParts {
    AppSettings& settings;
    NavHistory& history;
    // busy, stopRequest and reloading, shared with the program.
    UiState& ui;
    // What the program gives its page views (view/view_services.h).
    const ViewServices& services;
    // The page shown: its content is laid out, its title follows the shown
    // URL before every full layout.
    PageDocument& document;
    // The page whose URL the picture pass and the map regions resolve
    // against; null: an empty URL.
    const ShownPage* shown = nullptr;
    // The context the view's fonts are first made on (the screen's).
    DeviceContext& screen;
    ViewWindow* window = nullptr;         // the view's platform window
    FormControlHost* controls = nullptr;  // where the form controls are made
    PageFrame* frame = nullptr;           // status line, tool bar, history box
    ViewHost* host = nullptr;             // the front end's services
    // The shared palette the pictures add their colours to (the main
    // frame's); null: the view's own.
    SharedPalette* palette = nullptr;
    // The zoom the page is shown at (a page opened in place of another takes
    // that one's).
    int16_t zoomPercent = 100;
    // The program's page count of the last print job; null: the view's own.
    int16_t* printPageCount = nullptr;
};

class PageView : public CommandTarget {
public:
    // Makes the window's part of the view at once: savedFont null, the system
    // font from the screen context, the style fonts made on it
    // (CreateStyleFonts), the controls' host attached, a full layout pending.
    explicit PageView(const PageViewParts& parts);
    ~PageView() override;
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // The view's part of an open, once the document has read its page: the
    // page's text encoding, the form controls, a full layout with the window
    // painted at once, and the picture pass, posted (run now when the host
    // cannot post it).
    void ShowOpenedPage();
    // The page closes: its fonts and form controls go while the controls'
    // host is still there, and the window, the host and the main frame are
    // forgotten (nothing is shown or told afterwards). The object itself may
    // still be running a handler.
    void Detach();

    // Resize: unless printing, layoutRect becomes the client rectangle, the
    // page steps and maxScrollX follow it (see ScrollAxisState) and the next
    // paint lays out again.
    void OnSize();
    // Activation: when active, the main frame shows the page tool bar with
    // the history box, and the page window is maximized.
    void OnActivateView(bool active);

    // The scroll handlers: code is a ScrollCode, position the thumb position
    // of codes 4 and 5 (0 to 100 on the bars' default range).
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    // Both are this, on their axis (view/scroll_model.h): the model's new
    // offset, then the bar, the history's percent (vertical), the window
    // contents and the link and picture boxes moved by the same amount, and
    // the uncovered band repainted.
    void OnScroll(ScrollAxis axis, int code, int position);
    // The page step and the pending thumb position of an axis.
    ScrollAxisState& ScrollState(ScrollAxis axis) { return m_scrollAxes[int(axis)]; }
    // A key press with the system's repeat count: Page Up and Down and the
    // arrows run their scroll action min(repeat, 5) times, at least once;
    // Home and End once. Other keys do nothing. Returns whether key is one
    // of the view's.
    bool OnKeyDown(int key, int repeat);
    // Page keys of the reader: Tab, Shift+Tab, Enter, Space, Shift+Space,
    // Backspace (view/focus_ring.h). Returns whether the key was one of them.
    bool OnReaderKey(int key, bool shift);
    // The status line names the target of the focused link (as the pointer
    // over its click point would).
    void ShowFocusedTarget();
    // An arrow key over a focused ismap picture moves its map point to the
    // next region (FocusRing::MoveMapPoint) and names that region's target;
    // false when the ring is not on such a picture.
    bool MoveFocusedMapPoint(int key);
    // The mouse wheel, in notches (positive: away from the user, up): each
    // notch scrolls kWheelLinesPerNotch lines.
    void OnMouseWheel(int notches);
    // Lists the page's link boxes for the scrolls to move, once a full pass
    // has laid the page out: the front end calls it when idle after that
    // pass's frame is shown, so that the first key or thumb to scroll does
    // not walk a long page's links one next pointer at a time first.
    void ListLinkBoxes();
    // The pointer over the client area, view coordinates: the left button
    // follows the link there (FollowLink), a move shows its target and the
    // link pointer (view/link_following.h); the button's release does
    // nothing. They work once the application has set the link services
    // (services.links), and do nothing before.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnMouseMove(int x, int y);
    // The right button: reveals the target of a link that leads off the disk.
    void OnRButtonDown(int x, int y);
    // The left button as the platform reports it when the page selects
    // (view/selection.h): a press (clicks 1, or 2 and 3 for a double and a
    // triple click, which select a word and a line; shift extends the
    // selection), moves with the button down, which select from the press
    // once they are kDragDistance away, and the release, which follows the
    // link under a press that neither moved nor selected (OnLButtonDown) and
    // otherwise makes the selection the primary selection.
    void OnLButtonPress(int x, int y, bool shift, int clicks);
    void OnLButtonDrag(int x, int y);
    void OnLButtonRelease(int x, int y);

    // The line step of both bars: a quarter more than a normal-style line,
    // ((pt x screenLogPixelsY) x 5) / 288, at least 1.
    int16_t LineStep() const;

    // Commands of the view: ID_CREATE_CONTROLS makes the form controls,
    // ID_LOAD_PAGE_PICTURES is the picture pass (view/picture_pass.h once the
    // link services are set, the member LoadPagePictures before), Print
    // (ID_FILE_PRINT) and Print Preview (ID_FILE_PRINT_PREVIEW) go to the
    // host's print job; Reload,
    // Setup Homepage, Stop (view/history_commands.h) and the eight Font
    // commands (view/style_font_commands.h). The update rules are those of
    // busy (BusyCommandState) and of the Font commands. Hot List and Setup
    // Hot List File are left to the application.
    bool OnCommand(uint16_t id) override;
    bool OnUpdateCommand(uint16_t id, CommandState* state) override;
    // Edit > Copy (enabled only with a selection), Select All (also the
    // primary selection), Find (opens the find bar), Find Next and Find
    // Previous (F3, Shift+F3: the next or previous match of the bar's query;
    // with none yet they open the bar).
    void OnSelectionCommand(uint16_t id);

    // ID_LOAD_PAGE_PICTURES without link services: tries every local GIF or
    // BMP picture still without a bitmap again, then shows "Document Done."
    // and, when one was loaded, lays the page out again. A raised
    // stopRequest ends it early.
    void LoadPagePictures();

    // The draw override: selects the normal style font (keeping the replaced
    // font as savedFont the first time), sets lineHeight from it and
    // extraLeading to 3, runs RunLayoutPass on band (the whole layoutRect
    // when null), and clears relayoutPending. Before a full pass the
    // document's title becomes the shown URL. While a print job has the page,
    // a screen repaint borrows it from the job (ViewPrintJob::LendToScreen).
    // Returns what the pass found (nothing without a document).
    PassResult OnDraw(DeviceContext& dc, const ViewRect* band = nullptr);
    // The page's screen colours before a screen pass: grey and black, or
    // the host's palette colours with Use the Desktop's Colours.
    void UpdateScreenColours();

    // The paint handler: the band is layoutRect when relayoutPending is set,
    // else paintRect when it is given and not inverted, else layoutRect; then
    // OnDraw(dc, band).
    void OnPaint(DeviceContext& dc, const ViewRect* paintRect);

    // What a pass on dc over band is given: the band, whether dc is the
    // printer's of a running job, and the view's selection, probe, controls
    // and palette.
    PassInputs PassInputsFor(DeviceContext& dc, const ViewRect* band);
    // One layout pass over band on dc (RunLayoutPass with PassInputsFor); a
    // full pass's scroll range is kept in the history as the page's
    // scrollRange.
    PassResult RunPass(DeviceContext& dc, const ViewRect* band);
    // Before a full pass: what the page's styles hide for the pass's medium
    // (the printer's paper or the screen) and width, and whether View > Page
    // Style is on; read again only when one of them changed in a way the
    // page's rules can tell.
    void UpdatePageStyles(bool printing, int64_t widthPx);

    // Drawn over the page after each screen pass: the outlines of the image
    // maps' regions while View > Show Map Regions is on (view/map_hover.h).
    void DrawAfterPass(DeviceContext& dc);
    // The page has been shown (its picture pass ended): live reload watches
    // its files from now on (view/live_reload.h).
    void NotifyPageShown();
    // Tells the window how much of the page it shows, for the bars' thumbs
    // (after each full screen pass and each resize).
    void UpdateScrollProportions();
    // After a full pass whose range showed or hid a scroll bar and so
    // resized the client (laidOut is the rectangle the pass used): a change
    // of height alone moves the range by as much, so no second pass is
    // needed; any other change leaves the layout pending for the next paint.
    void AdjustRangeToResize(const ViewRect& laidOut, PassResult& result);

    // The scroll place, and starting from one (a reloaded page where the
    // page before it was): the ranges at least 1, the offsets kept within
    // them, the history's percent and the bars set, and a full layout from
    // there at the next paint.
    ScrollPlace Place() const;
    void StartAt(const ScrollPlace& place);
    // "#name" a link asked the page to open at, before the page had its
    // first full layout: the next full pass on the screen places the targets
    // and then scrolls there as a fragment link does.
    void OpenAtFragment(std::string name) { m_openFragment = std::move(name); }
    // Whether such a place still waits for the first full pass.
    bool FragmentPending() const { return m_openFragment.has_value(); }
    // The fragment the page was opened at, pending or placed; none when it
    // was opened without one.
    std::optional<std::string> OpenedFragment() const {
        return m_openFragment ? m_openFragment : m_placedFragment;
    }
    // Posts the next step of reading the rest of a page shown early
    // (ID_CONTINUE_READ); a host that posts nothing leaves the steps to
    // whoever owns the pages (PageDocumentTemplate::ContinueReading).
    void ContinueReadingLater();
    // After the next full pass the history keeps the scroll place in the
    // range that pass found (a page whose whole took the place of its part).
    void KeepPlaceAfterLayout() { m_keepPlaceAfterLayout = true; }

    // ---- What the view is and was given ----
    // What the layout pass reads and writes (render/page_layout.h).
    PageLayout& Layout() { return m_layout; }
    const PageLayout& Layout() const { return m_layout; }
    // The page's content, and its document.
    DocumentContent* Content() const { return m_content; }
    PageDocument& Document() const { return m_document; }
    // The shown page's URL ("" without one).
    std::string ShownUrl() const;
    // The page's text encoding, chosen when it was opened; every paint's
    // device context and the controls use it.
    TextEncoding Encoding() const { return m_textEncoding; }
    ViewWindow* Window() const { return m_window; }
    PageFrame* Frame() const { return m_frame; }
    // The front end's services (a host that does nothing when none was given).
    ViewHost& Host() const { return m_host ? *m_host : s_noHost; }
    AppSettings& Settings() const { return m_settings; }
    NavHistory& History() const { return m_history; }
    UiState& Ui() const { return m_ui; }
    const ViewServices& Services() const { return m_services; }
    // The palette the pictures add their colours to.
    SharedPalette& Palette() { return m_sharedPalette ? *m_sharedPalette : m_ownPalette; }

    // ---- The view's features ----
    PageSelection& Selection() { return m_selection; }
    const PageSelection& Selection() const { return m_selection; }
    PageFind& Find() { return m_find; }
    FocusRing& Focus() { return m_focus; }
    const FocusRing& Focus() const { return m_focus; }
    PageZoom& Zoom() { return m_zoom; }
    ContextMenu& Menu() { return m_menu; }
    PageControls& Controls() { return m_controls; }
    ViewPrintJob& PrintJob() { return m_printJob; }

private:
    // Window creation on the screen context (see the constructor).
    void OnCreate(DeviceContext& screen);
    // Window destruction: the fonts and every run-time form control go.
    void OnDestroy();
    // Moves every link box (and down the page every picture box) by delta
    // along axis, so that hit testing stays right without a new layout.
    void ShiftPageBoxes(ScrollAxis axis, int64_t delta);

    static ViewHost s_noHost;

    // What the page's hidden marks were last computed for.
    struct StylesKey {
        const DocumentContent* content = nullptr;
        bool on = false;
        bool printing = false;
        int64_t widthPx = -1;
        bool widthRules = false;  // the page's rules name a width
    } m_stylesKey;

    AppSettings& m_settings;
    NavHistory& m_history;
    UiState& m_ui;
    const ViewServices& m_services;
    PageDocument& m_document;
    DocumentContent* m_content;
    const ShownPage* m_shown;
    ViewWindow* m_window;
    PageFrame* m_frame;
    ViewHost* m_host;
    SharedPalette* m_sharedPalette;
    SharedPalette m_ownPalette;
    TextEncoding m_textEncoding = TextEncoding::Windows1252;
    std::unique_ptr<DeviceFont> m_systemFont;
    PageLayout m_layout;
    // The scroll state of each axis besides its offset and range (which are
    // the layout's), indexed by ScrollAxis.
    ScrollAxisState m_scrollAxes[2];
    std::optional<std::string> m_openFragment;
    std::optional<std::string> m_placedFragment;
    bool m_keepPlaceAfterLayout = false;
    // Set while OnDraw runs, and by an OnSize that comes in meanwhile (the
    // scroll bars the pass's range shows or hides resize the client).
    bool m_drawing = false;
    bool m_sizedWhileDrawing = false;

    PageSelection m_selection;
    PageFind m_find;
    FocusRing m_focus;
    PageZoom m_zoom;
    ContextMenu m_menu;
    PageControls m_controls;
    ViewPrintJob m_printJob;
};
