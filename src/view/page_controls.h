// PageControls: the run-time form controls of one page view. It owns the
// page's FormControlSet, made on the host the view was given, and keeps the
// control windows where the page shows their records while the page
// scrolls: a repaint lays out only its band, so a control whose line the band
// does not reach would stay where the old scroll position left it; every
// screen paint first brings all of them to the current position.
#pragma once

#include <cstdint>

#include "doc/form_controls.h"

class ChildControls;
class FormControlHost;
class PageView;

class PageControls {
public:
    explicit PageControls(PageView& view) : m_view(view) {}
    PageControls(const PageControls&) = delete;
    PageControls& operator=(const PageControls&) = delete;

    // The controls are made on host, which is also where the passes move
    // their windows; null: none are made.
    void Attach(FormControlHost* host);
    // ID_CREATE_CONTROLS: CreateFormControls with the view's normal and
    // fixed-width style fonts.
    void Create();
    // The retry at paint: CreateFormControls again for the controls still
    // missing while the page's controlsIncomplete is set.
    void Retry();
    // Every control goes (the view's fonts are about to).
    void Destroy() { DestroyFormControls(m_set); }
    // The fonts the controls are made with: the specs of the normal and
    // fixed-width style fonts.
    FormControlFonts Fonts() const;

    FormControlSet& Set() { return m_set; }
    const FormControlSet& Set() const { return m_set; }
    // The control windows the passes move; null while a print job has the
    // page (its passes leave them where the screen put them).
    ChildControls* Windows() const { return m_windows; }
    void SetWindows(ChildControls* windows) { m_windows = windows; }

    // Moves every control's record box by the scroll since the last screen
    // pass and then moves the control there and shows it, or hides it when
    // the box has left the layout rectangle. Run by the draw override before
    // each screen pass (End, Home, the thumb, a fragment and the history's
    // scroll restore all end in a paint).
    void MoveWithScroll();
    // The scroll position the record boxes are right for now (after a
    // screen pass laid them out there).
    void Placed(int32_t scrollY) { m_scrollY = scrollY; }

private:
    PageView& m_view;
    FormControlSet m_set;
    ChildControls* m_windows = nullptr;
    // The scrollY at which the controls' record boxes were last right.
    int32_t m_scrollY = 0;
};
