// Documented in render/block_boxes.h
#include "render/block_boxes.h"

#include <algorithm>
#include <cmath>

#include "doc/box_styles.h"
#include "doc/document_content.h"
#include "doc/tag_table.h"
#include "render/layout_memo.h"
#include "render/layout_pass.h"
#include "render/layout_pen.h"
#include "render/line_buffer.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"
#include "render/table_layout.h"

namespace {

// Ink this far outside the band is still drawn, as lines are.
constexpr int kBandMargin = 100;
// Backgrounds and side borders are drawn in pieces cut at multiples of this
// many document rows.
constexpr int64_t kTile = 512;
// The largest length a box takes (a margin, a width).
constexpr int64_t kLongest = 30000;
// The least width the insets of a box leave its lines (when the room
// around it is wider).
constexpr int64_t kLeastRoom = 96;

int32_t KeyOf(const LayoutPass& pass) {
    return pass.boxed ? pass.boxLeft : INT32_MIN;
}

// The innermost open box when it belongs to the pen's line context.
const OpenBlockBox* Innermost(const LayoutPass& pass) {
    const BoxPen& b = pass.boxPen;
    if (b.depth == 0) return nullptr;
    const OpenBlockBox& top = b.open[b.depth - 1];
    return top.key == KeyOf(pass) ? &top : nullptr;
}

// A page length on the pass's device: scaled to the printer on paper, by the
// zoom on the screen.
int64_t DeviceLength(const LayoutPass& pass, double px) {
    const int64_t whole = int64_t(std::lround(std::clamp(px, double(-kLongest), double(kLongest))));
    if (pass.printingPass) {
        const int screen = pass.layout.screenLogPixelsY;
        const int printer = pass.inputs.printerLogPixelsY;
        return screen > 0 && printer > 0 ? whole * printer / screen : whole;
    }
    return ZoomedLength(whole, pass.layout.zoomPercent);
}

// A length of a box, room wide for percentages; 0 for what is not set. A
// measuring walk for a cell's narrowest or widest content counts no
// percentage (the room it walks in is no cell's).
int64_t LengthOn(const LayoutPass& pass, const BoxLength& l, int64_t room) {
    if (l.kind == BoxLength::Px) return DeviceLength(pass, l.value);
    if (l.kind == BoxLength::Percent && !pass.narrowest && !pass.widest)
        return int64_t(std::lround(double(room) * std::clamp(l.value, -1000.f, 1000.f) / 100));
    return 0;
}
// The same, never below 0: negative margins are taken as none, so that no
// box reaches outside its container or over the content above it.
int64_t Positive(const LayoutPass& pass, const BoxLength& l, int64_t room) {
    return std::clamp<int64_t>(LengthOn(pass, l, room), 0, kLongest);
}

int64_t BorderOn(const LayoutPass& pass, const BlockBox& box, int side) {
    if (box.borderWidth[side] <= 0) return 0;
    return std::clamp<int64_t>(DeviceLength(pass, box.borderWidth[side]), 1, 1000);
}

// Whether a text run has anything but blanks.
bool HasInk(const HtmlElement& text) {
    for (const char c : text.text.view())
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') return true;
    return false;
}

bool AtLineStart(const LayoutPass& pass) {
    return pass.penX == pass.LineStartX();
}

int32_t DocY(const LayoutPass& pass, int64_t viewY) {
    return Clamp32(viewY + pass.layout.scrollY);
}

// Moves the pen's line (empty so far) down by step. What the block rules
// noted of that line (an item's first line, the line a section or a nested
// definition list broke to) moves with it.
void MoveLineDown(LayoutPass& pass, int64_t step) {
    if (step == 0) return;
    const int32_t before = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
    pass.AddPenY(step);
    pass.lineTop = Clamp32(int64_t(pass.lineTop) + step);
    pass.Reach(pass.lineTop);
    const int32_t after = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
    ItemStart& item = pass.itemStart;
    if (item.lineTop == before) item.lineTop = after;
    if (item.sectionBreakTop == before) item.sectionBreakTop = after;
    if (item.definitionClosedTop == before) item.definitionClosedTop = after;
}

ColorRef Opaque(std::uint32_t colour, ColorRef under) {
    const unsigned alpha = colour >> 24;
    auto mix = [&](unsigned top, unsigned bottom) {
        return std::uint8_t((top * alpha + bottom * (255 - alpha) + 127) / 255);
    };
    return MakeRgb(mix((colour >> 16) & 0xFF, RedOf(under)), mix((colour >> 8) & 0xFF, GreenOf(under)),
                   mix(colour & 0xFF, BlueOf(under)));
}

// Fills the part of the document rectangle [x1, x2) x [y1, y2) that lies in
// tile rows reaching the band, one call per tile row.
void FillTiles(LayoutPass& pass, int64_t x1, int64_t x2, int64_t y1, int64_t y2, ColorRef colour) {
    if (x2 <= x1 || y2 <= y1) return;
    const int64_t scrollY = pass.layout.scrollY;
    const int64_t bandTop = int64_t(pass.clip.top) - kBandMargin + scrollY;
    const int64_t bandBottom = int64_t(pass.clip.bottom) + kBandMargin + scrollY;
    const int64_t from = std::max(y1, bandTop);
    const int64_t to = std::min(y2, bandBottom);
    if (from >= to) return;
    const int64_t left = x1 - pass.layout.scrollX;
    for (int64_t row = from - ((from % kTile) + kTile) % kTile; row < to; row += kTile) {
        const int64_t top = std::max(y1, row);
        const int64_t bottom = std::min(y2, row + kTile);
        if (bottom <= top) continue;
        pass.dc.FillRect(Clamp32(left), Clamp32(top - scrollY), Clamp32(x2 - x1), Clamp32(bottom - top),
                         colour);
    }
}

// A border side as dashes (or dots) along [from, to) of its long axis.
void DashedSide(LayoutPass& pass, bool across, int64_t from, int64_t to, int64_t at, int64_t width,
                BoxBorderStyle style, ColorRef colour) {
    if (style == BoxBorderStyle::Solid) {
        if (across)
            FillTiles(pass, from, to, at, at + width, colour);
        else
            FillTiles(pass, at, at + width, from, to, colour);
        return;
    }
    const int64_t dash = style == BoxBorderStyle::Dotted ? width : 3 * width;
    const int64_t gap = style == BoxBorderStyle::Dotted ? width : 2 * width;
    // Dashes down a side: only those that reach the band.
    int64_t start = from;
    if (!across) {
        const int64_t bandTop = int64_t(pass.clip.top) - kBandMargin + pass.layout.scrollY;
        if (bandTop > from) start = from + (bandTop - from) / (dash + gap) * (dash + gap);
    }
    const int64_t bandBottom = int64_t(pass.clip.bottom) + kBandMargin + pass.layout.scrollY;
    for (int64_t p = start; p < to; p += dash + gap) {
        const int64_t end = std::min(to, p + dash);
        if (across) {
            FillTiles(pass, p, end, at, at + width, colour);
        } else {
            if (p > bandBottom) break;
            FillTiles(pass, at, at + width, p, end, colour);
        }
    }
}

// Draws a box's background and borders in the document rectangle
// [left, right) x [top, bottom).
void DrawInk(LayoutPass& pass, const BlockBox& box, int64_t left, int64_t right, int64_t top,
             int64_t bottom) {
    if (bottom <= top || right <= left) return;
    OpenBlockBox open;
    open.left = Clamp32(left);
    open.right = Clamp32(right);
    if ((box.background >> 24) != 0)
        FillTiles(pass, open.left, open.right, top, bottom,
                  Opaque(box.background, pass.layout.screenBackground));
    const int64_t w[4] = {BorderOn(pass, box, 0), BorderOn(pass, box, 1), BorderOn(pass, box, 2),
                          BorderOn(pass, box, 3)};
    for (int side = 0; side < 4; ++side) {
        if (w[side] == 0 || box.borderStyle[side] == BoxBorderStyle::None ||
            (box.borderColour[side] >> 24) == 0)
            continue;
        const ColorRef colour = Opaque(box.borderColour[side], pass.layout.screenBackground);
        const BoxBorderStyle style = box.borderStyle[side];
        switch (side) {
            case 0:
                DashedSide(pass, true, open.left, open.right, top, w[0], style, colour);
                break;
            case 2:
                DashedSide(pass, true, open.left, open.right, bottom - w[2], w[2], style, colour);
                break;
            case 1:
                DashedSide(pass, false, top, bottom, open.right - w[1], w[1], style, colour);
                break;
            default:
                DashedSide(pass, false, top, bottom, open.left, w[3], style, colour);
                break;
        }
    }
}

// Draws the box's background and borders from its top to bottom (document y).
void DrawBox(LayoutPass& pass, const OpenBlockBox& open, int64_t bottom) {
    if (pass.measuring || pass.printingPass || bottom <= open.top) return;
    // The lines held back are drawn first, as a pass that draws at once
    // drew them.
    FlushLine(pass);
    DrawInk(pass, pass.document.boxStyles.boxes[open.box], open.left, open.right, open.top, bottom);
}

// The background of the text cells: the innermost open box's that has one
// (on the screen).
void SetBoxBackground(LayoutPass& pass) {
    if (pass.printingPass || pass.measuring) return;
    ColorRef background = pass.layout.screenBackground;
    const BoxPen& b = pass.boxPen;
    const BoxStyles& styles = pass.document.boxStyles;
    bool found = false;
    for (int i = b.depth; i-- > 0 && !found;) {
        // Only the boxes inside the pen's cell, then the cell's own.
        if (pass.boxed && b.open[i].key != KeyOf(pass)) break;
        const std::uint32_t colour = styles.boxes[b.open[i].box].background;
        if ((colour >> 24) != 0) {
            background = Opaque(colour, pass.layout.screenBackground);
            found = true;
        }
    }
    if (!found && pass.boxed && pass.tables.depth > 0 && !styles.cells.empty()) {
        const TableFrame& frame = pass.tables.frames[pass.tables.depth - 1];
        const uint32_t cell = frame.nextCell;
        if (frame.table && cell > 0 && cell <= CellCount(*frame.table)) {
            const BlockBox* box = styles.CellBox(CellOrdinal(*frame.table, cell - 1));
            if (box && (box->background >> 24) != 0) {
                background = Opaque(box->background, pass.layout.screenBackground);
                found = true;
            }
        }
    }
    if (!found && pass.boxed) {
        // A cell inside an outer box: the outer box's background.
        for (int i = b.depth; i-- > 0;) {
            const std::uint32_t colour = styles.boxes[b.open[i].box].background;
            if ((colour >> 24) != 0) {
                background = Opaque(colour, pass.layout.screenBackground);
                break;
            }
        }
    }
    pass.background = background;
    pass.dc.SetBkColor(background);
}

// The document y below the content of the pen's line (its bottom when the
// pen is mid-line, its top when nothing is on it).
int64_t ContentBottom(const LayoutPass& pass) {
    if (AtLineStart(pass)) return int64_t(pass.lineTop) + pass.layout.scrollY;
    return int64_t(pass.lineTop) + std::max(pass.lineHeight, pass.lineExtent) + pass.layout.scrollY;
}

void OpenBox(LayoutPass& pass, std::uint32_t index, int32_t lineTopBefore, bool lineStartBefore,
             int16_t lineHeightBefore, int16_t indentBefore) {
    BoxPen& b = pass.boxPen;
    if (b.depth >= kBoxDepth) {
        if (b.deeper < INT16_MAX) ++b.deeper;
        return;
    }
    const BlockBox& box = pass.document.boxStyles.boxes[index];
    const int64_t lineStart = pass.LineStartX();
    const int64_t wrap = pass.WrapLimit();
    const int64_t room = std::max<int64_t>(0, wrap - lineStart);
    const int64_t scrollY = pass.layout.scrollY;

    // Down: the top margin (the blank the rule left, when the page gives
    // none), collapsed with the margin the pen stands on: the one a box
    // that ended on the line before left below it, or the top margin of
    // the box this one starts.
    if (AtLineStart(pass)) {
        const int64_t base = lineStartBefore ? lineTopBefore : int64_t(lineTopBefore) + lineHeightBefore;
        const bool applied = b.appliedTop == DocY(pass, pass.lineTop);
        const int64_t fixed = applied ? b.appliedBelow - b.appliedMargin : 0;
        const int64_t gap =
            std::max<int64_t>(0, int64_t(pass.lineTop) - base - (applied ? b.appliedBelow : 0));
        int64_t at = applied ? b.appliedMargin : 0;
        if (!applied && lineStartBefore && DocY(pass, lineTopBefore) == b.marginEnd)
            at = std::max(0, b.adjoining);
        const int64_t margin =
            box.margin[0].kind == BoxLength::Unset ? gap : Positive(pass, box.margin[0], room);
        const int64_t total = std::max(margin, at);
        MoveLineDown(pass, base + fixed + (applied ? total : total - at) - pass.lineTop);
        b.marginEnd = DocY(pass, pass.lineTop);
        b.adjoining = Clamp32(total);
    }
    const int64_t top = int64_t(pass.lineTop) + scrollY;
    const int64_t above = BorderOn(pass, box, 0) + Positive(pass, box.padding[0], room);
    if (above > 0) {
        MoveLineDown(pass, above);
        b.marginEnd = INT32_MIN;
    } else {
        b.marginEnd = DocY(pass, pass.lineTop);
    }

    // Across: margins, borders and padding narrow the lines; a width narrows
    // them to it, placed by the auto margins.
    int64_t ml = Positive(pass, box.margin[3], room);
    int64_t mr = Positive(pass, box.margin[1], room);
    const int64_t sides = BorderOn(pass, box, 1) + BorderOn(pass, box, 3) +
                          Positive(pass, box.padding[1], room) + Positive(pass, box.padding[3], room);
    int64_t width = -1;  // of the content; -1: as wide as the room allows
    if (box.width.kind == BoxLength::Px ||
        (box.width.kind == BoxLength::Percent && !pass.narrowest && !pass.widest))
        width = Positive(pass, box.width, room);
    if (box.maxWidth.kind == BoxLength::Px ||
        (box.maxWidth.kind == BoxLength::Percent && !pass.narrowest && !pass.widest)) {
        const int64_t most = Positive(pass, box.maxWidth, room);
        const int64_t free = std::max<int64_t>(0, room - ml - mr - sides);
        width = std::min(width < 0 ? free : width, most);
    }
    if (width >= 0 && !pass.widest) {
        const int64_t spare = std::max<int64_t>(0, room - width - sides);
        const bool autoLeft = box.margin[3].kind == BoxLength::Auto;
        const bool autoRight = box.margin[1].kind == BoxLength::Auto;
        if (autoLeft && autoRight) {
            ml = spare / 2;
            mr = spare - ml;
        } else if (autoLeft) {
            ml = std::max<int64_t>(0, spare - mr);
        } else {
            mr = std::max<int64_t>(0, spare - ml);
        }
    }
    const bool startOfLine = AtLineStart(pass);
    const OpenBlockBox* outer = Innermost(pass);
    OpenBlockBox& o = b.open[b.depth];
    o = OpenBlockBox{};
    o.box = index;
    o.ordinal = pass.ordinal;
    o.key = KeyOf(pass);
    o.top = Clamp32(top);
    o.contentTop = DocY(pass, pass.lineTop);
    // A list's own indent is its left padding: a page that sets the
    // padding replaces it.
    const BlockLayout layout = BlockKindOf(pass.element->kind).layout;
    const bool list = layout == BlockLayout::BulletList || layout == BlockLayout::NumberedList;
    const int64_t listStep = list && box.padding[3].kind != BoxLength::Unset
                                 ? std::max<int64_t>(0, pass.indent - indentBefore)
                                 : 0;
    o.left = Clamp32(lineStart - listStep + ml + pass.layout.scrollX);
    o.right = Clamp32(std::max<int64_t>(lineStart - listStep + ml, wrap - mr) + pass.layout.scrollX);
    int64_t insetLeft = ml + BorderOn(pass, box, 3) + Positive(pass, box.padding[3], room) - listStep;
    int64_t insetRight = mr + BorderOn(pass, box, 1) + Positive(pass, box.padding[1], room);
    // Boxes nested deep in a narrow column leave their lines some room:
    // the insets give way (the right one first) rather than leave a line
    // too narrow for a word. A width the page gives is kept.
    const int64_t least = std::min<int64_t>(room, kLeastRoom);
    if (width < 0 && room - insetLeft - insetRight < least) {
        int64_t excess = least - (room - insetLeft - insetRight);
        const int64_t right = std::min(excess, std::max<int64_t>(0, insetRight));
        insetRight -= right;
        excess -= right;
        insetLeft -= std::min(excess, std::max<int64_t>(0, insetLeft));
    }
    o.insetLeft = Clamp16((outer ? outer->insetLeft : 0) + insetLeft);
    o.insetRight = Clamp16((outer ? outer->insetRight : 0) + insetRight);
    o.textIndent = Clamp16(LengthOn(pass, box.textIndent, room));
    ++b.depth;
    SetBoxBackground(pass);
    if (startOfLine || pass.penX < pass.LineStartX()) pass.penX = pass.LineStartX();

    // A full pass keeps the bottom when the box closes; the repaint after it
    // draws the box.
    if (!box.HasInk() || pass.measuring || pass.printingPass || pass.fullPass) return;
    if (top > int64_t(pass.clip.bottom) + kBandMargin + scrollY) return;
    const auto found = pass.layout.layoutMemo.boxBottoms.find(o.ordinal);
    if (found != pass.layout.layoutMemo.boxBottoms.end()) DrawBox(pass, o, found->second);
}

void CloseBox(LayoutPass& pass) {
    BoxPen& b = pass.boxPen;
    if (b.deeper > 0) {
        --b.deeper;
        return;
    }
    if (b.depth == 0) return;
    const OpenBlockBox o = b.open[b.depth - 1];
    const BlockBox& box = pass.document.boxStyles.boxes[o.box];
    const int64_t room = int64_t(o.right) - o.left;
    const int64_t below = BorderOn(pass, box, 2) + Positive(pass, box.padding[2], room);
    const int64_t margin = Positive(pass, box.margin[2], room);
    const bool inContext = o.key == KeyOf(pass);
    const bool startOfLine = AtLineStart(pass);
    const int64_t contentBottom = ContentBottom(pass);
    --b.depth;
    SetBoxBackground(pass);
    LayoutMemo& memo = pass.layout.layoutMemo;
    const bool keep = pass.fullPass && !pass.measuring;
    if (!inContext) {
        // A box left open in a cell the pen has left.
        if (keep) memo.boxBottoms[o.ordinal] = DocY(pass, pass.lineTop);
        return;
    }
    const int32_t lineTop = DocY(pass, pass.lineTop);
    if (!startOfLine) {
        // The pen is still on the box's last line: what goes below the box
        // waits for the line to end, so that the rule that ends it spaces
        // the next line as it always has, and the space comes on top. It
        // takes in what an inner box left below the same line.
        const bool same = b.pendingBelow > 0 && b.pendingLineTop == lineTop;
        const int64_t innerFixed = same ? b.pendingBelow - b.pendingMargin : 0;
        const int64_t innerMargin = same ? b.pendingMargin : 0;
        int64_t fixed = innerFixed;
        int64_t collapsed = std::max(margin, innerMargin);
        if (below > 0) {
            fixed = innerFixed + innerMargin + below;
            collapsed = margin;
        }
        if (keep) memo.boxBottoms[o.ordinal] = Clamp32(contentBottom + fixed);
        b.pendingBelow = Clamp32(fixed + collapsed);
        b.pendingMargin = Clamp32(collapsed);
        b.pendingLineTop = lineTop;
        return;
    }
    pass.penX = pass.LineStartX();
    const int64_t at = lineTop == b.marginEnd ? std::max(0, b.adjoining) : 0;
    if (below > 0) MoveLineDown(pass, below);
    if (keep) memo.boxBottoms[o.ordinal] = DocY(pass, pass.lineTop);
    const int64_t total = below > 0 ? margin : std::max(margin, at);
    MoveLineDown(pass, total - (below > 0 ? 0 : at));
    b.marginEnd = DocY(pass, pass.lineTop);
    b.adjoining = Clamp32(total);
}

}  // namespace

