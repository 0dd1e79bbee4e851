// Documented in page_floats.h
#include "render/page_floats.h"

#include <algorithm>
#include <cmath>

#include "doc/float_styles.h"
#include "render/layout_memo.h"
#include "render/layout_pen.h"
#include "render/line_buffer.h"
#include "render/page_layout.h"
#include "render/print_hooks.h"

namespace {

// A line beside floats needs at least this much room, else it goes below
// the float that ends first.
constexpr int kLeastRoom = 40;
// The most placed floats a pass keeps at once; past it the one that ended
// highest is forgotten.
constexpr std::size_t kMostBeside = 64;
// Lines this far below a band are still drawn in it (layout_pass.cpp).
constexpr int kDrawMargin = 100;
// The most floats and margin blocks open at once; deeper ones flow.
constexpr std::size_t kMostOpen = 32;

// Pixels of the page on paper: scaled by the printer's pixels per inch
// over the screen's, as fonts, pictures and indents are, so that a side bar
// keeps its screen size when printed.
double PixelScale(const LayoutPass& pass) {
    if (!pass.printingPass) return 1;
    const int screen = pass.layout.screenLogPixelsY;
    const int printer = pass.dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    return screen > 0 && printer > 0 ? double(printer) / screen : 1;
}

int64_t Resolve(const LayoutPass& pass, const FloatStyles::Length& length, int64_t width) {
    const double v = length.percent ? double(length.value) * double(width) / 100.0
                                    : double(length.value) * PixelScale(pass);
    if (!std::isfinite(v)) return 0;
    return int64_t(std::clamp(v, -1.0e7, 1.0e7));
}

// The edges of the box the pen is in, without floats or side margins
// (document x).
int64_t BoxLeft(const LayoutPass& pass) {
    return pass.boxed ? int64_t(pass.boxLeft) : int64_t(pass.layout.layoutRect.left) + 12;
}
int64_t BoxRight(const LayoutPass& pass) {
    return pass.boxed ? int64_t(pass.boxRight) : int64_t(pass.layout.layoutRect.right) - 12;
}

bool InsetsApply(const LayoutPass& pass) {
    const FloatPen& f = pass.floats;
    return (f.insetLeft != 0 || f.insetRight != 0) && f.insetBoxed == pass.boxed &&
           (!pass.boxed || f.insetBoxLeft == pass.boxLeft);
}

// Whether a placed float narrows the lines of the pen's context.
bool InContext(const LayoutPass& pass, const FloatBeside& b) {
    return b.depth == pass.floats.floatDepth && b.boxed == pass.boxed &&
           (!pass.boxed || b.boxLeft == pass.boxLeft);
}

bool Overlaps(const FloatBeside& b, int64_t top, int64_t height) {
    return top < b.bottom && top + std::max<int64_t>(1, height) > b.top;
}

// The content edges (document x) at the line from top, height tall: the
// box with its side margins, narrowed by the floats beside it.
void EdgesAt(const LayoutPass& pass, int64_t top, int64_t height, int64_t& left, int64_t& right) {
    left = BoxLeft(pass);
    right = BoxRight(pass);
    if (InsetsApply(pass)) {
        left += pass.floats.insetLeft;
        right -= pass.floats.insetRight;
    }
    for (const FloatBeside& b : pass.floats.beside) {
        if (!InContext(pass, b) || !Overlaps(b, top, height)) continue;
        if (b.side == FloatStyles::kLeft)
            left = std::max<int64_t>(left, b.right);
        else
            right = std::min<int64_t>(right, b.left);
    }
}

int64_t DocumentLineTop(const LayoutPass& pass) {
    return int64_t(pass.lineTop) + pass.layout.scrollY;
}

// The lowest bottom of the floats on the given sides in the pen's context.
int64_t BottomOf(const LayoutPass& pass, uint8_t sides) {
    int64_t bottom = INT64_MIN;
    for (const FloatBeside& b : pass.floats.beside)
        if (InContext(pass, b) && (b.side & sides)) bottom = std::max<int64_t>(bottom, b.bottom);
    return bottom;
}

void PenToLine(LayoutPass& pass, int64_t documentTop) {
    pass.penY = Clamp32(documentTop - pass.layout.scrollY);
    pass.lineTop = pass.penY;
    pass.lineExtent = pass.lineHeight;
    pass.penX = pass.LineStartX();
}

void Remember(LayoutPass& pass, const FloatBeside& b) {
    std::vector<FloatBeside>& beside = pass.floats.beside;
    if (beside.size() >= kMostBeside) {
        auto highest =
            std::min_element(beside.begin(), beside.end(),
                             [](const FloatBeside& a, const FloatBeside& c) { return a.bottom < c.bottom; });
        beside.erase(highest);
    }
    beside.push_back(b);
}

void CloseInset(LayoutPass& pass, const FloatFrame& frame) {
    const bool atStart = pass.penX == pass.LineStartX();
    FloatPen& f = pass.floats;
    f.insetLeft = frame.savedInsetLeft;
    f.insetRight = frame.savedInsetRight;
    f.insetBoxed = frame.savedInsetBoxed;
    f.insetBoxLeft = frame.savedInsetBoxLeft;
    if (atStart) pass.penX = pass.LineStartX();
}

void CloseFloat(LayoutPass& pass, const FloatFrame& frame) {
    FloatPen& f = pass.floats;
    const int64_t scrollY = pass.layout.scrollY;
    // The float's content ends at the pen (a fresh line) or below the line
    // it is on, or at the lowest float inside it.
    int64_t bottom = pass.penX == pass.LineStartX() ? int64_t(pass.penY) + scrollY
                                                    : DocumentLineTop(pass) + pass.lineExtent;
    bottom = std::max<int64_t>(bottom, frame.innerBottom);
    FlushLine(pass);
    FloatPlaces& places = pass.layout.layoutMemo.floatPlaces;
    if (pass.fullPass) {
        places[frame.start].bottom = Clamp32(bottom);
    } else if (pass.useMemo) {
        const auto it = places.find(frame.start);
        if (it != places.end()) bottom = it->second.bottom;
    }
    bottom += frame.bottomMargin;
    pass.Reach(bottom - scrollY);
    // Back to where the float began, in the context around it.
    f.cell = frame.cell;
    f.insetLeft = frame.savedInsetLeft;
    f.insetRight = frame.savedInsetRight;
    f.insetBoxed = frame.savedInsetBoxed;
    f.insetBoxLeft = frame.savedInsetBoxLeft;
    --f.floatDepth;
    std::erase_if(f.beside, [&](const FloatBeside& b) { return b.depth > f.floatDepth; });
    pass.boxed = frame.boxed;
    pass.boxLeft = frame.boxLeft;
    pass.boxRight = frame.boxRight;
    pass.indent = frame.indent;
    pass.cellFresh = false;
    pass.lineHeight = frame.lineHeight;
    FloatBeside b;
    b.top = frame.marginTop;
    b.bottom = Clamp32(std::max<int64_t>(bottom, frame.marginTop));
    b.left = frame.marginLeft;
    b.right = frame.marginRight;
    b.side = frame.side;
    b.depth = f.floatDepth;
    b.boxed = frame.boxed;
    b.boxLeft = frame.boxLeft;
    Remember(pass, b);
    // The enclosing float grows to hold it; outside floats, the page does.
    bool enclosed = false;
    for (auto it = f.open.rbegin(); it != f.open.rend(); ++it) {
        if (it->inset) continue;
        it->innerBottom = std::max(it->innerBottom, b.bottom);
        enclosed = true;
        break;
    }
    if (!enclosed) f.lowest = std::max(f.lowest, b.bottom);
    f.movedFrom = frame.movedFrom;
    f.movedTo = frame.movedTo;
    pass.penY = Clamp32(int64_t(frame.penY));
    pass.lineTop = Clamp32(int64_t(frame.lineTop) - scrollY);
    pass.lineExtent = frame.lineExtent;
    pass.penX = pass.LineStartX();
    FloatsMoveBelow(pass);
}

void OpenFloat(LayoutPass& pass, const HtmlElement& element, const FloatStyles::Box& box, uint32_t ordinal) {
    FloatPen& f = pass.floats;
    if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
    // Nothing stands on a line that moved below floats: the float begins
    // where the line was before it moved.
    int64_t y = DocumentLineTop(pass);
    if (y == f.movedTo && pass.penX == pass.LineStartX()) y = f.movedFrom;
    int64_t containerLeft = BoxLeft(pass);
    int64_t containerRight = BoxRight(pass);
    if (InsetsApply(pass)) {
        containerLeft += f.insetLeft;
        containerRight -= f.insetRight;
    }
    const int64_t container = std::max<int64_t>(0, containerRight - containerLeft);
    const int64_t width = std::max<int64_t>(1, Resolve(pass, box.width, container));
    const int64_t mt = Resolve(pass, box.margin[0], container);
    const int64_t mr = Resolve(pass, box.margin[1], container);
    const int64_t mb = Resolve(pass, box.margin[2], container);
    const int64_t ml = Resolve(pass, box.margin[3], container);
    const int64_t outer = ml + width + mr;
    std::erase_if(f.beside, [&](const FloatBeside& b) { return InContext(pass, b) && b.bottom <= y; });
    // The first line from y down where the float fits beside the floats
    // already placed (or where none is left beside it).
    int64_t left = 0;
    int64_t right = 0;
    for (std::size_t tries = 0; tries <= f.beside.size(); ++tries) {
        EdgesAt(pass, y, 1, left, right);
        if (outer <= right - left) break;
        int64_t next = INT64_MAX;
        for (const FloatBeside& b : f.beside)
            if (InContext(pass, b) && Overlaps(b, y, 1)) next = std::min<int64_t>(next, b.bottom);
        if (next == INT64_MAX) break;
        y = next;
    }
    FloatPlace place;
    place.top = Clamp32(y + mt);
    if (box.side == FloatStyles::kLeft) {
        place.left = Clamp32(left + ml);
    } else {
        place.left = Clamp32(right - mr - width);
    }
    place.right = Clamp32(int64_t(place.left) + width);
    FloatPlaces& places = pass.layout.layoutMemo.floatPlaces;
    if (pass.fullPass) {
        places[&element] = place;
    } else if (pass.useMemo) {
        const auto it = places.find(&element);
        if (it != places.end()) place = it->second;
    }
    FloatFrame frame;
    frame.last = box.last;
    frame.start = &element;
    frame.side = box.side;
    frame.marginTop = Clamp32(int64_t(place.top) - mt);
    frame.contentTop = place.top;
    frame.marginLeft = Clamp32(int64_t(place.left) - ml);
    frame.marginRight = Clamp32(int64_t(place.right) + mr);
    frame.bottomMargin = Clamp32(mb);
    frame.savedInsetLeft = f.insetLeft;
    frame.savedInsetRight = f.insetRight;
    frame.savedInsetBoxed = f.insetBoxed;
    frame.savedInsetBoxLeft = f.insetBoxLeft;
    frame.penY = pass.penY;
    frame.lineTop = Clamp32(DocumentLineTop(pass));
    frame.lineHeight = pass.lineHeight;
    frame.lineExtent = pass.lineExtent;
    frame.indent = pass.indent;
    frame.boxed = pass.boxed;
    frame.boxLeft = pass.boxLeft;
    frame.boxRight = pass.boxRight;
    frame.cell = f.cell;
    frame.movedFrom = f.movedFrom;
    frame.movedTo = f.movedTo;
    f.open.push_back(frame);
    ++f.floatDepth;
    FlushLine(pass);
    f.cell = int32_t(INT32_MIN + 1 + int32_t(ordinal & 0x3FFFFFFF));
    f.insetLeft = 0;
    f.insetRight = 0;
    pass.boxed = true;
    pass.boxLeft = place.left;
    pass.boxRight = place.right;
    pass.indent = 0;
    PenToLine(pass, place.top);
    pass.cellFresh = true;
    pass.Reach(pass.lineTop);
}

void OpenInset(LayoutPass& pass, const FloatStyles::Inset& inset) {
    FloatPen& f = pass.floats;
    const bool atStart = pass.penX == pass.LineStartX();
    FloatFrame frame;
    frame.inset = true;
    frame.last = inset.last;
    frame.savedInsetLeft = f.insetLeft;
    frame.savedInsetRight = f.insetRight;
    frame.savedInsetBoxed = f.insetBoxed;
    frame.savedInsetBoxLeft = f.insetBoxLeft;
    f.open.push_back(frame);
    if (!InsetsApply(pass)) {
        f.insetLeft = 0;
        f.insetRight = 0;
    }
    const int64_t container =
        std::max<int64_t>(0, BoxRight(pass) - BoxLeft(pass) - f.insetLeft - f.insetRight);
    f.insetLeft = Clamp32(int64_t(f.insetLeft) + Resolve(pass, inset.left, container));
    f.insetRight = Clamp32(int64_t(f.insetRight) + Resolve(pass, inset.right, container));
    f.insetBoxed = pass.boxed;
    f.insetBoxLeft = pass.boxLeft;
    if (atStart) pass.penX = pass.LineStartX();
}

}  // namespace

