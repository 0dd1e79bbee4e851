// Floated blocks (side bars): the page's styles (doc/float_styles.h) float
// a block with a width to the left or right. Its content is laid out in a
// column of its own at that side, starting at the line where the block
// stands; the lines after it are narrowed while they are beside it and
// take the full width below it. A block that clears goes below the floats
// of the sides it names. The blocks a float stands among keep their side
// margins (their lines start that far in, or beside the float, whichever
// is further).
//
// The walk meets a float's start tag, moves the pen into its column (a box,
// as a table cell's), runs its elements there, and at its last element puts
// the pen back where the float began: the float is then a strip beside
// which the following lines are narrowed (FloatBeside). A full pass keeps
// each float's place in the memo (FloatPlaces), so that a repaint, which
// skips text outside its band, gives the float the same place and bottom.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "doc/html_element.h"

struct LayoutPass;

// A placed float, as the lines beside it see it: its margin box (document
// coordinates), its side, and the context it was placed in (the open
// floats around it and the box the pen was in), which is the only one
// whose lines it narrows.
struct FloatBeside {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t boxLeft = 0;
    int16_t depth = 0;
    uint8_t side = 0;  // FloatStyles::kLeft or kRight
    bool boxed = false;
};

// An open float or block with side margins, and what it changed.
struct FloatFrame {
    uint32_t last = 0;   // ordinal of its last element
    bool inset = false;  // a block with side margins (else a float)
    int32_t savedInsetLeft = 0;
    int32_t savedInsetRight = 0;
    bool savedInsetBoxed = false;
    int32_t savedInsetBoxLeft = 0;
    // A float only: its start tag, margin box, bottom margin, and the pen
    // as it stood before the float.
    const HtmlElement* start = nullptr;
    uint8_t side = 0;
    int32_t marginTop = 0;   // document y of the margin box's top
    int32_t contentTop = 0;  // document y of its first line
    int32_t marginLeft = 0;
    int32_t marginRight = 0;
    int32_t bottomMargin = 0;
    int32_t innerBottom = INT32_MIN;  // lowest float inside it (document y)
    int32_t penY = 0;
    int32_t lineTop = 0;  // document y
    int16_t lineHeight = 0;
    int16_t lineExtent = 0;
    int16_t indent = 0;
    bool boxed = false;
    int32_t boxLeft = 0;
    int32_t boxRight = 0;
    int32_t cell = 0;
    // The last move below floats as it stood before the float (FloatPen).
    int32_t movedFrom = INT32_MIN;
    int32_t movedTo = INT32_MIN;
};

// The float state a pass carries (and a snapshot keeps). Empty vectors and
// zeros on a page that floats nothing, so copying it costs nothing there.
struct FloatPen {
    std::vector<FloatBeside> beside;
    std::vector<FloatFrame> open;
    int16_t floatDepth = 0;  // open floats (not counting inset blocks)
    // The side margins in force, and the box they apply in.
    int32_t insetLeft = 0;
    int32_t insetRight = 0;
    bool insetBoxed = false;
    int32_t insetBoxLeft = 0;
    // The line buffer's key of the innermost open float's lines (0: none).
    int32_t cell = 0;
    // Document y of the bottom of the lowest float placed outside floats.
    int32_t lowest = INT32_MIN;
    // The last move of an empty line below floats that left it no room
    // (document line tops): a float met next still stands at the line the
    // move left, as nothing was placed on it.
    int32_t movedFrom = INT32_MIN;
    int32_t movedTo = INT32_MIN;
    // Printing: document y of the highest line that did not fit on the page
    // while a float was open (INT32_MIN: none).
    int32_t heldBreak = INT32_MIN;

    bool Active() const { return !beside.empty() || insetLeft != 0 || insetRight != 0; }
};

// Where a full pass placed a float: its content box (document x), the top
// of its content and its bottom (document y).
struct FloatPlace {
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = INT32_MIN;
};
using FloatPlaces = std::unordered_map<const HtmlElement*, FloatPlace>;

// Before the element at ordinal (ahead of its checkpoint): ends the floats
// and margin blocks whose last element came before it.
void FloatsBeforeElement(LayoutPass& pass, uint32_t ordinal);
// At the element, after its checkpoint and before its rule: the clear it
// asks for, the side margins it starts, the float it opens.
void FloatsAtElement(LayoutPass& pass, const HtmlElement& element, uint32_t ordinal);
// After the last element: ends what is still open; a full pass's pen goes
// below the lowest float (the page's length counts it).
void FloatsEndPass(LayoutPass& pass);

// The line start and wrap limit (view x) of the pen's line, from the ones
// without floats: moved in by the side margins and beside the floats the
// line is beside.
int32_t FloatLineStart(const LayoutPass& pass, int32_t base);
int32_t FloatWrapLimit(const LayoutPass& pass, int32_t base);
// After a new line: a line that has too little room beside the floats
// moves down to where one of them ends.
void FloatsMoveBelow(LayoutPass& pass);
// Whether a repaint may end: every open float's column lies below the band
// too (the elements after a float go back up to where it began).
bool FloatsLetStop(const LayoutPass& pass);
// The page-break check of a line at view y lineTop that does not fit: while
// a float is open (the walk still goes back up beside it) the break waits,
// keeping the highest such line, and true is returned; once none is open
// lineTop becomes the highest line that waited, and false is returned.
bool HoldPageBreak(LayoutPass& pass, int64_t& lineTop);
// On a repaint (not printing), when the pen stands below the band (and its
// draw margin) in the column of the innermost open float, outside table
// grids, nothing more of that float can draw in the band: true, with the
// ordinal of the float's last element.
bool FloatSkipLast(const LayoutPass& pass, uint32_t& last);
// The line buffer's key of the lines of the open float (0: none).
int32_t FloatCell(const LayoutPass& pass);
