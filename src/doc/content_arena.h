// ContentArena: the bump allocator that holds a page's elements, their strings
// and its anchors. A big page has about one element per 16 bytes of file; one
// heap block each would cost more in malloc headers than the data itself, so
// they are carved out of large blocks and released all at once by Release().
// Objects in the arena are never destroyed one by one: only trivially
// destructible types go there. Under AddressSanitizer the unused room of a
// block and every released block are poisoned, so that a read past an
// allocation into free room, or of a freed page's element, is reported as it
// would be for malloc'd memory (the blocks come from mmap and are kept for
// reuse, where the sanitizer would otherwise see nothing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include <sanitizer/asan_interface.h>

#include "doc/html_element.h"

class ContentArena {
public:
    ContentArena() = default;
    ~ContentArena();
    ContentArena(const ContentArena&) = delete;
    ContentArena& operator=(const ContentArena&) = delete;

    // size bytes aligned to align (a power of two, at most 16); nullptr when
    // memory runs out. The bytes are not initialised.
    void* Allocate(std::size_t size, std::size_t align);

    // A copy of size bytes at chars with a NUL after them, starting on an even
    // address (the element slot's tag bit needs that); nullptr when memory runs out.
    char* CopyString(const char* chars, std::size_t size);

    // Like CopyString, but a string of at most kInternMax bytes that was
    // interned before is shared: a page repeats the same short texts (end tag
    // bodies, indentation, class names) hundreds of thousands of times. Only
    // for strings that nobody changes afterwards.
    const char* Intern(const char* chars, std::size_t size);
    // Like Intern, but looks only among recently used strings (a small cache)
    // and never grows the table: for texts that are mostly unique, where a
    // full lookup costs more than it saves.
    const char* InternRecent(const char* chars, std::size_t size);
    // Drops the lookup table of Intern (the strings stay); a later Intern
    // starts a new table.
    void EndInterning();
    static constexpr std::size_t kInternMax = 48;

    // A value-initialised T; nullptr when memory runs out.
    template <class T, class... Args>
    T* New(Args&&... args) {
        static_assert(std::is_trivially_destructible_v<T>, "the arena never runs destructors");
        void* p = Allocate(sizeof(T), alignof(T));
        return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
    }

    // A zeroed element, linked after the one made before it (the list runs in
    // the order elements are made); nullptr when memory runs out.
    HtmlElement* NewElement() {
        // Nearly always the element fits in the block of the one before.
        constexpr std::uintptr_t kAlignMask = alignof(HtmlElement) - 1;
        char* p =
            reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(m_next) + kAlignMask) & ~kAlignMask);
        if (m_lastElement && m_lastElementBlock == m_spanBlock && p <= m_end &&
            static_cast<std::size_t>(m_end - p) >= sizeof(HtmlElement)) {
            m_next = p + sizeof(HtmlElement);
            ASAN_UNPOISON_MEMORY_REGION(p, sizeof(HtmlElement));
            HtmlElement* e = new (p) HtmlElement();
            m_lastElement->next.m_offset =
                static_cast<std::uint32_t>(p - reinterpret_cast<char*>(m_spanBlock));
            m_lastElement = e;
            return e;
        }
        return NewElementInNewBlock();
    }

    // Frees every block; everything allocated before is gone.
    void Release();

    // Unmaps the blocks released arenas keep for reuse (Release keeps up to
    // 64 MB of them for the next page).
    static void ReleaseCachedBlocks();

    // Bytes currently held in blocks (used or not), for measurements.
    std::size_t BytesReserved() const { return m_reserved; }
    // The most bytes the lookup tables of Intern held at one time since the
    // arena was made or released, for measurements.
    std::size_t InternTablePeakBytes() const { return m_tablePeakBytes; }

private:
    struct Block;
    void* NewBlock(std::size_t size);
    const char* InternWith(const char* chars, std::size_t size, bool useTable);

    struct InternEntry {
        const char* chars;
        std::uint64_t head;  // the first (up to) 8 bytes: most strings compare without a look at chars
        std::uint32_t hash;
        std::uint32_t size;
    };
    std::vector<InternEntry> m_intern;  // open addressing, size a power of two
    // Direct-mapped front of the table: the hottest strings are found here
    // without touching the big table. Allocated with the table, on first use.
    static constexpr std::size_t kFrontSize = 4096;
    std::vector<InternEntry> m_front;
    std::size_t m_tablePeakBytes = 0;
    std::size_t m_internCount = 0;

    // Blocks mapped on element_block::kSpan boundaries (the elements' next
    // links depend on it), oldest first; the bump space is in the newest.
    bool NewSpanBlock(std::size_t atLeast);
    element_block::Header* m_spanBlocks = nullptr;
    element_block::Header* m_spanBlock = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_nextBlockSize = 16 * 1024;
    HtmlElement* NewElementInNewBlock();
    HtmlElement* m_lastElement = nullptr;
    element_block::Header* m_lastElementBlock = nullptr;  // the block of m_lastElement

    Block* m_blocks = nullptr;  // own malloc blocks of long strings, newest first
    std::size_t m_reserved = 0;
};