// Documented in page_floats.h
void FloatsBeforeElement(LayoutPass& pass, uint32_t ordinal) {
    FloatPen& f = pass.floats;
    while (!f.open.empty() && f.open.back().last < ordinal) {
        const FloatFrame frame = f.open.back();
        f.open.pop_back();
        if (frame.inset)
            CloseInset(pass, frame);
        else
            CloseFloat(pass, frame);
    }
}

// Documented in page_floats.h
void FloatsAtElement(LayoutPass& pass, const HtmlElement& element, uint32_t ordinal) {
    const FloatStyles& styles = pass.document.floatStyles;
    FloatPen& f = pass.floats;
    // A repaint puts the pen back from the element's checkpoint, which
    // counts as placing something; but while the pen still stands at the
    // start of a float's first line nothing was placed there, and the
    // block that starts the column adds no break, as on the full pass.
    if (!pass.fullPass && pass.tables.depth == 0) {
        for (auto it = f.open.rbegin(); it != f.open.rend(); ++it) {
            if (it->inset) continue;
            if (DocumentLineTop(pass) == it->contentTop && pass.penX == pass.LineStartX())
                pass.cellFresh = true;
            break;
        }
    }
    // Floats inside table grids flow (the grids measure their cells
    // without them).
    if (pass.measuring || pass.tables.depth > 0 || pass.tables.flatDepth > 0) return;
    if (const uint8_t sides = styles.ClearAt(ordinal)) {
        const int64_t bottom = BottomOf(pass, sides);
        if (bottom != INT64_MIN) {
            if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
            if (DocumentLineTop(pass) < bottom) PenToLine(pass, bottom);
            f.movedTo = INT32_MIN;
        }
    }
    if (f.open.size() >= kMostOpen) return;
    if (const FloatStyles::Inset* inset = styles.InsetAt(ordinal)) OpenInset(pass, *inset);
    if (const FloatStyles::Box* box = styles.BoxAt(ordinal)) OpenFloat(pass, element, *box, ordinal);
}

