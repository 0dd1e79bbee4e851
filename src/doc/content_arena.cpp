// Documented in content_arena.h
#include "doc/content_arena.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

struct ContentArena::Block {
    Block* next;
    std::size_t size;  // whole block, header included
};

namespace {
// The first min(n, 8) bytes of p as one word (zero-padded), without a call.
inline std::uint64_t Head(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    if (n >= 8) {
        std::memcpy(&v, p, 8);
        return v;
    }
    for (std::size_t k = 0; k < n; ++k)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    return v;
}

// Equality of the bytes after the first 8 of two strings of length n > 8.
inline bool SameTail(const char* a, const char* b, std::size_t n) {
    std::uint64_t x, y;
    for (std::size_t i = 8; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return false;
    }
    // The last 8 bytes, overlapping what was compared already.
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
}

// Blocks are mapped on element_block::kSpan boundaries (the elements' next
// links need it; the strings and anchors between them do not mind) and double
// from 16 KB up to the span. A request bigger than a quarter of the span gets
// a malloc block of its own, exactly sized, so a long text run wastes nothing.
constexpr std::size_t kFirstBlockSize = 16 * 1024;
constexpr std::size_t kOwnBlockMin = element_block::kSpan / 4;
constexpr std::size_t kHeaderSize = 16;  // of an own block
static_assert(2 * sizeof(void*) <= kHeaderSize);
static_assert(sizeof(element_block::Header) > 1, "offset 1 marks a link into the next block");
static_assert(element_block::kSpan <= UINT32_MAX, "offsets in a block fit the 4-byte link");

std::size_t PageSize() {
    static const std::size_t page = [] {
        long n = sysconf(_SC_PAGESIZE);
        return n > 0 ? static_cast<std::size_t>(n) : std::size_t{4096};
    }();
    return page;
}

// Where the next block is asked for first: a span boundary just
// below the block mapped last (mappings grow downwards), which is usually
// free, so the block comes without a larger mapping to trim. Shared by all
// arenas; only a hint, so a stale value costs nothing but a retry.
std::atomic<std::uintptr_t> g_blockHint{0};

// Released span blocks, kept for the next page up to kCachedMax bytes, the
// way malloc keeps freed heap: mapping fresh blocks for every page would cost
// a page fault per 4 KB, a fifth of the parse time.
constexpr std::size_t kCachedMax = 64 * 1024 * 1024;
std::mutex g_cacheMutex;
element_block::Header* g_cached = nullptr;  // linked through nextBlock
std::size_t g_cachedBytes = 0;

// A kept block of exactly size bytes, or nullptr. (Blocks come in a few sizes
// only, so the list is short for all but the full span.)
element_block::Header* TakeCached(std::size_t size) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    for (element_block::Header** link = &g_cached; *link; link = &(*link)->nextBlock) {
        element_block::Header* h = *link;
        if (h->size != size) continue;
        *link = h->nextBlock;
        g_cachedBytes -= h->size;
        return h;
    }
    return nullptr;
}

// Unmaps a span block, its shadow cleared first for a later mapping there.
void UnmapSpanBlock(element_block::Header* h) {
    const std::size_t size = h->size;
    ASAN_UNPOISON_MEMORY_REGION(h, size);
    munmap(h, size);
}

// Keeps a released block for reuse, or unmaps it. A kept block is poisoned
// but for its header, which the cache's list runs through.
void ReleaseSpanBlock(element_block::Header* h) {
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        if (g_cachedBytes + h->size <= kCachedMax) {
            h->nextBlock = g_cached;
            g_cached = h;
            g_cachedBytes += h->size;
            ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(h) + sizeof(element_block::Header),
                                      h->size - sizeof(element_block::Header));
            return;
        }
    }
    UnmapSpanBlock(h);
}

