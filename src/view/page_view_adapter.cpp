// Documented in page_view_adapter.h
#include "view/page_view_adapter.h"

#include "render/style_fonts.h"
#include "view/find_in_page.h"
#include "view/page_view.h"
#include "view/scroll_model.h"

// Documented in page_view_adapter.h
DocumentContent* PageViewAdapter::Content() {
    return m_view.Content();
}
PageDocument* PageViewAdapter::Document() {
    return &m_view.Document();
}
ViewRect PageViewAdapter::LayoutRect() const {
    return m_view.Layout().layoutRect;
}
int32_t PageViewAdapter::ScrollY() const {
    return m_view.Layout().scrollY;
}
void PageViewAdapter::SetScrollY(int32_t y) {
    // Stores the offset as given: it is not clamped to maxScrollY here, and no repaint is asked
    // for.
    m_view.Layout().scrollY = y;
}
int32_t PageViewAdapter::MaxScrollY() const {
    return m_view.Layout().maxScrollY;
}
void PageViewAdapter::SetMaxScrollY(int32_t range) {
    m_view.Layout().maxScrollY = range;
}
void PageViewAdapter::VScroll(int code, int position) {
    m_view.OnVScroll(code, position);
}
void PageViewAdapter::SetRelayoutPending() {
    // Raises the flag only, so LoadPagePictures follows this call with InvalidateAll to get the
    // page painted.
    m_view.Layout().relayoutPending = true;
}
ViewWindow* PageViewAdapter::Window() {
    return m_view.Window();
}
UiState& PageViewAdapter::Ui() {
    return m_view.Ui();
}
FormControlSet* PageViewAdapter::FormControls() {
    return &m_view.Controls().Set();
}

bool PageViewAdapter::RemakeStyleFont(int style, const StyleFontSpec& spec) {
    // Must come before the indexing below; style is signed, so -1 is refused as well as
    // kStyleFontCount itself.
    if (style < 0 || style >= kStyleFontCount) return false;
    StyleFontObject& font = m_view.Layout().styleFont[style];
    if (!font.madeBy) return false;
    // Only a result of exactly 1 counts as success; the view's current zoom goes in with the spec.
    return RecreateStyleFont(font, spec, *font.madeBy, m_view.Layout().zoomPercent) == 1;
}

int16_t PageViewAdapter::ScreenLogPixelsY() const {
    return m_view.Layout().screenLogPixelsY;
}

int16_t PageViewAdapter::ZoomPercent() const {
    return m_view.Layout().zoomPercent;
}

void PageViewAdapter::ScrollToOpenedFragment(std::string_view name) {
    if (m_view.Layout().relayoutPending) {
        // Copied into a string because the name is used after this call returns, when the
        // characters behind the string_view may be gone.
        m_view.OpenAtFragment(std::string(name));
        return;
    }
    if (m_view.Find().FollowTextFragment(name)) return;
    // The qualified name matters: an unqualified call would enter this override again and recurse
    // without end.
    PageViewInterface::ScrollToOpenedFragment(name);
}

void PageViewAdapter::StartAt(const ScrollPlace& place) {
    m_view.StartAt(place);
}
