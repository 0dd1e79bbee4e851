// Documented in print_hooks.h
#include "render/print_hooks.h"

#include <algorithm>

#include "render/layout_pen.h"
#include "render/page_floats.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

// The lowest line top that still fits the page: layoutRect.bottom -
// lineHeight - 42.
int64_t PageLimit(const LayoutPass& pass) {
    return int64_t(pass.layout.layoutRect.bottom) - pass.lineHeight - 42;
}

bool BreakAt(LayoutPass& pass, int64_t lineTop);

}  // namespace

// Documented in print_hooks.h
bool PageBreakCheck(LayoutPass& pass) {
    if (!pass.printingPass) return false;
    if (pass.lineTop < PageLimit(pass)) return false;
    int64_t lineTop = pass.lineTop;
    if (HoldPageBreak(pass, lineTop)) return false;
    return BreakAt(pass, lineTop);
}

// Documented in print_hooks.h
bool PageBreakBefore(LayoutPass& pass, int64_t top, int64_t bottom) {
    if (!pass.printingPass) return false;
    const ViewRect& page = pass.layout.layoutRect;
    const int64_t body = int64_t(page.bottom) - 42 - (int64_t(page.top) + 15);
    if (bottom <= int64_t(page.bottom) - 42 || bottom - top > body) return false;
    if (top <= int64_t(page.top) + 15) return false;  // already at the top of a page
    return BreakAt(pass, top);
}

namespace {

bool BreakAt(LayoutPass& pass, int64_t lineTop) {
    const int64_t breakOffset = lineTop - pass.layout.layoutRect.top - 15;
    if (!pass.fullPass) {
        // The line that did not fit becomes the first line of the next page,
        // at layoutRect.top + 15. A line taller than the page body still
        // moves the offset on, so no job repeats a page without end.
        pass.layout.scrollY = Clamp32(int64_t(pass.layout.scrollY) + std::max<int64_t>(1, breakOffset));
        DropRunFont(pass);
        return true;
    }
    // The full pass goes on to the end of the list (drawing nothing more:
    // the draw test fails below the limit), keeping the first break.
    if (pass.firstPageBreak == 0) pass.firstPageBreak = Clamp32(std::max<int64_t>(1, breakOffset));
    return false;
}

}  // namespace

// Documented in print_hooks.h
void EndPrintingPass(LayoutPass& pass) {
    PageLayout& layout = pass.layout;
    if (pass.fullPass) {
        layout.scrollY = pass.firstPageBreak;
        pass.result.documentEnded = pass.firstPageBreak == 0;
    } else if (!pass.ended && pass.lineTop < PageLimit(pass)) {
        // The end of the list without a break: the next page would begin a
        // whole page body further on, and would be empty.
        layout.scrollY =
            Clamp32(int64_t(layout.scrollY) + layout.layoutRect.bottom - layout.layoutRect.top - 42);
        pass.result.documentEnded = true;
    }
}
