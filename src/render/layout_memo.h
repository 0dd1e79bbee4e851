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

#include <cstdint>
#include <vector>

#include "doc/html_element.h"
#include "platform/device_context.h"
#include "render/layout_pen.h"

// Elements between two snapshots: a repaint walks at most this many tags
// before its band besides the band's own.
inline constexpr uint32_t kSnapshotInterval = 64;

// The state only text runs change, as the full pass had it when it reached
// an element.
struct CarriedState {
    int16_t lineExtent = 0;
    int16_t markedLevel = 0;
    int16_t markedCount = 0;
    uint8_t whiteSeen = 0;
    uint8_t cellStart = 0;
    int32_t joinX = INT32_MIN;
    int32_t joinLineTop = INT32_MIN;
    uint8_t markerDone = 0;
    uint8_t linkStartPending = 0;
};

// The tag state before an element.
struct LayoutSnapshot {
    HtmlElement* element = nullptr;
    uint32_t ordinal = 0;
    int32_t maxReachY = INT32_MIN;  // document y: lowest line reached before element
    int16_t lineHeight = 0;
    int16_t extraLeading = 3;
    int16_t inTitle = 0;
    int16_t inPre = 0;
    int16_t inPlain = 0;
    int32_t firstPageBreak = 0;
    ListState list;
    HtmlAnchor* currentLink = nullptr;
    int currentStyle = 0;
    ColorRef textColour = 0;
    int16_t fontSizeDelta = 0;
    int16_t boldOn = 0;
    int16_t italicOn = 0;
    int16_t underlineOn = 0;
};

struct LayoutMemo {
    const HtmlElement* head = nullptr;  // the list the memo was made for
    bool complete = false;              // a full pass filled it to the end of the list
    std::vector<CarriedState> carried;  // one per element, in list order
    std::vector<LayoutSnapshot> snapshots;

    // The page's link boxes in list order, gathered by the first scroll
    // after a full pass (ListedAnchors), so that a scroll moves them with
    // loads that do not wait on each other's next pointer. They belong to the
    // anchor list from anchorHead to anchorTail, and go with every Reset.
    std::vector<HtmlAnchor*> anchors;
    const HtmlAnchor* anchorHead = nullptr;
    const HtmlAnchor* anchorTail = nullptr;
    bool anchorsListed = false;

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
