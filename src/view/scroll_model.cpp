// Documented in scroll_model.h
#include "view/scroll_model.h"

#include <algorithm>

namespace {

constexpr ScrollAxisRules kVertical{
    .bar = ScrollBar::Vertical,
    .offsetBits = 32,
    .barInPercent = true,
    .applyPendingCode = SB_APPLYPENDING,
    .keepsPercentInHistory = true,
    // A distance the window contents can be moved by; anything larger
    // repaints the whole window instead.
    .repaintAllFrom = 32000,
    .bandHeldToRect = true,
};

constexpr ScrollAxisRules kHorizontal{
    .bar = ScrollBar::Horizontal,
    .offsetBits = 16,
    .barInPercent = false,
    .applyPendingCode = -1,
    .keepsPercentInHistory = false,
    .repaintAllFrom = 0,
    .bandHeldToRect = false,
};

}  // namespace

// Documented in scroll_model.h
const ScrollAxisRules& RulesOf(ScrollAxis axis) {
    return axis == ScrollAxis::Vertical ? kVertical : kHorizontal;
}

// Documented in scroll_model.h
int64_t NarrowOffset(const ScrollAxisRules& rules, int64_t offset) {
    if (rules.offsetBits == 16) return int16_t(offset);
    return std::clamp<int64_t>(offset, INT32_MIN, INT32_MAX);
}

// Documented in scroll_model.h
ScrollMove ApplyScrollCode(const ScrollAxisRules& rules, ScrollAxisState& state, int64_t offset,
                           int64_t range, int64_t lineStep, int code, int position, int barMinimum,
                           int barMaximum) {
    ScrollMove move{true, offset};
    auto stop = [&] { return ScrollMove{false, offset}; };
    switch (code) {
        case SB_LINEUP:
            if (offset == 0) return stop();
            move.offset = std::max<int64_t>(0, offset - lineStep);
            break;
        case SB_LINEDOWN:
            if (offset == range) return stop();
            move.offset = std::min<int64_t>(range, offset + lineStep);
            break;
        case SB_PAGEUP:
            if (offset == 0) return stop();
            move.offset = std::max<int64_t>(0, offset - state.pageStep);
            break;
        case SB_PAGEDOWN:
            if (offset == range) return stop();
            move.offset = std::min<int64_t>(range, offset + state.pageStep);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            int64_t minimum = 0;
            int64_t span = 100;
            int64_t p = position;
            if (rules.barInPercent) {
                // The position is taken as unsigned, as the bar reports it.
                p = int64_t(uint32_t(position) & 0xFFFFu);
            } else {
                // A bar without extent (minimum = maximum) has no thumb to
                // speak of: the position is then the near end.
                minimum = barMinimum;
                span = int64_t(barMaximum) - barMinimum;
            }
            const int64_t chosen = span == 0 ? 0 : (p - minimum) * range / span;
            state.pending = int32_t(std::clamp<int64_t>(chosen, 0, std::max<int64_t>(range, 0)));
            state.pendingValid = 1;
            // A dragged thumb moves the page while it moves; a thumb
            // position (a release, the history's restore) waits for the end.
            if (code != SB_THUMBTRACK) return stop();
            if (state.pending == offset) return stop();
            move.offset = state.pending;
            state.pendingValid = 0;
            break;
        }
        case SB_TOP:
            if (offset == 0) return stop();
            move.offset = 0;
            break;
        case SB_BOTTOM:
            if (offset == range) return stop();
            move.offset = range;
            break;
        default:
            if (code == SB_ENDSCROLL || code == rules.applyPendingCode) {
                if (state.pendingValid) {
                    move.offset = state.pending;
                    state.pendingValid = 0;
                }
            }
            break;
    }
    move.offset = NarrowOffset(rules, move.offset);
    return move;
}
