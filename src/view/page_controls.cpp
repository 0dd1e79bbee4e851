// Documented in page_controls.h
#include "view/page_controls.h"

#include "doc/app_settings.h"
#include "platform/form_control_host.h"
#include "render/layout_pen.h"
#include "view/page_view.h"

// Documented in page_controls.h
void PageControls::Attach(FormControlHost* host) {
    // The set makes the controls on the host, while m_windows is the separate pointer the passes
    // move them through, so that SetWindows can clear it without touching the set.
    m_set.AttachHost(host);
    m_windows = host;
}

// Documented in page_controls.h
void PageControls::Create() {
    if (DocumentContent* content = m_view.Content()) CreateFormControls(m_set, *content, Fonts());
}

// Documented in page_controls.h
void PageControls::Retry() {
    if (DocumentContent* content = m_view.Content()) RetryFormControls(m_set, *content, Fonts());
}

// Documented in page_controls.h
FormControlFonts PageControls::Fonts() const {
    FormControlFonts fonts;
    fonts.normal = m_view.Layout().styleFont[STYLE_NORMAL].spec;
    fonts.fixedWidth = m_view.Layout().styleFont[STYLE_FIXEDWIDTH].spec;
    return fonts;
}

// Documented in page_controls.h
void PageControls::MoveWithScroll() {
    const PageLayout& layout = m_view.Layout();
    // Old position minus new: scrolling from 100 to 140 gives -40, which moves the boxes up. The
    // 64-bit subtraction cannot overflow.
    const int64_t delta = int64_t(m_scrollY) - layout.scrollY;
    m_scrollY = layout.scrollY;
    DocumentContent* document = m_view.Content();
    if (delta == 0 || !document || !m_windows) return;
    // One record's box: a box the layout never gave (x2 <= x1) is left
    // alone, and so is its control, still hidden off-screen.
    auto follow = [&](int id, int32_t x1, int32_t& y1, int32_t x2, int32_t& y2) {
        if (x2 <= x1 || y2 < y1) return;
        // y1 and y2 refer to the record itself, so the box of a control about to be hidden moves
        // as well and is right when the page scrolls back to it.
        y1 = Clamp32(int64_t(y1) + delta);
        y2 = Clamp32(int64_t(y2) + delta);
        // A box that only touches the edge counts as outside: y2 equal to the layout's top hides
        // the control.
        if (y2 <= layout.layoutRect.top || y1 >= layout.layoutRect.bottom) {
            m_windows->Hide(id);
            return;
        }
        // Moved before it is shown, so that a hidden control does not appear at its old place
        // first.
        m_windows->Move(id, x1, y1, Clamp32(int64_t(x2) - x1), Clamp32(int64_t(y2) - y1));
        m_windows->Show(id);
    };
    for (HtmlForm* form = document->formHead; form; form = form->next) {
        for (HtmlInput* input = form->firstInput; input; input = input->next) {
            // Edit fields and buttons share the input list; an input whose id is in neither range
            // is passed over.
            if (m_set.InEditRange(input->controlId) || m_set.InButtonRange(input->controlId))
                follow(input->controlId, input->x1, input->y1, input->x2, input->y2);
        }
        for (HtmlTextArea* area = form->firstTextArea; area; area = area->next) {
            if (m_set.InEditRange(area->controlId))
                follow(area->controlId, area->x1, area->y1, area->x2, area->y2);
        }
        for (HtmlSelect* select = form->firstSelect; select; select = select->next) {
            if (m_set.InComboRange(select->controlId))
                follow(select->controlId, select->x1, select->y1, select->x2, select->y2);
        }
    }
}
