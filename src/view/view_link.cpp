/*
 * Forwards calls made through the link to one CQuilletView, mostly straight to its fields, so both
 * sides work on the same scroll position, layout flag and controls. Only remaking a font and
 * scrolling to a fragment involve decisions here.
 */
#include "view/view_link.h"

#include "render/style_fonts.h"
#include "view/find_in_page.h"
#include "view/quillet_view.h"

// Documented in view_link.h
DocumentContent* ViewLink::Content() { return m_view.document; }
CQuilletDoc* ViewLink::Document() { return m_view.pageDocument; }
ViewRect ViewLink::LayoutRect() const { return m_view.layout.layoutRect; }
int32_t ViewLink::ScrollY() const { return m_view.layout.scrollY; }
void ViewLink::SetScrollY(int32_t y) { m_view.layout.scrollY = y; }
int32_t ViewLink::MaxScrollY() const { return m_view.layout.maxScrollY; }
void ViewLink::SetMaxScrollY(int32_t range) { m_view.layout.maxScrollY = range; }
void ViewLink::VScroll(int code, int position) { m_view.OnVScroll(code, position); }
void ViewLink::SetRelayoutPending() { m_view.layout.relayoutPending = 1; }
ViewWindow* ViewLink::Window() { return m_view.window; }
FormControlSet* ViewLink::FormControls() { return &m_view.formControls; }

bool ViewLink::RemakeStyleFont(int style, const StyleFontSpec& spec) {
    if (style < 0 || style >= kStyleFontCount) return false;
    StyleFontObject& font = m_view.layout.styleFont[style];
    // BackToScreenFont leaves madeBy null until a context makes the font again; the refusal makes
    // ChooseStyleFont return 0.
    if (!font.madeBy) return false;
    return RecreateStyleFont(font, spec, *font.madeBy, m_view.layout.zoomPercent) == 1;
}

int16_t ViewLink::ScreenLogPixelsY() const { return m_view.layout.screenLogPixelsY; }

int16_t ViewLink::ZoomPercent() const { return m_view.layout.zoomPercent; }

void ViewLink::ScrollToOpenedFragment(std::string_view name) {
    if (m_view.layout.relayoutPending) {
        // Copied into a string, since the viewed characters may be gone when the name is used
        // after the layout.
        m_view.openFragment = std::string(name);
        return;
    }
    // A text fragment is tried first; only a name it doesn't take reaches the base class.
    if (FollowTextFragment(m_view, name)) return;
    LinkView::ScrollToOpenedFragment(name);
}
