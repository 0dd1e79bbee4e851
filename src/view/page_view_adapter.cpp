#include "view/page_view_adapter.h"

#include "render/style_fonts.h"
#include "view/find_in_page.h"
#include "view/page_view.h"

// Documented in page_view_adapter.h
DocumentContent* PageViewAdapter::Content() { return m_view.document; }
PageDocument* PageViewAdapter::Document() { return m_view.pageDocument; }
ViewRect PageViewAdapter::LayoutRect() const { return m_view.layout.layoutRect; }
int32_t PageViewAdapter::ScrollY() const { return m_view.layout.scrollY; }
void PageViewAdapter::SetScrollY(int32_t y) { m_view.layout.scrollY = y; }
int32_t PageViewAdapter::MaxScrollY() const { return m_view.layout.maxScrollY; }
void PageViewAdapter::SetMaxScrollY(int32_t range) { m_view.layout.maxScrollY = range; }
void PageViewAdapter::VScroll(int code, int position) { m_view.OnVScroll(code, position); }
void PageViewAdapter::SetRelayoutPending() { m_view.layout.relayoutPending = 1; }
ViewWindow* PageViewAdapter::Window() { return m_view.window; }
UiState& PageViewAdapter::Ui() { return m_view.ui; }
FormControlSet* PageViewAdapter::FormControls() { return &m_view.formControls; }

bool PageViewAdapter::RemakeStyleFont(int style, const StyleFontSpec& spec) {
    if (style < 0 || style >= kStyleFontCount) return false;
    StyleFontObject& font = m_view.layout.styleFont[style];
    if (!font.madeBy) return false;
    return RecreateStyleFont(font, spec, *font.madeBy, m_view.layout.zoomPercent) == 1;
}

int16_t PageViewAdapter::ScreenLogPixelsY() const { return m_view.layout.screenLogPixelsY; }

int16_t PageViewAdapter::ZoomPercent() const { return m_view.layout.zoomPercent; }

void PageViewAdapter::ScrollToOpenedFragment(std::string_view name) {
    if (m_view.layout.relayoutPending) {
        m_view.openFragment = std::string(name);
        return;
    }
    if (FollowTextFragment(m_view, name)) return;
    PageViewInterface::ScrollToOpenedFragment(name);
}
