/*
 * Wraps one view and keeps no state of its own. The setters write the view's layout record
 * directly, with no clamping, bar update or repaint, whereas VScroll runs the view's whole scroll
 * handler. A caller that sets an offset or asks for a relayout therefore sees the result on screen
 * only after a later paint.
 */
#include "view/quillet_view_adapter.h"

#include "render/style_fonts.h"
#include "view/find_in_page.h"
#include "view/quillet_view.h"

// Documented in quillet_view_adapter.h
DocumentContent* QuilletViewAdapter::Content() { return m_view.document; }
CQuilletDoc* QuilletViewAdapter::Document() { return m_view.pageDocument; }
ViewRect QuilletViewAdapter::LayoutRect() const { return m_view.layout.layoutRect; }
int32_t QuilletViewAdapter::ScrollY() const { return m_view.layout.scrollY; }
void QuilletViewAdapter::SetScrollY(int32_t y) { m_view.layout.scrollY = y; }
int32_t QuilletViewAdapter::MaxScrollY() const { return m_view.layout.maxScrollY; }
void QuilletViewAdapter::SetMaxScrollY(int32_t range) { m_view.layout.maxScrollY = range; }
void QuilletViewAdapter::VScroll(int code, int position) { m_view.OnVScroll(code, position); }
void QuilletViewAdapter::SetRelayoutPending() { m_view.layout.relayoutPending = 1; }
ViewWindow* QuilletViewAdapter::Window() { return m_view.window; }
UiState& QuilletViewAdapter::Ui() { return m_view.ui; }
FormControlSet* QuilletViewAdapter::FormControls() { return &m_view.formControls; }

bool QuilletViewAdapter::RemakeStyleFont(int style, const StyleFontSpec& spec) {
    if (style < 0 || style >= kStyleFontCount) return false;
    StyleFontObject& font = m_view.layout.styleFont[style];
    // A font without a madeBy context has not been made yet, so there is nothing to remake it on.
    if (!font.madeBy) return false;
    return RecreateStyleFont(font, spec, *font.madeBy, m_view.layout.zoomPercent) == 1;
}

int16_t QuilletViewAdapter::ScreenLogPixelsY() const { return m_view.layout.screenLogPixelsY; }

int16_t QuilletViewAdapter::ZoomPercent() const { return m_view.layout.zoomPercent; }

void QuilletViewAdapter::ScrollToOpenedFragment(std::string_view name) {
    // While a layout is pending the name is only stored; a second call before that pass replaces
    // the first.
    if (m_view.layout.relayoutPending) {
        m_view.openFragment = std::string(name);
        return;
    }
    // Text fragments get the first try; a name not taken there goes to the base class.
    if (FollowTextFragment(m_view, name)) return;
    PageViewInterface::ScrollToOpenedFragment(name);
}
