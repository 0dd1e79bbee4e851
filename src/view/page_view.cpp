// Documented in page_view.h
#include "view/page_view.h"

#include <algorithm>
#include <limits>

#include "doc/app_settings.h"
#include "doc/page_document.h"
#include "doc/picture_loader.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "platform/child_controls.h"
#include "platform/clipboard.h"
#include "platform/frame_host.h"
#include "render/layout_pass.h"
#include "style/hidden_elements.h"
#include "view/context_menu.h"
#include "view/find_in_page.h"
#include "view/focus_ring.h"
#include "view/frame_parts.h"
#include "view/history_commands.h"
#include "view/link_following.h"
#include "view/live_reload.h"
#include "view/map_hover.h"
#include "view/nav_history.h"
#include "view/page_view_adapter.h"
#include "view/picture_pass.h"
#include "view/style_font_commands.h"
#include "view/zoom.h"

namespace {

// The normal style's point size.
int32_t NormalPoints(const AppSettings& settings) {
    return settings.stylePointSize[STYLE_NORMAL];
}

}  // namespace

ViewHost PageView::s_noHost;

// Documented in page_view.h
PageView::PageView(const PageViewParts& parts)
    : m_settings(parts.settings),
      m_history(parts.history),
      m_ui(parts.ui),
      m_services(parts.services),
      m_document(parts.document),
      m_content(&parts.document.content),
      m_shown(parts.shown),
      m_window(parts.window),
      m_frame(parts.frame),
      m_host(parts.host),
      m_sharedPalette(parts.palette),
      m_selection(*this),
      m_find(*this),
      m_focus(*this),
      m_zoom(*this),
      m_menu(*this),
      m_controls(*this),
      m_printJob(*this, parts.printPageCount) {
    m_layout.zoomPercent = parts.zoomPercent;
    if (m_host) m_selection.TakeHighlightColours(*m_host);
    m_controls.Attach(parts.controls);
    OnCreate(parts.screen);
}

PageView::~PageView() {
    OnDestroy();
}

// Documented in page_view.h
void PageView::OnCreate(DeviceContext& screen) {
    m_layout.savedFont = nullptr;
    // The system font: the context's own, as a default font description.
    m_layout.runLogFont = StyleFontSpec{};
    m_systemFont = screen.CreateFont(m_layout.runLogFont);
    CreateStyleFonts(m_layout, m_settings, screen);
    m_layout.relayoutPending = true;
}

// Documented in page_view.h
std::string PageView::ShownUrl() const {
    return m_shown ? m_shown->Url() : std::string();
}

// Documented in page_view.h
void PageView::ShowOpenedPage() {
    m_textEncoding = m_document.textEncoding;
    if (FormControlHost* controls = m_controls.Set().Host()) controls->SetTextEncoding(m_textEncoding);
    OnCommand(ID_CREATE_CONTROLS);
    m_layout.relayoutPending = true;
    if (m_window) {
        m_window->InvalidateAll(true);
        m_window->Update();
    }
    if (!Host().PostCommand(ID_LOAD_PAGE_PICTURES)) OnCommand(ID_LOAD_PAGE_PICTURES);
}

// Documented in page_view.h
void PageView::Detach() {
    OnDestroy();
    m_controls.Attach(nullptr);
    m_window = nullptr;
    m_host = nullptr;
    m_frame = nullptr;
}

// Documented in page_view.h
void PageView::OnDestroy() {
    if (LiveReload* reload = m_services.liveReload) reload->PageGone(*this);
    // The controls first: they were made with the fonts below.
    m_controls.Destroy();
    m_layout.savedFont = nullptr;
    m_layout.currentFont = nullptr;
    m_layout.runFonts.clear();
    m_layout.runFontsMadeBy = nullptr;
    for (StyleFontObject& font : m_layout.styleFont) {
        font.font.reset();
        font.madeBy = nullptr;
    }
    m_systemFont.reset();
}

