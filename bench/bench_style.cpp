// Style engine benchmarks on big.html of $PELLIX_BENCH_INPUTS (about 20 MB
// of documentation pages) with a 200 KB sheet: the documentation's own
// sheets (python3.11-doc's _static/*.css) followed by generated rules of the
// kinds such sheets use (classes under classes, children, siblings, :not(),
// attribute selectors, media queries) up to 200 KB. The sheet is put in a
// style element at the top of the page; the page is parsed once, outside
// the timing. BM_ReadSheets reads the sheets (CollectPageStyles),
// BM_ComputeStyles matches every element and computes its style (/0: the
// built-in sheet only). The
// layout pass of the same page is BM_FullPass of bench_layout.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "style/page_styles.h"

namespace {

std::string InputPath(const std::string& name) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string MakeSheet() {
    std::string sheet;
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/usr/share/doc/python3.11/html/_static", ec))
        if (entry.path().extension() == ".css") sheet += ReadAll(entry.path().string()) + "\n";
    static const char* const kClasses[] = {
        "section", "highlight",  "reference", "internal",        "pre", "n", "p",
        "sig",     "admonition", "note",      "toctree-wrapper", "body"};
    for (int i = 0; sheet.size() < 200 * 1024; ++i) {
        const char* a = kClasses[i % 12];
        const char* b = kClasses[(i / 12) % 12];
        char rule[256];
        switch (i % 6) {
            case 0:
                std::snprintf(rule, sizeof rule, "div.%s .%s a.x%d { color: #%06x; margin: 0 %dpx }\n", a, b,
                              i, i * 2654435761u & 0xFFFFFF, i % 20);
                break;
            case 1:
                std::snprintf(rule, sizeof rule, ".%s > p.%s + span.y%d:not(.z) { padding: %dpx 1em }\n", a,
                              b, i, i % 9);
                break;
            case 2:
                std::snprintf(rule, sizeof rule,
                              "#id%d .%s, ul.%s li.k%d:first-child { font-weight: bold }\n", i, a, b, i);
                break;
            case 3:
                if (i % 30 == 3)
                    std::snprintf(rule, sizeof rule,
                                  "a[href$=\".x%d\"], dl.%s dt ~ dd { border: 1px solid }\n", i, a);
                else
                    std::snprintf(rule, sizeof rule, ".highlight .t%d, dl.%s dt ~ dd.d%d { color: #%06x }\n",
                                  i, a, i, i * 40503u & 0xFFFFFF);
                break;
            case 4:
                std::snprintf(rule, sizeof rule,
                              "@media (max-width: %dpx) { div.%s div.%s { display: none } }\n", 400 + i % 600,
                              a, b);
                break;
            default:
                std::snprintf(rule, sizeof rule, "table.%s td.c%d:last-child code { font-size: %d%% }\n", a,
                              i, 80 + i % 40);
                break;
        }
        sheet += rule;
    }
    return sheet;
}

struct StyledPage {
    DocumentContent doc;
    std::size_t sheetBytes = 0;
    bool ok = false;
    StyledPage() {
        std::string page = ReadAll(InputPath("big.html"));
        if (page.empty()) return;
        const std::string sheet = MakeSheet();
        sheetBytes = sheet.size();
        page = "<style>" + sheet + "</style>" + page;
        ParseDocument(doc, page.data(), page.size());
        ok = true;
    }
};

StyledPage& Page() {
    static StyledPage page;
    return page;
}

void BM_ReadSheets(benchmark::State& state) {
    StyledPage& page = Page();
    if (!page.ok) return state.SkipWithError("no big.html in $PELLIX_BENCH_INPUTS");
    std::size_t rules = 0;
    for (auto _ : state) {
        const StyleSheetSet sheets = CollectPageStyles(page.doc, "file:///bench/big.html");
        rules = sheets.rules.size();
        benchmark::DoNotOptimize(rules);
    }
    state.counters["rules"] = static_cast<double>(rules);
    state.counters["sheetKB"] = static_cast<double>(page.sheetBytes) / 1024;
}
BENCHMARK(BM_ReadSheets)->Unit(benchmark::kMillisecond);

// state.range(0): 1 with the page's rules, 0 with the built-in sheet only
// (the element tree and the built-in look: the floor of the pass).
void BM_ComputeStyles(benchmark::State& state) {
    StyledPage& page = Page();
    if (!page.ok) return state.SkipWithError("no big.html in $PELLIX_BENCH_INPUTS");
    const StyleSheetSet sheets = CollectPageStyles(page.doc, "file:///bench/big.html");
    std::size_t records = 0, elements = 0, hidden = 0;
    for (auto _ : state) {
        MediaContext media;
        media.pageStyles = state.range(0) == 1;
        const ComputedStyles styles = ComputeStyles(page.doc, sheets, media);
        records = styles.Records().size();
        elements = styles.ElementCount();
        hidden = 0;
        for (std::size_t i = 0; i < elements; ++i) hidden += styles.IsHidden(i);
        benchmark::DoNotOptimize(hidden);
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["records"] = static_cast<double>(records);
    state.counters["hidden"] = static_cast<double>(hidden);
}
BENCHMARK(BM_ComputeStyles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
