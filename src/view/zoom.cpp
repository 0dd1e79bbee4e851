// Documented in zoom.h
#include "view/zoom.h"

#include <algorithm>
#include <array>
#include <limits>

#include "doc/app_settings.h"
#include "platform/command_ids.h"
#include "render/layout_pass.h"
#include "render/style_fonts.h"
#include "view/frame_parts.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

constexpr std::array<int16_t, 12> kZoomSteps = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// The fraction of ReadingPosition is kept in this many parts of the element.
constexpr int64_t kFractionOne = 65536;

// A device context that measures with another one and draws nothing: the
// fonts it makes and selects are the other context's, so measuring gives
// exactly what a pass on that context would measure.
class MeasuringOnlyContext final : public DeviceContext {
public:
    explicit MeasuringOnlyContext(DeviceContext& inner) : m_inner(inner) {}

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override {
        return m_inner.CreateFont(spec);
    }
    DeviceFont* SelectFont(DeviceFont* font) override { return m_inner.SelectFont(font); }
    bool HasFontFamily(std::string_view family) override { return m_inner.HasFontFamily(family); }
    void SetTextColor(ColorRef) override {}
    void SetBkColor(ColorRef) override {}
    void SetTextEncoding(TextEncoding) override {}
    void TextOut(int, int, const char*, int) override {}
    int GetTextExtent(const char* text, int count) override { return m_inner.GetTextExtent(text, count); }
    TextMetrics GetTextMetrics() override { return m_inner.GetTextMetrics(); }
    void SetROP2(PenMode) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    int GetDeviceCaps(DeviceCap cap) override { return m_inner.GetDeviceCaps(cap); }
    uintptr_t AttributeHandle() const override { return m_inner.AttributeHandle(); }
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override {
        return m_inner.CreateBitmap(width, height, pixels);
    }
    void DrawBitmap(const DeviceBitmap&, int, int, int, int, int, int) override {}
    void StretchBitmap(const DeviceBitmap&, int, int, int, int) override {}

private:
    DeviceContext& m_inner;
};

// The text element whose lines reach the top of the window (document y
// top): the first one whose last line starts at or below it. Its ordinal
// and how far into it the top lies, or false when there is none.
bool FindTopText(const HtmlElement* head, int64_t top, std::size_t* ordinal, int32_t* fraction) {
    std::size_t n = 0;
    for (const HtmlElement* e = head; e; e = e->next, ++n) {
        if (e->kind != ELEM_TEXT || e->endY < top) continue;
        const int64_t span = int64_t(e->endY) - e->startLineTop;
        const int64_t into = top - e->startLineTop;
        *ordinal = n;
        *fraction = span <= 0 || into <= 0 ? 0 : int32_t(std::min(into, span) * kFractionOne / span);
        return true;
    }
    return false;
}

// Makes the view's screen fonts again at the next use (at the new zoom).
void ForgetScreenFonts(PageView& view) {
    for (StyleFontObject& font : view.Layout().styleFont) {
        if (!font.made) continue;
        font.font.reset();
        font.madeBy = nullptr;
    }
    view.Layout().runFonts.clear();
    view.Layout().runFontsMadeBy = nullptr;
}

}  // namespace

// Documented in zoom.h
std::span<const int16_t> ZoomSteps() {
    return kZoomSteps;
}

// Documented in zoom.h
int16_t NextZoomStep(int16_t percent, int direction) {
    if (direction == 0) return 100;
    if (direction > 0) {
        for (int16_t step : kZoomSteps)
            if (step > percent) return step;
        return kZoomSteps.back();
    }
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent) return *it;
    return kZoomSteps.front();
}

// Documented in zoom.h
std::string ZoomStatusText(int16_t percent) {
    return "Zoom: " + std::to_string(percent) + " %";
}

