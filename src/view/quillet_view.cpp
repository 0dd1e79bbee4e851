#include "view/quillet_view.h"

#include "app/settings.h"
#include "render/layout_globals.h"
#include "render/layout_pass.h"
#include "view/nav_history.h"

// Documented in quillet_view.h
CQuilletView::CQuilletView(AppSettings& appSettings, NavHistory& navHistory)
    : settings(appSettings), history(navHistory) {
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

CQuilletView::~CQuilletView() = default;

// Documented in quillet_view.h
void CQuilletView::OnCreate(DeviceContext& screen) {
    savedFont = nullptr;
    CreateStyleFonts(*this, settings, screen);
    relayoutPending = 1;
}

// Documented in quillet_view.h
void CQuilletView::OnDraw(DeviceContext& dc) {
    LayoutGlobals& globals = TheLayoutGlobals();
    if (retryControls) retryControls();
    bool swapped = printing && dc.AttributeHandle() != globals.printerDC && printSwap;
    if (swapped) printSwap(true);
    if (relayoutPending && beforeFullPass) beforeFullPass();

    DeviceFont* replaced = nullptr;
    DeviceFont* normal = styleFont[STYLE_NORMAL].FontFor(dc);
    if (normal) replaced = dc.SelectFont(normal);
    currentFont = &styleFont[STYLE_NORMAL];
    if (savedFont == nullptr) savedFont = replaced;
    lineHeight = Clamp16(int64_t(dc.GetTextMetrics().height) + 3);
    globals.extraLeading = 3;

    if (document) RunLayoutPass(dc, *document, *this);

    if (swapped) printSwap(false);
    relayoutPending = 0;
}

// Documented in quillet_view.h
void CQuilletView::OnPaint(DeviceContext& dc, const ViewRect* paintRect) {
    LayoutGlobals& globals = TheLayoutGlobals();
    ViewRect band = layoutRect;
    if (!relayoutPending && paintRect && paintRect->right >= paintRect->left && paintRect->bottom >= paintRect->top) {
        band = *paintRect;
    }
    globals.clipRect = &band;
    OnDraw(dc);
    globals.clipRect = nullptr;
}
