// Documented in table_layout.h
#include "render/table_layout.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

#include "render/block_boxes.h"
#include "render/layout_memo.h"
#include "render/layout_pass.h"
#include "render/layout_pen.h"
#include "render/line_buffer.h"
#include "render/page_layout.h"
#include "render/print_hooks.h"
#include "render/style_fonts.h"

namespace {

// The limits of the standard's table model: a cell spans at most 1000
// columns and 65534 rows; a table keeps at most kMaxColumns columns (a cell
// beyond them starts a new row).
constexpr uint32_t kMaxColSpan = 1000;
// A rowspan of 0 is also read as this limit; ReadTableStructure then cuts each span to the rows
// the table has, so the value never reaches the layout unclamped.
constexpr uint32_t kMaxRowSpan = 65534;
constexpr uint32_t kMaxColumns = 1u << 17;
// The widest content a measuring walk lets a line take.
constexpr int32_t kMeasureRoom = 30000;
// Lines this far outside the band are still drawn.
constexpr int kBandMargin = 100;

// Compared byte by byte, so the result does not depend on the locale and a byte above 127 is not a
// blank.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
// Folds ASCII letters only; the bytes of other characters pass through unchanged.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
// Only a is folded, so lowerName must already be in lower case: "BORDER" matches "border", but
// nothing matches a name passed as "Border".
bool SameName(std::string_view a, std::string_view lowerName) {
    if (a.size() != lowerName.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lowerName[i]) return false;
    return true;
}

// The value of attribute name in a tag body (name = value pairs after the
// tag word; values quoted with " or ' or up to a blank). found is set when
// the attribute is there, with or without a value.
std::string_view AttributeOf(const HtmlElement& e, std::string_view name, bool* found = nullptr) {
    // Cleared before the early returns below, so a caller can read it whatever the tag holds.
    if (found) *found = false;
    if (e.text.IsNull()) return {};
    const std::string_view body = e.text.view();
    const size_t n = body.size();
    // Steps over the tag word first, so that the word itself is not taken for an attribute.
    size_t p = 0;
    while (p < n && !IsSpace(body[p]) && body[p] != '/') ++p;
    while (p < n) {
        while (p < n && (IsSpace(body[p]) || body[p] == '/')) ++p;
        const size_t nameStart = p;
        while (p < n && !IsSpace(body[p]) && body[p] != '=' && body[p] != '/') ++p;
        const std::string_view attr = body.substr(nameStart, p - nameStart);
        // q looks ahead for "=" over blanks while p stays at the end of the name. In "border
        // cellspacing=2" q stops at "c", p has not moved, and the next round reads cellspacing as
        // a name of its own.
        size_t q = p;
        while (q < n && IsSpace(body[q])) ++q;
        std::string_view value;
        if (q < n && body[q] == '=') {
            ++q;
            while (q < n && IsSpace(body[q])) ++q;
            if (q < n && (body[q] == '"' || body[q] == '\'')) {
                const char quote = body[q++];
                size_t close = body.find(quote, q);
                // Without a closing quote the value takes the rest of the body.
                if (close == std::string_view::npos) close = n;
                value = body.substr(q, close - q);
                p = close < n ? close + 1 : n;
            } else {
                // An unquoted value ends only at a blank, so a slash stays part of it: "width=50/"
                // gives "50/", of which NumberOf reads the 50.
                size_t end = q;
                while (end < n && !IsSpace(body[end])) ++end;
                value = body.substr(q, end - q);
                p = end;
            }
        }
        // The name is empty when trailing blanks or slashes brought p to the end, or when a stray
        // "=" stands where a name should. It is dropped before the comparison.
        if (attr.empty()) {
            if (p < n) ++p;
            continue;
        }
        // The first attribute of that name wins; a repeated one is not looked at. The result is a
        // view into the tag body, not a copy.
        if (SameName(attr, name)) {
            if (found) *found = true;
            return value;
        }
    }
    // A missing attribute and one without a value both give an empty view; only found tells them
    // apart.
    return {};
}

// A non-negative number at the start of value, clamped to limit; fallback
// when there is none.
int32_t NumberOf(std::string_view value, int32_t fallback, int32_t limit, bool* percent = nullptr) {
    size_t i = 0;
    while (i < value.size() && IsSpace(value[i])) ++i;
    int64_t n = 0;
    size_t digits = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        // Clamped at every digit, so that a long digit string cannot overflow. With a limit of
        // 100, "2503" goes 2, 25, 100, 100.
        n = std::min<int64_t>(n * 10 + (value[i] - '0'), limit);
        ++i;
        ++digits;
    }
    // "abc", "-5" and an empty value all end here. percent is then left as the caller set it.
    if (digits == 0) return fallback;
    while (i < value.size() && (value[i] == '.' || (value[i] >= '0' && value[i] <= '9'))) ++i;
    // The digits after a point were stepped over without counting, so "12.5%" gives 12 with
    // percent true. In "50 %" a blank comes before the sign, and percent is false.
    if (percent) *percent = i < value.size() && value[i] == '%';
    return int32_t(n);
}

// Only the first letter decides. The codes 0, 1 and 2 for left, centre and right are also factors:
// PlaceGrid moves a table by the free room times the code, divided by 2.
uint8_t AlignOf(std::string_view value, uint8_t fallback) {
    if (value.empty()) return fallback;
    const char c = Lower(value[0]);
    if (c == 'c' || c == 'm') return 1;
    if (c == 'r') return 2;
    if (c == 'l' || c == 'j') return 0;
    return fallback;
}
// Codes 0, 1 and 2 for top, middle and bottom, used by EnterCell as a factor in the same way.
uint8_t VAlignOf(std::string_view value, uint8_t fallback) {
    if (value.empty()) return fallback;
    const char c = Lower(value[0]);
    // "baseline" and "bottom" share their first letter, so the second one decides: "ba" is placed
    // at the top, any other "b" at the bottom.
    if (c == 't' || c == 'b') return c == 't' ? 0 : (value.size() > 1 && Lower(value[1]) == 'a' ? 0 : 2);
    if (c == 'm' || c == 'c') return 1;
    return fallback;
}

// A length of the page (an attribute's pixels) on the pass's device: scaled
// by the printer's resolution over the screen's when printing, by the zoom
// on screen.
int32_t DeviceLength(const LayoutPass& pass, int32_t length) {
    // A length of 10 on a 96 dpi screen becomes 10 * 600 / 96 = 62 on a 600 dpi printer. When
    // either resolution is not positive the length stays unscaled.
    if (pass.printingPass) {
        const int screen = pass.layout.screenLogPixelsY;
        const int printer = pass.inputs.printerLogPixelsY;
        if (screen > 0 && printer > 0) return Clamp32(int64_t(length) * printer / screen);
        return length;
    }
    // At a zoom of 150 a length of 10 becomes 15.
    return Clamp32(ZoomedLength(length, pass.layout.zoomPercent));
}

