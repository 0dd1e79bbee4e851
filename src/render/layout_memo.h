// LayoutMemo: what a full pass keeps beyond the checkpoints of the elements,
// so that every later repaint pass draws in its band exactly what the full
// pass drew there, and does so without walking the page from its top.
//
// Carried state. The checkpoints restore the pen and the indent, and the walk
// runs every tag again, but a few values are changed only by text runs, which
// a repaint skips when they lie outside its band: the marker state, the
// blank rule's state (where the last run ended, and whether the page has
// white space since), the pending link start and the height of the current
// line. The full pass stores them for every element as it
// reaches it; a repaint restores them with the checkpoint.
//
// Snapshots. Every kSnapshotInterval elements the full pass also stores the
// whole tag state (fonts, colours, list state, modes, current link) as it was
// before that element, with the lowest line any earlier element reached. A
// repaint starts at the last snapshot whose earlier elements all lie more
// than the draw margin above its band: nothing before it could draw there,
// and the state it restores is the state the walk from the top would have
// built. The memo belongs to one element list: a repaint of a list the memo
// was not made for (or a memo of another length) walks from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "doc/html_element.h"
#include "platform/device_context.h"
#include "render/layout_pen.h"

// Elements between two snapshots: a repaint walks at most this many tags
// before its band besides the band's own.
inline constexpr uint32_t kSnapshotInterval = 64;

// The state only text runs change, as the full pass had it when it reached
// an element. The four flags are single bits, so that an entry takes 16 bytes.
struct CarriedState {
    int32_t joinX = INT32_MIN;
    int32_t joinLineTop = INT32_MIN;
    int16_t lineExtent = 0;
    int16_t markedLevel = 0;
    int16_t markedCount = 0;
    uint8_t whiteSeen : 1 = 0;
    uint8_t cellStart : 1 = 0;
    uint8_t markerDone : 1 = 0;
    uint8_t linkStartPending : 1 = 0;

    bool operator==(const CarriedState&) const = default;
};
static_assert(sizeof(CarriedState) == 16);

// The carried state of every element a full pass reached, in list order. A
// big page has a million elements or more, and most of them leave the state
// as the element before them found it (tags change it rarely; a text run
// does). So only the entries that differ from the one before are kept, with
// one bit per element marking where a new entry starts; a lookup counts the
// marks up to the element, from a running count kept per 64 elements. The
// entries sit in blocks of a fixed size: filling the store never copies it
// and never holds more than one block beyond what it uses.
class CarriedStates {
public:
    // Adds the state of the next element. Inline for the common case, an
    // element that leaves the state as it was within a word of marks: a
    // full pass adds one per element.
    void push_back(const CarriedState& state) {
        if ((m_size & 63) != 0 && m_last != nullptr && state == *m_last) {
            ++m_size;
            return;
        }
        Add(state);
    }
    // The number of elements added since the last clear.
    std::size_t size() const { return m_size; }
    // The state of the element at ordinal (below size()).
    const CarriedState& operator[](std::size_t ordinal) const;
    // Reads the states of a walk in list order: a step of a few elements
    // from the last one read counts the marks passed instead of counting a
    // whole word's (a repaint reads one state per element it walks).
    class Reader {
    public:
        explicit Reader(const CarriedStates& states) : m_states(states) {}
        // The state of the element at ordinal (below size()).
        const CarriedState& At(std::size_t ordinal);

    private:
        const CarriedStates& m_states;
        std::size_t m_ordinal = SIZE_MAX;  // the element read last, SIZE_MAX: none
        std::size_t m_entry = 0;           // its entry
    };
    // Empties the store and frees its memory.
    void clear();

