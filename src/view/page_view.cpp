// Documented in page_view.h
#include "view/page_view.h"

#include <algorithm>
#include <limits>

#include "doc/app_settings.h"
#include "platform/frame_host.h"
#include "view/frame_parts.h"
#include "doc/shown_page.h"
#include "doc/picture_loader.h"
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
#include "view/page_view_adapter.h"
#include "view/context_menu.h"
#include "view/focus_ring.h"
#include "view/zoom.h"
#include "doc/url.h"

namespace {

// The URL the view's references resolve against: the shown page's.
std::string ShownUrl(const ShownPage* shown) { return shown ? shown->Url() : std::string(); }

// The normal style's point size.
int32_t NormalPoints(const AppSettings& settings) { return settings.stylePointSize[STYLE_NORMAL]; }

}  // namespace

// Documented in page_view.h
PageView::PageView(AppSettings& appSettings, NavHistory& navHistory, UiState& uiState,
                           const ViewServices& viewServices)
    : settings(appSettings), history(navHistory), ui(uiState), services(viewServices) {
    retryControls = [this] {
        if (document) RetryFormControls(formControls, *document, ControlFonts());
    };
}

// Documented in page_view.h
void PageView::AttachControls(FormControlHost* host) {
    formControls.AttachHost(host);
    controls = host;
}

// Documented in page_view.h
void PageView::OnCreateFormControls() {
    if (document) CreateFormControls(formControls, *document, ControlFonts());
}

// Documented in page_view.h
FormControlFonts PageView::ControlFonts() const {
    FormControlFonts fonts;
    fonts.normal = layout.styleFont[STYLE_NORMAL].spec;
    fonts.fixedWidth = layout.styleFont[STYLE_FIXEDWIDTH].spec;
    return fonts;
}

PageView::~PageView() {
    OnDestroy();
    if (document && document->view == this) document->view = nullptr;
}

// Documented in page_view.h
void PageView::OnCreate(DeviceContext& screen) {
    layout.savedFont = nullptr;
    // The system font: the context's own, as a default font description.
    layout.runLogFont = StyleFontSpec{};
    systemFont = screen.CreateFont(layout.runLogFont);
    CreateStyleFonts(layout, settings, screen);
    if (document) document->view = this;
    layout.relayoutPending = 1;
}

// Documented in page_view.h
void PageView::OnDestroy() {
    if (LiveReload* reload = services.liveReload) reload->PageGone(*this);
    // The controls first: they were made with the fonts below.
    DestroyFormControls(formControls);
    layout.savedFont = nullptr;
    layout.currentFont = nullptr;
    layout.runFonts.clear();
    layout.runFontsMadeBy = nullptr;
    for (StyleFontObject& font : layout.styleFont) {
        font.font.reset();
        font.madeBy = nullptr;
    }
    systemFont.reset();
}

// Documented in page_view.h
void PageView::OnSize() {
    if (layout.printing == 1 || !window) return;
    layout.layoutRect = window->ClientRect();
    const int32_t pt = NormalPoints(settings);
    const int32_t dpi = layout.screenLogPixelsY;
    // Client height less two normal-style lines, and half the width. A step
    // is at least one pixel, so that a window smaller than two lines still
    // pages forward, never backward.
    const int64_t vStep =
        int64_t(layout.layoutRect.bottom - layout.layoutRect.top) - int64_t(pt) * dpi * 2 / 72;
    ScrollState(ScrollAxis::Vertical).pageStep =
        int16_t(std::clamp<int64_t>(vStep, 1, std::numeric_limits<int16_t>::max()));
    const int64_t hStep = int64_t(layout.layoutRect.right - layout.layoutRect.left) / 2;
    ScrollState(ScrollAxis::Horizontal).pageStep =
        int16_t(std::clamp<int64_t>(hStep, 1, std::numeric_limits<int16_t>::max()));
    // Sideways the page moves by three normal-style lines, no more.
    const int64_t range = int64_t(pt) * 3 * dpi / 72;
    layout.maxScrollX = int16_t(std::clamp<int64_t>(range, 1, std::numeric_limits<int16_t>::max()));
    if (layout.scrollX > layout.maxScrollX) layout.scrollX = layout.maxScrollX;
    layout.relayoutPending = 1;
}

