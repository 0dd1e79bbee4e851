// Find in page on big.html of $PELLIX_BENCH_INPUTS (about 20 MB), laid out
// by one full headless pass: one find step from the top of the window for
// a word that is not on the page (the whole text is walked: the worst case),
// a step to the next match of a frequent word, and a step backwards over
// the whole page. Each step should take under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "headless/headless_device_context.h"
#include "headless/headless_program.h"
#include "view/find_in_page.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

struct Page {
    AppSettings settings;
    HeadlessDeviceContext dc;
    HeadlessPageViewFactory views{dc, nullptr, 800, 600};
    std::unique_ptr<HeadlessProgram> program;
    PageView* view = nullptr;
    bool ok = false;

    Page() {
        const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
        std::error_code ec;
        const std::string path =
            std::filesystem::absolute(std::string(dir ? dir : "bench-inputs") + "/big.html", ec).string();
        SetDefaultSettings(settings, "/nonexistent");
        program = std::make_unique<HeadlessProgram>(settings, views);
        if (!program->Open(FileUrlForPath(path), path)) return;
        view = program->View();
        view->Layout().layoutRect = ViewRect{0, 0, 800, 600};
        view->Layout().relayoutPending = true;
        view->OnPaint(dc, nullptr);
        dc.ClearRecords();
        ok = true;
    }
};

Page& BigPage() {
    static Page page;
    return page;
}

void BM_FindAbsentWord(benchmark::State& state) {
    Page& page = BigPage();
    if (!page.ok) {
        state.SkipWithError("big.html missing");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(page.view->Find().AsYouType("zqxjvwk absent", false));
}
BENCHMARK(BM_FindAbsentWord)->Unit(benchmark::kMillisecond);

void BM_FindNextFrequentWord(benchmark::State& state) {
    Page& page = BigPage();
    if (!page.ok) {
        state.SkipWithError("big.html missing");
        return;
    }
    page.view->Find().AsYouType("the", false);
    for (auto _ : state) benchmark::DoNotOptimize(page.view->Find().Next());
}
BENCHMARK(BM_FindNextFrequentWord)->Unit(benchmark::kMillisecond);

void BM_FindPreviousAbsentMatchCase(benchmark::State& state) {
    Page& page = BigPage();
    if (!page.ok) {
        state.SkipWithError("big.html missing");
        return;
    }
    page.view->Find().SetQuery("ZQXJ absent", true);
    for (auto _ : state) benchmark::DoNotOptimize(page.view->Find().Previous());
}
BENCHMARK(BM_FindPreviousAbsentMatchCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
