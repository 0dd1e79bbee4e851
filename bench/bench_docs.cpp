// The documentation library's warm figures, for bench/bench_docs.py: the
// index is brought up to date once, then Go to Symbol look-ups by prefix
// (as each key of a name is typed) and Search All Documentation queries are
// timed in this process, beside Find in Pages (SearchPages with its text
// cache warm) over the same manuals' folders. One JSON object on standard
// output: medians in milliseconds.
//
// Usage: bench_docs INDEX RUNS FOLDER...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/docs_index.h"
#include "app/docs_library.h"
#include "app/page_search.h"

namespace {

template <typename F>
double MedianMs(int runs, F&& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: bench_docs INDEX RUNS FOLDER...\n", stderr);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::vector<std::string> roots(argv + 3, argv + argc);
    DocsIndex index(argv[1]);
    const DocsIndexReport report = index.Update(roots);
    if (!report.error.empty()) {
        std::fprintf(stderr, "bench_docs: %s\n", report.error.c_str());
        return 1;
    }
    std::printf("{\"pages\": %zu, \"symbols\": %zu", report.pages, report.symbols);

    // Every prefix of each name, as typed key by key: the slowest prefix and
    // the median over all of them.
    const char* names[] = {"os.path.join", "g_timer_new", "SDL_CreateWindow", "git-add", "ALTER TABLE"};
    double worst = 0;
    std::vector<double> all;
    for (const char* name : names) {
        const std::string full = name;
        for (std::size_t n = 1; n <= full.size(); ++n) {
            const std::string typed = full.substr(0, n);
            std::size_t found = 0;
            const double ms = MedianMs(runs, [&] { found = index.LookUpSymbol(typed).size(); });
            worst = std::max(worst, ms);
            all.push_back(ms);
            if (n == full.size() && found == 0) std::fprintf(stderr, "bench_docs: %s not found\n", name);
        }
    }
    std::sort(all.begin(), all.end());
    std::printf(", \"symbol_worst_prefix_ms\": %.3f, \"symbol_median_prefix_ms\": %.3f", worst,
                all[all.size() / 2]);

    const std::vector<std::vector<std::string>> queries = {
        {"thread", "safe"}, {"timer", "callback"}, {"alter", "column"}};
    std::printf(", \"search\": [");
    std::vector<DocsManual> manuals = FindManuals(roots);
    PageTextCache cache;
    for (std::size_t q = 0; q < queries.size(); ++q) {
        std::size_t hits = 0;
        const double ms = MedianMs(runs, [&] { hits = index.Search(queries[q]).size(); });
        // Find in Pages over every manual's folder, its cache warmed by a first pass.
        std::size_t pageHits = 0;
        const auto findInPages = [&] {
            pageHits = 0;
            for (const DocsManual& manual : manuals)
                pageHits += SearchPages(manual.dir, queries[q], &cache).size();
        };
        findInPages();
        const double pagesMs = MedianMs(std::max(1, runs / 4), findInPages);
        std::printf(
            "%s{\"words\": \"%s %s\", \"index_ms\": %.3f, \"hits\": %zu, \"find_in_pages_warm_ms\": %.3f, "
            "\"find_in_pages_hits\": %zu}",
            q ? ", " : "", queries[q][0].c_str(), queries[q][1].c_str(), ms, hits, pagesMs, pageHits);
    }
    std::printf("]}\n");
    return 0;
}