// Documented in page_view.h
void PageView::OnActivateView(bool active) {
    if (!active || !mainFrame) return;
    FrameHost* host = mainFrame->Host();
    if (!host) return;
    host->SetToolBar(PageToolBar());
    host->ShowHistoryBox(true);
    host->MaximizeActiveChild();
}

// Documented in page_view.h
int16_t PageView::LineStep() const {
    // Kept in 32 bits: in 16 bits a large normal font (72 points at 96 dots
    // per inch) wraps the product and gives a negative step, which would
    // scroll the wrong way.
    const int64_t step = int64_t(NormalPoints(settings)) * layout.screenLogPixelsY * 5 / 288;
    return int16_t(std::clamp<int64_t>(step, 1, std::numeric_limits<int16_t>::max()));
}

// Documented in page_view.h
void PageView::UpdateScrollProportions() {
    if (!window) return;
    const int64_t height = int64_t(layout.layoutRect.bottom) - layout.layoutRect.top;
    const int64_t width = int64_t(layout.layoutRect.right) - layout.layoutRect.left;
    window->SetScrollProportion(ScrollBar::Vertical, height,
                                height + std::max<int32_t>(layout.maxScrollY, 0));
    window->SetScrollProportion(ScrollBar::Horizontal, width,
                                int64_t(layout.pageWidth) - layout.layoutRect.left);
}

// Documented in page_view.h
void PageView::OnVScroll(int code, int position) {
    OnScroll(ScrollAxis::Vertical, code, position);
}

// Documented in page_view.h
void PageView::OnHScroll(int code, int position) {
    OnScroll(ScrollAxis::Horizontal, code, position);
}

// Documented in page_view.h
void PageView::OnScroll(ScrollAxis axis, int code, int position) {
    const ScrollAxisRules& rules = RulesOf(axis);
    const bool vertical = axis == ScrollAxis::Vertical;
    const int64_t old = vertical ? int64_t(layout.scrollY) : int64_t(layout.scrollX);
    const int64_t range = vertical ? int64_t(layout.maxScrollY) : int64_t(layout.maxScrollX);
    int minimum = 0, maximum = 100;
    if (!rules.barInPercent && window) window->GetScrollRange(rules.bar, &minimum, &maximum);
    const ScrollMove move =
        ApplyScrollCode(rules, ScrollState(axis), old, range, LineStep(), code, position, minimum, maximum);
    if (!move.moves) return;
    const int64_t now = move.offset;
    if (vertical)
        layout.scrollY = int32_t(now);
    else
        layout.scrollX = int16_t(now);

    // The bar shows the offset on its range (the vertical one in percent of
    // the page's range); the history keeps the percent so that the page
    // reopens where it was left.
    const int64_t shown = Clamp32(now * (int64_t(maximum) - minimum) / std::max<int64_t>(range, 1) + minimum);
    if (rules.keepsPercentInHistory) StoreScrollPercent(history, int16_t(std::clamp<int64_t>(shown, 0, 100)));
    // While the thumb is dragged the bar stays where the pointer holds it.
    if (window && code != SB_THUMBTRACK) window->SetScrollPos(rules.bar, int(shown), true);

    // The window contents move by delta along the axis, and the band they
    // uncover is repainted: at the near edge when the page moved back, at the
    // far edge when it moved on.
    const int64_t delta = old - now;
    const bool moveContents =
        rules.repaintAllFrom == 0 || (delta > -rules.repaintAllFrom && delta < rules.repaintAllFrom);
    const ViewRect& rect = layout.layoutRect;
    const int nearEdge = vertical ? rect.top : rect.left;
    const int farEdge = vertical ? rect.bottom : rect.right;
    int bandNear = 0, bandFar = 0;
    if (moveContents) {
        if (window) window->ScrollWindow(vertical ? 0 : int(delta), vertical ? int(delta) : 0);
        if (old > now) {
            bandNear = nearEdge;
            bandFar =
                nearEdge + int(rules.bandHeldToRect ? std::min<int64_t>(delta + 2, farEdge) : delta + 2);
        } else {
            bandNear =
                farEdge + int(rules.bandHeldToRect ? std::min<int64_t>(delta - 2, nearEdge) : delta - 2);
            bandFar = farEdge;
        }
    }
    const ViewRect band = vertical ? ViewRect{rect.left, bandNear, rect.right, bandFar}
                                   : ViewRect{bandNear, rect.top, bandFar, rect.bottom};
    if (document) ShiftPageBoxes(axis, delta);
    if (window) {
        if (moveContents)
            window->Invalidate(band, true);
        else
            window->InvalidateAll(true);
        if (code != rules.applyPendingCode) window->Update();
    }
}