// Documented in render/block_boxes.h
void ApplyBoxBackground(LayoutPass& pass) {
    if (!pass.document.boxStyles.empty()) SetBoxBackground(pass);
}

// Documented in render/block_boxes.h
void DrawCellBox(LayoutPass& pass, uint32_t ordinal, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    if (pass.measuring || pass.printingPass) return;
    const BlockBox* box = pass.document.boxStyles.CellBox(ordinal);
    if (!box) return;
    const int64_t dx = pass.layout.scrollX;
    const int64_t dy = pass.layout.scrollY;
    DrawInk(pass, *box, x1 + dx, x2 + dx, y1 + dy, y2 + dy);
}

// Documented in render/block_boxes.h
int32_t BoxInsetLeft(const LayoutPass& pass) {
    const OpenBlockBox* o = Innermost(pass);
    return o ? o->insetLeft : 0;
}
// Documented in render/block_boxes.h
int32_t BoxInsetRight(const LayoutPass& pass) {
    const OpenBlockBox* o = Innermost(pass);
    return o ? o->insetRight : 0;
}

// Documented in render/block_boxes.h
void ApplyBoxedRule(LayoutPass& pass, const HtmlElement& element) {
    const BoxStyles& styles = pass.document.boxStyles;
    BoxPen& b = pass.boxPen;
    const std::vector<BoxEvent>& events = styles.events;
    std::size_t at = b.hint;
    if (at > events.size() || (at < events.size() && events[at].ordinal < pass.ordinal) ||
        (at > 0 && events[at - 1].ordinal >= pass.ordinal))
        at = styles.FirstAt(pass.ordinal);
    for (;
         at < events.size() && events[at].ordinal == pass.ordinal && events[at].kind == BoxEvent::CloseBefore;
         ++at) {
        CloseBox(pass);
    }
    const int32_t lineTop = pass.lineTop;
    const bool lineStart = AtLineStart(pass);
    b.appliedTop = INT32_MIN;
    const int16_t lineHeight = pass.lineHeight;
    const int16_t indent = pass.indent;
    if (element.kind == ELEM_TEXT) {
        // The first line of a box starts at its text indent.
        const OpenBlockBox* o = Innermost(pass);
        if (o && o->textIndent != 0 && lineStart && DocY(pass, pass.lineTop) == o->contentTop &&
            HasInk(element)) {
            pass.penX = Clamp16(int64_t(pass.penX) + o->textIndent);
            pass.cellStart = 1;  // the indent stands for the blank before the text
        }
    }
    ApplyElementKindRule(pass, element);
    for (; at < events.size() && events[at].ordinal == pass.ordinal; ++at) {
        if (events[at].kind == BoxEvent::Open)
            OpenBox(pass, events[at].box, lineTop, lineStart, lineHeight, indent);
        else
            CloseBox(pass);
    }
    b.hint = uint32_t(at);
}

