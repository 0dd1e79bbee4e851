// ParseDocument against libxml2's HTML parser on the same bytes. Inputs come
// from the directory in $PELLIX_BENCH_INPUTS (big.html, mid.html); each case
// reads its file once and then times element list built and freed (libxml2:
// tree built and freed). Reported: bytes/s, and for ParseDocument the memory
// held by the element list per byte of file, counted on one untimed parse by
// this program's own malloc and mmap wrappers (every heap block at its chunk
// size, malloc's header and rounding included, and the arena's mapped element
// blocks): "listBytesPerFileByte" is what the list holds after the parse,
// before the free; "peakBytesPerFileByte" the most it held at any moment of
// the parse (the string-sharing tables, growth copies and all).
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"

// The memory counter. While counting is on, every block malloc hands out
// adds its chunk size (usable size plus the 8-byte chunk header) to the live
// total and every free takes it off; mmap and munmap called from outside
// malloc (the arena's element blocks) add and take off their page-rounded
// lengths. The benchmark is single-threaded while counting: plain variables.
namespace memory_count {
bool on = false;
long long live = 0;
long long peak = 0;
constexpr long long kChunkHeader = 8;

inline void Add(long long bytes) {
    live += bytes;
    peak = std::max(peak, live);
}
inline long long ChunkSize(void* p) {
    return p ? static_cast<long long>(malloc_usable_size(p)) + kChunkHeader : 0;
}
inline long long PageRounded(std::size_t n) {
    const long long page = 4096;
    return (static_cast<long long>(n) + page - 1) / page * page;
}
void Start() {
    live = peak = 0;
    on = true;
}
void Stop() {
    on = false;
}
}  // namespace memory_count

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    if (memory_count::on) memory_count::Add(memory_count::ChunkSize(p));
    return p;
}
void* calloc(std::size_t count, std::size_t n) {
    void* p = __libc_calloc(count, n);
    if (memory_count::on) memory_count::Add(memory_count::ChunkSize(p));
    return p;
}
void* realloc(void* old, std::size_t n) {
    const long long before = memory_count::on ? memory_count::ChunkSize(old) : 0;
    void* p = __libc_realloc(old, n);
    if (memory_count::on && (p || n == 0)) memory_count::Add(memory_count::ChunkSize(p) - before);
    return p;
}
void free(void* p) {
    if (memory_count::on) memory_count::live -= memory_count::ChunkSize(p);
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) {
    void* p = __libc_memalign(align, n);
    if (memory_count::on) memory_count::Add(memory_count::ChunkSize(p));
    return p;
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* mmap(void* addr, std::size_t length, int prot, int flags, int fd, off_t offset) {
    long r = syscall(SYS_mmap, addr, length, prot, flags, fd, offset);
    if (r < 0 && r > -4096) {
        errno = static_cast<int>(-r);
        return MAP_FAILED;
    }
    if (memory_count::on) memory_count::Add(memory_count::PageRounded(length));
    return reinterpret_cast<void*>(r);
}
int munmap(void* addr, std::size_t length) {
    long r = syscall(SYS_munmap, addr, length);
    if (r < 0) {
        errno = static_cast<int>(-r);
        return -1;
    }
    if (memory_count::on) memory_count::live -= memory_count::PageRounded(length);
    return 0;
}
}

namespace {

// Reads $PELLIX_BENCH_INPUTS/name; empty with an error text when it cannot.
bool LoadInput(const char* name, std::string& bytes, std::string& error) {
    const char* dir = std::getenv("PELLIX_BENCH_INPUTS");
    if (!dir || !*dir) {
        error = "PELLIX_BENCH_INPUTS is not set (bench/inputs/make-inputs makes the inputs)";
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
    // One untimed parse for the memory figures, counted from an empty
    // document on (the DocumentContent itself is not part of the list).
    long long listBytes = 0;
    long long peakBytes = 0;
    std::size_t elements = 0;
    std::size_t arenaBytes = 0;
    std::size_t tableBytes = 0;
    {
        DocumentContent doc;
        // Element blocks kept from an earlier parse would come without a
        // mapping the counter sees.
        ContentArena::ReleaseCachedBlocks();
        memory_count::Start();
        ParseDocument(doc, bytes->data(), bytes->size());
        memory_count::Stop();
        listBytes = memory_count::live;
        peakBytes = memory_count::peak;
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
    state.counters["listBytesPerFileByte"] =
        static_cast<double>(listBytes) / static_cast<double>(bytes->size());
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["peakBytesPerFileByte"] =
        static_cast<double>(peakBytes) / static_cast<double>(bytes->size());
    // Parts of the figures: the arena's blocks (elements, strings, anchors)
    // and the most the string-sharing tables held, dropped when the parse ends.
    state.counters["arenaBytesPerFileByte"] =
        static_cast<double>(arenaBytes) / static_cast<double>(bytes->size());
    state.counters["tableBytesPerFileByte"] =
        static_cast<double>(tableBytes) / static_cast<double>(bytes->size());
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

BENCHMARK_CAPTURE(BM_ParseDocument, big.html, "big.html")
    ->Name("BM_ParseDocument/big.html")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libxml2Html, big.html, "big.html")
    ->Name("BM_Libxml2Html/big.html")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParseDocument, mid.html, "mid.html")
    ->Name("BM_ParseDocument/mid.html")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libxml2Html, mid.html, "mid.html")
    ->Name("BM_Libxml2Html/mid.html")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
