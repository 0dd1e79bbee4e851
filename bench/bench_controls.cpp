// A page with 50 pictures and a large form (25 drop-down lists, 80 edits
// among them 10 text areas, 125 buttons: every control the page may have):
//  - one full layout pass with the pictures drawn and the controls moved,
//    measured with the fixed metrics (headless context) and with real fonts
//    (the Qt layer's screen-measuring context);
//  - making and destroying the page's controls, in memory and as Qt widgets
//    on an offscreen view widget.
// The page and its BMP pictures are written to a fresh temporary directory;
// no input files are needed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "headless/headless_device_context.h"
#include "headless/headless_form_controls.h"
#include "headless/headless_program.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#ifdef PELLIX_WITH_QT
#include <QWidget>

#include "qt/offscreen.h"
#include "qt/qt_form_controls.h"
#include "qt/screen_measuring_context.h"
#endif

namespace {

void Put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A 24-bit BMP file of width x height pixels in one colour.
std::string SolidBmp(int width, int height, uint32_t rgb) {
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * uint32_t(height);
    std::string out;
    out += "BM";
    Put32(out, 54 + pixelBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, pixelBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row.push_back(char(rgb & 0xFF));
            row.push_back(char((rgb >> 8) & 0xFF));
            row.push_back(char((rgb >> 16) & 0xFF));
        }
        row.resize(rowBytes, '\0');
        out += row;
    }
    return out;
}

// The bench page, written once into a temporary directory.
struct BenchSite {
    std::string dir;
    std::string html;
    std::string url;

    BenchSite() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        dir = pattern;
        html = "<html><head><title>Pictures and a form</title></head><body><h1>Fifty pictures</h1>\n";
        for (int i = 0; i < 50; ++i) {
            const std::string name = "p" + std::to_string(i) + ".bmp";
            std::ofstream(dir + "/" + name, std::ios::binary)
                << SolidBmp(40 + (i % 7) * 20, 30 + (i % 5) * 15, 0x102030u * uint32_t(i + 1));
            html += "<p>Picture " + std::to_string(i) + " <img src=\"" + name + "\" alt=\"[" + name +
                    "]\"> stands in the text, which goes on after it for a while.\n";
        }
        html += "<form action=order.cgi method=post>\n";
        for (int i = 0; i < 25; ++i) {
            html += "List " + std::to_string(i) + ": <select name=s" + std::to_string(i) + ">";
            for (int k = 0; k < 6; ++k)
                html += "<option" + std::string(k == 2 ? " selected" : "") + ">Option " + std::to_string(k);
            html += "</select><br>\n";
        }
        for (int i = 0; i < 10; ++i)
            html += "<textarea name=t" + std::to_string(i) + " rows=4 cols=40>Text</textarea><br>\n";
        for (int i = 0; i < 70; ++i) {
            html += "Field " + std::to_string(i) + " <input name=f" + std::to_string(i) + " size=20 value=v" +
                    std::to_string(i) + "><br>\n";
        }
        for (int i = 0; i < 123; ++i) {
            html += std::string(i % 2 ? "<input type=checkbox name=c" : "<input type=radio name=r") +
                    std::to_string(i / 6) + "> choice " + std::to_string(i) + "\n";
        }
        html += "<input type=submit value=Order> <input type=reset></form></body></html>\n";
        url = "file://" + dir + "/page.htm";
        std::ofstream(dir + "/page.htm", std::ios::binary) << html;
    }
    ~BenchSite() {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
};

const BenchSite& Site() {
    static BenchSite site;
    return site;
}

FormControlFonts Fonts() {
    FormControlFonts fonts;
    fonts.normal.height = -16;
    fonts.fixedWidth.height = -13;
    return fonts;
}

// Makes and destroys the page's controls on a host, once per iteration.
template <class Host>
void RunControlCreation(benchmark::State& state, Host& host) {
    const BenchSite& site = Site();
    DocumentContent document;
    ParseDocument(document, site.html.data(), site.html.size());
    int made = 0;
    for (auto _ : state) {
        FormControlSet set(&host);
        CreateFormControls(set, document, Fonts());
        made = set.editCount + set.buttonCount + set.comboCount;
        benchmark::DoNotOptimize(made);
        DestroyFormControls(set);
        // The records are made afresh for the next round.
        for (HtmlForm* f = document.formHead; f; f = f->next) {
            for (HtmlInput* i = f->firstInput; i; i = i->next) i->controlId = -1;
            for (HtmlTextArea* t = f->firstTextArea; t; t = t->next) t->controlId = -1;
            for (HtmlSelect* s = f->firstSelect; s; s = s->next) s->controlId = -1;
        }
    }
    state.counters["controls"] = made;
    state.SetItemsProcessed(int64_t(state.iterations()) * made);
}

void BM_CreateControls_Headless(benchmark::State& state) {
    HeadlessFormControls host;
    RunControlCreation(state, host);
}
BENCHMARK(BM_CreateControls_Headless)->Unit(benchmark::kMicrosecond);

// One full pass over the page (pictures loaded, controls made) on dc.
void RunFullPass(benchmark::State& state, HeadlessDeviceContext& dc) {
    const BenchSite& site = Site();
    AppSettings settings;
    SetDefaultSettings(settings, site.dir);
    // The page opened as the program opens it (pictures loaded, controls made).
    HeadlessFormControls host;
    HeadlessPageViewFactory views(dc, &host, 800, 600);
    HeadlessProgram program(settings, views);
    if (!program.Open(site.url, site.dir + "/page.htm")) {
        state.SkipWithError("the page did not open");
        return;
    }
    PageView& view = *program.View();
    view.Layout().layoutRect = ViewRect{0, 0, 800, 600};
    int pictures = 0;
    for (const HtmlImage* image = view.Content()->imageHead; image; image = image->next)
        pictures += image->bitmap ? 1 : 0;
    const FormControlSet& set = view.Controls().Set();
    for (auto _ : state) {
        view.Layout().relayoutPending = true;
        dc.ClearRecords();
        view.OnPaint(dc, nullptr);
        benchmark::DoNotOptimize(view.Layout().maxScrollY);
    }
    state.counters["pictures"] = pictures;
    state.counters["controls"] = set.editCount + set.buttonCount + set.comboCount;
    state.counters["maxScrollY"] = view.Layout().maxScrollY;
}

void BM_FullPass_FixedMetrics(benchmark::State& state) {
    HeadlessDeviceContext dc;
    RunFullPass(state, dc);
}
BENCHMARK(BM_FullPass_FixedMetrics)->Unit(benchmark::kMicrosecond);

#ifdef PELLIX_WITH_QT
void BM_FullPass_RealFonts(benchmark::State& state) {
    ScreenMeasuringContext dc;
    RunFullPass(state, dc);
}
BENCHMARK(BM_FullPass_RealFonts)->Unit(benchmark::kMicrosecond);

void BM_CreateControls_QtOffscreen(benchmark::State& state) {
    EnsureQtApplication();
    QWidget view;
    view.resize(800, 600);
    QtFormControls host(&view);
    RunControlCreation(state, host);
}
BENCHMARK(BM_CreateControls_QtOffscreen)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
