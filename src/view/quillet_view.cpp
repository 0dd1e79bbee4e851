// Documented in quillet_view.h
#include "view/quillet_view.h"

#include <algorithm>
#include <limits>

#include "doc/app_settings.h"
#include "platform/frame_host.h"
#include "view/frame_parts.h"
#include "doc/shown_page.h"
#include "doc/picture_loader.h"
#include "render/layout_globals.h"
#include "render/layout_pass.h"
#include "platform/clipboard.h"
#include "view/find_in_page.h"
#include "view/style_font_commands.h"
#include "view/history_commands.h"
#include "view/link_following.h"
#include "view/live_reload.h"
#include "view/map_hover.h"
#include "view/nav_history.h"
#include "view/picture_pass.h"
#include "view/quillet_view_adapter.h"
#include "view/context_menu.h"
#include "view/focus_ring.h"
#include "view/zoom.h"
#include "doc/url.h"

namespace {

// The URL the view's references resolve against: the shown page's.
std::string ShownUrl(const ShownPage* shown) { return shown ? shown->Url() : std::string(); }

// The normal style's point size.
int32_t NormalPoints(const AppSettings& settings) { return settings.stylePointSize[STYLE_NORMAL]; }

// A scroll distance the window contents can be moved by; anything larger
// repaints the whole window instead.
constexpr int32_t kScrollWindowLimit = 32000;

}  // namespace

// Documented in quillet_view.h
ViewScrollState& TheViewScrollState() {
    static ViewScrollState state;
    return state;
}

// Documented in quillet_view.h
CQuilletView::CQuilletView(AppSettings& appSettings, NavHistory& navHistory, UiState& uiState,
                           const ViewServices& viewServices)
    : settings(appSettings), history(navHistory), ui(uiState), services(viewServices) {
    retryControls = [this] {
        if (document) RetryFormControls(formControls, *document, ControlFonts());
    };
}

// Documented in quillet_view.h
void CQuilletView::AttachControls(FormControlHost* host) {
    formControls.AttachHost(host);
    controls = host;
}

// Documented in quillet_view.h
void CQuilletView::OnCreateFormControls() {
    if (document) CreateFormControls(formControls, *document, ControlFonts());
}

// Documented in quillet_view.h
FormControlFonts CQuilletView::ControlFonts() const {
    FormControlFonts fonts;
    fonts.normal = styleFont[STYLE_NORMAL].spec;
    fonts.fixedWidth = styleFont[STYLE_FIXEDWIDTH].spec;
    return fonts;
}

CQuilletView::~CQuilletView() {
    OnDestroy();
    if (document && document->view == this) document->view = nullptr;
}

// Documented in quillet_view.h
void CQuilletView::OnCreate(DeviceContext& screen) {
    savedFont = nullptr;
    // The system font: the context's own, as a default font description.
    runLogFont = StyleFontSpec{};
    systemFont = screen.CreateFont(runLogFont);
    CreateStyleFonts(*this, settings, screen);
    if (document) document->view = this;
    relayoutPending = 1;
}

// Documented in quillet_view.h
void CQuilletView::OnDestroy() {
    if (LiveReload* reload = services.liveReload) reload->PageGone(*this);
    // The controls first: they were made with the fonts below.
    DestroyFormControls(formControls);
    savedFont = nullptr;
    currentFont = nullptr;
    runFonts.clear();
    runFontsMadeBy = nullptr;
    for (StyleFontObject& font : styleFont) {
        font.font.reset();
        font.madeBy = nullptr;
    }
    systemFont.reset();
}

// Documented in quillet_view.h
void CQuilletView::OnSize() {
    if (printing == 1 || !window) return;
    layoutRect = window->ClientRect();
    ViewScrollState& state = TheViewScrollState();
    const int32_t pt = NormalPoints(settings);
    const int32_t dpi = TheLayoutGlobals().screenLogPixelsY;
    // Client height less two normal-style lines, and half the width. A step
    // is at least one pixel, so that a window smaller than two lines still
    // pages forward, never backward.
    const int64_t vStep = int64_t(layoutRect.bottom - layoutRect.top) - int64_t(pt) * dpi * 2 / 72;
    state.vPageStep = int16_t(std::clamp<int64_t>(vStep, 1, std::numeric_limits<int16_t>::max()));
    const int64_t hStep = int64_t(layoutRect.right - layoutRect.left) / 2;
    state.hPageStep = int16_t(std::clamp<int64_t>(hStep, 1, std::numeric_limits<int16_t>::max()));
    // Sideways the page moves by three normal-style lines, no more.
    const int64_t range = int64_t(pt) * 3 * dpi / 72;
    maxScrollX = int16_t(std::clamp<int64_t>(range, 1, std::numeric_limits<int16_t>::max()));
    if (scrollX > maxScrollX) scrollX = maxScrollX;
    relayoutPending = 1;
}

