// Layout benchmarks on big.html and mid.html of $PELLIX_BENCH_INPUTS: a full
// pass, and a repaint of one 800 x 600 band at the top, the middle and the
// bottom of the page, with the headless context (fixed metrics) and with the
// Qt one (real fonts, painting onto an offscreen image). The page is parsed
// once, outside the timing. The peer is `w3m -dump -cols 80` on the same
// file, timed as a whole process (BM_W3mDump).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "headless/headless_device_context.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#ifdef PELLIX_WITH_QT
#include "qt/offscreen.h"
#endif

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// When the variable is unset, the inputs are looked for in bench-inputs under the current
// directory.
std::string InputPath(const std::string& name) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

// One parsed page in one view on one context.
struct LaidOutPage {
    // Members are destroyed in reverse order: program goes before views, and both before the
    // context they were built on.
    AppSettings settings;
    std::unique_ptr<HeadlessDeviceContext> headless;
#ifdef PELLIX_WITH_QT
    std::unique_ptr<OffscreenCanvas> canvas;
#endif
    // Not owned: points at headless or at the canvas's context, whichever the constructor made.
    DeviceContext* dc = nullptr;
    std::unique_ptr<HeadlessPageViewFactory> views;
    std::unique_ptr<HeadlessProgram> program;
    PageView* view = nullptr;
    // Stays false on every early return of the constructor. view may then be null, so callers test
    // ok before they paint.
    bool ok = false;

    LaidOutPage(const std::string& file, bool qt) {
        std::ifstream in(InputPath(file), std::ios::binary);
        if (!in) return;
        // These bytes serve only to choose the text encoding; Open below is given the path
        // instead.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SetDefaultSettings(settings, "/nonexistent");
        if (qt) {
#ifdef PELLIX_WITH_QT
            EnsureQtApplication();
            canvas = std::make_unique<OffscreenCanvas>(kWidth, kHeight, MakeRgb(192, 192, 192));
            dc = &canvas->Context();
#else
            return;
#endif
        } else {
            headless = std::make_unique<HeadlessDeviceContext>();
            dc = headless.get();
        }
        dc->SetTextEncoding(ChooseTextEncoding(bytes.data(), bytes.size()));
        // The page opened as the program opens it, on dc.
        views = std::make_unique<HeadlessPageViewFactory>(*dc, nullptr, kWidth, kHeight);
        program = std::make_unique<HeadlessProgram>(settings, *views);
        std::error_code ec;
        const std::string path = std::filesystem::absolute(InputPath(file), ec).string();
        if (!program->Open(FileUrlForPath(path), path)) return;
        view = program->View();
        view->Layout().layoutRect = ViewRect{0, 0, kWidth, kHeight};
        ok = true;
    }

    // A full paint passes no rectangle and asks for a new layout. A repaint passes the
    // window-sized band and clears relayoutPending, so it relies on a layout made by an earlier
    // full paint.
    void Paint(int32_t scrollY, bool full) {
        view->Layout().scrollY = scrollY;
        view->Layout().relayoutPending = full;
        ViewRect band{0, 0, kWidth, kHeight};
        view->OnPaint(*dc, full ? nullptr : &band);
        // Runs inside the timed loop too, so that no paint starts with the records of the one
        // before.
        if (headless) headless->ClearRecords();
    }
};

// Builds a page on first use and keeps it until exit, under a key such as "big.html/qt". A page
// that failed to open is kept as well and not tried again. The unique_ptr keeps returned
// references valid when the vector grows.
LaidOutPage& Page(const std::string& file, bool qt) {
    static std::vector<std::unique_ptr<LaidOutPage>> pages;
    static std::vector<std::string> keys;
    std::string key = file + (qt ? "/qt" : "/headless");
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) return *pages[i];
    }
    keys.push_back(key);
    pages.push_back(std::make_unique<LaidOutPage>(file, qt));
    return *pages.back();
}

void FullPass(benchmark::State& state, std::string file, bool qt) {
    LaidOutPage& page = Page(file, qt);
    if (!page.ok) {
        state.SkipWithError("input or context missing");
        return;
    }
    for (auto _ : state) page.Paint(0, true);
    state.counters["maxScrollY"] = page.view->Layout().maxScrollY;
}

// where: 0 top, 1 middle, 2 bottom.
void Repaint(benchmark::State& state, std::string file, bool qt, int where) {
    LaidOutPage& page = Page(file, qt);
    if (!page.ok) {
        state.SkipWithError("input or context missing");
        return;
    }
    // Untimed. This page may not have been laid out yet, for instance when a filter runs this
    // benchmark alone, and the scroll range is read from the result.
    page.Paint(0, true);
    int32_t range = page.view->Layout().maxScrollY;
    // With a range of 10001 the three positions are 0, 5000 and 10001; a page that fits the window
    // has range 0 and gives the same band three times.
    int32_t scrollY = where == 0 ? 0 : (where == 1 ? range / 2 : range);
    for (auto _ : state) page.Paint(scrollY, false);
    state.counters["scrollY"] = scrollY;
}

void W3mDump(benchmark::State& state, std::string file) {
    std::string command = "w3m -dump -cols 80 '" + InputPath(file) + "' > /dev/null 2>&1";
    for (auto _ : state) {
        // The shell's own start is part of the time. A missing w3m also lands here, as the shell
        // then exits with a nonzero status.
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("w3m failed or is missing");
            return;
        }
    }
}

int RegisterAll() {
    for (const char* file : {"big.html", "mid.html"}) {
        std::string f = file;
        for (bool qt : {false, true}) {
#ifndef PELLIX_WITH_QT
            if (qt) continue;
#endif
            std::string ctx = qt ? "qt" : "headless";
            benchmark::RegisterBenchmark(("BM_FullPass/" + ctx + "/" + f).c_str(), FullPass, f, qt)
                ->Unit(benchmark::kMillisecond);
            const char* names[] = {"BM_RepaintTop/", "BM_RepaintMiddle/", "BM_RepaintBottom/"};
            // where indexes names and is also passed to Repaint, so the order of the names must
            // match its 0, 1, 2.
            for (int where = 0; where < 3; ++where) {
                benchmark::RegisterBenchmark((names[where] + ctx + "/" + f).c_str(), Repaint, f, qt, where)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
        // The count is fixed at three, so the library does not search for one by running the
        // process more often.
        benchmark::RegisterBenchmark(("BM_W3mDump/" + f).c_str(), W3mDump, f)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return 0;
}

// Initialised before main starts, so the cases are registered by the time the benchmark library
// runs them.
const int kRegistered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