// Documented in page_view.h
void PageView::ShiftPageBoxes(ScrollAxis axis, int64_t delta) {
    const bool vertical = axis == ScrollAxis::Vertical;
    // Picture boxes move only down the page: sideways the band spans the
    // full height, so the repaint reaches every picture in the window and
    // rewrites its x.
    if (vertical) {
        for (HtmlImage* image = document->imageHead; image; image = image->next)
            image->y = Clamp32(image->y + delta);
    }
    auto shift = [&](HtmlAnchor* anchor) {
        if (vertical) {
            anchor->y1 = Clamp32(anchor->y1 + delta);
            anchor->y2 = Clamp32(anchor->y2 + delta);
        } else {
            anchor->x1 = Clamp32(anchor->x1 + delta);
            anchor->x2 = Clamp32(anchor->x2 + delta);
        }
    };
    // A laid-out page has its links listed in the memo: moving them from
    // the list lets the loads overlap instead of waiting on each next
    // pointer in turn, which on a page of a million links is most of a
    // long jump's time. The list is used only while the page is the one
    // the last full pass laid out.
    const std::vector<HtmlAnchor*>* listed =
        layout.relayoutPending ? nullptr
                               : layout.layoutMemo.ListedAnchors(document->elementHead, document->anchorHead,
                                                                 document->anchorCursor);
    if (listed) {
        const size_t count = listed->size();
        HtmlAnchor* const* anchors = listed->data();
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(anchors[i + kAhead], 1);
            shift(anchors[i]);
        }
    } else {
        for (HtmlAnchor* anchor = document->anchorHead; anchor; anchor = anchor->next) shift(anchor);
    }
}

// Documented in page_view.h
bool PageView::OnKeyDown(int key, int repeat) {
    const int times = std::clamp(repeat, 1, 5);
    auto run = [&](void (PageView::*handler)(int, int), int code, int n) {
        for (int i = 0; i < n; ++i) (this->*handler)(code, 0);
    };
    switch (key) {
        case VK_PRIOR: run(&PageView::OnVScroll, SB_PAGEUP, times); return true;
        case VK_NEXT: run(&PageView::OnVScroll, SB_PAGEDOWN, times); return true;
        case VK_UP: run(&PageView::OnVScroll, SB_LINEUP, times); return true;
        case VK_DOWN: run(&PageView::OnVScroll, SB_LINEDOWN, times); return true;
        case VK_LEFT: run(&PageView::OnHScroll, SB_LINEUP, times); return true;
        case VK_RIGHT: run(&PageView::OnHScroll, SB_LINEDOWN, times); return true;
        case VK_HOME: OnVScroll(SB_TOP, 0); return true;
        case VK_END: OnVScroll(SB_BOTTOM, 0); return true;
        default: return false;
    }
}

// Documented in page_view.h
void PageView::OnMouseWheel(int notches) {
    const int code = notches > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A fast spin gives many notches at once; more than a page's worth of
    // lines in one event is cut there.
    const int lines = std::min(std::abs(notches), 20) * kWheelLinesPerNotch;
    for (int i = 0; i < lines; ++i) OnVScroll(code, 0);
}