// Documented in quillet_view.h
void CQuilletView::OnActivateView(bool active) {
    if (!active || !mainFrame) return;
    FrameHost* host = mainFrame->Host();
    if (!host) return;
    host->SetToolBar(PageToolBar());
    host->ShowHistoryBox(true);
    host->MaximizeActiveChild();
}

// Documented in quillet_view.h
int16_t CQuilletView::LineStep() const {
    // Kept in 32 bits: in 16 bits a large normal font (72 points at 96 dots
    // per inch) wraps the product and gives a negative step, which would
    // scroll the wrong way.
    const int64_t step = int64_t(NormalPoints(settings)) * TheLayoutGlobals().screenLogPixelsY * 5 / 288;
    return int16_t(std::clamp<int64_t>(step, 1, std::numeric_limits<int16_t>::max()));
}

// Documented in quillet_view.h
void CQuilletView::UpdateScrollProportions() {
    if (!window) return;
    const int64_t height = int64_t(layoutRect.bottom) - layoutRect.top;
    const int64_t width = int64_t(layoutRect.right) - layoutRect.left;
    window->SetScrollProportion(ScrollBar::Vertical, height, height + std::max<int32_t>(maxScrollY, 0));
    window->SetScrollProportion(ScrollBar::Horizontal, width, int64_t(pageWidth) - layoutRect.left);
}

// Documented in quillet_view.h
void CQuilletView::OnVScroll(int code, int position) {
    ViewScrollState& state = TheViewScrollState();
    const int32_t old = scrollY;
    const int32_t range = std::max<int32_t>(maxScrollY, 1);
    switch (code) {
        case SB_LINEUP:
            if (scrollY == 0) return;
            scrollY = Clamp32(std::max<int64_t>(0, int64_t(scrollY) - LineStep()));
            break;
        case SB_LINEDOWN:
            if (scrollY == maxScrollY) return;
            scrollY = Clamp32(std::min<int64_t>(maxScrollY, int64_t(scrollY) + LineStep()));
            break;
        case SB_PAGEUP:
            if (scrollY == 0) return;
            scrollY = Clamp32(std::max<int64_t>(0, int64_t(scrollY) - state.vPageStep));
            break;
        case SB_PAGEDOWN:
            if (scrollY == maxScrollY) return;
            scrollY = Clamp32(std::min<int64_t>(maxScrollY, int64_t(scrollY) + state.vPageStep));
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // The position is taken as unsigned, as the bar reports it.
            const int64_t p = int64_t(uint32_t(position) & 0xFFFFu);
            state.pendingScrollY = Clamp32(std::clamp<int64_t>(p * maxScrollY / 100, 0, std::max<int32_t>(maxScrollY, 0)));
            state.pendingScrollYValid = 1;
            // A dragged thumb moves the page while it moves; a thumb
            // position (a release, the history's restore) waits for the end.
            if (code != SB_THUMBTRACK) return;
            if (state.pendingScrollY == scrollY) return;
            scrollY = state.pendingScrollY;
            state.pendingScrollYValid = 0;
            break;
        }
        case SB_TOP:
            if (scrollY == 0) return;
            scrollY = 0;
            break;
        case SB_BOTTOM:
            if (scrollY == maxScrollY) return;
            scrollY = maxScrollY;
            break;
        case SB_ENDSCROLL:
        case SB_APPLYPENDING:
            if (state.pendingScrollYValid) {
                scrollY = state.pendingScrollY;
                state.pendingScrollYValid = 0;
            }
            break;
        default:
            break;
    }

    // The position in percent of the range, shown on the bar and kept in the
    // history so that the page reopens where it was left.
    const int32_t percent = Clamp32(int64_t(scrollY) * 100 / range);
    StoreScrollPercent(history, int16_t(std::clamp<int32_t>(percent, 0, 100)));
    // While the thumb is dragged the bar stays where the pointer holds it.
    if (window && code != SB_THUMBTRACK) window->SetScrollPos(ScrollBar::Vertical, percent, true);

    const int64_t delta = int64_t(old) - scrollY;
    const bool moveContents = delta > -kScrollWindowLimit && delta < kScrollWindowLimit;
    ViewRect band{layoutRect.left, 0, layoutRect.right, 0};
    if (moveContents) {
        if (window) window->ScrollWindow(0, int(delta));
        if (old > scrollY) {
            band.top = layoutRect.top;
            band.bottom = layoutRect.top + int(std::min<int64_t>(delta + 2, layoutRect.bottom));
        } else {
            band.top = layoutRect.bottom + int(std::min<int64_t>(delta - 2, layoutRect.top));
            band.bottom = layoutRect.bottom;
        }
    }
    if (document) {
        for (HtmlImage* image = document->imageHead; image; image = image->next) image->y = Clamp32(image->y + delta);
        // A laid-out page has its links listed in the memo: moving them from
        // the list lets the loads overlap instead of waiting on each next
        // pointer in turn, which on a page of a million links is most of a
        // long jump's time. The list is used only while the page is the one
        // the last full pass laid out.
        const std::vector<HtmlAnchor*>* listed =
            relayoutPending ? nullptr
                            : layoutMemo.ListedAnchors(document->elementHead, document->anchorHead, document->anchorCursor);
        if (listed) {
            const size_t count = listed->size();
            HtmlAnchor* const* anchors = listed->data();
            constexpr size_t kAhead = 16;
            for (size_t i = 0; i < count; ++i) {
                if (i + kAhead < count) __builtin_prefetch(anchors[i + kAhead], 1);
                HtmlAnchor* anchor = anchors[i];
                anchor->y1 = Clamp32(anchor->y1 + delta);
                anchor->y2 = Clamp32(anchor->y2 + delta);
            }
        } else {
            for (HtmlAnchor* anchor = document->anchorHead; anchor; anchor = anchor->next) {
                anchor->y1 = Clamp32(anchor->y1 + delta);
                anchor->y2 = Clamp32(anchor->y2 + delta);
            }
        }
    }
    if (window) {
        if (moveContents)
            window->Invalidate(band, true);
        else
            window->InvalidateAll(true);
        if (code != SB_APPLYPENDING) window->Update();
    }
}

