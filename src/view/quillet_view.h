// CQuilletView: the window that shows one page. This file holds the view's
// layout fields (the pen as the last pass left it, the layout rectangle, the
// scroll position and range, the style fonts and the style state) and its two
// painting entry points: the draw override OnDraw, which runs one layout pass
// on a device context, and the paint handler OnPaint, which sets the band of
// the pass first. Scrolling, keys, pointer handling and the run-time form
// controls keep their state in this class too, added beside these fields.
//
// The view does not own the page, the settings or the history; it is given
// them and they must outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "doc/document_content.h"
#include "doc/form_controls.h"
#include "image/shared_palette.h"
#include "platform/device_context.h"
#include "platform/view_window.h"
#include "render/layout_memo.h"
#include "render/style_fonts.h"

struct AppSettings;
struct NavHistory;
class ChildControls;

inline constexpr int kStyleFontCount = 9;

class CQuilletView {
public:
    CQuilletView(AppSettings& settings, NavHistory& history);
    ~CQuilletView();
    CQuilletView(const CQuilletView&) = delete;
    CQuilletView& operator=(const CQuilletView&) = delete;

    // Window creation, as far as the layout needs it: makes the style fonts on
    // the screen context (CreateStyleFonts) and sets relayoutPending.
    void OnCreate(DeviceContext& screen);

    // The draw override: selects the normal style font (keeping the replaced
    // font as savedFont the first time), sets lineHeight from it and
    // extraLeading to 3, runs RunLayoutPass, and clears relayoutPending.
    // Before a full pass it calls beforeFullPass (the document's title
    // becomes the current URL there). While printing, the screen view is
    // repainted through the swap of rectangle, font and scroll position that
    // the print hook provides (printSwap).
    void OnDraw(DeviceContext& dc);

    // The paint handler: clipRect = layoutRect when relayoutPending is set,
    // else paintRect when it is given and not inverted, else layoutRect; then
    // OnDraw(dc); then clipRect = null.
    void OnPaint(DeviceContext& dc, const ViewRect* paintRect);

    // ---- Layout fields (the pass reads and writes them) ----
    ViewRect layoutRect;       // client rectangle, or the print margins while printing
    int16_t lineHeight = 0;    // cell height of the current font + extraLeading
    int32_t penX = 0;          // pen as the last pass left it
    int32_t penY = 0;
    int32_t scrollY = 0;       // vertical scroll position, pixels
    int16_t scrollX = 0;       // horizontal scroll position, pixels
    int32_t maxScrollY = 1;    // vertical scroll range, at least 1
    int16_t maxScrollX = 1;
    int16_t relayoutPending = 1;
    int16_t printing = 0;

    // ---- Fonts and style state ----
    StyleFontObject styleFont[kStyleFontCount];
    StyleFontObject* currentFont = nullptr;  // the base font in force
    int16_t fontSizeDelta = 0;
    int16_t boldOn = 0;
    int16_t italicOn = 0;
    int16_t underlineOn = 0;
    int16_t runFontActive = 0;
    StyleFontSpec runLogFont;  // scratch copy the run font is made from
    DeviceFont* savedFont = nullptr;  // the font painting first replaced, null after creation
    // The run fonts made so far, for the context that made them (see
    // MakeRunFont); emptied when a pass runs on another context.
    std::vector<RunFontEntry> runFonts;
    DeviceContext* runFontsMadeBy = nullptr;

    // ---- What the view shows and writes to ----
    DocumentContent* document = nullptr;
    AppSettings& settings;
    NavHistory& history;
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
    // Command 32802: CreateFormControls with the view's normal and
    // fixed-width style fonts. The retry at paint (retryControls, set by the
    // constructor) runs it again while controlsIncomplete is set.
    void OnCreateFormControls();
    // The fonts the controls are made with: the specs of the normal and
    // fixed-width style fonts.
    FormControlFonts ControlFonts() const;

    // Seams of the draw override: the control retry of the form controls
    // (step 1), the title update before a full pass (step 3) and the print
    // job's swap of the screen state (steps 2 and 7; called with true before
    // the pass and false after it, only while printing is set and dc is not
    // the printer's). Each may be empty.
    std::function<void()> retryControls;
    std::function<void()> beforeFullPass;
    std::function<void(bool before)> printSwap;

    // What full passes keep for the repaints (see render/layout_memo.h).
    LayoutMemo layoutMemo;
};
