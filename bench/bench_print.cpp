// Printing benchmarks on mid.html of $PELLIX_BENCH_INPUTS (about a hundred
// printed pages), through the Qt layer on the offscreen platform:
//   BM_PrintPreviewOpen: Print Preview from the command to the dialog shown
//     with every page drawn (the dialog is closed as soon as it is up), the
//     progress dialog of a long job included;
//   BM_PrintToPdf: the whole job onto a PDF file, as `pellix-tool print`.
// The page is parsed and laid out for the screen once, outside the timing.
// The peer of the PDF figure is `chromium --headless --print-to-pdf`, timed
// as a whole process by bench/compare.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "qt/offscreen.h"
#include "qt/qt_print_job.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/view_print_job.h"

namespace {

std::string InputPath(const std::string& name) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

// One parsed page laid out for an 800 x 600 screen.
struct ScreenPage {
    AppSettings settings;
    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<HeadlessPageViewFactory> views;
    std::unique_ptr<HeadlessProgram> program;
    PageView* view = nullptr;
    bool ok = false;

    explicit ScreenPage(const std::string& file) {
        std::ifstream in(InputPath(file), std::ios::binary);
        if (!in) return;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EnsureQtApplication();
        SetDefaultSettings(settings, "/nonexistent");
        canvas = std::make_unique<OffscreenCanvas>(800, 600, MakeRgb(192, 192, 192));
        canvas->Context().SetTextEncoding(ChooseTextEncoding(bytes.data(), bytes.size()));
        // The page opened as the program opens it, on the canvas.
        views = std::make_unique<HeadlessPageViewFactory>(canvas->Context(), nullptr, 800, 600);
        program = std::make_unique<HeadlessProgram>(settings, *views);
        std::error_code ec;
        const std::string path = std::filesystem::absolute(InputPath(file), ec).string();
        if (!program->Open(FileUrlForPath(path), path)) return;
        view = program->View();
        view->Layout().layoutRect = ViewRect{0, 0, 800, 600};
        view->Layout().relayoutPending = true;
        view->OnPaint(canvas->Context(), nullptr);
        ok = true;
    }
};

void BM_PrintPreviewOpen(benchmark::State& state, const char* file) {
    ScreenPage page(file);
    if (!page.ok) {
        state.SkipWithError("input missing; set PELLIX_BENCH_INPUTS");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        // Looks at every turn of the event loop (the progress dialog runs it
        // while the pages are drawn) and closes the preview once it is up
        // with its pages.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&pages] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(top);
                if (!dialog || !dialog->isVisible()) continue;
                auto* widget = dialog->findChild<QPrintPreviewWidget*>();
                if (!widget || widget->pageCount() == 0) continue;
                pages = widget->pageCount();
                dialog->close();
            }
        });
        poll.start();
        ViewPrintJob& job = page.view->PrintJob();
        RunQtPrintPreview(nullptr, job);
        poll.stop();
    }
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(BM_PrintPreviewOpen, mid.html, "mid.html")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintToPdf(benchmark::State& state, const char* file) {
    ScreenPage page(file);
    if (!page.ok) {
        state.SkipWithError("input missing; set PELLIX_BENCH_INPUTS");
        return;
    }
    const std::string out = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                            "/pellix-bench-print-" + std::to_string(::getpid()) + ".pdf";
    int pages = 0;
    for (auto _ : state) {
        ViewPrintJob& job = page.view->PrintJob();
        pages = RunQtPrintToPdf(out, job);
    }
    std::remove(out.c_str());
    state.counters["pages"] = pages;
}
BENCHMARK_CAPTURE(BM_PrintToPdf, mid.html, "mid.html")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