// Documented in page_floats.h
void FloatsEndPass(LayoutPass& pass) {
    FloatsBeforeElement(pass, UINT32_MAX);
    FloatPen& f = pass.floats;
    // A page break that waited for a float's end is taken now.
    if (pass.printingPass && !pass.ended && f.heldBreak != INT32_MIN) {
        const int32_t lineTop = pass.lineTop;
        pass.lineTop = Clamp32(std::max<int64_t>(f.heldBreak - pass.layout.scrollY, pass.lineTop));
        if (PageBreakCheck(pass)) pass.ended = true;
        pass.lineTop = lineTop;
    }
    if (!pass.fullPass || pass.ended || f.lowest == INT32_MIN) return;
    const int64_t lowest = int64_t(f.lowest) - pass.layout.scrollY;
    if (pass.penY < lowest) {
        pass.penY = Clamp32(lowest);
        pass.lineTop = pass.penY;
    }
}

// Documented in page_floats.h
int32_t FloatLineStart(const LayoutPass& pass, int32_t base) {
    if (pass.measuring) return base;
    int64_t x = base;
    if (InsetsApply(pass)) x += pass.floats.insetLeft;
    const int64_t top = DocumentLineTop(pass);
    for (const FloatBeside& b : pass.floats.beside) {
        if (b.side != FloatStyles::kLeft || !InContext(pass, b) || !Overlaps(b, top, pass.lineHeight))
            continue;
        x = std::max<int64_t>(x, int64_t(b.right) - pass.layout.scrollX + pass.indent);
    }
    return Clamp16(x);
}