// What a measuring walk changes and the walk must give back.
struct SavedPass {
    // Save fills these fields by position, so their order here must be the order of its list; two
    // neighbours of the same type could be swapped without a compile error. A field added here
    // needs its place in Save and a line in Restore.
    int32_t penX, penY, lineTop;
    int16_t lineHeight, lineExtent, indent, inTitle, inPre, inPlain, whiteSeen, cellStart, linkStartPending;
    int32_t joinX, joinLineTop, firstPageBreak;
    bool separatorDue;
    ListState list;
    FlowPen flow;
    HtmlAnchor* currentLink;
    int currentStyle;
    ColorRef textColour;
    uint8_t lineAlign;
    bool boxed, cellFresh;
    int32_t boxLeft, boxRight;
    // The whole stack is copied, so tables that a walk opens or leaves open do not change the
    // caller's.
    TableStack tables;
    BoxPen boxPen;
    ColorRef background;
    // The measuring flags and extents are saved too, because a table inside a cell is measured
    // while the walk of the enclosing cell is still going on.
    bool measuring, narrowest, widest;
    int64_t measureRight, measureBottom;
    // These five belong to the layout, not to the pass.
    int16_t fontSizeDelta, boldOn, italicOn, underlineOn, extraLeading;
    const HtmlElement* element;
    uint32_t ordinal;
    size_t textLength;
    bool positionsWanted;
};

// tablesMeasured and nestedSeen are not part of the copy: the measuring functions count the first
// up and down themselves, and TableStart sets the second after a nested table has been measured
// and restored.
SavedPass Save(const LayoutPass& p) {
    const PageLayout& l = p.layout;
    return SavedPass{p.penX,         p.penY,          p.lineTop,        p.lineHeight,
                     p.lineExtent,   p.indent,        p.inTitle,        p.inPre,
                     p.inPlain,      p.whiteSeen,     p.cellStart,      p.linkStartPending,
                     p.joinX,        p.joinLineTop,   p.firstPageBreak, p.separatorDue,
                     p.list,         p.flow,          p.currentLink,    p.currentStyle,
                     p.textColour,   p.lineAlign,     p.boxed,          p.cellFresh,
                     p.boxLeft,      p.boxRight,      p.tables,         p.boxPen,
                     p.background,   p.measuring,     p.narrowest,      p.widest,
                     p.measureRight, p.measureBottom, l.fontSizeDelta,  l.boldOn,
                     l.italicOn,     l.underlineOn,   l.extraLeading,   p.element,
                     p.ordinal,      p.textLength,    p.positionsWanted};
}

void Restore(LayoutPass& p, const SavedPass& s) {
    PageLayout& l = p.layout;
    p.penX = s.penX;
    p.penY = s.penY;
    p.lineTop = s.lineTop;
    p.lineHeight = s.lineHeight;
    p.lineExtent = s.lineExtent;
    p.indent = s.indent;
    p.inTitle = s.inTitle;
    p.inPre = s.inPre;
    p.inPlain = s.inPlain;
    p.whiteSeen = s.whiteSeen;
    p.cellStart = s.cellStart;
    p.linkStartPending = s.linkStartPending;
    p.joinX = s.joinX;
    p.joinLineTop = s.joinLineTop;
    p.firstPageBreak = s.firstPageBreak;
    p.separatorDue = s.separatorDue;
    p.list = s.list;
    p.flow = s.flow;
    p.currentLink = s.currentLink;
    // Selects the font again instead of only copying the style number, since the walk may have
    // left another font selected in the context. The two colours below are set on the context for
    // the same reason.
    SelectStyleFont(p, s.currentStyle);
    p.textColour = s.textColour;
    p.dc.SetTextColor(s.textColour);
    p.lineAlign = s.lineAlign;
    p.boxed = s.boxed;
    p.cellFresh = s.cellFresh;
    p.boxLeft = s.boxLeft;
    p.boxRight = s.boxRight;
    p.tables = s.tables;
    p.boxPen = s.boxPen;
    p.background = s.background;
    p.dc.SetBkColor(s.background);
    p.measuring = s.measuring;
    p.narrowest = s.narrowest;
    p.widest = s.widest;
    p.measureRight = s.measureRight;
    p.measureBottom = s.measureBottom;
    l.fontSizeDelta = s.fontSizeDelta;
    l.boldOn = s.boldOn;
    l.italicOn = s.italicOn;
    l.underlineOn = s.underlineOn;
    l.extraLeading = s.extraLeading;
    p.element = s.element;
    p.ordinal = s.ordinal;
    p.textLength = s.textLength;
    p.positionsWanted = s.positionsWanted;
    // A skip request left over from the walk would make the caller's own walk jump to a wrong
    // element.
    p.skipSet = false;
    p.skipTo = nullptr;
}

// Puts the pen at the start of a measuring box room pixels wide (document
// x 0 is the box's left edge).
void StartMeasuredBox(LayoutPass& pass, int32_t room) {
    // MeasureTable and MeasureHeights call this before every cell they walk, so position, extents
    // and blank handling do not carry over from the cell before. Fonts and nesting depths are not
    // touched here.
    pass.boxed = true;
    pass.boxLeft = 0;
    // At least one pixel, so that the box is never empty or turned inside out.
    pass.boxRight = std::max(1, room);
    pass.indent = 0;
    pass.penY = 0;
    pass.lineTop = 0;
    pass.lineExtent = pass.lineHeight;
    pass.penX = pass.LineStartX();
    pass.measureRight = 0;
    pass.measureBottom = 0;
    pass.joinX = INT32_MIN;
    pass.joinLineTop = INT32_MIN;
    pass.whiteSeen = 0;
    pass.cellStart = 0;
    pass.cellFresh = true;
}

void WalkMeasured(LayoutPass& pass, const HtmlElement* from, uint32_t ordinal, const HtmlElement* stop);

// Walks the content of one cell with the rules, measuring.
void WalkCell(LayoutPass& pass, const TableCellBox& cell) {
    // boldOn is a nesting depth, counted by ApplyStyleRule. Starting a header cell at 1 lets a B
    // inside it go to 2 and back to 1 without ending the header's bold; any other cell starts at
    // 0, whatever was open outside the table.
    pass.layout.boldOn = cell.header ? 1 : 0;
    // The cell's own start tag is left out, and its end is the first element no longer walked. The
    // ordinal has to move with the element, because it indexes the hidden flags.
    WalkMeasured(pass, cell.start->next, cell.startOrdinal + 1, cell.end);
}

