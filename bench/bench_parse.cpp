// ParseDocument against libxml2's HTML parser on the same bytes. Inputs come
// from the directory in $PELLIX_BENCH_INPUTS (big.html, mid.html); each case
// reads its file once and then times element list built and freed (libxml2:
// tree built and freed). Reported: bytes/s, and for ParseDocument the heap
// held by the element list per byte of file ("listBytesPerFileByte", measured
// with mallinfo2 after the parse, before the free) and the peak during the
// parse ("peakBytesPerFileByte": the list plus the string-sharing tables).
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"

namespace {

// Reads $PELLIX_BENCH_INPUTS/name; empty with an error text when it cannot.
bool LoadInput(const char* name, std::string& bytes, std::string& error) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    if (!dir || !*dir) {
        error = "PELLIX_BENCH_INPUTS is not set (see bench-inputs README for the generators)";
        return false;
    }
    std::string path = std::string(dir) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path + " (generate it with gen_html.py)";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

const std::string* Input(benchmark::State& state, const char* name) {
    static std::string big, mid, bigError, midError;
    static bool bigLoaded = LoadInput("big.html", big, bigError);
    static bool midLoaded = LoadInput("mid.html", mid, midError);
    bool isBig = std::string(name) == "big.html";
    if (!(isBig ? bigLoaded : midLoaded)) {
        state.SkipWithError((isBig ? bigError : midError).c_str());
        return nullptr;
    }
    return isBig ? &big : &mid;
}

void BM_ParseDocument(benchmark::State& state, const char* name) {
    const std::string* bytes = Input(state, name);
    if (!bytes) return;
    // One untimed parse for the memory figure: mallinfo2 walks the heap, far
    // too slow to call inside the timed loop.
    std::size_t listBytes = 0;
    std::size_t elements = 0;
    std::size_t arenaBytes = 0;
    std::size_t tableBytes = 0;
    {
        DocumentContent doc;
        struct mallinfo2 before = mallinfo2();
        ParseDocument(doc, bytes->data(), bytes->size());
        struct mallinfo2 after = mallinfo2();
        listBytes = (after.uordblks + after.hblkhd) - (before.uordblks + before.hblkhd);
        for (HtmlElement* e = doc.elementHead; e; e = e->next) ++elements;
        arenaBytes = doc.arena.BytesReserved();
        tableBytes = doc.arena.InternTablePeakBytes();
    }
    for (auto _ : state) {
        DocumentContent doc;
        ParseDocument(doc, bytes->data(), bytes->size());
        benchmark::DoNotOptimize(doc.elementHead);
        FreeContent(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
    state.counters["listBytesPerFileByte"] = static_cast<double>(listBytes) / static_cast<double>(bytes->size());
    state.counters["elements"] = static_cast<double>(elements);
    // Peak during the parse: the list plus the string-sharing tables, which
    // are dropped when the parse ends.
    state.counters["peakBytesPerFileByte"] =
        static_cast<double>(listBytes + tableBytes) / static_cast<double>(bytes->size());
    state.counters["arenaBytesPerFileByte"] = static_cast<double>(arenaBytes) / static_cast<double>(bytes->size());
}

void BM_Libxml2Html(benchmark::State& state, const char* name) {
    const std::string* bytes = Input(state, name);
    if (!bytes) return;
    for (auto _ : state) {
        htmlDocPtr doc = htmlReadMemory(bytes->data(), static_cast<int>(bytes->size()), "input.html", nullptr,
                                        HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes->size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_ParseDocument, big.html, "big.html")->Name("BM_ParseDocument/big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libxml2Html, big.html, "big.html")->Name("BM_Libxml2Html/big.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseDocument, mid.html, "mid.html")->Name("BM_ParseDocument/mid.html")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libxml2Html, mid.html, "mid.html")->Name("BM_Libxml2Html/mid.html")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