void* MapAt(std::uintptr_t hint, std::size_t size) {
    void* p =
        mmap(reinterpret_cast<void*>(hint), size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// size bytes (a multiple of the page size, at most the span) of zeroed memory
// starting on a span boundary, or nullptr. Tries the hint; failing that, maps
// a span more than asked and unmaps what lies before the boundary and after
// the block.
void* MapAligned(std::size_t size) {
    const std::uintptr_t span = element_block::kSpan;
    const std::uintptr_t hint = g_blockHint.load(std::memory_order_relaxed);
    void* block = nullptr;
    if (hint) {
        void* p = MapAt(hint, size);
        if (p && (reinterpret_cast<std::uintptr_t>(p) & (span - 1)) == 0)
            block = p;
        else if (p)
            munmap(p, size);
    }
    if (!block) {
        const std::size_t length = size + span;
        void* raw = MapAt(0, length);
        if (!raw) return nullptr;
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + span - 1) & ~(span - 1);
        const std::size_t before = aligned - start;
        const std::size_t after = length - before - size;
        if (before) munmap(raw, before);
        if (after) munmap(reinterpret_cast<void*>(aligned + size), after);
        block = reinterpret_cast<void*>(aligned);
    }
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(block);
    g_blockHint.store(at >= span ? at - span : 0, std::memory_order_relaxed);
    return block;
}

char* AlignUp(char* p, std::size_t align) {
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(p);
    v = (v + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    return reinterpret_cast<char*>(v);
}
}  // namespace

ContentArena::~ContentArena() {
    Release();
}

void ContentArena::Release() {
    Block* b = m_blocks;
    while (b) {
        Block* next = b->next;
        std::free(b);
        b = next;
    }
    m_blocks = nullptr;
    for (element_block::Header* h = m_spanBlocks; h;) {
        element_block::Header* next = h->nextBlock;
        ReleaseSpanBlock(h);
        h = next;
    }
    m_spanBlocks = m_spanBlock = nullptr;
    m_lastElement = nullptr;
    m_lastElementBlock = nullptr;
    m_next = m_end = nullptr;
    m_nextBlockSize = kFirstBlockSize;
    m_reserved = 0;
    m_tablePeakBytes = 0;
    EndInterning();
}

void ContentArena::EndInterning() {
    std::vector<InternEntry>().swap(m_intern);
    std::vector<InternEntry>().swap(m_front);
    m_internCount = 0;
}

const char* ContentArena::Intern(const char* chars, std::size_t size) {
    return InternWith(chars, size, true);
}

const char* ContentArena::InternRecent(const char* chars, std::size_t size) {
    return InternWith(chars, size, false);
}

const char* ContentArena::InternWith(const char* chars, std::size_t size, bool useTable) {
    if (size > kInternMax) return CopyString(chars, size);
    // A multiply-mix over 8-byte words: the strings are short.
    const std::uint64_t head = Head(chars, size);
    std::uint64_t h = ((size + 1) * 0x9E3779B97F4A7C15ull) ^ head;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
    for (std::size_t i = 8; i < size; i += 8) {
        std::uint64_t w;
        if (i + 8 <= size)
            std::memcpy(&w, chars + i, 8);
        else
            std::memcpy(&w, chars + size - 8, 8);  // the last 8 bytes, overlapping
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    const std::uint32_t hash = static_cast<std::uint32_t>(h ^ (h >> 29));
    if (m_front.empty()) {
        try {
            m_front.assign(kFrontSize, InternEntry{nullptr, 0, 0, 0});
        } catch (const std::bad_alloc&) {
            return CopyString(chars, size);
        }
    }
    auto same = [&](const InternEntry& e) {
        return e.chars && e.hash == hash && e.size == size && e.head == head &&
               (size <= 8 || SameTail(e.chars, chars, size));
    };
    InternEntry& front = m_front[(hash >> 7) & (kFrontSize - 1)];
    if (same(front)) return front.chars;
    if (!useTable) {
        char* copy = CopyString(chars, size);
        if (copy) front = InternEntry{copy, head, hash, static_cast<std::uint32_t>(size)};
        return copy;
    }
    if ((m_internCount + 1) * 4 > m_intern.size() * 3) {
        // Grow to keep the load under three quarters; a failed allocation
        // simply stops the sharing.
        std::vector<InternEntry> bigger;
        try {
            bigger.assign(m_intern.empty() ? 4096 : m_intern.size() * 2, InternEntry{nullptr, 0, 0, 0});
        } catch (const std::bad_alloc&) {
            return CopyString(chars, size);
        }
        const std::size_t mask = bigger.size() - 1;
        for (const InternEntry& e : m_intern) {
            if (!e.chars) continue;
            std::size_t slot = e.hash & mask;
            while (bigger[slot].chars) slot = (slot + 1) & mask;
            bigger[slot] = e;
        }
        m_intern.swap(bigger);
        std::size_t tableBytes = (m_intern.size() + m_front.size()) * sizeof(InternEntry);
        if (tableBytes > m_tablePeakBytes) m_tablePeakBytes = tableBytes;
    }
    const std::size_t mask = m_intern.size() - 1;
    std::size_t i = hash & mask;
    while (m_intern[i].chars) {
        const InternEntry& e = m_intern[i];
        if (same(e)) {
            front = e;
            return e.chars;
        }
        i = (i + 1) & mask;
    }
    char* copy = CopyString(chars, size);
    if (!copy) return nullptr;
    m_intern[i] = InternEntry{copy, head, hash, static_cast<std::uint32_t>(size)};
    front = m_intern[i];
    ++m_internCount;
    return copy;
}

// Allocates a block of size bytes (header included) and links it in; returns
// its first usable byte (16-aligned), or nullptr.
void* ContentArena::NewBlock(std::size_t size) {
    void* raw = std::malloc(size);
    if (!raw) return nullptr;
    Block* b = static_cast<Block*>(raw);
    b->size = size;
    b->next = m_blocks;
    m_blocks = b;
    m_reserved += size;
    return static_cast<char*>(raw) + kHeaderSize;
}

bool ContentArena::NewSpanBlock(std::size_t atLeast) {
    const std::size_t page = PageSize();
    std::size_t size = std::max(m_nextBlockSize, atLeast);
    size = (size + page - 1) / page * page;
    if (size > element_block::kSpan) return false;  // pages bigger than the span
    void* raw = TakeCached(size);
    if (!raw) raw = MapAligned(size);
    if (!raw) return false;
    auto* header = static_cast<element_block::Header*>(raw);
    header->firstOfNext = nullptr;
    header->nextBlock = nullptr;
    header->size = size;
    if (m_spanBlock)
        m_spanBlock->nextBlock = header;
    else
        m_spanBlocks = header;
    m_spanBlock = header;
    m_next = static_cast<char*>(raw) + sizeof(element_block::Header);
    m_end = static_cast<char*>(raw) + size;
    ASAN_POISON_MEMORY_REGION(m_next, static_cast<std::size_t>(m_end - m_next));
    m_reserved += size;
    if (m_nextBlockSize < element_block::kSpan) m_nextBlockSize *= 2;
    return true;
}

void* ContentArena::Allocate(std::size_t size, std::size_t align) {
    if (m_next) {
        char* p = AlignUp(m_next, align);
        if (p <= m_end && static_cast<std::size_t>(m_end - p) >= size) {
            m_next = p + size;
            ASAN_UNPOISON_MEMORY_REGION(p, size);
            return p;
        }
    }
    if (size > SIZE_MAX - kHeaderSize - 16) return nullptr;
    if (size > kOwnBlockMin) return NewBlock(size + kHeaderSize);  // bumping goes on in the current block
    // Room for the header, the alignment and the request even when the
    // growing size is smaller.
    if (!NewSpanBlock(sizeof(element_block::Header) + align + size)) return nullptr;
    char* p = AlignUp(m_next, align);
    m_next = p + size;
    ASAN_UNPOISON_MEMORY_REGION(p, size);
    return p;
}

char* ContentArena::CopyString(const char* chars, std::size_t size) {
    if (size == SIZE_MAX) return nullptr;
    char* p = static_cast<char*>(Allocate(size + 1, 2));
    if (!p) return nullptr;
    if (size) std::memcpy(p, chars, size);
    p[size] = '\0';
    return p;
}

// The first element, or one that does not fit the block of the one before
// (or lands in a later block than it, after strings filled that block).
HtmlElement* ContentArena::NewElementInNewBlock() {
    void* p = Allocate(sizeof(HtmlElement), alignof(HtmlElement));
    if (!p) return nullptr;
    HtmlElement* e = new (p) HtmlElement();
    if (m_lastElement) {
        const std::uintptr_t mask = ~static_cast<std::uintptr_t>(element_block::kSpan - 1);
        const std::uintptr_t lastBase = reinterpret_cast<std::uintptr_t>(m_lastElement) & mask;
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(e) & mask;
        if (base == lastBase) {
            m_lastElement->next.m_offset =
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(e) - base);
        } else {
            // The last element of its block links through the block's header.
            reinterpret_cast<element_block::Header*>(lastBase)->firstOfNext = e;
            m_lastElement->next.m_offset = ElementNext::kInNextBlock;
        }
    }
    m_lastElement = e;
    m_lastElementBlock = m_spanBlock;  // elements never get a block of their own
    return e;
}

void ContentArena::ReleaseCachedBlocks() {
    element_block::Header* h;
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        h = g_cached;
        g_cached = nullptr;
        g_cachedBytes = 0;
    }
    while (h) {
        element_block::Header* next = h->nextBlock;
        UnmapSpanBlock(h);
        h = next;
    }
}