// Documented in page_view.h
void PageView::OnSize() {
    if (m_layout.printing == 1 || !m_window) return;
    if (m_drawing) m_sizedWhileDrawing = true;
    m_layout.layoutRect = m_window->ClientRect();
    const int32_t pt = NormalPoints(m_settings);
    const int32_t dpi = m_layout.screenLogPixelsY;
    // Client height less two normal-style lines, and half the width. A step
    // is at least one pixel, so that a window smaller than two lines still
    // pages forward, never backward.
    const int64_t vStep =
        int64_t(m_layout.layoutRect.bottom - m_layout.layoutRect.top) - int64_t(pt) * dpi * 2 / 72;
    ScrollState(ScrollAxis::Vertical).pageStep =
        int16_t(std::clamp<int64_t>(vStep, 1, std::numeric_limits<int16_t>::max()));
    const int64_t hStep = int64_t(m_layout.layoutRect.right - m_layout.layoutRect.left) / 2;
    ScrollState(ScrollAxis::Horizontal).pageStep =
        int16_t(std::clamp<int64_t>(hStep, 1, std::numeric_limits<int16_t>::max()));
    // Sideways the page moves by three normal-style lines, no more.
    const int64_t range = int64_t(pt) * 3 * dpi / 72;
    m_layout.maxScrollX = int16_t(std::clamp<int64_t>(range, 1, std::numeric_limits<int16_t>::max()));
    if (m_layout.scrollX > m_layout.maxScrollX) m_layout.scrollX = m_layout.maxScrollX;
    m_layout.relayoutPending = true;
}

// Documented in page_view.h
void PageView::OnActivateView(bool active) {
    if (!active || !m_frame) return;
    FrameHost* host = m_frame->Host();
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
    const int64_t step = int64_t(NormalPoints(m_settings)) * m_layout.screenLogPixelsY * 5 / 288;
    return int16_t(std::clamp<int64_t>(step, 1, std::numeric_limits<int16_t>::max()));
}

