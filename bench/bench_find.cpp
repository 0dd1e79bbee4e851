// Find in page on big.html of $PELLIX_BENCH_INPUTS (about 20 MB), laid out
// by one full headless pass: one find step from the top of the window for
// a word that is not on the page (the whole text is walked: the worst case),
// a step to the next match of a frequent word, and a step backwards over
// the whole page. Each step should take under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "view/find_in_page.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

struct Page {
    AppSettings settings;
    NavHistory history;
    UiState ui;
    ViewServices services;
    DocumentContent document;
    HeadlessDeviceContext dc;
    std::unique_ptr<PageView> view;
    bool ok = false;

    Page() {
        const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
        std::ifstream in(std::string(dir ? dir : "bench-inputs") + "/big.html", std::ios::binary);
        const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (html.empty()) return;
        SetDefaultSettings(settings, "/nonexistent");
        ParseDocument(document, html.data(), html.size());
        view = std::make_unique<PageView>(settings, history, ui, services);
        view->document = &document;
        view->OnCreate(dc);
        view->layout.layoutRect = ViewRect{0, 0, 800, 600};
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
    for (auto _ : state) benchmark::DoNotOptimize(FindAsYouType(*page.view, "zqxjvwk absent", false));
}
BENCHMARK(BM_FindAbsentWord)->Unit(benchmark::kMillisecond);

void BM_FindNextFrequentWord(benchmark::State& state) {
    Page& page = BigPage();
    if (!page.ok) {
        state.SkipWithError("big.html missing");
        return;
    }
    FindAsYouType(*page.view, "the", false);
    for (auto _ : state) benchmark::DoNotOptimize(FindNext(*page.view));
}
BENCHMARK(BM_FindNextFrequentWord)->Unit(benchmark::kMillisecond);

void BM_FindPreviousAbsentMatchCase(benchmark::State& state) {
    Page& page = BigPage();
    if (!page.ok) {
        state.SkipWithError("big.html missing");
        return;
    }
    page.view->findState.query = "ZQXJ absent";
    page.view->findState.matchCase = true;
    for (auto _ : state) benchmark::DoNotOptimize(FindPrevious(*page.view));
}
BENCHMARK(BM_FindPreviousAbsentMatchCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