// Runs the rules over [from, stop), measuring; the elements the page's
// styles remove are left out.
void WalkMeasured(LayoutPass& pass, const HtmlElement* from, uint32_t ordinal, const HtmlElement* stop) {
    const std::vector<uint8_t>& hidden = pass.document.hidden;
    for (const HtmlElement* e = from; e && e != stop; e = e->next, ++ordinal) {
        // An ordinal past the end of the list counts as shown.
        const uint8_t h = ordinal < hidden.size() ? hidden[ordinal] : kShown;
        if (h == kHiddenNone) continue;
        pass.element = e;
        pass.ordinal = ordinal;
        pass.inkless = h == kHiddenInkless;
        ApplyElementRule(pass, *e);
        // TableStart asks for this when it has counted a nested table as one block. e and ordinal
        // move to the table's end tag and the loop steps past it, so no rule runs for an end tag
        // whose start opened no frame.
        if (pass.skipSet) {
            pass.skipSet = false;
            e = pass.skipTo;
            ordinal = pass.skipOrdinal;
            // skipTo is null for a table without an end tag; the walk must stop here, before the
            // loop reads e->next.
            if (!e || e == stop) break;
        }
    }
}

// Measures every cell's narrowest and widest content, then the columns'.
void MeasureTable(LayoutPass& pass, TableGeometry& t) {
    // Works in two sweeps over the cells, then one walk of the caption, and then derives the
    // columns from the cells. Nothing here depends on the room there is, so LayOut does it once
    // per table.
    const SavedPass saved = Save(pass);
    pass.measuring = true;
    // While its cells are walked this table has no frame on the stack, so it is counted here;
    // TableStart adds the count to the stack's depth when it checks the nesting limit.
    ++pass.tablesMeasured;
    for (int sweep = 0; sweep < 2; ++sweep) {
        pass.narrowest = sweep == 0;
        pass.widest = sweep == 1;
        for (TableCellBox& cell : t.cells) {
            // With one pixel of room, lines break wherever they can, and what still sticks out is
            // the narrowest the content can be. With kMeasureRoom, lines break only where the
            // content itself ends them.
            StartMeasuredBox(pass, pass.narrowest ? 1 : kMeasureRoom);
            WalkCell(pass, cell);
            const int32_t reached = Clamp32(pass.measureRight);
            if (pass.narrowest) {
                cell.minWidth = reached;
            } else {
                cell.maxWidth = std::max(reached, cell.minWidth);
                // The height that goes with the widest layout. MeasureHeights uses it again for a
                // cell that gets at least maxWidth.
                cell.fitHeight = Clamp32(pass.measureBottom);
                // A nested table was counted as one line block in this sweep, not laid out, so the
                // height found is not the real one.
                cell.heightKnown = !pass.nestedSeen;
            }
            pass.nestedSeen = false;
        }
        Restore(pass, saved);
        // Restore has also put back the caller's measuring flag, which may be false.
        pass.measuring = true;
    }
    if (t.captionEnd) {
        // The caption's widest line, to centre it over the table.
        pass.widest = true;
        StartMeasuredBox(pass, kMeasureRoom);
        WalkMeasured(pass, t.captionStart->next, t.captionOrdinal + 1, t.captionEnd);
        t.captionWidth = Clamp32(pass.measureRight);
    }
    Restore(pass, saved);
    --pass.tablesMeasured;

    // Inset() is counted on both sides of the content.
    const int32_t inset2 = 2 * t.Inset();
    t.colMin.assign(t.colCount, 0);
    t.colMax.assign(t.colCount, 0);
    t.colPercent.assign(t.colCount, 0);
    auto cellMin = [&](const TableCellBox& c) {
        int32_t w = c.minWidth;
        // A width in pixels is a lower bound for the content: content of 40 with a width of 60 and
        // an inset of 1 gives 62. A percent width is left to colPercent.
        if (c.width > 0 && !c.percent) w = std::max(w, c.width);
        return Clamp32(int64_t(w) + inset2);
    };
    auto cellMax = [&](const TableCellBox& c) {
        int32_t w = c.maxWidth;
        // Here the given width replaces the widest content, though not below the narrowest:
        // narrowest 40, widest 200, width 60 and inset 1 give 62, so the column does not grow to
        // 202.
        if (c.width > 0 && !c.percent) w = std::max(c.minWidth, c.width);
        return Clamp32(int64_t(w) + inset2);
    };
    for (const TableCellBox& c : t.cells) {
        // Cells of one column come first; the spanning cells below are compared with the columns
        // these have made.
        if (c.colSpan != 1) continue;
        t.colMin[c.col] = std::max(t.colMin[c.col], cellMin(c));
        t.colMax[c.col] = std::max(t.colMax[c.col], cellMax(c));
        // The largest percent in a column counts, each held to 100. Spanning cells add no percent.
        if (c.percent) t.colPercent[c.col] = std::max(t.colPercent[c.col], std::min(c.width, 100));
    }
    // A spanning cell widens its columns evenly by what they lack.
    for (const TableCellBox& c : t.cells) {
        if (c.colSpan == 1) continue;
        for (int pass2 = 0; pass2 < 2; ++pass2) {
            std::vector<int32_t>& cols = pass2 == 0 ? t.colMin : t.colMax;
            const int64_t need = pass2 == 0 ? cellMin(c) : cellMax(c);
            // A spanning cell also covers the spacing between its columns, so that counts as width
            // it already has.
            int64_t have = int64_t(t.spacing) * (c.colSpan - 1);
            for (uint32_t k = 0; k < c.colSpan; ++k) have += cols[c.col + k];
            if (need <= have) continue;
            // Each share is the difference of two running totals, so rounding loses nothing: an
            // extra of 10 over three columns gives 3, 3 and 4.
            const int64_t extra = need - have;
            for (uint32_t k = 0; k < c.colSpan; ++k)
                cols[c.col + k] =
                    Clamp32(cols[c.col + k] + extra * (k + 1) / c.colSpan - extra * k / c.colSpan);
        }
    }
    int64_t minSum = 0, maxSum = 0;
    for (uint32_t k = 0; k < t.colCount; ++k) {
        // Spanning cells widen the two lists separately, so a minimum can pass its maximum.
        // DistributeColumns shares room by colMax - colMin and needs that difference not to be
        // negative.
        t.colMax[k] = std::max(t.colMax[k], t.colMin[k]);
        minSum += t.colMin[k];
        maxSum += t.colMax[k];
    }
    // Spacing stands between the columns and at both outer edges. Three columns with spacing 2 and
    // border 1 give 2 * 4 + 2 = 10.
    const int64_t frame = int64_t(t.spacing) * (t.colCount + 1) + 2 * int64_t(t.border);
    t.minWidth = Clamp32(minSum + frame);
    t.maxWidth = Clamp32(maxSum + frame);
    t.measured = true;
}

