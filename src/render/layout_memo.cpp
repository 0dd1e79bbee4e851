/*
 * Keeps what a layout walk carries from element to element, so that the state at an element can be
 * looked up by its ordinal and put back into a pass. CaptureCarried takes the state out of a pass,
 * CarriedStates::Add stores it in ordinal order, and RestoreCarried writes it back. Runs of equal
 * states share one entry: a bit per element marks where a new entry starts, and a lookup counts
 * those bits. LayoutMemo holds these states beside other results for one element list, and Reset
 * empties them together.
 */
#include "render/layout_memo.h"

#include <bit>

// Documented in layout_memo.h
void CarriedStates::Add(const CarriedState& state) {
    const std::size_t bit = m_size & 63;
    if (bit == 0) {
        // Each word covers 64 elements, and m_before keeps the number of entries stored ahead of
        // it, so a lookup counts bits in one word only.
        m_starts.push_back(0);
        m_before.push_back(uint32_t(m_stored));
    }
    // The last entry kept is the state of the element before this one.
    if (m_last == nullptr || !(state == *m_last)) {
        if ((m_stored >> kBlockShift) == m_blocks.size())
            m_blocks.push_back(std::make_unique<CarriedState[]>(kBlockSize));
        CarriedState& entry = m_blocks[m_stored >> kBlockShift][m_stored & (kBlockSize - 1)];
        entry = state;
        // The pointer stays good while m_blocks grows, because the vector moves the owning
        // pointers and not the arrays they own.
        m_last = &entry;
        ++m_stored;
        m_starts.back() |= uint64_t(1) << bit;
    }
    ++m_size;
}

// Documented in layout_memo.h
const CarriedState& CarriedStates::operator[](std::size_t ordinal) const {
    // The marks of the word up to and including ordinal's bit; element 0
    // always starts an entry, so the count is at least one.
    const std::size_t word = ordinal >> 6;
    // For states A, A, B, B the word is binary 0101; ordinal 3 keeps the low four bits, counts two
    // marks and gets entry 1, which is B.
    const uint64_t marks = m_starts[word] & (~uint64_t(0) >> (63 - (ordinal & 63)));
    const std::size_t entry = m_before[word] + std::size_t(std::popcount(marks)) - 1;
    return m_blocks[entry >> kBlockShift][entry & (kBlockSize - 1)];
}

// Documented in layout_memo.h
const CarriedState& CarriedStates::Reader::At(std::size_t ordinal) {
    constexpr std::size_t kMostStep = 8;
    const CarriedStates& s = m_states;
    if (m_ordinal != SIZE_MAX && ordinal >= m_ordinal && ordinal - m_ordinal <= kMostStep) {
        // A short step forward adds the start bits passed since the last call; a step back, a
        // longer jump or the first call counts afresh.
        for (std::size_t o = m_ordinal + 1; o <= ordinal; ++o)
            m_entry += (s.m_starts[o >> 6] >> (o & 63)) & 1;
    } else {
        const std::size_t word = ordinal >> 6;
        const uint64_t marks = s.m_starts[word] & (~uint64_t(0) >> (63 - (ordinal & 63)));
        m_entry = s.m_before[word] + std::size_t(std::popcount(marks)) - 1;
    }
    m_ordinal = ordinal;
    return s.m_blocks[m_entry >> kBlockShift][m_entry & (kBlockSize - 1)];
}

// Documented in layout_memo.h
void CarriedStates::clear() {
    // Swapping with an empty vector releases the capacity too, which clear() on the vector would
    // keep.
    std::vector<std::unique_ptr<CarriedState[]>>().swap(m_blocks);
    std::vector<uint64_t>().swap(m_starts);
    std::vector<uint32_t>().swap(m_before);
    m_size = 0;
    m_stored = 0;
    // With no last entry, the next Add must store one, so element 0 gets its start bit.
    m_last = nullptr;
}

// Documented in layout_memo.h
std::size_t CarriedStates::BytesHeld() const {
    return m_blocks.size() * kBlockSize * sizeof(CarriedState) + m_blocks.capacity() * sizeof(m_blocks[0]) +
           m_starts.capacity() * sizeof(uint64_t) + m_before.capacity() * sizeof(uint32_t);
}

// Documented in layout_memo.h
void LayoutMemo::Reset(const HtmlElement* listHead) {
    head = listHead;
    complete = false;
    carried.clear();
    snapshots.clear();
    anchors.clear();
    anchorHead = nullptr;
    anchorTail = nullptr;
    anchorsListed = false;
    lineShifts.clear();
    deepestDrop = 0;
    boxBottoms.clear();
    tables.clear();
    floatPlaces.clear();
}

// Documented in layout_memo.h
const std::vector<HtmlAnchor*>* LayoutMemo::ListedAnchors(const HtmlElement* elementHead, HtmlAnchor* head,
                                                          const HtmlAnchor* tail) {
    if (!Valid(elementHead)) return nullptr;
    if (anchorsListed) {
        // The listing is recognised by its two ends; a different head or tail gives null, not a
        // new listing.
        if (head != anchorHead || tail != anchorTail) return nullptr;
        return &anchors;
    }
    anchors.clear();
    for (HtmlAnchor* anchor = head; anchor; anchor = anchor->next) anchors.push_back(anchor);
    anchorHead = head;
    anchorTail = tail;
    anchorsListed = true;
    return &anchors;
}

// Documented in layout_memo.h
CarriedState CaptureCarried(const LayoutPass& pass) {
    CarriedState state;
    state.lineExtent = pass.lineExtent;
    state.markedLevel = pass.list.markedLevel;
    state.markedCount = pass.list.markedCount;
    // Flags are reduced to zero or nonzero, so a restored flag is 0 or 1.
    state.whiteSeen = pass.whiteSeen != 0;
    state.cellStart = pass.cellStart != 0;
    state.joinX = pass.joinX;
    state.joinLineTop = pass.joinLineTop;
    state.markerDone = pass.list.markerDone != 0;
    state.linkStartPending = pass.linkStartPending != 0;
    return state;
}

// Documented in layout_memo.h
void RestoreCarried(LayoutPass& pass, const CarriedState& state) {
    // A field carried here must also be captured above; the pen and lineTop are not included, so
    // they keep the pass's own values.
    pass.lineExtent = state.lineExtent;
    pass.list.markedLevel = state.markedLevel;
    pass.list.markedCount = state.markedCount;
    pass.whiteSeen = state.whiteSeen;
    pass.cellStart = state.cellStart;
    pass.joinX = state.joinX;
    pass.joinLineTop = state.joinLineTop;
    pass.list.markerDone = state.markerDone;
    pass.linkStartPending = state.linkStartPending;
}