// Documented in quillet_view.h
void CQuilletView::OnHScroll(int code, int position) {
    ViewScrollState& state = TheViewScrollState();
    const int16_t oldX = scrollX;
    int minimum = 0, maximum = 100;
    if (window) window->GetScrollRange(ScrollBar::Horizontal, &minimum, &maximum);
    switch (code) {
        case SB_LINEUP:
            if (scrollX == 0) return;
            scrollX = int16_t(std::max<int32_t>(0, int32_t(scrollX) - LineStep()));
            break;
        case SB_LINEDOWN:
            if (scrollX == maxScrollX) return;
            scrollX = int16_t(std::min<int32_t>(maxScrollX, int32_t(scrollX) + LineStep()));
            break;
        case SB_PAGEUP:
            if (scrollX == 0) return;
            scrollX = int16_t(std::max<int32_t>(0, int32_t(scrollX) - state.hPageStep));
            break;
        case SB_PAGEDOWN:
            if (scrollX == maxScrollX) return;
            scrollX = int16_t(std::min<int32_t>(maxScrollX, int32_t(scrollX) + state.hPageStep));
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // A bar without extent (minimum = maximum) has no thumb to speak
            // of: the position is then the left end.
            const int64_t span = int64_t(maximum) - minimum;
            const int64_t chosen = span == 0 ? 0 : (int64_t(position) - minimum) * maxScrollX / span;
            state.pendingScrollX = int16_t(std::clamp<int64_t>(chosen, 0, std::max<int16_t>(maxScrollX, 0)));
            state.pendingScrollXValid = 1;
            if (code != SB_THUMBTRACK) return;
            if (state.pendingScrollX == scrollX) return;
            scrollX = state.pendingScrollX;
            state.pendingScrollXValid = 0;
            break;
        }
        case SB_TOP:
            if (scrollX == 0) return;
            scrollX = 0;
            break;
        case SB_BOTTOM:
            if (scrollX == maxScrollX) return;
            scrollX = maxScrollX;
            break;
        case SB_ENDSCROLL:
            if (state.pendingScrollXValid) {
                scrollX = state.pendingScrollX;
                state.pendingScrollXValid = 0;
            }
            break;
        default:
            break;
    }

    const int32_t rangeX = std::max<int16_t>(maxScrollX, 1);
    if (window && code != SB_THUMBTRACK) {
        const int64_t shown = int64_t(scrollX) * (int64_t(maximum) - minimum) / rangeX + minimum;
        window->SetScrollPos(ScrollBar::Horizontal, Clamp32(shown), true);
    }
    const int dx = int(oldX) - int(scrollX);
    if (window) window->ScrollWindow(dx, 0);
    ViewRect band{0, layoutRect.top, 0, layoutRect.bottom};
    if (oldX > scrollX) {
        band.left = layoutRect.left;
        band.right = layoutRect.left + dx + 2;
    } else {
        band.left = layoutRect.right + dx - 2;
        band.right = layoutRect.right;
    }
    // Picture boxes are left alone: the band spans the full height, so the
    // repaint reaches every picture in the window and rewrites its x.
    if (document) {
        for (HtmlAnchor* anchor = document->anchorHead; anchor; anchor = anchor->next) {
            anchor->x1 = Clamp32(int64_t(anchor->x1) + dx);
            anchor->x2 = Clamp32(int64_t(anchor->x2) + dx);
        }
    }
    if (window) {
        window->Invalidate(band, true);
        window->Update();
    }
}

