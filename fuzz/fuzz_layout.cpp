// Fuzz target: parses the input as a page and lays it out with the headless
// device context, in a full pass and then repaints of a few bands at a few
// scroll positions and widths. No crash, no hang, no out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "view/nav_history.h"
#include "view/page_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte chooses the view's width, so narrow views (deep indents
    // past the right edge, every word cut) are tried too.
    int width = 800;
    if (size > 0) {
        width = 20 + data[0] * 4;
        ++data;
        --size;
    }
    static AppSettings settings;
    static bool once = false;
    if (!once) {
        SetDefaultSettings(settings, "/nonexistent");
        once = true;
    }
    NavHistory history;
    UiState ui;
    ViewServices services;
    history.count = 1;
    DocumentContent document;
    ParseDocument(document, reinterpret_cast<const char*>(data), size);
    HeadlessDeviceContext dc;
    PageView view(settings, history, ui, services);
    view.document = &document;
    view.OnCreate(dc);
    view.layout.layoutRect = ViewRect{0, 0, width, 600};
    view.layout.relayoutPending = 1;
    view.OnPaint(dc, nullptr);
    const int32_t range = view.layout.maxScrollY;
    const int32_t scrolls[] = {0, range / 2, range};
    for (int32_t scroll : scrolls) {
        view.layout.scrollY = scroll;
        ViewRect band{0, 200, width, 400};
        dc.ClearRecords();
        view.OnPaint(dc, &band);
    }
    return 0;
}
