// Block boxes: the margins, padding, borders, backgrounds, widths and
// first-line indents the page's styles give block-level elements
// (DocumentContent::boxStyles, doc/box_styles.h), applied around the rules
// of the elements where the boxes open and close.
//
// A box opens after the rule of its start tag: the blank the rule left
// above the line is the box's top margin unless the page gives one (then
// the page's replaces it), adjoining margins collapse (the larger counts),
// and the border and padding move the first line further down. Its left and
// right margins, borders and padding narrow the lines (LineStartX and
// WrapLimit add the insets of the boxes open in the pen's line context: the
// page, or the grid cell the pen is in); a width or max-width narrows it to
// that width (centred by auto margins). It closes after its end tag's rule,
// or before the rule of the element that closes it implicitly: the line is
// ended, and the padding, border and bottom margin go below it.
//
// The background and the borders are drawn when the box opens, under its
// content, from its top to its bottom, which a full pass keeps in the memo
// when the box closes. So a full pass over a page with such boxes draws
// nothing itself: the repaint of its band after it draws (RunLayoutPass).
// They are drawn in tiles cut at fixed document rows, so that a repaint of
// any band draws the same calls there.
#pragma once

#include <cstdint>

#include "doc/html_element.h"

struct DocumentContent;
struct LayoutPass;

// Boxes open at once beyond which deeper ones are not applied (their
// opens and closes are counted, so the others still match).
inline constexpr int kBoxDepth = 16;

struct OpenBlockBox {
    uint32_t box = 0;        // index in BoxStyles::boxes
    uint32_t ordinal = 0;    // its start tag
    int32_t key = 0;         // the line context it opened in (the cell's left edge, INT32_MIN: the page)
    int32_t top = 0;         // document y of the border box's top
    int32_t contentTop = 0;  // document y of its first line
    int32_t left = 0;        // document x of the border box's edges
    int32_t right = 0;
    int16_t insetLeft = 0;  // the insets of the lines in its context while it is open
    int16_t insetRight = 0;
    int16_t textIndent = 0;  // of its first line
};

// The box state a pass carries (and snapshots keep).
struct BoxPen {
    OpenBlockBox open[kBoxDepth];
    int16_t depth = 0;
    int16_t deeper = 0;  // boxes opened beyond kBoxDepth
    // The collapsible margin that ends at document y marginEnd (the pen's
    // line top when nothing has been placed since).
    int32_t marginEnd = INT32_MIN;
    int32_t adjoining = 0;
    // What a box that ended mid-line leaves below that line (document y
    // pendingLineTop): its padding and border and its bottom margin (of
    // which pendingMargin collapses with what comes next), added when the
    // pen leaves the line; and what the last line break took of it, at the
    // line top it made (appliedTop).
    int32_t pendingBelow = 0;
    int32_t pendingMargin = 0;
    int32_t pendingLineTop = INT32_MIN;
    int32_t appliedTop = INT32_MIN;
    int32_t appliedBelow = 0;
    int32_t appliedMargin = 0;
    // The last event looked at (a hint for the next lookup).
    uint32_t hint = 0;
};

// The rule of element with the box events at its ordinal around it: the
// boxes it closes implicitly first, then the kind's rule, then the box it
// opens or ends. Called by ApplyElementRule when the page has boxes.
void ApplyBoxedRule(LayoutPass& pass, const HtmlElement& element);

// The insets of the lines in the pen's context.
int32_t BoxInsetLeft(const LayoutPass& pass);
int32_t BoxInsetRight(const LayoutPass& pass);

// The space a box that ended on the pen's line leaves below it, taken by
// the line break that leaves the line (0 when there is none); the break
// calls NoteBoxSpaceTaken once its new line top is set.
int64_t TakeBoxSpaceBelow(LayoutPass& pass);
void NoteBoxSpaceTaken(LayoutPass& pass);

// Sets the background of the text cells for where the pen stands: the
// innermost box's (or grid cell's) that has one.
void ApplyBoxBackground(LayoutPass& pass);

// Draws the background and borders the page gives the grid cell whose start
// tag is at ordinal, inside its box [x1, x2) x [y1, y2) (view coordinates).
void DrawCellBox(LayoutPass& pass, uint32_t ordinal, int64_t x1, int64_t y1, int64_t x2, int64_t y2);

// Whether any box of the page has a background or a border.
bool BoxesHaveInk(const DocumentContent& document);

// At the end of a full pass: the bottoms of the boxes still open.
void KeepOpenBoxBottoms(LayoutPass& pass);

// Draws the backgrounds and borders of the boxes the pass stands inside
// (after a repaint restored a snapshot taken inside them).
void DrawOpenBoxes(LayoutPass& pass);