// Documented in page_view.h
namespace {

// A client coordinate as the pointer handlers take it (16 bits).
int16_t PointerCoordinate(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

void PageView::OnLButtonDown(int x, int y) {
    LinkServices* links = services.links;
    if (!links) return;
    PageViewAdapter link(*this);
    // This view may be gone from the page when this returns (its page was
    // replaced); the template keeps the object until the next open.
    FollowLink(link, *links, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in page_view.h
void PageView::OnLButtonUp(int /*x*/, int /*y*/) {}

// Documented in page_view.h
void PageView::OnMouseMove(int x, int y) {
    if (!services.links) return;
    PageViewAdapter link(*this);
    NavigationHost& host = services.links->host;
    // An ismap picture answers through its map file; anything else as a link.
    if (OnMapPointerMove(link, host, services.linkCursor, PointerCoordinate(x), PointerCoordinate(y))) return;
    OnLinkPointerMove(link, host, services.linkCursor, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in page_view.h
void PageView::OnLButtonPress(int x, int y, bool shift, int clicks) { SelectionPress(*this, x, y, shift, clicks); }

// Documented in page_view.h
void PageView::OnLButtonDrag(int x, int y) { SelectionDrag(*this, x, y); }

// Documented in page_view.h
void PageView::OnLButtonRelease(int x, int y) {
    const SelectionGesture press = selectionGesture;
    // Last: following the link may replace this view's page.
    if (SelectionRelease(*this, x, y)) OnLButtonDown(press.pressX, press.pressY);
}

// Documented in page_view.h
void PageView::OnRButtonDown(int x, int y) {
    if (!services.links) return;
    PageViewAdapter link(*this);
    OnLinkRightButton(link, services.links->host, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in page_view.h
bool PageView::OnCommand(uint16_t id) {
    switch (id) {
        case ID_CREATE_CONTROLS:
            OnCreateFormControls();
            return true;
        case ID_LOAD_PAGE_PICTURES:
            if (LinkServices* links = services.links) {
                PageViewAdapter link(*this);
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
    PageViewAdapter link(*this);
    const int style = FontCommandStyle(id);
    if (style >= 0) {
        if (services.fonts) RunFontCommand(link, settings, *services.fonts, style);
        return true;
    }
    switch (id) {
        case ID_RELOAD:
            // The view may be replaced by the reloaded page.
            ReloadPage(link, history, *links);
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

// Documented in page_view.h
bool PageView::OnUpdateCommand(uint16_t id, CommandState* state) {
    if (BusyCommandState(id, ui.busy, state)) return true;
    if (FontCommandState(id, state)) return true;
    if (ZoomCommandState(*this, id, &state->enabled)) return true;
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

// Documented in page_view.h
void PageView::OnSelectionCommand(uint16_t id) {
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

// Documented in page_view.h
void PageView::LoadPagePictures() {
    bool loaded = false;
    if (document) {
        for (HtmlImage* image = document->imageHead; image; image = image->next) {
            if (ui.stopRequest == 1) {
                ui.stopRequest = 0;
                layout.relayoutPending = 1;
                if (window) window->InvalidateAll(true);
                return;
            }
            if (image->src.empty() || image->bitmap) continue;
            if (!IsLoadablePictureSource(image->src)) continue;
            if (LoadLocalPicture(*image, ShownUrl(shownPage), document->pictures) == PictureLoadResult::Loaded) loaded = true;
        }
    }
    if (mainFrame) mainFrame->SetStatusText(PicturePassStatusText(document));
    layout.relayoutPending = 1;
    if (loaded && window) window->InvalidateAll(true);
}

// Documented in page_view.h
PassInputs PageView::PassInputsFor(DeviceContext& dc, const ViewRect* band) {
    PassInputs inputs;
    inputs.band = band;
    inputs.printing = layout.IsPrinter(dc);
    inputs.printerLogPixelsY =
        inputs.printing ? Clamp16(dc.GetDeviceCaps(DeviceCap::LogPixelsY)) : int16_t(0);
    inputs.settings = &settings;
    inputs.textEncoding = textEncoding;
    inputs.selection = selectionPaint;
    inputs.textProbe = textProbe;
    inputs.controls = controls;
    inputs.formControls = &formControls;
    inputs.palette = &Palette();
    return inputs;
}

// Documented in page_view.h
PassResult PageView::RunPass(DeviceContext& dc, const ViewRect* band) {
    const PassResult result = RunLayoutPass(dc, *document, layout, PassInputsFor(dc, band));
    if (result.rangeFound) StoreScrollRange(history, result.maxScrollY);
    return result;
}

// Documented in page_view.h
PassResult PageView::OnDraw(DeviceContext& dc, const ViewRect* band) {
    if (retryControls) retryControls();
    bool swapped = layout.printing && !layout.IsPrinter(dc) && printSwap;
    if (swapped) printSwap(true);
    const bool fullPass = layout.relayoutPending != 0;
    if (layout.relayoutPending && beforeFullPass) beforeFullPass();

    DeviceFont* replaced = nullptr;
    DeviceFont* normal = layout.styleFont[STYLE_NORMAL].FontFor(dc, ZoomFor(layout, dc));
    if (normal) replaced = dc.SelectFont(normal);
    layout.currentFont = &layout.styleFont[STYLE_NORMAL];
    if (layout.savedFont == nullptr) layout.savedFont = replaced;
    layout.lineHeight = Clamp16(int64_t(dc.GetTextMetrics().height) + kNormalLeading);
    layout.extraLeading = kNormalLeading;

    if (document && layout.relayoutPending) KeepReadingPosition(*this, dc, band);
    const bool screenPass = layout.printing == 0 && !layout.IsPrinter(dc);
    if (screenPass) MoveControlsWithScroll();
    PassResult result;
    if (document) result = RunPass(dc, band);
    if (screenPass) controlsScrollY = layout.scrollY;
    if (screenPass && fullPass && document) UpdateScrollProportions();
    if (document) DrawFocusRing(*this, dc);
    DrawAfterPass(dc);

    if (swapped) printSwap(false);
    layout.relayoutPending = 0;

    // A page opened at a fragment goes there once its targets are placed.
    if (fullPass && !layout.printing && openFragment && document) {
        const std::string name = std::move(*openFragment);
        openFragment.reset();
        PageViewAdapter link(*this);
        if (!FollowTextFragment(*this, name)) ScrollToFragment(link, name);
    }
    return result;
}

// Documented in page_view.h
void PageView::MoveControlsWithScroll() {
    const int64_t delta = int64_t(controlsScrollY) - layout.scrollY;
    controlsScrollY = layout.scrollY;
    if (delta == 0 || !document || !controls) return;
    // One record's box: a box the layout never gave (x2 <= x1) is left
    // alone, and so is its control, still hidden off-screen.
    auto follow = [&](int id, int32_t x1, int32_t& y1, int32_t x2, int32_t& y2) {
        if (x2 <= x1 || y2 < y1) return;
        y1 = Clamp32(int64_t(y1) + delta);
        y2 = Clamp32(int64_t(y2) + delta);
        if (y2 <= layout.layoutRect.top || y1 >= layout.layoutRect.bottom) {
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

// Documented in page_view.h
void PageView::OnPaint(DeviceContext& dc, const ViewRect* paintRect) {
    ViewRect band = layout.layoutRect;
    if (!layout.relayoutPending && paintRect && paintRect->right >= paintRect->left &&
        paintRect->bottom >= paintRect->top) {
        band = *paintRect;
    }
    if (!layout.printing && !textProbe) paintContext = &dc;
    OnDraw(dc, &band);
}

// Documented in page_view.h
void PageView::DrawAfterPass(DeviceContext& dc) {
    if (!services.options.showMapRegions || !document || layout.printing) return;
    DrawMapRegions(dc, *document, ShownUrl(shownPage));
}

// Documented in page_view.h
void PageView::NotifyPageShown() {
    if (LiveReload* reload = services.liveReload) reload->PageShown(*this);
}