// Documented in page_view.h
void PageView::UpdateScrollProportions() {
    if (!m_window) return;
    const int64_t height = int64_t(m_layout.layoutRect.bottom) - m_layout.layoutRect.top;
    const int64_t width = int64_t(m_layout.layoutRect.right) - m_layout.layoutRect.left;
    m_window->SetScrollProportion(ScrollBar::Vertical, height,
                                  height + std::max<int32_t>(m_layout.maxScrollY, 0));
    m_window->SetScrollProportion(ScrollBar::Horizontal, width,
                                  int64_t(m_layout.pageWidth) - m_layout.layoutRect.left);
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
    const int64_t old = vertical ? int64_t(m_layout.scrollY) : int64_t(m_layout.scrollX);
    const int64_t range = vertical ? int64_t(m_layout.maxScrollY) : int64_t(m_layout.maxScrollX);
    int minimum = 0, maximum = 100;
    if (!rules.barInPercent && m_window) m_window->GetScrollRange(rules.bar, &minimum, &maximum);
    const ScrollMove move =
        ApplyScrollCode(rules, ScrollState(axis), old, range, LineStep(), code, position, minimum, maximum);
    if (!move.moves) return;
    const int64_t now = move.offset;
    if (vertical)
        m_layout.scrollY = int32_t(now);
    else
        m_layout.scrollX = int16_t(now);

    // The bar shows the offset on its range (the vertical one in percent of
    // the page's range); the m_history keeps the percent so that the page
    // reopens where it was left.
    const int64_t shown = Clamp32(now * (int64_t(maximum) - minimum) / std::max<int64_t>(range, 1) + minimum);
    if (rules.keepsPercentInHistory)
        StoreScrollPlace(m_history, int16_t(std::clamp<int64_t>(shown, 0, 100)), int32_t(now),
                         m_layout.maxScrollY);
    // While the thumb is dragged the bar stays where the pointer holds it.
    if (m_window && code != SB_THUMBTRACK) m_window->SetScrollPos(rules.bar, int(shown), true);

    // The window contents move by delta along the axis, and the band they
    // uncover is repainted: at the near edge when the page moved back, at the
    // far edge when it moved on.
    const int64_t delta = old - now;
    const bool moveContents =
        rules.repaintAllFrom == 0 || (delta > -rules.repaintAllFrom && delta < rules.repaintAllFrom);
    const ViewRect& rect = m_layout.layoutRect;
    const int nearEdge = vertical ? rect.top : rect.left;
    const int farEdge = vertical ? rect.bottom : rect.right;
    int bandNear = 0, bandFar = 0;
    if (moveContents) {
        if (m_window) m_window->ScrollWindow(vertical ? 0 : int(delta), vertical ? int(delta) : 0);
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
    if (m_content) ShiftPageBoxes(axis, delta);
    if (m_window) {
        if (moveContents)
            m_window->Invalidate(band, true);
        else
            m_window->InvalidateAll(true);
        if (code != rules.applyPendingCode) m_window->Update();
    }
}

// Documented in page_view.h
void PageView::ShiftPageBoxes(ScrollAxis axis, int64_t delta) {
    const bool vertical = axis == ScrollAxis::Vertical;
    // Picture boxes move only down the page: sideways the band spans the
    // full height, so the repaint reaches every picture in the window and
    // rewrites its x.
    if (vertical) {
        for (HtmlImage* image = m_content->imageHead; image; image = image->next)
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
        m_layout.relayoutPending
            ? nullptr
            : m_layout.layoutMemo.ListedAnchors(m_content->elementHead, m_content->anchorHead,
                                                m_content->anchorCursor);
    if (listed) {
        const size_t count = listed->size();
        HtmlAnchor* const* anchors = listed->data();
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(anchors[i + kAhead], 1);
            shift(anchors[i]);
        }
    } else {
        for (HtmlAnchor* anchor = m_content->anchorHead; anchor; anchor = anchor->next) shift(anchor);
    }
}

// Documented in page_view.h
void PageView::ListLinkBoxes() {
    if (!m_content || m_layout.relayoutPending) return;
    m_layout.layoutMemo.ListedAnchors(m_content->elementHead, m_content->anchorHead, m_content->anchorCursor);
}

// Documented in page_view.h
bool PageView::OnKeyDown(int key, int repeat) {
    if (MoveFocusedMapPoint(key)) return true;
    const int times = std::clamp(repeat, 1, 5);
    auto run = [&](void (PageView::*handler)(int, int), int code, int n) {
        for (int i = 0; i < n; ++i) (this->*handler)(code, 0);
    };
    switch (key) {
        case VK_PRIOR:
            run(&PageView::OnVScroll, SB_PAGEUP, times);
            return true;
        case VK_NEXT:
            run(&PageView::OnVScroll, SB_PAGEDOWN, times);
            return true;
        case VK_UP:
            run(&PageView::OnVScroll, SB_LINEUP, times);
            return true;
        case VK_DOWN:
            run(&PageView::OnVScroll, SB_LINEDOWN, times);
            return true;
        case VK_LEFT:
            run(&PageView::OnHScroll, SB_LINEUP, times);
            return true;
        case VK_RIGHT:
            run(&PageView::OnHScroll, SB_LINEDOWN, times);
            return true;
        case VK_HOME:
            OnVScroll(SB_TOP, 0);
            return true;
        case VK_END:
            OnVScroll(SB_BOTTOM, 0);
            return true;
        default:
            return false;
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
int16_t PointerCoordinate(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

void PageView::OnLButtonDown(int x, int y) {
    LinkServices* links = m_services.links;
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
    if (!m_services.links) return;
    PageViewAdapter link(*this);
    NavigationHost& host = m_services.links->host;
    // An ismap picture answers through its map file; anything else as a link.
    if (OnMapPointerMove(link, host, m_services.linkCursor, PointerCoordinate(x), PointerCoordinate(y)))
        return;
    OnLinkPointerMove(link, host, m_services.linkCursor, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in page_view.h
void PageView::OnLButtonPress(int x, int y, bool shift, int clicks) {
    m_selection.Press(x, y, shift, clicks);
}

// Documented in page_view.h
void PageView::OnLButtonDrag(int x, int y) {
    m_selection.Drag(x, y);
}

// Documented in page_view.h
void PageView::OnLButtonRelease(int x, int y) {
    const SelectionGesture press = m_selection.Gesture();
    // Last: following the link may replace this view's page.
    if (m_selection.Release(x, y)) OnLButtonDown(press.pressX, press.pressY);
}

// Documented in page_view.h
void PageView::OnRButtonDown(int x, int y) {
    if (!m_services.links) return;
    PageViewAdapter link(*this);
    OnLinkRightButton(link, m_services.links->host, PointerCoordinate(x), PointerCoordinate(y));
}

// Documented in page_view.h
bool PageView::OnCommand(uint16_t id) {
    switch (id) {
        case ID_CREATE_CONTROLS:
            m_controls.Create();
            return true;
        case ID_CONTINUE_READ:
            // A step at a time from the event loop, so that the window
            // stays answered while the rest of the page is read.
            if (LinkServices* links = m_services.links) {
                if (links->host.ContinueReading(&m_document)) Host().PostCommand(ID_CONTINUE_READ);
            }
            return true;
        case ID_LOAD_PAGE_PICTURES:
            if (LinkServices* links = m_services.links) {
                PageViewAdapter link(*this);
                ::LoadPagePictures(link, links->host);
            } else {
                LoadPagePictures();
            }
            NotifyPageShown();
            return true;
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
            // The first part of a page still being read is not the page.
            if (!m_document.firstPartOnly) Host().RunPrintJob(id == ID_FILE_PRINT_PREVIEW);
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
    if (m_zoom.RunCommand(id)) return true;
    if (m_menu.RunCommand(id)) return true;
    LinkServices* links = m_services.links;
    if (!links) return false;
    PageViewAdapter link(*this);
    const int style = FontCommandStyle(id);
    if (style >= 0) {
        if (m_services.fonts) RunFontCommand(link, m_settings, *m_services.fonts, style);
        return true;
    }
    switch (id) {
        case ID_RELOAD:
            // The view may be replaced by the reloaded page.
            ReloadPage(link, m_history, *links);
            return true;
        case ID_SETUP_HOMEPAGE:
            if (m_services.dialogs)
                SetupHomepage(m_history, m_settings, links->host, *m_services.dialogs, links->messages);
            return true;
        case ID_STOP:
            RequestStop(m_ui);
            return true;
        default:
            return false;
    }
}

// Documented in page_view.h
bool PageView::OnUpdateCommand(uint16_t id, CommandState* state) {
    if (BusyCommandState(id, m_ui.busy, state)) return true;
    if (FontCommandState(id, state)) return true;
    if (m_zoom.CommandState(id, &state->enabled)) return true;
    switch (id) {
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_PREVIEW:
            state->enabled = !m_document.firstPartOnly;
            return true;
        case ID_EDIT_COPY:
            state->enabled = !m_selection.Range().Empty();
            return true;
        case ID_EDIT_SELECT_ALL:
        case ID_EDIT_FIND:
        case ID_FIND_NEXT:
        case ID_FIND_PREVIOUS:
            state->enabled = m_content != nullptr;
            return true;
        default:
            return false;
    }
}

// Documented in page_view.h
void PageView::OnSelectionCommand(uint16_t id) {
    switch (id) {
        case ID_EDIT_COPY:
            m_selection.Copy();
            break;
        case ID_EDIT_SELECT_ALL: {
            m_selection.Set(m_selection.WholePage());
            Clipboard* clipboard = Host().SelectionClipboard();
            if (clipboard && !m_selection.Range().Empty())
                clipboard->SetPrimarySelection(m_selection.TextOf(m_selection.Range()));
            break;
        }
        case ID_EDIT_FIND:
            Host().OpenFindBar();
            break;
        case ID_FIND_NEXT:
        case ID_FIND_PREVIOUS: {
            if (m_find.State().query.empty()) {
                Host().OpenFindBar();
                break;
            }
            const bool forward = id == ID_FIND_NEXT;
            const FindOutcome outcome = forward ? m_find.Next() : m_find.Previous();
            Host().ShowFindOutcome(outcome, forward);
            break;
        }
        default:
            break;
    }
}

// Documented in page_view.h
void PageView::LoadPagePictures() {
    bool loaded = false;
    if (m_content) {
        for (HtmlImage* image = m_content->imageHead; image; image = image->next) {
            if (m_ui.stopRequest == 1) {
                m_ui.stopRequest = 0;
                m_layout.relayoutPending = true;
                if (m_window) m_window->InvalidateAll(true);
                return;
            }
            if (image->src.empty() || image->bitmap) continue;
            if (!IsLoadablePictureSource(image->src)) continue;
            if (LoadLocalPicture(*image, ShownUrl(), m_content->pictures) == PictureLoadResult::Loaded)
                loaded = true;
        }
    }
    if (m_frame) m_frame->SetStatusText(PicturePassStatusText(m_content));
    // Only a picture that got its bitmap changes the layout.
    if (loaded) {
        m_layout.relayoutPending = true;
        if (m_window) m_window->InvalidateAll(true);
    }
}

// Documented in page_view.h
PassInputs PageView::PassInputsFor(DeviceContext& dc, const ViewRect* band) {
    PassInputs inputs;
    inputs.band = band;
    inputs.printing = m_layout.IsPrinter(dc);
    inputs.printerLogPixelsY =
        inputs.printing ? Clamp16(dc.GetDeviceCaps(DeviceCap::LogPixelsY)) : int16_t(0);
    inputs.settings = &m_settings;
    inputs.textEncoding = m_textEncoding;
    inputs.selection = m_selection.Paint();
    inputs.textProbe = m_selection.Probe();
    inputs.controls = m_controls.Windows();
    inputs.formControls = &m_controls.Set();
    inputs.palette = &Palette();
    return inputs;
}

// Documented in page_view.h
void PageView::UpdatePageStyles(bool printing, int64_t widthPx) {
    if (!m_content) return;
    const bool on = m_settings.pageStyle != 0;
    StylesKey& key = m_stylesKey;
    if (key.content == m_content && key.on == on && key.printing == printing &&
        (!key.widthRules || key.widthPx == widthPx))
        return;
    key.content = m_content;
    key.on = on;
    key.printing = printing;
    key.widthPx = widthPx;
    MediaContext media;
    media.medium = printing ? MediaType::Print : MediaType::Screen;
    media.widthPx = float(std::max<int64_t>(1, widthPx));
    media.pageStyles = on;
    key.widthRules = MarkHiddenElements(*m_content, ShownUrl(), media);
    // The boxes an earlier layout gave what is hidden now are forgotten, so
    // that no hidden link, picture or field is hit or focused.
    if (!m_content->hidden.empty()) {
        std::size_t i = 0;
        for (HtmlElement* e = m_content->elementHead; e && i < m_content->hidden.size(); e = e->next, ++i) {
            if (m_content->hidden[i] != kHiddenNone) continue;
            if (e->kind == ELEM_ANCHOR && e->anchor) {
                e->anchor->x1 = e->anchor->y1 = 999;
                e->anchor->x2 = e->anchor->y2 = 0;
            } else if (e->kind == ELEM_IMG && e->image) {
                e->image->width = e->image->height = 0;
            } else if (e->kind == ELEM_INPUT && e->input) {
                e->input->x1 = e->input->y1 = 999;
                e->input->x2 = e->input->y2 = 0;
            } else if (e->kind == ELEM_SELECT && e->select) {
                e->select->x1 = e->select->y1 = 999;
                e->select->x2 = e->select->y2 = 0;
            } else if (e->kind == ELEM_TEXTAREA && e->textArea) {
                e->textArea->x1 = e->textArea->y1 = 999;
                e->textArea->x2 = e->textArea->y2 = 0;
            }
        }
    }
    // A control shown before may be hidden now: all are hidden, and the
    // full pass that follows shows those it places.
    if (ChildControls* windows = m_controls.Windows()) {
        for (const HtmlForm* form = m_content->formHead; form; form = form->next) {
            for (const HtmlInput* input = form->firstInput; input; input = input->next)
                if (input->controlId >= 0) windows->Hide(input->controlId);
            for (const HtmlTextArea* area = form->firstTextArea; area; area = area->next)
                if (area->controlId >= 0) windows->Hide(area->controlId);
            for (const HtmlSelect* select = form->firstSelect; select; select = select->next)
                if (select->controlId >= 0) windows->Hide(select->controlId);
        }
    }
}

// Documented in page_view.h
PassResult PageView::RunPass(DeviceContext& dc, const ViewRect* band) {
    if (m_layout.relayoutPending) {
        const ViewRect& r = m_layout.layoutRect;
        const bool printing = m_layout.IsPrinter(dc);
        int64_t width = int64_t(r.right) - r.left;
        // The paper's width in CSS pixels (96 to the inch).
        if (printing) {
            const int64_t lpx = dc.GetDeviceCaps(DeviceCap::LogPixelsX);
            if (lpx > 0) width = width * 96 / lpx;
        } else if (m_layout.zoomPercent > 0) {
            // Zoomed in, the page's pixels are larger: its width rules see
            // the window's width in them, as a browser's do.
            width = width * 100 / m_layout.zoomPercent;
        }
        UpdatePageStyles(printing, width);
    }
    const PassResult result = RunLayoutPass(dc, *m_content, m_layout, PassInputsFor(dc, band));
    if (result.rangeFound) StoreScrollRange(m_history, result.maxScrollY);
    return result;
}

// Documented in page_view.h
void PageView::UpdateScreenColours() {
    m_layout.screenBackground = MakeRgb(192, 192, 192);
    m_layout.screenText = MakeRgb(0, 0, 0);
    m_layout.screenLink = MakeRgb(0, 0, 255);
    ColorRef background = 0, text = 0, link = 0;
    if (m_settings.desktopColours && Host().PageColours(&background, &text, &link)) {
        m_layout.screenBackground = background;
        m_layout.screenText = text;
        m_layout.screenLink = link;
    }
}

// Documented in page_view.h
PassResult PageView::OnDraw(DeviceContext& dc, const ViewRect* band) {
    m_controls.Retry();
    const bool swapped = m_layout.printing && !m_layout.IsPrinter(dc) && m_printJob.HasPage();
    if (swapped) m_printJob.LendToScreen(true);
    const bool fullPass = m_layout.relayoutPending;
    // Before every full layout the caption becomes the page's URL.
    if (m_layout.relayoutPending && m_shown) m_document.SetTitle(m_shown->Url());

    DeviceFont* replaced = nullptr;
    DeviceFont* normal = m_layout.styleFont[STYLE_NORMAL].FontFor(dc, ZoomFor(m_layout, dc));
    if (normal) replaced = dc.SelectFont(normal);
    m_layout.currentFont = &m_layout.styleFont[STYLE_NORMAL];
    if (m_layout.savedFont == nullptr) m_layout.savedFont = replaced;
    // On paper the leading is the screen's scaled to the printer, as the fonts are.
    const int16_t leading = m_layout.IsPrinter(dc)
                                ? DeviceLeading(kNormalLeading, dc.GetDeviceCaps(DeviceCap::LogPixelsY),
                                                m_layout.screenLogPixelsY)
                                : kNormalLeading;
    m_layout.lineHeight = Clamp16(int64_t(dc.GetTextMetrics().height) + leading);
    m_layout.extraLeading = leading;

    if (m_content && m_layout.relayoutPending) m_zoom.KeepReadingPosition(dc, band);
    const bool screenPass = m_layout.printing == 0 && !m_layout.IsPrinter(dc);
    if (screenPass) UpdateScreenColours();
    if (screenPass) m_controls.MoveWithScroll();
    PassResult result;
    if (m_content) result = RunPass(dc, band);
    if (screenPass) m_controls.Placed(m_layout.scrollY);
    if (screenPass && fullPass && m_content) {
        const ViewRect laidOut = m_layout.layoutRect;
        m_drawing = true;
        m_sizedWhileDrawing = false;
        UpdateScrollProportions();
        m_drawing = false;
        if (m_sizedWhileDrawing) AdjustRangeToResize(laidOut, result);
    }
    if (m_content) m_focus.Draw(dc);
    DrawAfterPass(dc);

    if (swapped) m_printJob.LendToScreen(false);
    const bool sizedAgain = m_sizedWhileDrawing;
    m_sizedWhileDrawing = false;
    m_layout.relayoutPending = sizedAgain;
    if (fullPass && screenPass && m_keepPlaceAfterLayout && m_content) {
        m_keepPlaceAfterLayout = false;
        StoreScrollPlace(m_history,
                         int16_t(std::clamp<int64_t>(
                             int64_t(m_layout.scrollY) * 100 / std::max(m_layout.maxScrollY, 1), 0, 100)),
                         m_layout.scrollY, m_layout.maxScrollY);
    }

    // A page opened at a fragment goes there once its targets are placed.
    if (fullPass && !m_layout.printing && m_openFragment && m_content) {
        const std::string name = std::move(*m_openFragment);
        m_openFragment.reset();
        m_placedFragment = name;
        PageViewAdapter link(*this);
        if (!m_find.FollowTextFragment(name)) ScrollToFragment(link, name);
    }
    return result;
}

// Documented in page_view.h
void PageView::AdjustRangeToResize(const ViewRect& laidOut, PassResult& result) {
    const ViewRect& now = m_layout.layoutRect;
    // The lines break at the width alone: a client that only grew or shrank
    // in height (the horizontal bar shown or taken down) moves the end of
    // the range by as much, with no second layout. A range that was cut at
    // its floor of 1 is not known exactly: the next paint lays out again.
    if (now.left != laidOut.left || now.right != laidOut.right || now.top != laidOut.top ||
        m_layout.maxScrollY <= 1)
        return;
    const int64_t range = int64_t(m_layout.maxScrollY) + laidOut.bottom - now.bottom;
    if (range <= 1) return;
    m_sizedWhileDrawing = false;
    m_layout.maxScrollY = int32_t(std::min<int64_t>(range, std::numeric_limits<int32_t>::max()));
    if (m_layout.scrollY > m_layout.maxScrollY) {
        // The taller client shows the end of the page from a place nearer
        // the top: what was painted is out of place.
        m_layout.scrollY = m_layout.maxScrollY;
        if (m_window) {
            m_window->SetScrollPos(ScrollBar::Vertical, 100, true);
            m_window->InvalidateAll(true);
        }
    }
    if (result.rangeFound) {
        result.maxScrollY = m_layout.maxScrollY;
        StoreScrollRange(m_history, m_layout.maxScrollY);
    }
    UpdateScrollProportions();
}

// Documented in page_view.h
void PageView::OnPaint(DeviceContext& dc, const ViewRect* paintRect) {
    ViewRect band = m_layout.layoutRect;
    if (!m_layout.relayoutPending && paintRect && paintRect->right >= paintRect->left &&
        paintRect->bottom >= paintRect->top) {
        band = *paintRect;
    }
    m_selection.Painted(dc);
    OnDraw(dc, &band);
}

// Documented in page_view.h
void PageView::DrawAfterPass(DeviceContext& dc) {
    if (!m_services.options.showMapRegions || !m_content || m_layout.printing) return;
    DrawMapRegions(dc, *m_content, ShownUrl());
}

// Documented in page_view.h
void PageView::NotifyPageShown() {
    if (LiveReload* reload = m_services.liveReload) reload->PageShown(*this);
}

// Documented in page_view.h
void PageView::ContinueReadingLater() {
    Host().PostCommand(ID_CONTINUE_READ);
}

// Documented in page_view.h
ScrollPlace PageView::Place() const {
    return ScrollPlace{m_layout.scrollY, m_layout.maxScrollY, m_layout.scrollX, m_layout.maxScrollX};
}

namespace {

// An offset in percent of its range (0 to 100).
int Percent(int64_t offset, int64_t range) {
    return int(std::clamp<int64_t>(offset * 100 / std::max<int64_t>(range, 1), 0, 100));
}

}  // namespace

// Documented in page_view.h
void PageView::StartAt(const ScrollPlace& place) {
    m_layout.maxScrollY = std::max<int32_t>(place.maxScrollY, 1);
    m_layout.scrollY = std::clamp<int32_t>(place.scrollY, 0, m_layout.maxScrollY);
    m_layout.maxScrollX = std::max<int16_t>(place.maxScrollX, 1);
    m_layout.scrollX = std::clamp<int16_t>(place.scrollX, 0, m_layout.maxScrollX);
    m_layout.relayoutPending = true;
    StoreScrollPlace(m_history, int16_t(Percent(m_layout.scrollY, m_layout.maxScrollY)), m_layout.scrollY,
                     m_layout.maxScrollY);
    if (m_window) {
        m_window->SetScrollPos(ScrollBar::Vertical, Percent(m_layout.scrollY, m_layout.maxScrollY), true);
        m_window->SetScrollPos(ScrollBar::Horizontal, Percent(m_layout.scrollX, m_layout.maxScrollX), true);
        m_window->InvalidateAll(true);
    }
}