// Documented in render/block_boxes.h
void DrawOpenBoxes(LayoutPass& pass) {
    SetBoxBackground(pass);
    const BoxPen& b = pass.boxPen;
    const LayoutMemo& memo = pass.layout.layoutMemo;
    for (int i = 0; i < b.depth; ++i) {
        const OpenBlockBox& o = b.open[i];
        if (!pass.document.boxStyles.boxes[o.box].HasInk()) continue;
        auto found = memo.boxBottoms.find(o.ordinal);
        if (found != memo.boxBottoms.end()) DrawBox(pass, o, found->second);
    }
}

// Documented in render/block_boxes.h
bool BoxesHaveInk(const DocumentContent& document) {
    for (const BlockBox& box : document.boxStyles.boxes)
        if (box.HasInk()) return true;
    return false;
}

// Documented in render/block_boxes.h
void KeepOpenBoxBottoms(LayoutPass& pass) {
    const BoxPen& b = pass.boxPen;
    for (int i = 0; i < b.depth; ++i)
        pass.layout.layoutMemo.boxBottoms[b.open[i].ordinal] = Clamp32(ContentBottom(pass));
}

// Documented in render/block_boxes.h
int64_t TakeBoxSpaceBelow(LayoutPass& pass) {
    BoxPen& b = pass.boxPen;
    if (b.pendingBelow <= 0 || int64_t(pass.lineTop) + pass.layout.scrollY != b.pendingLineTop) return 0;
    const int64_t below = b.pendingBelow;
    b.appliedBelow = b.pendingBelow;
    b.appliedMargin = b.pendingMargin;
    b.pendingBelow = 0;
    b.pendingMargin = 0;
    return below;
}

// Documented in render/block_boxes.h
void NoteBoxSpaceTaken(LayoutPass& pass) {
    BoxPen& b = pass.boxPen;
    b.appliedTop = DocY(pass, pass.lineTop);
    b.marginEnd = b.appliedTop;
    b.adjoining = b.appliedMargin;
}
