#include "render/layout_memo.h"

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
}

// Documented in layout_memo.h
const std::vector<HtmlAnchor*>* LayoutMemo::ListedAnchors(const HtmlElement* elementHead, HtmlAnchor* head,
                                                          const HtmlAnchor* tail) {
    if (!Valid(elementHead)) return nullptr;
    if (anchorsListed) {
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
    state.whiteSeen = uint8_t(pass.whiteSeen != 0);
    state.cellStart = uint8_t(pass.cellStart != 0);
    state.joinX = pass.joinX;
    state.joinLineTop = pass.joinLineTop;
    state.markerDone = uint8_t(pass.list.markerDone != 0);
    state.linkStartPending = uint8_t(pass.linkStartPending != 0);
    return state;
}

// Documented in layout_memo.h
void RestoreCarried(LayoutPass& pass, const CarriedState& state) {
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
