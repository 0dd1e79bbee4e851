// libFuzzer target: a page printed on a headless printer. The first input
// byte picks the printer's resolution and the first page of the range; the
// rest is the page. Checks that the job ends, that the screen state comes
// back, and that no text is drawn above the page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "platform/print_job.h"
#include "view/view_print_job.h"
#include "view/nav_history.h"
#include "view/page_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int dpi = 24 + (data[0] & 0x3F);
    const int fromPage = 1 + (data[0] >> 6);

    static AppSettings settings = [] {
        AppSettings s;
        SetDefaultSettings(s, "/nonexistent");
        return s;
    }();
    AppSettings pageSettings = settings;
    NavHistory history;
    UiState ui;
    ViewServices services;
    DocumentContent document;
    ParseDocument(document, reinterpret_cast<const char*>(data + 1), size - 1);
    HeadlessDeviceContext screen;
    PageView view(pageSettings, history, ui, services);
    view.document = &document;
    view.OnCreate(screen);
    view.layout.layoutRect = ViewRect{0, 0, 640, 480};
    view.OnPaint(screen, nullptr);
    const int32_t scrollY = view.layout.scrollY;

    HeadlessOptions options;
    options.logPixelsX = dpi;
    options.logPixelsY = dpi;
    options.attributeHandle = 0x5e1f;
    HeadlessDeviceContext printer(options);
    int16_t printPageCount = 0;
    ViewPrintJob job(view, printPageCount);
    PrintJobInfo info;
    job.OnPreparePrinting(info);
    info.fromPage = fromPage;
    info.toPage = fromPage + 40;  // a bounded run per input
    RunPrintJob(job, info, printer, [] { return true; });

    // Text never starts above the page. It may start below the page body:
    // text stands on the bottom of its line, and a line is as tall as the
    // font in force where it began or the tallest picture or run on it, while
    // the printing draw test looks only at the line's top.
    for (const DrawRecord& r : printer.Records()) {
        if (r.kind == DrawRecord::Kind::Text && r.y < 0) __builtin_trap();
    }
    if (view.layout.scrollY != scrollY || view.layout.printing != 0 || view.layout.printerDC != 0)
        __builtin_trap();
    return 0;
}