// Documented in quillet_view.h
bool CQuilletView::OnKeyDown(int key, int repeat) {
    const int times = std::clamp(repeat, 1, 5);
    auto run = [&](void (CQuilletView::*handler)(int, int), int code, int n) {
        for (int i = 0; i < n; ++i) (this->*handler)(code, 0);
    };
    switch (key) {
        case VK_PRIOR: run(&CQuilletView::OnVScroll, SB_PAGEUP, times); return true;
        case VK_NEXT: run(&CQuilletView::OnVScroll, SB_PAGEDOWN, times); return true;
        case VK_UP: run(&CQuilletView::OnVScroll, SB_LINEUP, times); return true;
        case VK_DOWN: run(&CQuilletView::OnVScroll, SB_LINEDOWN, times); return true;
        case VK_LEFT: run(&CQuilletView::OnHScroll, SB_LINEUP, times); return true;
        case VK_RIGHT: run(&CQuilletView::OnHScroll, SB_LINEDOWN, times); return true;
        case VK_HOME: OnVScroll(SB_TOP, 0); return true;
        case VK_END: OnVScroll(SB_BOTTOM, 0); return true;
        default: return false;
    }
}

// Documented in quillet_view.h
void CQuilletView::OnMouseWheel(int notches) {
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A fast spin gives many notches at once; more than a page's worth of
    // lines in one event is cut there.
    const int lines = std::min(std::abs(notches), 20) * kWheelLinesPerNotch;
    for (int i = 0; i < lines; ++i) OnVScroll(code, 0);
}