// Documented in page_floats.h
int32_t FloatWrapLimit(const LayoutPass& pass, int32_t base) {
    if (pass.measuring) return base;
    int64_t x = base;
    if (InsetsApply(pass)) x -= pass.floats.insetRight;
    const int64_t top = DocumentLineTop(pass);
    for (const FloatBeside& b : pass.floats.beside) {
        if (b.side != FloatStyles::kRight || !InContext(pass, b) || !Overlaps(b, top, pass.lineHeight))
            continue;
        x = std::min<int64_t>(x, int64_t(b.left) - pass.layout.scrollX);
    }
    return Clamp16(x);
}

// Documented in page_floats.h
void FloatsMoveBelow(LayoutPass& pass) {
    FloatPen& f = pass.floats;
    if (f.beside.empty() || pass.measuring) return;
    const int64_t from = DocumentLineTop(pass);
    int64_t top = from;
    for (std::size_t tries = 0; tries < f.beside.size(); ++tries) {
        int64_t left = 0;
        int64_t right = 0;
        EdgesAt(pass, top, pass.lineHeight, left, right);
        if (right - left - pass.indent >= kLeastRoom) break;
        int64_t next = INT64_MAX;
        for (const FloatBeside& b : f.beside)
            if (InContext(pass, b) && Overlaps(b, top, pass.lineHeight))
                next = std::min<int64_t>(next, b.bottom);
        if (next == INT64_MAX) break;
        top = next;
    }
    if (top == from) return;
    f.movedFrom = Clamp32(from);
    f.movedTo = Clamp32(top);
    PenToLine(pass, top);
}