    // How many entries are kept (at most size()), and the bytes held, for
    // measurements.
    std::size_t StoredCount() const { return m_stored; }
    std::size_t BytesHeld() const;

private:
    static constexpr std::size_t kBlockShift = 12;  // 4096 entries (64 KB) per block
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockShift;
    std::vector<std::unique_ptr<CarriedState[]>> m_blocks;
    std::vector<uint64_t> m_starts;  // bit i of word w: element 64w + i starts a new entry
    std::vector<uint32_t> m_before;  // entries started before word w's elements
    std::size_t m_size = 0;
    std::size_t m_stored = 0;
    const CarriedState* m_last = nullptr;  // the entry kept last, or null
    void Add(const CarriedState& state);
};

// The tag state before an element.
struct LayoutSnapshot {
    HtmlElement* element = nullptr;
    uint32_t ordinal = 0;
    int32_t maxReachY = INT32_MIN;  // document y: lowest line reached before element
    int16_t lineHeight = 0;
    int16_t extraLeading = 3;
    int16_t inTitle = 0;
    int16_t blockStyle = 0;
    int16_t fixedDepth = 0;
    uint8_t lineAlign = 0;
    int16_t inPre = 0;
    int16_t inPlain = 0;
    int32_t firstPageBreak = 0;
    ListState list;
    ItemStart itemStart;
    BlockAlign blockAlign;
    FlowPen flow;
    HtmlAnchor* currentLink = nullptr;
    int currentStyle = 0;
    ColorRef textColour = 0;
    int16_t fontSizeDelta = 0;
    int16_t boldOn = 0;
    int16_t italicOn = 0;
    int16_t underlineOn = 0;
    bool boxed = false;
    int32_t boxLeft = 0;
    int32_t boxRight = 0;
    TableStack tables;
    FloatPen floats;
    BoxPen boxPen;
};

struct LayoutMemo {
    const HtmlElement* head = nullptr;  // the list the memo was made for
    bool complete = false;              // a full pass filled it to the end of the list
    CarriedStates carried;              // one per element, in list order
    std::vector<LayoutSnapshot> snapshots;

    // The page's link boxes in list order, gathered by the first scroll
    // after a full pass (ListedAnchors), so that a scroll moves them with
    // loads that do not wait on each other's next pointer. They belong to the
    // anchor list from anchorHead to anchorTail, and go with every Reset.
    std::vector<HtmlAnchor*> anchors;
    const HtmlAnchor* anchorHead = nullptr;
    const HtmlAnchor* anchorTail = nullptr;
    bool anchorsListed = false;
    // The lines the full pass drew shifted (centred, right-aligned, or with
    // pieces moved to a common baseline), by document line top.
    LineShifts lineShifts;
    int32_t deepestDrop = 0;  // the most any piece of those lines moved down

    // The grid of every table a full pass laid out, by its start tag
    // (render/table_layout.h).
    std::unordered_map<const HtmlElement*, std::shared_ptr<TableGeometry>> tables;
    // Where the full pass placed each float, by its start tag (render/page_floats.h).
    FloatPlaces floatPlaces;
    // The bottom (document y) of every block box a full pass closed, by
    // its start tag's ordinal (render/block_boxes.h).
    std::unordered_map<uint32_t, int32_t> boxBottoms;

    // Empties the memo and binds it to the list starting at head.
    void Reset(const HtmlElement* listHead);
    // The anchors of the list from head to tail (tail: the last one, as the
    // parser's cursor leaves it), gathered on the first call after a Reset;
    // null when the memo is not complete for elementHead, so that the caller
    // walks the list itself.
    const std::vector<HtmlAnchor*>* ListedAnchors(const HtmlElement* elementHead, HtmlAnchor* head,
                                                  const HtmlAnchor* tail);
    // Whether the memo was made by a full pass over the list at head.
    bool Valid(const HtmlElement* listHead) const { return complete && head == listHead; }
};

// The carried state of the pass as it stands.
CarriedState CaptureCarried(const LayoutPass& pass);
// Puts carried state back into the pass.
void RestoreCarried(LayoutPass& pass, const CarriedState& state);