// Lays out every cell at its width to find its height, then the rows'.
void MeasureHeights(LayoutPass& pass, TableGeometry& t) {
    // Needs the column widths from DistributeColumns, as CellWidth reads them.
    const SavedPass saved = Save(pass);
    pass.measuring = true;
    // With both flags off, a nested table goes through its full layout in TableStart, so its real
    // height enters the cell's.
    pass.narrowest = false;
    pass.widest = false;
    ++pass.tablesMeasured;
    const int32_t inset = t.Inset();
    for (TableCellBox& cell : t.cells) {
        // A cell as wide as its widest content is laid out as the widest
        // measuring walk laid it out: its height is known.
        const int32_t content = std::max(1, t.CellWidth(cell) - 2 * inset);
        if (cell.heightKnown && content >= cell.maxWidth) {
            cell.height = cell.fitHeight;
            continue;
        }
        StartMeasuredBox(pass, content);
        WalkCell(pass, cell);
        cell.height = Clamp32(pass.measureBottom);
    }
    Restore(pass, saved);
    --pass.tablesMeasured;

    // Rows take their height from cells of a single row first. A row with none starts at 0 and can
    // only grow through a spanning cell that ends in it.
    t.rowHeight.assign(t.rowCount, 0);
    for (const TableCellBox& c : t.cells)
        if (c.rowSpan == 1)
            t.rowHeight[c.row] = std::max(t.rowHeight[c.row], Clamp32(int64_t(c.height) + 2 * inset));
    // A cell spanning rows makes the last of them taller when the rows it
    // spans are not tall enough; the rows are placed top down, so the rows
    // above its last one are final when it is looked at.
    std::vector<uint32_t> spanning;
    for (uint32_t i = 0; i < t.cells.size(); ++i)
        if (t.cells[i].rowSpan > 1) spanning.push_back(i);
    auto lastRow = [&](uint32_t i) { return t.cells[i].row + t.cells[i].rowSpan - 1; };
    // Sorted by the last row, so that one index can follow the loop over the rows below. Cells
    // ending in the same row stay in document order.
    std::stable_sort(spanning.begin(), spanning.end(),
                     [&](uint32_t a, uint32_t b) { return lastRow(a) < lastRow(b); });
    size_t next = 0;
    t.rowTop.assign(t.rowCount, 0);
    int64_t y = int64_t(t.border) + t.spacing;
    for (uint32_t r = 0; r < t.rowCount; ++r) {
        t.rowTop[r] = Clamp32(y);
        for (; next < spanning.size() && lastRow(spanning[next]) == r; ++next) {
            const TableCellBox& c = t.cells[spanning[next]];
            // Height from the top of the cell's first row to the bottom of row r, spacing
            // included. With rows of 20 at 3 and 25, have is 25 + 20 - 3 = 42; a cell that needs
            // 60 makes row r 18 taller, 38 in all.
            const int64_t have = int64_t(t.rowTop[r]) + t.rowHeight[r] - t.rowTop[c.row];
            const int64_t need = int64_t(c.height) + 2 * inset;
            if (need > have) t.rowHeight[r] = Clamp32(t.rowHeight[r] + need - have);
        }
        y += int64_t(t.rowHeight[r]) + t.spacing;
    }
    // y already includes the spacing after the last row; only the bottom border is missing.
    t.boxHeight = Clamp32(y + t.border);
}

// Geometry is kept in the layout's memo under the element's address, so an entry is valid only as
// long as that element. The memo owns it; callers get a plain pointer.
TableGeometry* GeometryFor(LayoutPass& pass, const HtmlElement& element) {
    LayoutMemo& memo = pass.layout.layoutMemo;
    auto it = memo.tables.find(&element);
    if (it != memo.tables.end()) return it->second.get();
    // Only a full pass may read a new table. For any other pass null makes TableStart treat the
    // table as flat.
    if (!pass.fullPass) return nullptr;
    auto table = std::make_shared<TableGeometry>();
    ReadTableStructure(element, *table, pass.ordinal, &pass.document.hidden);
    // Lengths are turned into device pixels once, before the table is stored; a table found in the
    // memo is already scaled and must not be scaled again. Percent values are not lengths and stay
    // as read.
    table->border = DeviceLength(pass, table->border);
    table->spacing = DeviceLength(pass, table->spacing);
    table->padding = DeviceLength(pass, table->padding);
    if (!table->percent) table->width = DeviceLength(pass, table->width);
    for (TableCellBox& c : table->cells)
        if (!c.percent) c.width = DeviceLength(pass, c.width);
    TableGeometry* raw = table.get();
    memo.tables.emplace(&element, std::move(table));
    return raw;
}

// The visible rows of the pass (view y).
struct VisibleRange {
    // In view coordinates, as the pass's clip rectangle is.
    int64_t top, bottom;
    bool whole;  // only what lies wholly inside is drawn (print)
};
VisibleRange Visible(const LayoutPass& pass) {
    if (pass.printingPass) return {int64_t(pass.clip.top) + 12, int64_t(pass.clip.bottom) - 42, true};
    return {int64_t(pass.clip.top) - kBandMargin, int64_t(pass.clip.bottom) + kBandMargin, false};
}

// (x2, y2) is the last pixel of the box, not one past it. The lines run round in one direction and
// end where they began, so each corner is the start of a line.
void Box(LayoutPass& pass, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    DeviceContext& dc = pass.dc;
    dc.MoveTo(int(Clamp32(x1)), int(Clamp32(y1)));
    dc.LineTo(int(Clamp32(x2)), int(Clamp32(y1)));
    dc.LineTo(int(Clamp32(x2)), int(Clamp32(y2)));
    dc.LineTo(int(Clamp32(x1)), int(Clamp32(y2)));
    dc.LineTo(int(Clamp32(x1)), int(Clamp32(y1)));
}