// Documented in zoom.h
bool PageZoom::Set(int16_t percent) {
    PageView& view = m_view;
    percent = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    const bool changed = percent != view.Layout().zoomPercent;
    if (changed) {
        // The position is taken from the last full pass, before anything changes.
        ReadingPosition& position = m_position;
        position = {};
        if (view.Content() && view.Layout().scrollY > 0 &&
            FindTopText(view.Content()->elementHead,
                        int64_t(view.Layout().scrollY) + view.Layout().layoutRect.top, &position.ordinal,
                        &position.fraction)) {
            position.pending = true;
            position.listHead = view.Content()->elementHead;
        }
        view.Layout().zoomPercent = percent;
        ForgetScreenFonts(view);
        view.Layout().relayoutPending = true;
        if (view.Window()) view.Window()->InvalidateAll(true);
    }
    const std::string text = ZoomStatusText(percent);
    if (!view.Host().ShowMomentaryStatus(text) && view.Frame()) view.Frame()->SetStatusText(text);
    return changed;
}

// Documented in zoom.h
bool PageZoom::RunCommand(uint16_t id) {
    PageView& view = m_view;
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            Set(NextZoomStep(view.Layout().zoomPercent, 1));
            return true;
        case ID_VIEW_ZOOM_OUT:
            Set(NextZoomStep(view.Layout().zoomPercent, -1));
            return true;
        case ID_VIEW_ZOOM_RESET:
            Set(100);
            return true;
        default:
            return false;
    }
}

// Documented in zoom.h
bool PageZoom::CommandState(uint16_t id, bool* enabled) const {
    const PageView& view = m_view;
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            *enabled = view.Layout().zoomPercent < kZoomSteps.back();
            return true;
        case ID_VIEW_ZOOM_OUT:
            *enabled = view.Layout().zoomPercent > kZoomSteps.front();
            return true;
        case ID_VIEW_ZOOM_RESET:
            *enabled = true;
            return true;
        default:
            return false;
    }
}

// Documented in zoom.h
void PageZoom::KeepReadingPosition(DeviceContext& dc, const ViewRect* band) {
    PageView& view = m_view;
    const ReadingPosition position = m_position;
    m_position = {};
    if (!position.pending || !view.Layout().relayoutPending || !view.Content() || view.Layout().printing)
        return;
    if (view.Content()->elementHead != position.listHead) return;  // another page since
    const HtmlElement* element = position.listHead;
    for (std::size_t n = 0; element && n < position.ordinal; ++n) element = element->next;
    if (!element) return;

    const int16_t lineHeight = view.Layout().lineHeight;
    {
        MeasuringOnlyContext measuring(dc);
        view.RunPass(measuring, band);
        // The fonts that pass made name it as their maker; it is gone at the
        // end of this block, so they are made again on dc.
        for (StyleFontObject& font : view.Layout().styleFont) {
            if (font.madeBy != &measuring) continue;
            font.font.reset();
            font.madeBy = nullptr;
        }
        if (view.Layout().runFontsMadeBy == &measuring) {
            view.Layout().runFonts.clear();
            view.Layout().runFontsMadeBy = nullptr;
        }
    }
    const int64_t span = int64_t(element->endY) - element->startLineTop;
    const int64_t top = int64_t(element->startLineTop) + span * position.fraction / kFractionOne;
    const int64_t scrollY = std::clamp<int64_t>(top - view.Layout().layoutRect.top, 0,
                                                std::max<int32_t>(view.Layout().maxScrollY, 0));
    view.Layout().scrollY = int32_t(scrollY);
    const int32_t percent =
        int32_t(std::clamp<int64_t>(scrollY * 100 / std::max<int32_t>(view.Layout().maxScrollY, 1), 0, 100));
    StoreScrollPercent(view.History(), int16_t(percent));
    if (view.Window()) view.Window()->SetScrollPos(ScrollBar::Vertical, percent, true);

    // The real pass starts as the draw override set it up.
    view.Layout().relayoutPending = true;
    view.Layout().lineHeight = lineHeight;
    view.Layout().currentFont = &view.Layout().styleFont[STYLE_NORMAL];
    if (DeviceFont* normal = view.Layout().styleFont[STYLE_NORMAL].FontFor(dc, ZoomFor(view.Layout(), dc)))
        dc.SelectFont(normal);
}