// Documented in page_floats.h
bool FloatsLetStop(const LayoutPass& pass) {
    const FloatPen& f = pass.floats;
    // A printed page waits for its break.
    if (pass.printingPass && f.heldBreak != INT32_MIN) return false;
    // A float met before anything is placed on a line that moved below
    // floats goes back up to where the line was.
    if (f.movedTo != INT32_MIN && DocumentLineTop(pass) == f.movedTo && pass.penX == pass.LineStartX() &&
        int64_t(f.movedFrom) - pass.layout.scrollY < pass.clip.bottom)
        return false;
    for (const FloatFrame& frame : pass.floats.open) {
        if (frame.inset) continue;
        // What follows the float starts where it began, or higher when that
        // line had moved below floats with nothing on it.
        int64_t top = frame.lineTop;
        if (frame.movedTo == frame.lineTop && frame.movedFrom != INT32_MIN)
            top = std::min<int64_t>(top, frame.movedFrom);
        if (top - pass.layout.scrollY < pass.clip.bottom) return false;
    }
    return true;
}

// Documented in page_floats.h
bool HoldPageBreak(LayoutPass& pass, int64_t& lineTop) {
    FloatPen& f = pass.floats;
    const int64_t scrollY = pass.layout.scrollY;
    // A break kept on an earlier page (a snapshot's) is no longer this page's.
    if (f.heldBreak != INT32_MIN && int64_t(f.heldBreak) - scrollY <= int64_t(pass.clip.top) + 15)
        f.heldBreak = INT32_MIN;
    const bool open =
        std::any_of(f.open.begin(), f.open.end(), [](const FloatFrame& frame) { return !frame.inset; });
    if (open) {
        if (f.heldBreak == INT32_MIN || lineTop + scrollY < f.heldBreak)
            f.heldBreak = Clamp32(lineTop + scrollY);
        return true;
    }
    if (f.heldBreak != INT32_MIN) {
        lineTop = std::min<int64_t>(lineTop, int64_t(f.heldBreak) - scrollY);
        f.heldBreak = INT32_MIN;
    }
    return false;
}

// Documented in page_floats.h
bool FloatSkipLast(const LayoutPass& pass, uint32_t& last) {
    if (pass.fullPass || pass.printingPass || pass.measuring || pass.tables.depth > 0 ||
        pass.tables.flatDepth > 0)
        return false;
    if (int64_t(pass.lineTop) < int64_t(pass.clip.bottom) + kDrawMargin) return false;
    // A float met next on a line that moved below floats goes back up.
    const FloatPen& f = pass.floats;
    if (f.movedTo != INT32_MIN && DocumentLineTop(pass) == f.movedTo && pass.penX == pass.LineStartX() &&
        int64_t(f.movedFrom) - pass.layout.scrollY < int64_t(pass.clip.bottom) + kDrawMargin)
        return false;
    for (auto it = pass.floats.open.rbegin(); it != pass.floats.open.rend(); ++it) {
        if (it->inset) continue;
        last = it->last;
        return true;
    }
    return false;
}

// Documented in page_floats.h
int32_t FloatCell(const LayoutPass& pass) {
    return pass.tables.depth == 0 ? pass.floats.cell : 0;
}