// The grid lines of a bordered table: its frame, border pixels thick, and a
// line around every cell; only what reaches the visible rows.
void DrawGrid(LayoutPass& pass, const TableFrame& frame) {
    const TableGeometry& t = *frame.table;
    const bool lines = t.border > 0;
    const bool cellBoxes = !pass.document.boxStyles.cells.empty() && !pass.printingPass;
    // laidFor is negative until LayOut has finished; before that there are no positions to draw
    // from.
    if (pass.measuring || (!lines && !cellBoxes) || t.laidFor < 0) return;
    // The lines held back are drawn first, as a pass that draws at once
    // drew them.
    FlushLine(pass);
    const VisibleRange v = Visible(pass);
    // Frames are kept in document coordinates; taking off the scroll offset gives view
    // coordinates.
    const int64_t left = int64_t(frame.left) - pass.layout.scrollX;
    const int64_t top = int64_t(frame.top) - pass.layout.scrollY;
    // On a printer a box must lie wholly within the range; on screen touching it is enough.
    auto shows = [&](int64_t y1, int64_t y2) {
        return v.whole ? (y1 >= v.top && y2 <= v.bottom) : (y2 >= v.top && y1 <= v.bottom);
    };
    pass.dc.SetROP2(PenMode::Black);
    // When printing, a table that does not fit wholly on the page gets no outer frame there, but
    // its cells are still tested one by one below.
    if (lines && shows(top, top + t.boxHeight - 1)) {
        // Each round draws a ring one pixel further in. Stopping at half the width and height
        // keeps the rings from crossing: a border of 3 in a box 4 wide draws two rings.
        for (int32_t k = 0; k < t.border && k < t.boxWidth / 2 && k < t.boxHeight / 2; ++k)
            Box(pass, left + k, top + k, left + t.boxWidth - 1 - k, top + t.boxHeight - 1 - k);
    }
    // The first row that can reach the visible rows, then cell by cell.
    const int64_t firstY = v.top - top;
    auto rowIt = std::upper_bound(t.rowTop.begin(), t.rowTop.end(), firstY);
    // The row before the first one that starts below firstY. With row tops 3, 25 and 47 and firstY
    // 30 that is row 1. If a cell of row 0 spans to row 2, reachEnd is 2, 2, 2 and the search
    // below goes back to row 0.
    uint32_t firstRow = rowIt == t.rowTop.begin() ? 0 : uint32_t(rowIt - t.rowTop.begin() - 1);
    // A cell of an earlier row may span down to it: start at the first row
    // whose cells reach that far.
    firstRow =
        uint32_t(std::lower_bound(t.reachEnd.begin(), t.reachEnd.end(), firstRow) - t.reachEnd.begin());
    // Cells are stored in document order, which is also ascending row order, so a binary search
    // works.
    auto cellIt = std::lower_bound(t.cells.begin(), t.cells.end(), firstRow,
                                   [](const TableCellBox& c, uint32_t row) { return c.row < row; });
    for (; cellIt != t.cells.end(); ++cellIt) {
        const TableCellBox& c = *cellIt;
        const int64_t y1 = top + t.rowTop[c.row];
        // Later cells are in the same row or a lower one, so none of them can reach the range.
        if (y1 > v.bottom) break;
        const int64_t y2 = y1 + t.CellHeight(c) - 1;
        if (!shows(y1, y2)) continue;
        const int64_t x1 = left + t.CellLeft(c);
        // Drawn before the lines, so that these lie on top. DrawCellBox gets the edges one past
        // the cell, Box the last pixel.
        if (cellBoxes) DrawCellBox(pass, c.startOrdinal, x1, y1, x1 + t.CellWidth(c), y2 + 1);
        if (lines) Box(pass, x1, y1, x1 + t.CellWidth(c) - 1, y2);
    }
}

// Lays out the table for room pixels: widths, then (off the measuring
// walks) heights.
void LayOut(LayoutPass& pass, TableGeometry& t, int32_t room) {
    if (!t.measured) MeasureTable(pass, t);
    // The result depends only on the room, so a table met again at the same room keeps its widths
    // and heights.
    if (t.laidFor == room) return;
    DistributeColumns(t, room);
    MeasureHeights(pass, t);
    // Set last, since a value of 0 or more tells TableStart and DrawGrid that all positions are
    // there.
    t.laidFor = room;
}

// Sets the pen and box for one cell from the finished geometry. c must be the element inside the
// table's cells, not a copy: the row test below looks at its neighbour in memory.
void EnterCell(LayoutPass& pass, TableFrame& frame, const TableCellBox& c) {
    const TableGeometry& t = *frame.table;
    const int32_t inset = t.Inset();
    const int64_t content = std::max(1, t.CellWidth(c) - 2 * inset);
    int64_t left = int64_t(frame.left) + t.CellLeft(c) + inset;
    // An aligned cell's lines are each placed by the line buffer within the
    // cell's box (lineAlign, set below).
    const int64_t rowTop = int64_t(frame.top) + t.rowTop[c.row];
    const int64_t boxHeight = t.CellHeight(c) - 2 * int64_t(inset);
    int64_t offset = 0;
    // Free height goes above the content by the valign code. With 50 of height and content of 20
    // the offset is 0, 15 or 30.
    if (boxHeight > c.height) offset = (boxHeight - c.height) * c.valign / 2;
    // The test for the first cell comes first, so that [-1] does not read before the start of the
    // vector.
    const bool rowStart = &c == &t.cells.front() || (&c)[-1].row != c.row;
    frame.rowTop = Clamp32(rowTop);
    // Asked once per row, at its first cell, with the top and bottom of the row in view
    // coordinates, so that a page can end between rows.
    if (pass.printingPass && !pass.measuring && rowStart) {
        const int64_t top = rowTop - pass.layout.scrollY;
        if (PageBreakBefore(pass, top, top + t.rowHeight[c.row])) pass.ended = true;
    }
    pass.boxed = true;
    pass.boxLeft = Clamp32(left);
    pass.boxRight = Clamp32(int64_t(pass.boxLeft) + content);
    pass.indent = 0;
    pass.lineAlign = c.align;
    pass.layout.boldOn = c.header ? 1 : 0;
    // penY is a view coordinate and takes off scrollY, while boxLeft and boxRight above stay in
    // document coordinates.
    pass.penY = Clamp32(rowTop + inset + offset - pass.layout.scrollY);
    pass.lineTop = pass.penY;
    pass.lineExtent = pass.lineHeight;
    pass.penX = pass.LineStartX();
    pass.cellStart = 0;
    pass.cellFresh = true;
    ApplyBoxBackground(pass);
}

void LeaveTable(LayoutPass& pass) {
    TableFrame& frame = pass.tables.frames[pass.tables.depth - 1];
    // Taken from the grid, not from the pen: the last cell's content may end above the bottom of a
    // taller neighbour.
    const int64_t bottom = int64_t(frame.top) + frame.table->boxHeight - pass.layout.scrollY;
    pass.indent = frame.savedIndent;
    pass.lineAlign = frame.savedAlign;
    pass.boxed = frame.savedBoxed;
    pass.boxLeft = frame.savedBoxLeft;
    pass.boxRight = frame.savedBoxRight;
    // Clears the depth a header cell started with, so that its bold does not run on into the text
    // below the table.
    pass.layout.boldOn = 0;
    pass.cellFresh = false;
    // The frame's slot is free for the next table from here on; everything needed from it has been
    // read above.
    --pass.tables.depth;
    pass.penY = Clamp32(bottom);
    pass.lineTop = pass.penY;
    pass.lineExtent = pass.lineHeight;
    pass.penX = pass.LineStartX();
    ApplyBoxBackground(pass);
    if (pass.measuring) pass.measureBottom = std::max<int64_t>(pass.measureBottom, bottom);
    pass.Reach(bottom);
}

