// The page view's scroll model, one for both scroll bars. Each axis keeps an
// offset in pixels and a range, and answers the scroll bar's codes (line,
// page, thumb, ends, end of scroll) the same way; what differs between the
// two axes is data (ScrollAxisRules): the width of the offsets (32 bits down
// the page, 16 bits across it), how the bar's thumb position maps to an
// offset (the vertical bar is in percent 0 to 100 and reports its position as
// 16 unsigned bits; the horizontal one is read for its range), whether the
// position is kept in the history, the code that applies a pending thumb
// without repainting now (10, vertical only), and how the band uncovered by
// a move is found.
//
// ApplyScrollCode is the model's arithmetic: the new offset for a code, and
// whether the code moves the page at all. The view does the rest with the
// answer (the bar, the window contents, the link and picture boxes, the
// repaint; see PageView::OnScroll).
#pragma once

#include <cstdint>

#include "platform/view_window.h"

// Scroll codes of OnVScroll and OnHScroll (the system's scroll-bar codes),
// and the view's own code 10: apply a thumb position without repainting now.
enum ScrollCode : int {
    SB_LINEUP = 0,    // line left for the horizontal bar
    SB_LINEDOWN = 1,  // line right
    SB_PAGEUP = 2,    // page left
    SB_PAGEDOWN = 3,  // page right
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,     // left end
    SB_BOTTOM = 7,  // right end
    SB_ENDSCROLL = 8,
    SB_APPLYPENDING = 10,  // vertical only
};

enum class ScrollAxis : int { Vertical = 0, Horizontal = 1 };

struct ScrollAxisRules {
    ScrollBar bar = ScrollBar::Vertical;
    // The offsets and the range are kept in this many bits (32 or 16).
    int offsetBits = 32;
    // The bar's range is 0 to 100 (the position in percent) and its thumb
    // position is taken as 16 unsigned bits; otherwise the window gives the
    // bar's range and the position is taken as it comes.
    bool barInPercent = true;
    // The code that applies a pending thumb position and does not update
    // the window at once (the platform paints later); -1: none.
    int applyPendingCode = -1;
    // The position in percent is kept in the history (the page reopens
    // there).
    bool keepsPercentInHistory = false;
    // A move of this many pixels or more repaints the whole window instead
    // of moving its contents; 0: every move moves the contents.
    int32_t repaintAllFrom = 0;
    // The uncovered band's far edge is held to the layout rectangle's edge
    // coordinate (min(delta + 2, far edge), as the vertical bar does);
    // otherwise it is delta + 2 from the near edge.
    bool bandHeldToRect = false;
};

// The rules of each axis.
const ScrollAxisRules& RulesOf(ScrollAxis axis);

// What a view keeps for one axis besides its offset and range: the page step
// (set by the latest resize; 200 before the first), and the thumb position a
// drag chose that the end of the drag applies.
struct ScrollAxisState {
    int16_t pageStep = 200;
    int32_t pending = 0;
    int16_t pendingValid = 0;
};

struct ScrollMove {
    bool moves = false;  // false: the code ends here, nothing is shown or moved
    int64_t offset = 0;  // the offset after the code (the old one when it does not move)
};

// The answer of the model to code on an axis at offset with range (the
// axis' maximum offset), lineStep, the bar's range barMinimum to barMaximum
// (used only when the rules do not say percent) and the thumb position
// (codes 4 and 5). Line and page codes at an end where they would not move,
// and thumb positions that are only remembered, do not move; every other
// code does, even when the offset stays (the bar and the band are shown
// again).
ScrollMove ApplyScrollCode(const ScrollAxisRules& rules, ScrollAxisState& state, int64_t offset,
                           int64_t range, int64_t lineStep, int code, int position, int barMinimum,
                           int barMaximum);

// The offset narrowed to the rules' width (values are within it already
// when they come from ApplyScrollCode).
int64_t NarrowOffset(const ScrollAxisRules& rules, int64_t offset);

// Where a page is scrolled to, in pixels, with the ranges it was scrolled in.
struct ScrollPlace {
    int32_t scrollY = 0;
    int32_t maxScrollY = 1;
    int16_t scrollX = 0;
    int16_t maxScrollX = 1;
};
