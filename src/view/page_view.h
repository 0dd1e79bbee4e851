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
// The view does not own the page, the settings, the history, the UI state or
// the services of the program; it is given them and they must outlive it.
// The platform window (ViewWindow) and the main frame are given too and may
// be null (nothing is then shown or told).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "doc/document_content.h"
#include "doc/form_controls.h"
#include "view/ui_state.h"
#include "image/shared_palette.h"
#include "platform/command_ids.h"
#include "platform/device_context.h"
#include "platform/text_encoding.h"
#include "platform/view_window.h"
#include "render/layout_memo.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"
#include "render/text_positions.h"
#include "view/find_in_page.h"
#include "view/scroll_model.h"
#include "view/selection.h"
#include "view/view_services.h"

struct AppSettings;
class Clipboard;
struct NavHistory;
class ChildControls;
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

class PageView : public CommandTarget {
public:
    // ui is the program's UI state, services what the program gives its page
    // views (view/view_services.h); a view made on its own (a tool, a test)
    // passes records of its own.
    PageView(AppSettings& settings, NavHistory& history, UiState& ui, const ViewServices& services);
    ~PageView() override;
    PageView(const PageView&) = delete;
    PageView& operator=(const PageView&) = delete;

    // Window creation: savedFont null, runLogFont the system font and
    // systemFont made from it, the style fonts made on the screen context
    // (CreateStyleFonts), the content's view this view, relayoutPending set.
    void OnCreate(DeviceContext& screen);
    // Window destruction: the fonts and every run-time form control go.
    void OnDestroy();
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
    ScrollAxisState& ScrollState(ScrollAxis axis) { return scrollAxes[int(axis)]; }
    // A key press with the system's repeat count: Page Up and Down and the
    // arrows run their scroll action min(repeat, 5) times, at least once;
    // Home and End once. Other keys do nothing. Returns whether key is one
    // of the view's.
    bool OnKeyDown(int key, int repeat);
    // The mouse wheel, in notches (positive: away from the user, up): each
    // notch scrolls kWheelLinesPerNotch lines.
    void OnMouseWheel(int notches);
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
    // print job when the platform gives one; Reload,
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

    // ID_LOAD_PAGE_PICTURES: tries every local GIF or BMP picture still
    // without a bitmap again, then shows "Document Done." and, when one was
    // loaded, lays the page out again. A raised stopRequest ends it early.
    void LoadPagePictures();

    // The draw override: selects the normal style font (keeping the replaced
    // font as savedFont the first time), sets lineHeight from it and
    // extraLeading to 3, runs RunLayoutPass on band (the whole layoutRect
    // when null), and clears relayoutPending. Before a full pass it calls
    // beforeFullPass (the document's title becomes the current URL there).
    // While printing, the screen view is repainted through the swap of
    // rectangle, font and scroll position that the print job provides
    // (printSwap). Returns what the pass found (nothing without a document).
    PassResult OnDraw(DeviceContext& dc, const ViewRect* band = nullptr);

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

    // ---- What the layout pass reads and writes (render/page_layout.h) ----
    PageLayout layout;
    // The scroll state of each axis besides its offset and range (which are
    // the layout's), indexed by ScrollAxis.
    ScrollAxisState scrollAxes[2];

    // ---- What the view shows and writes to ----
    DocumentContent* document = nullptr;
    PageDocument* pageDocument = nullptr;  // the document document belongs to
    ViewWindow* window = nullptr;         // the view's platform window
    PageFrame* mainFrame = nullptr;       // status line, tool bar, history box
    // The page shown, whose URL the picture pass and the map regions
    // resolve against; null: an empty URL.
    const ShownPage* shownPage = nullptr;
    // The page's text encoding, chosen when it was opened; every paint's
    // device context and the controls use it.
    TextEncoding textEncoding = TextEncoding::Windows1252;
    // Posts command id to this view, to run once the current work is done
    // (the picture pass after the open). Empty: the command runs at once.
    std::function<void(uint16_t id)> postCommand;
    // The print job of the platform: preview false prints, true previews.
    // Empty: Print and Print Preview do nothing.
    std::function<void(bool preview)> runPrintJob;
    std::unique_ptr<DeviceFont> systemFont;
    AppSettings& settings;
    NavHistory& history;
    // busy, stopRequest and reloading, shared with the program.
    UiState& ui;
    const ViewServices& services;
    ChildControls* controls = nullptr;  // the run-time form controls, when there are any

    // ---- Run-time form controls and pictures ----
    // The page's controls, made on the host that AttachControls gives; they
    // are destroyed with the view, so the host must outlive it.
    FormControlSet formControls;
    // The shared palette the pictures add their colours to: the main frame's
    // when it gives one, else the view's own.
    SharedPalette* sharedPalette = nullptr;
    SharedPalette ownPalette;
    SharedPalette& Palette() { return sharedPalette ? *sharedPalette : ownPalette; }