// The grid's top left corner, once the pen stands where the grid begins.
void PlaceGrid(LayoutPass& pass, TableFrame& frame) {
    TableGeometry& t = *frame.table;
    const int64_t lineStart = pass.LineStartX();
    const int64_t room = std::max<int64_t>(0, int64_t(pass.WrapLimit()) - lineStart);
    int64_t left = lineStart;
    // In a room of 500 a table of 300 moves right by 100 when centred and by 200 when aligned
    // right. A table as wide as the room or wider stays at the line's start.
    if (t.align != 0 && t.boxWidth < room) left += (room - t.boxWidth) * t.align / 2;
    // Stored as document coordinates, so that the grid can be drawn again at any scroll position.
    frame.left = Clamp32(left + pass.layout.scrollX);
    frame.top = Clamp32(int64_t(pass.penY) + pass.layout.scrollY);
    frame.rowTop = frame.top;
    if (!pass.measuring)
        pass.tableRight = std::max<int64_t>(pass.tableRight, int64_t(frame.left) + t.boxWidth);
    if (pass.measuring) {
        // Measured from the left edge of the enclosing cell's box, as NoteMeasured does for lines
        // of text.
        pass.measureRight =
            std::max<int64_t>(pass.measureRight, int64_t(frame.left) + t.boxWidth - pass.boxLeft);
        pass.measureBottom = std::max<int64_t>(pass.measureBottom, int64_t(pass.penY) + t.boxHeight);
    }
    pass.Reach(int64_t(pass.penY) + t.boxHeight);
    // Comes after the frame's position is set, and before any cell is entered, so the content is
    // drawn over the grid.
    DrawGrid(pass, frame);
}

// Returns true when the table is handled as a grid or as a measured block, and false when it is
// flat. A flat table gets no frame; flatDepth counts it so that its end tag can be matched.
bool TableStart(LayoutPass& pass, const HtmlElement& element) {
    TableStack& stack = pass.tables;
    // The tables whose cells a measuring walk is in count as enclosing ones.
    if (stack.flatDepth > 0 || stack.depth + pass.tablesMeasured >= kTableDepth) {
        // A table inside a flat one is flat as well, and is counted even though nothing is laid
        // out.
        if (stack.flatDepth < INT16_MAX) ++stack.flatDepth;
        return false;
    }
    TableGeometry* t = GeometryFor(pass, element);
    if (!t) {
        ++stack.flatDepth;
        return false;
    }
    // A table starts on a line of its own.
    if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
    const int32_t room = Clamp32(std::max<int64_t>(0, int64_t(pass.WrapLimit()) - pass.LineStartX()));
    if (pass.measuring && pass.fullPass) {
        if (!t->measured) MeasureTable(pass, *t);
    }
    if (pass.measuring && (pass.narrowest || pass.widest)) {
        // Measuring an enclosing cell's width: the table is one block, as
        // narrow or as wide as it can be.
        const int32_t w = pass.narrowest ? t->minWidth : t->maxWidth;
        // The pen is moved by the table's width before the line ends, so that this width counts in
        // the extent of the enclosing cell.
        pass.SetPenX(int64_t(pass.LineStartX()) + w);
        pass.NewLine(pass.lineHeight);
        pass.skipSet = true;
        pass.skipTo = t->end;
        pass.skipOrdinal = t->endOrdinal;
        // Must come after MeasureTable above, which clears the flag for each cell of the nested
        // table.
        pass.nestedSeen = true;
        return true;
    }
    if (pass.fullPass) LayOut(pass, *t, room);
    // A pass that may not lay out has met a table without positions, so its content is run as
    // flat.
    if (t->laidFor < 0) {
        ++stack.flatDepth;
        return false;
    }
    // The limit checked at the top keeps depth below kTableDepth here. The slot may hold an
    // earlier table of the same depth and is reset before use.
    TableFrame& frame = stack.frames[stack.depth++];
    frame = TableFrame{};
    frame.table = t;
    // What LeaveTable and the end of the caption put back; cells overwrite all of it.
    frame.savedIndent = pass.indent;
    frame.savedAlign = pass.lineAlign;
    frame.savedBoxed = pass.boxed;
    frame.savedBoxLeft = pass.boxLeft;
    frame.savedBoxRight = pass.boxRight;
    if (t->captionEnd) {
        // The caption's lines come first, across the table's width.
        const int64_t lineStart = int64_t(pass.LineStartX()) + pass.layout.scrollX;
        // A caption of 100 over a table of 300 gets an offset of 100 on both sides and so a box of
        // exactly 100. A caption as wide as the table or wider gets the table's full width and
        // wraps in it.
        const int64_t offset = t->captionWidth < t->boxWidth ? (t->boxWidth - t->captionWidth) / 2 : 0;
        pass.boxed = true;
        pass.boxLeft = Clamp32(lineStart + offset);
        pass.boxRight = Clamp32(lineStart + std::max(t->boxWidth, 1) - offset);
        pass.indent = 0;
        pass.penX = pass.LineStartX();
        // Marks a grid that has no place yet, because it begins below the caption.
        // DrawOpenTableGrids passes over it, and ApplyTableRule places it later.
        frame.top = INT32_MIN;
        return true;
    }
    PlaceGrid(pass, frame);
    return true;
}

}  // namespace

// Documented in table_layout.h
uint32_t CellCount(const TableGeometry& table) {
    return uint32_t(table.cells.size());
}
// Documented in table_layout.h
uint32_t CellOrdinal(const TableGeometry& table, uint32_t k) {
    // k is not checked; it must be below CellCount.
    return table.cells[k].startOrdinal;
}

// Documented in table_layout.h
int32_t TableGeometry::CellWidth(const TableCellBox& c) const {
    // From the left edge of the first column to the right edge of the last, with the spacing
    // between. Columns of 40 and 60 at 3 and 45 give 45 + 60 - 3 = 102. DistributeColumns must
    // have run.
    const uint32_t last = c.col + c.colSpan - 1;
    return Clamp32(int64_t(colX[last]) + colWidth[last] - colX[c.col]);
}

// Documented in table_layout.h
int32_t TableGeometry::CellHeight(const TableCellBox& c) const {
    // Relies on ReadTableStructure having cut rowSpan to the rows there are, and on MeasureHeights
    // having placed them.
    const uint32_t last = c.row + c.rowSpan - 1;
    return Clamp32(int64_t(rowTop[last]) + rowHeight[last] - rowTop[c.row]);
}