// Documented in quillet_view.h
namespace {

// A client coordinate as the pointer handlers take it (16 bits).
int16_t PointerCoordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

void CQuilletView::OnLButtonDown(int x, int y) {
    LinkServices* links = services.links;
    if (!links) return;
    QuilletViewAdapter link(*this);
    // This view may be gone from the page when this returns (its page was
    // replaced); the template keeps the object until the next open.
    FollowLink(link, *links, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in quillet_view.h
void CQuilletView::OnLButtonUp(int /*x*/, int /*y*/) {}

// Documented in quillet_view.h
void CQuilletView::OnMouseMove(int x, int y) {
    if (!services.links) return;
    QuilletViewAdapter link(*this);
    NavigationHost& host = services.links->host;
    // An ismap picture answers through its map file; anything else as a link.
    if (OnMapPointerMove(link, host, services.linkCursor, PointerCoordinate(x), PointerCoordinate(y))) return;
    OnLinkPointerMove(link, host, services.linkCursor, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in quillet_view.h
void CQuilletView::OnLButtonPress(int x, int y, bool shift, int clicks) { SelectionPress(*this, x, y, shift, clicks); }

// Documented in quillet_view.h
void CQuilletView::OnLButtonDrag(int x, int y) { SelectionDrag(*this, x, y); }

// Documented in quillet_view.h
void CQuilletView::OnLButtonRelease(int x, int y) {
    const SelectionGesture press = selectionGesture;
    // Last: following the link may replace this view's page.
    if (SelectionRelease(*this, x, y)) OnLButtonDown(press.pressX, press.pressY);
}

// Documented in quillet_view.h
void CQuilletView::OnRButtonDown(int x, int y) {
    if (!services.links) return;
    QuilletViewAdapter link(*this);
    OnLinkRightButton(link, services.links->host, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in quillet_view.h
bool CQuilletView::OnCommand(uint16_t id) {
    switch (id) {
        case ID_CREATE_CONTROLS:
            OnCreateFormControls();
            return true;
        case ID_LOAD_PAGE_PICTURES:
            if (LinkServices* links = services.links) {
                QuilletViewAdapter link(*this);
                ::LoadPagePictures(link, links->host);
            } else {
                LoadPagePictures();
            }
            NotifyPageShown();
            return true;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
            if (runPrintJob) runPrintJob(id == ID_FILE_PRINT_PREVIEW);
            return true;
        case ID_EDIT_COPY:
        case ID_EDIT_SELECT_ALL:
        case ID_EDIT_FIND:
        case ID_FIND_NEXT:
        case ID_FIND_PREVIOUS:
            OnSelectionCommand(id);
            return true;
        default:
            break;
    }
    if (RunZoomCommand(*this, id)) return true;
    if (RunContextMenuCommand(*this, id)) return true;
    LinkServices* links = services.links;
    if (!links) return false;
    QuilletViewAdapter link(*this);
    const int style = FontCommandStyle(id);
    if (style >= 0) {
        if (services.fonts) RunFontCommand(link, settings, *services.fonts, style);
        return true;
    }
    switch (id) {
        case ID_RELOAD:
            // The view may be replaced by the reloaded page.
            ReloadPage(link, *links);
            return true;
        case ID_SETUP_HOMEPAGE:
            if (services.dialogs)
                SetupHomepage(history, settings, links->host, *services.dialogs, links->messages);
            return true;
        case ID_STOP:
            RequestStop(ui);
            return true;
        default:
            return false;
    }
}

// Documented in quillet_view.h
bool CQuilletView::OnUpdateCommand(uint16_t id, CommandState* state) {
    if (BusyCommandState(id, ui.busy, state)) return true;
    if (FontCommandState(id, state)) return true;
    if (ZoomCommandState(id, &state->enabled)) return true;
    switch (id) {
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
            state->enabled = true;
            return true;
        case ID_EDIT_COPY:
            state->enabled = !selectionPaint.range.Empty();
            return true;
        case ID_EDIT_SELECT_ALL:
        case ID_EDIT_FIND:
        case ID_FIND_NEXT:
        case ID_FIND_PREVIOUS:
            state->enabled = document != nullptr;
            return true;
        default:
            return false;
    }
}

// Documented in quillet_view.h
void CQuilletView::OnSelectionCommand(uint16_t id) {
    switch (id) {
        case ID_EDIT_COPY:
            CopySelection(*this);
            break;
        case ID_EDIT_SELECT_ALL:
            SetSelection(*this, WholePage(*this));
            if (clipboard && !selectionPaint.range.Empty()) clipboard->SetPrimarySelection(TextOfRange(*this, selectionPaint.range));
            break;
        case ID_EDIT_FIND:
            if (openFindBar) openFindBar();
            break;
        case ID_FIND_NEXT:
        case ID_FIND_PREVIOUS: {
            if (findState.query.empty()) {
                if (openFindBar) openFindBar();
                break;
            }
            const bool forward = id == ID_FIND_NEXT;
            const FindOutcome outcome = forward ? FindNext(*this) : FindPrevious(*this);
            if (showFindOutcome) showFindOutcome(outcome, forward);
            break;
        }
        default:
            break;
    }
}

// Documented in quillet_view.h
void CQuilletView::LoadPagePictures() {
    bool loaded = false;
    if (document) {
        for (HtmlImage* image = document->imageHead; image; image = image->next) {
            if (ui.stopRequest == 1) {
                ui.stopRequest = 0;
                relayoutPending = 1;
                if (window) window->InvalidateAll(true);
                return;
            }
            if (image->src.empty() || image->bitmap) continue;
            if (!IsLoadablePictureSource(image->src)) continue;
            if (LoadLocalPicture(*image, ShownUrl(shownPage), document->pictures) == PictureLoadResult::Loaded) loaded = true;
        }
    }
    if (mainFrame) mainFrame->SetStatusText(PicturePassStatusText(document));
    relayoutPending = 1;
    if (loaded && window) window->InvalidateAll(true);
}

// Documented in quillet_view.h
void CQuilletView::OnDraw(DeviceContext& dc) {
    LayoutGlobals& globals = TheLayoutGlobals();
    if (retryControls) retryControls();
    bool swapped = printing && dc.AttributeHandle() != globals.printerDC && printSwap;
    if (swapped) printSwap(true);
    const bool fullPass = relayoutPending != 0;
    if (relayoutPending && beforeFullPass) beforeFullPass();

    DeviceFont* replaced = nullptr;
    DeviceFont* normal = styleFont[STYLE_NORMAL].FontFor(dc);
    if (normal) replaced = dc.SelectFont(normal);
    currentFont = &styleFont[STYLE_NORMAL];
    if (savedFont == nullptr) savedFont = replaced;
    lineHeight = Clamp16(int64_t(dc.GetTextMetrics().height) + 3);
    globals.extraLeading = 3;

    if (document && relayoutPending) KeepReadingPosition(*this, dc);
    const bool screenPass = printing == 0 && dc.AttributeHandle() != globals.printerDC;
    if (screenPass) MoveControlsWithScroll();
    if (document) RunLayoutPass(dc, *document, *this);
    if (screenPass) controlsScrollY = scrollY;
    if (screenPass && fullPass && document) UpdateScrollProportions();
    if (document) DrawFocusRing(*this, dc);
    DrawAfterPass(dc);

    if (swapped) printSwap(false);
    relayoutPending = 0;

    // A page opened at a fragment goes there once its targets are placed.
    if (fullPass && !printing && openFragment && document) {
        const std::string name = std::move(*openFragment);
        openFragment.reset();
        QuilletViewAdapter link(*this);
        if (!FollowTextFragment(*this, name)) ScrollToFragment(link, name);
    }
}

// Documented in quillet_view.h
void CQuilletView::MoveControlsWithScroll() {
    const int64_t delta = int64_t(controlsScrollY) - scrollY;
    controlsScrollY = scrollY;
    if (delta == 0 || !document || !controls) return;
    // One record's box: a box the layout never gave (x2 <= x1) is left
    // alone, and so is its control, still hidden off-screen.
    auto follow = [&](int id, int32_t x1, int32_t& y1, int32_t x2, int32_t& y2) {
        if (x2 <= x1 || y2 < y1) return;
        y1 = Clamp32(int64_t(y1) + delta);
        y2 = Clamp32(int64_t(y2) + delta);
        if (y2 <= layoutRect.top || y1 >= layoutRect.bottom) {
            controls->Hide(id);
            return;
        }
        controls->Move(id, x1, y1, Clamp32(int64_t(x2) - x1), Clamp32(int64_t(y2) - y1));
        controls->Show(id);
    };
    for (HtmlForm* form = document->formHead; form; form = form->next) {
        for (HtmlInput* input = form->firstInput; input; input = input->next) {
            if (formControls.InEditRange(input->controlId) || formControls.InButtonRange(input->controlId))
                follow(input->controlId, input->x1, input->y1, input->x2, input->y2);
        }
        for (HtmlTextArea* area = form->firstTextArea; area; area = area->next) {
            if (formControls.InEditRange(area->controlId)) follow(area->controlId, area->x1, area->y1, area->x2, area->y2);
        }
        for (HtmlSelect* select = form->firstSelect; select; select = select->next) {
            if (formControls.InComboRange(select->controlId))
                follow(select->controlId, select->x1, select->y1, select->x2, select->y2);
        }
    }
}

// Documented in quillet_view.h
void CQuilletView::OnPaint(DeviceContext& dc, const ViewRect* paintRect) {
    LayoutGlobals& globals = TheLayoutGlobals();
    ViewRect band = layoutRect;
    if (!relayoutPending && paintRect && paintRect->right >= paintRect->left && paintRect->bottom >= paintRect->top) {
        band = *paintRect;
    }
    globals.clipRect = &band;
    if (!printing && !textProbe) paintContext = &dc;
    OnDraw(dc);
    globals.clipRect = nullptr;
}

// Documented in quillet_view.h
void CQuilletView::DrawAfterPass(DeviceContext& dc) {
    if (!services.options.showMapRegions || !document || printing) return;
    DrawMapRegions(dc, *document, ShownUrl(shownPage));
}

// Documented in quillet_view.h
void CQuilletView::NotifyPageShown() {
    if (LiveReload* reload = services.liveReload) reload->PageShown(*this);
}