    // The controls are made on host, which is also the view's ChildControls.
    void AttachControls(FormControlHost* host);
    // ID_CREATE_CONTROLS: CreateFormControls with the view's normal and
    // fixed-width style fonts. The retry at paint (retryControls, set by the
    // constructor) runs it again while controlsIncomplete is set.
    void OnCreateFormControls();
    // The fonts the controls are made with: the specs of the normal and
    // fixed-width style fonts.
    FormControlFonts ControlFonts() const;

    // Seams of the draw override: the control retry of the form controls
    // (step 1), the title update before a full pass (step 3) and the print
    // job's swap of the screen state (steps 2 and 7, view/view_print_job.h;
    // called with true before the pass and false after it, only while
    // printing is set and dc is not the printer's). Each may be empty.
    std::function<void()> retryControls;
    std::function<void()> beforeFullPass;
    std::function<void(bool before)> printSwap;

    // Drawn over the page after each screen pass: the outlines of the image
    // maps' regions while View > Show Map Regions is on (view/map_hover.h).
    void DrawAfterPass(DeviceContext& dc);
    // The page has been shown (its picture pass ended): live reload watches
    // its files from now on (view/live_reload.h).
    void NotifyPageShown();

    // Tells the window how much of the page it shows, for the bars' thumbs
    // (after each full screen pass and each resize).
    void UpdateScrollProportions();

    // ---- Zoom, keyboard links and the context menu ----
    // The text a zoom keeps at the top of the window (view/zoom.h): the
    // element list it belongs to, the element's place in it, and how far
    // into the element the top lay, in 1/65536 of its height.
    struct ReadingPosition {
        bool pending = false;
        const HtmlElement* listHead = nullptr;
        std::size_t ordinal = 0;
        int32_t fraction = 0;
    } readingPosition;
    // Shows a status text for a moment, then the idle text again (the
    // platform's timer). Empty: the text stays, like any status text.
    std::function<void(const std::string& text)> showMomentaryStatus;
    // Puts text on the clipboard (Copy Link Location). Empty: nothing.
    std::function<void(const std::string& text)> copyToClipboard;
    // The keyboard focus ring over the links and form controls
    // (view/focus_ring.h): the element of the focused one, or null; the
    // element list it belongs to.
    const HtmlElement* focusElement = nullptr;
    const HtmlElement* focusListHead = nullptr;
    // The point of the last context menu, view coordinates: Open Link and
    // Copy Link Location act on the link there.
    int contextMenuX = 0;
    int contextMenuY = 0;
    // Page keys of the reader: Tab, Shift+Tab, Enter, Space, Shift+Space,
    // Backspace (view/focus_ring.h). Returns whether the key was one of them.
    bool OnReaderKey(int key, bool shift);
    // ---- Select and copy, find in page ----
    // The selection, drawn by every pass, with the desktop's highlight
    // colours; the pointer's gesture; the find bar's query.
    SelectionPaint selectionPaint;
    SelectionGesture selectionGesture;
    FindState findState;
    // While set, passes report their text pieces here (a probe, see
    // view/selection.h).
    TextPieceSink* textProbe = nullptr;
    // The context of the latest screen paint, for probes; the platform
    // clears it when the context goes.
    DeviceContext* paintContext = nullptr;
    // Where Copy puts the text; null: Copy does nothing.
    Clipboard* clipboard = nullptr;
    // Shows the find bar with the focus in it (Edit > Find, and F3 with
    // nothing to find yet); and tells it how a find step ended.
    std::function<void()> openFindBar;
    std::function<void(FindOutcome outcome, bool forward)> showFindOutcome;
    // The place "#name" a link asked the page to open at, before the page
    // had its first full layout: the next full pass on the screen places the
    // targets and then scrolls there as a fragment link does, and clears it.
    std::optional<std::string> openFragment;
    // ---- Form controls across jumps ----
    // The scrollY at which the controls' record boxes (view coordinates)
    // were last right. A repaint lays out only its band, so a control whose
    // line the band does not reach would stay where the old position left
    // it; every paint first brings all of them to the current scrollY.
    int32_t controlsScrollY = 0;
    // Moves every control's record box by the scroll since controlsScrollY
    // and then moves the control there and shows it, or hides it when the
    // box has left the layout rectangle; controlsScrollY becomes scrollY.
    // Run by OnDraw before each screen pass (End, Home, the thumb, a
    // fragment and the history's scroll restore all end in a paint).
    void MoveControlsWithScroll();

private:
    // Moves every link box (and down the page every picture box) by delta
    // along axis, so that hit testing stays right without a new layout.
    void ShiftPageBoxes(ScrollAxis axis, int64_t delta);
};