// Documented in table_layout.h
void ReadTableStructure(const HtmlElement& start, TableGeometry& t, uint32_t startOrdinal,
                        const std::vector<uint8_t>* hidden) {
    // A border attribute without a number means 1, a missing one 0, and border="0" also 0.
    bool hasBorder = false;
    const std::string_view border = AttributeOf(start, "border", &hasBorder);
    t.border = hasBorder ? NumberOf(border, 1, 100) : 0;
    t.spacing = NumberOf(AttributeOf(start, "cellspacing"), 2, 100);
    t.padding = NumberOf(AttributeOf(start, "cellpadding"), 1, 100);
    // 0 stands for no width given.
    t.width = NumberOf(AttributeOf(start, "width"), 0, 30000, &t.percent);
    t.align = AlignOf(AttributeOf(start, "align"), 0);

    std::vector<uint32_t> coveredUntil;  // per column: the first row no earlier cell covers
    int depth = 0;
    bool rowOpen = false;
    int64_t row = -1;
    uint32_t col = 0;
    uint8_t rowAlign = 0, rowVAlign = 1;
    TableCellBox* open = nullptr;
    // The element that closes a cell is its exclusive end. Clearing open keeps a second closing
    // tag from moving that end.
    auto closeCell = [&](const HtmlElement* at) {
        if (open) open->end = at;
        open = nullptr;
    };
    // tr is null for a cell that comes without a TR; the row then takes the default alignments.
    auto newRow = [&](const HtmlElement* tr) {
        ++row;
        col = 0;
        rowOpen = true;
        rowAlign = tr ? AlignOf(AttributeOf(*tr, "align"), 0) : 0;
        rowVAlign = tr ? VAlignOf(AttributeOf(*tr, "valign"), 1) : 1;
    };
    const HtmlElement* e = start.next;
    uint32_t ordinal = startOrdinal + 1;
    for (; e; e = e->next, ++ordinal) {
        // The same elements are left out as in WalkMeasured, but the ordinal still counts them.
        if (hidden && ordinal < hidden->size() && (*hidden)[ordinal] == kHiddenNone) continue;
        if (e->kind == ELEM_TABLE) {
            if (e->isStart) {
                ++depth;
            } else if (depth == 0) {
                // Leaves e on the table's own end tag, which becomes t.end. Without one the loop
                // runs out and the end is null.
                break;
            } else {
                --depth;
            }
            continue;
        }
        // Rows and cells of a nested table belong to that table, which is read when its own start
        // tag is met.
        if (depth > 0) continue;
        switch (e->kind) {
            case ELEM_CAPTION:
                // Only the first caption counts, and only before the first cell.
                if (e->isStart && t.cells.empty() && !t.captionStart) {
                    t.captionStart = e;
                    t.captionOrdinal = ordinal;
                }
                if (!e->isStart && t.cells.empty() && !open && !t.captionEnd && t.captionStart)
                    t.captionEnd = e;
                break;
            case ELEM_THEAD:
            case ELEM_TBODY:
            case ELEM_TFOOT:
                closeCell(e);
                rowOpen = false;
                break;
            case ELEM_TR:
                closeCell(e);
                if (e->isStart)
                    newRow(e);
                else
                    rowOpen = false;
                break;
            case ELEM_TD:
            case ELEM_TH: {
                closeCell(e);
                if (!e->isStart) break;
                if (!rowOpen) newRow(nullptr);
                while (col < coveredUntil.size() && coveredUntil[col] > row) ++col;
                if (col >= kMaxColumns) {
                    newRow(nullptr);
                    while (col < coveredUntil.size() && coveredUntil[col] > row) ++col;
                    // Even a new row is full, covered by cells spanning down. The cell is left out
                    // of the list, and ApplyTableRule later finds that its tag matches no entry.
                    if (col >= kMaxColumns) break;
                }
                TableCellBox c;
                c.start = e;
                c.startOrdinal = ordinal;
                c.row = uint32_t(std::min<int64_t>(row, INT32_MAX));
                c.col = col;
                c.header = e->kind == ELEM_TH;
                // The clamp raises a colspan of 0 to 1.
                c.colSpan = uint32_t(std::clamp(NumberOf(AttributeOf(*e, "colspan"), 1, kMaxColSpan), 1,
                                                int32_t(kMaxColSpan)));
                c.colSpan = std::min(c.colSpan, kMaxColumns - col);
                int32_t rs = NumberOf(AttributeOf(*e, "rowspan"), 1, kMaxRowSpan);
                c.rowSpan = uint32_t(rs == 0 ? kMaxRowSpan : rs);
                c.width = NumberOf(AttributeOf(*e, "width"), 0, 30000, &c.percent);
                // A header cell is centred unless it has its own align; the row's align is not
                // used for it.
                c.align = AlignOf(AttributeOf(*e, "align"), c.header ? 1 : rowAlign);
                c.valign = VAlignOf(AttributeOf(*e, "valign"), rowVAlign);
                if (coveredUntil.size() < col + c.colSpan) coveredUntil.resize(col + c.colSpan, 0);
                // The first row that is free again: a cell in row 2 spanning 3 rows covers its
                // columns until row 5. Spans of one row need no mark, since col moves past them.
                const uint32_t until = uint32_t(std::min<int64_t>(row + c.rowSpan, UINT32_MAX));
                if (c.rowSpan > 1)
                    for (uint32_t k = 0; k < c.colSpan; ++k) coveredUntil[col + k] = until;
                col += c.colSpan;
                t.cells.push_back(c);
                // Points into the vector. The next push_back may move the cells, but closeCell has
                // cleared the pointer by then.
                open = &t.cells.back();
                break;
            }
            default:
                break;
        }
    }
    closeCell(e);
    t.end = e;
    t.endOrdinal = ordinal;
    t.rowCount = uint32_t(std::max<int64_t>(0, row + 1));
    uint32_t cols = 0;
    for (TableCellBox& c : t.cells) {
        // Possible only now that the number of rows is known. It is also what turns a rowspan of 0
        // into "down to the last row".
        c.rowSpan = std::max<uint32_t>(1, std::min<uint32_t>(c.rowSpan, t.rowCount - c.row));
        cols = std::max(cols, c.col + c.colSpan);
    }
    t.colCount = cols;
    t.reachEnd.assign(t.rowCount, 0);
    for (const TableCellBox& c : t.cells)
        t.reachEnd[c.row] = std::max(t.reachEnd[c.row], c.row + c.rowSpan - 1);
    // Turned into a running maximum, so the values ascend and DrawGrid can search them by halves.
    for (uint32_t r = 1; r < t.rowCount; ++r) t.reachEnd[r] = std::max(t.reachEnd[r], t.reachEnd[r - 1]);
}

