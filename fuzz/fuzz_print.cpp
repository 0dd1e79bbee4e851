// libFuzzer target: a page, opened as the program opens it, printed on a
// headless printer. The first input
// byte picks the printer's resolution and the first page of the range; the
// rest is the page. Checks that the job ends, that the screen state comes
// back, and that no text is drawn above the page.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/settings.h"
#include "fuzz/fuzz_page.h"
#include "headless/headless_device_context.h"
#include "platform/print_job.h"
#include "view/page_view.h"
#include "view/view_print_job.h"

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
    HeadlessDeviceContext screen;
    FuzzPage page(pageSettings, screen, reinterpret_cast<const char*>(data + 1), size - 1, 640, 480);
    if (!page.View()) return 0;
    PageView& view = *page.View();
    view.OnPaint(screen, nullptr);
    const int32_t scrollY = view.Layout().scrollY;

    HeadlessOptions options;
    options.logPixelsX = dpi;
    options.logPixelsY = dpi;
    options.attributeHandle = 0x5e1f;
    HeadlessDeviceContext printer(options);
    ViewPrintJob& job = view.PrintJob();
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
    if (view.Layout().scrollY != scrollY || view.Layout().printing != 0 || view.Layout().printerDC != 0)
        __builtin_trap();
    return 0;
}
