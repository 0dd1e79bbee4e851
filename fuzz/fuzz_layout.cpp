// Fuzz target: opens the input as a page, as the program opens it, and lays
// it out with the headless device context (the page's styles applied, so
// that what they hide is skipped), in a full pass and then repaints
// of a few bands at a few scroll positions and widths. No crash, no hang, no
// out-of-bounds access.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/settings.h"
#include "fuzz/fuzz_page.h"
#include "headless/headless_device_context.h"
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
    HeadlessDeviceContext dc;
    FuzzPage page(settings, dc, reinterpret_cast<const char*>(data), size, width, 600);
    if (!page.View()) return 0;
    PageView& view = *page.View();
    view.Layout().relayoutPending = true;
    view.OnPaint(dc, nullptr);
    const int32_t range = view.Layout().maxScrollY;
    const int32_t scrolls[] = {0, range / 2, range};
    for (int32_t scroll : scrolls) {
        view.Layout().scrollY = scroll;
        ViewRect band{0, 200, width, 400};
        dc.ClearRecords();
        view.OnPaint(dc, &band);
    }
    return 0;
}