// Documented in table_layout.h
void DistributeColumns(TableGeometry& t, int32_t room) {
    const uint32_t n = t.colCount;
    const int64_t frame = int64_t(t.spacing) * (n + 1) + 2 * int64_t(t.border);
    int64_t target;
    if (t.width > 0) {
        target = t.percent ? int64_t(room) * std::min(t.width, 1000) / 100 : t.width;
        // A given width cannot press the table below its narrowest content.
        target = std::max<int64_t>(target, t.minWidth);
    } else {
        // Without a width the table takes the room, within its limits. With a minimum of 100 and a
        // maximum of 400, a room of 250 gives 250, one of 800 gives 400 and one of 50 gives 100.
        target = std::clamp<int64_t>(room, t.minWidth, std::max(t.minWidth, t.maxWidth));
    }
    int64_t inner = std::max<int64_t>(0, target - frame);
    t.colWidth.assign(n, 0);
    // Percent columns first, at least their minimum.
    int64_t left = inner;
    std::vector<uint32_t> flexible;
    int64_t minSum = 0, maxSum = 0;
    for (uint32_t k = 0; k < n; ++k) {
        if (t.colPercent[k] > 0) {
            const int64_t percent = t.colPercent[k];
            const int64_t w = std::max<int64_t>(t.colMin[k], inner * percent / 100);
            t.colWidth[k] = Clamp32(w);
            left -= w;
        } else {
            flexible.push_back(k);
            minSum += t.colMin[k];
            maxSum += t.colMax[k];
        }
    }
    // Percent columns can take more than there is; the others then fall back to their minimum.
    left = std::max<int64_t>(left, 0);
    if (!flexible.empty()) {
        if (left <= minSum) {
            for (uint32_t k : flexible) t.colWidth[k] = t.colMin[k];
        } else if (left <= maxSum) {
            // Between the two: each column gets its minimum and a share of
            // the rest by how much more it would take.
            const int64_t span = maxSum - minSum, give = left - minSum;
            // Running totals again keep the sum exact. Minimums of 20 and 20, maximums of 50 and
            // 80 and 100 to share leave 60 to give over a span of 90: 20 and 40, so the widths are
            // 40 and 60.
            int64_t given = 0, acc = 0;
            for (uint32_t k : flexible) {
                acc += t.colMax[k] - t.colMin[k];
                const int64_t upto = span > 0 ? give * acc / span : 0;
                t.colWidth[k] = Clamp32(t.colMin[k] + (upto - given));
                given = upto;
            }
        } else {
            // More room than the widest content takes (a width was given):
            // the columns grow by their widest content.
            const int64_t extra = left - maxSum;
            int64_t given = 0, acc = 0;
            for (size_t i = 0; i < flexible.size(); ++i) {
                const uint32_t k = flexible[i];
                // Maximums of 50 and 150 with an extra of 100 grow by 25 and 75. When no column
                // has any content width, each counts as 1 and the extra is shared evenly.
                acc += maxSum > 0 ? t.colMax[k] : 1;
                const int64_t whole = maxSum > 0 ? maxSum : int64_t(flexible.size());
                const int64_t upto = extra * acc / whole;
                t.colWidth[k] = Clamp32(t.colMax[k] + (upto - given));
                given = upto;
            }
        }
    }
    t.colX.assign(n, 0);
    int64_t x = int64_t(t.border) + t.spacing;
    for (uint32_t k = 0; k < n; ++k) {
        t.colX[k] = Clamp32(x);
        x += int64_t(t.colWidth[k]) + t.spacing;
    }
    // Summed from the real column widths, so the box can be wider than target when the minimums
    // need it.
    t.boxWidth = Clamp32(x + t.border);
}

// Documented in table_layout.h
void NoteMeasured(LayoutPass& pass) {
    // penX is a view coordinate; with scrollX added and the box's left edge taken off it is the
    // width reached in the box. The maximum keeps the longest line.
    pass.measureRight =
        std::max<int64_t>(pass.measureRight, int64_t(pass.penX) + pass.layout.scrollX - pass.boxLeft);
    pass.measureBottom = std::max<int64_t>(pass.measureBottom, int64_t(pass.lineTop) + pass.lineExtent);
}

// Documented in table_layout.h
void DrawOpenTableGrids(LayoutPass& pass) {
    // From the outermost table inwards, so that inner grids lie over outer ones.
    for (int i = 0; i < pass.tables.depth; ++i)
        if (pass.tables.frames[i].top != INT32_MIN) DrawGrid(pass, pass.tables.frames[i]);
}

// Documented in table_layout.h
bool ApplyTableRule(LayoutPass& pass, const HtmlElement& element) {
    TableStack& stack = pass.tables;
    // A line never runs from outside a grid into a cell, or from one cell
    // into the next.
    if (!pass.measuring && (element.kind == ELEM_TABLE || element.kind == ELEM_CAPTION ||
                            element.kind == ELEM_TD || element.kind == ELEM_TH))
        FlushLine(pass);
    switch (element.kind) {
        case ELEM_TABLE:
            if (element.isStart) return TableStart(pass, element);
            // Looked at before the frames, because flat tables lie inside the innermost framed one
            // and their end tags come first.
            if (stack.flatDepth > 0) {
                --stack.flatDepth;
                return false;
            }
            // Compared by address with the end found by ReadTableStructure, so a stray end tag
            // does not close the table.
            if (stack.depth > 0 && stack.frames[stack.depth - 1].table->end == &element) {
                LeaveTable(pass);
                return true;
            }
            return false;
        case ELEM_CAPTION:
            if (stack.flatDepth > 0 || stack.depth == 0) return false;
            if (TableFrame& frame = stack.frames[stack.depth - 1]; frame.table->captionEnd == &element) {
                if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
                // The caption had narrowed the box to the table's width; the surrounding box must
                // be back before PlaceGrid works out the room and alignment.
                pass.boxed = frame.savedBoxed;
                pass.boxLeft = frame.savedBoxLeft;
                pass.boxRight = frame.savedBoxRight;
                pass.indent = frame.savedIndent;
                pass.penX = pass.LineStartX();
                PlaceGrid(pass, frame);
            }
            return true;
        case ELEM_TR:
        case ELEM_THEAD:
        case ELEM_TBODY:
        case ELEM_TFOOT:
            // Rows and sections need no action in a framed table, because the structure was read
            // beforehand. In a flat one, false leaves the tag to the caller.
            return stack.flatDepth == 0 && stack.depth > 0;
        case ELEM_TD:
        case ELEM_TH: {
            if (stack.flatDepth > 0 || stack.depth == 0) return false;
            TableFrame& frame = stack.frames[stack.depth - 1];
            // A cell's end tag moves nothing; the next cell or the end of the table sets the pen.
            if (!element.isStart) return true;
            const std::vector<TableCellBox>& cells = frame.table->cells;
            // Cells are met in the order they were read, so one index is enough. A tag that is not
            // the next entry, such as a cell dropped for lack of columns, is passed over without
            // moving the index.
            if (frame.nextCell >= cells.size() || cells[frame.nextCell].start != &element) return true;
            if (frame.top == INT32_MIN) PlaceGrid(pass, frame);  // a caption without its end tag
            EnterCell(pass, frame, cells[frame.nextCell]);
            ++frame.nextCell;
            return true;
        }
        default:
            return false;
    }
}
