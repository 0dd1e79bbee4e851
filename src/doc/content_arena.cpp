// Documented in content_arena.h
#include "doc/content_arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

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
    for (std::size_t k = 0; k < n; ++k) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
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

// Blocks double from 16 KB up to 1 MB, so at most 1 MB lies unused at the end.
// A request bigger than a quarter of a block gets a block of its own, exactly
// sized, so a long text run wastes nothing.
constexpr std::size_t kFirstBlockSize = 16 * 1024;
constexpr std::size_t kMaxBlockSize = 1024 * 1024;
constexpr std::size_t kHeaderSize = 16;
static_assert(2 * sizeof(void*) <= kHeaderSize);

char* AlignUp(char* p, std::size_t align) {
    std::uintptr_t v = reinterpret_cast<std::uintptr_t>(p);
    v = (v + align - 1) & ~static_cast<std::uintptr_t>(align - 1);
    return reinterpret_cast<char*>(v);
}
}  // namespace

ContentArena::~ContentArena() { Release(); }

void ContentArena::Release() {
    Block* b = m_blocks;
    while (b) {
        Block* next = b->next;
        std::free(b);
        b = next;
    }
    m_blocks = nullptr;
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

const char* ContentArena::Intern(const char* chars, std::size_t size) { return InternWith(chars, size, true); }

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

void* ContentArena::Allocate(std::size_t size, std::size_t align) {
    if (m_next) {
        char* p = AlignUp(m_next, align);
        if (p <= m_end && static_cast<std::size_t>(m_end - p) >= size) {
            m_next = p + size;
            return p;
        }
    }
    if (size > SIZE_MAX - kHeaderSize - 16) return nullptr;
    if (size > kMaxBlockSize / 4) {
        // A block of its own. The current block keeps its free space: the
        // big block is linked in but bumping goes on in the current one.
        char* oldNext = m_next;
        char* oldEnd = m_end;
        void* p = NewBlock(size + kHeaderSize);
        m_next = oldNext;
        m_end = oldEnd;
        return p;
    }
    std::size_t blockSize = m_nextBlockSize;
    if (m_nextBlockSize < kMaxBlockSize) m_nextBlockSize *= 2;
    char* start = static_cast<char*>(NewBlock(blockSize));
    if (!start) return nullptr;
    m_end = start - kHeaderSize + blockSize;
    m_next = start + size;  // start is 16-aligned, enough for any align <= 16
    return start;
}

char* ContentArena::CopyString(const char* chars, std::size_t size) {
    if (size == SIZE_MAX) return nullptr;
    char* p = static_cast<char*>(Allocate(size + 1, 2));
    if (!p) return nullptr;
    if (size) std::memcpy(p, chars, size);
    p[size] = '\0';
    return p;
}
