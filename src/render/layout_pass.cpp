#include "render/layout_pass.h"

#include <algorithm>
#include <cstdlib>

#include "doc/app_settings.h"
#include "doc/tag_attributes.h"
#include "doc/tag_table.h"
#include "render/block_boxes.h"
#include "render/block_rules.h"
#include "render/inline_objects.h"
#include "render/layout_memo.h"
#include "render/layout_pen.h"
#include "render/link_rules.h"
#include "render/page_fonts.h"
#include "render/print_hooks.h"
#include "render/style_fonts.h"
#include "render/table_layout.h"
#include "render/text_positions.h"
#include "render/text_runs.h"

namespace {

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
constexpr ColorRef kPaperWhite = MakeRgb(255, 255, 255);
// Lines this far outside the band are still drawn (tall lines reach into it).
constexpr int kBandMargin = 100;

}  // namespace

namespace {

// The rule of the element's kind.
void ApplyKindRule(LayoutPass& pass, const HtmlElement& element) {
    if (ApplyTableRule(pass, element)) return;
    if (BlockKindOf(element.kind).layout != BlockLayout::None) {
        ApplyBlockRule(pass, element);
        return;
    }
    switch (element.kind) {
        case ELEM_TITLE:
            pass.inTitle = element.isStart ? 1 : 0;
            break;
        case ELEM_PRE:
        case ELEM_PLAINTEXT:
            ApplyPreformatRule(pass, element);
            break;
        case ELEM_FONT:
        case ELEM_TT:
        case ELEM_CODE:
        case ELEM_SAMP:
        case ELEM_B:
        case ELEM_EM:
        case ELEM_STRONG:
        case ELEM_I:
        case ELEM_VAR:
            ApplyStyleRule(pass, element);
            break;
        case ELEM_ANCHOR:
            ApplyAnchorRule(pass, element);
            break;
        case ELEM_CENTER:
            ApplyCenterRule(pass, element);
            break;
        case ELEM_IMG:
            ApplyImageRule(pass, element);
            pass.cellStart = 0;  // the gap went to what was placed
            break;
        case ELEM_SVG:
            // An inline SVG is a picture at its start tag.
            if (element.isStart) ApplyImageRule(pass, element);
            break;
        case ELEM_INPUT:
            ApplyInputRule(pass, element);
            pass.cellStart = 0;  // the gap went to what was placed
            break;
        case ELEM_SELECT:
            ApplySelectRule(pass, element);
            pass.cellStart = 0;  // the gap went to what was placed
            break;
        case ELEM_TEXTAREA:
            ApplyTextAreaRule(pass, element);
            pass.cellStart = 0;  // the gap went to what was placed
            break;
        case ELEM_TEXT:
            ApplyTextRule(pass, element);
            break;
        default:
            break;  // tags without a rule
    }
}

}  // namespace

// Documented in layout_pass.h
void ApplyElementRule(LayoutPass& pass, const HtmlElement& element) {
    if (!pass.document.boxStyles.events.empty())
        ApplyBoxedRule(pass, element);
    else
        ApplyElementKindRule(pass, element);
}

// Documented in layout_pass.h
void ApplyElementKindRule(LayoutPass& pass, const HtmlElement& element) {
    if (pass.document.flowStyles.Empty() || element.kind == ELEM_TEXT) {
        ApplyKindRule(pass, element);
        return;
    }
    if (ApplyFlowBefore(pass, element)) return;
    ApplyKindRule(pass, element);
    ApplyFlowAfter(pass, element);
}

namespace {

LayoutSnapshot TakeSnapshot(const LayoutPass& pass, HtmlElement* element, uint32_t ordinal) {
    const PageLayout& layout = pass.layout;
    LayoutSnapshot s;
    s.element = element;
    s.ordinal = ordinal;
    s.maxReachY = pass.maxReachY;
    s.lineHeight = pass.lineHeight;
    s.extraLeading = layout.extraLeading;
    s.inTitle = pass.inTitle;
    s.blockStyle = pass.blockStyle;
    s.lineAlign = pass.lineAlign;
    s.fixedDepth = pass.fixedDepth;
    s.inPre = pass.inPre;
    s.inPlain = pass.inPlain;
    s.firstPageBreak = pass.firstPageBreak;
    s.list = pass.list;
    s.itemStart = pass.itemStart;
    s.blockAlign = pass.blockAlign;
    s.flow = pass.flow;
    s.currentLink = pass.currentLink;
    s.currentStyle = pass.currentStyle;
    s.textColour = pass.textColour;
    s.fontSizeDelta = layout.fontSizeDelta;
    s.boldOn = layout.boldOn;
    s.italicOn = layout.italicOn;
    s.underlineOn = layout.underlineOn;
    s.boxed = pass.boxed;
    s.boxLeft = pass.boxLeft;
    s.boxRight = pass.boxRight;
    s.tables = pass.tables;
    s.floats = pass.floats;
    s.boxPen = pass.boxPen;
    return s;
}

// startOfWalk: the walk begins at the snapshot, so the boxes and grids it
// starts inside are drawn first; a walk that jumps ahead to a snapshot (a
// float's skip) has drawn them already, and drawing them again would cover
// what it drew.
void RestoreSnapshot(LayoutPass& pass, const LayoutSnapshot& s, bool startOfWalk = true) {
    PageLayout& layout = pass.layout;
    pass.lineHeight = s.lineHeight;
    layout.extraLeading = s.extraLeading;
    pass.inTitle = s.inTitle;
    pass.blockStyle = s.blockStyle;
    pass.lineAlign = s.lineAlign;
    pass.fixedDepth = s.fixedDepth;
    pass.inPre = s.inPre;
    pass.inPlain = s.inPlain;
    pass.firstPageBreak = s.firstPageBreak;
    pass.list = s.list;
    pass.itemStart = s.itemStart;
    pass.blockAlign = s.blockAlign;
    pass.flow = s.flow;
    pass.currentLink = s.currentLink;
    SelectStyleFont(pass, s.currentStyle);
    pass.textColour = s.textColour;
    pass.dc.SetTextColor(s.textColour);
    layout.fontSizeDelta = s.fontSizeDelta;
    layout.boldOn = s.boldOn;
    layout.italicOn = s.italicOn;
    layout.underlineOn = s.underlineOn;
    pass.boxed = s.boxed;
    pass.boxLeft = s.boxLeft;
    pass.boxRight = s.boxRight;
    pass.tables = s.tables;
    pass.floats = s.floats;
    pass.boxPen = s.boxPen;
    if (!startOfWalk) return;
    DrawOpenBoxes(pass);
    // The grids the walk starts inside are drawn now: their start tags lie
    // before the walk.
    DrawOpenTableGrids(pass);
}

// The last snapshot before which nothing can draw in the band: every line
// before it lies more than the band margin above the band's top.
const LayoutSnapshot* ChooseSnapshot(const LayoutMemo& memo, const LayoutPass& pass) {
    if (memo.snapshots.empty()) return nullptr;
    int64_t limit = int64_t(pass.clip.top) - kBandMargin + pass.layout.scrollY;  // document y
    // maxReachY never decreases along the list (line tops only move down on a
    // full pass), so the usable snapshots are a prefix.
    auto it = std::partition_point(memo.snapshots.begin(), memo.snapshots.end(),
                                   [&](const LayoutSnapshot& s) { return int64_t(s.maxReachY) < limit; });
    if (it == memo.snapshots.begin()) return nullptr;
    return &*(it - 1);
}

bool OutOfBand(const HtmlElement& e, const LayoutPass& pass) {
    int64_t scrollY = pass.layout.scrollY;
    int64_t top = int64_t(pass.clip.top) - kBandMargin;
    int64_t bottom = int64_t(pass.clip.bottom) + kBandMargin;
    // Text moved down to its line's baseline is drawn below where it was
    // laid out, by at most the memo's deepest drop.
    if (e.endY - scrollY < top - pass.layout.layoutMemo.deepestDrop) return true;
    return e.startLineTop - scrollY > bottom && e.startY - scrollY > bottom;
}

// The ColorRef of a page colour (0xAARRGGBB) laid over under by its alpha.
ColorRef OverBackground(std::uint32_t colour, ColorRef under) {
    const unsigned alpha = colour >> 24;
    auto mix = [&](unsigned top, unsigned bottom) {
        return std::uint8_t((top * alpha + bottom * (255 - alpha) + 127) / 255);
    };
    return MakeRgb(mix((colour >> 16) & 0xFF, RedOf(under)), mix((colour >> 8) & 0xFF, GreenOf(under)),
                   mix(colour & 0xFF, BlueOf(under)));
}

int Luminance(ColorRef c) {
    return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000;
}

// Text whose colour stands this close to its background (in luminance) is
// drawn in the viewer's colour instead: the page may have meant it for a
// block background that is not drawn, and it would be unreadable.
constexpr int kLeastContrast = 48;

// Runs the text rule for the run at ordinal in what the page's styles give
// it, for this run only: its font, and on the screen the glyphs' colour and
// the background behind them (print keeps black on white).
void ApplyTextInPageStyle(LayoutPass& pass, const HtmlElement& e, std::size_t ordinal) {
    const DocumentContent& document = pass.document;
    const std::uint8_t font = document.TextFontAt(ordinal);
    const std::uint32_t colour = pass.printingPass ? 0 : document.TextColourAt(ordinal);
    const std::uint32_t background = pass.printingPass ? 0 : document.TextBackgroundAt(ordinal);
    PageFontRun fonts = BeginPageFontRun(pass, ordinal);
    if (font != 0 || fonts.active) {
        DropRunFont(pass);
        pass.pageFont = font;
        MakeRunFont(pass);
    }
    PlacePageFontLine(pass, fonts);
    const ColorRef textColour = pass.textColour;
    const ColorRef runBackground = pass.background;
    // A line takes the alignment in force when it opens, so the lines this
    // run begins take the run's (its block's, inherited).
    const std::uint8_t lineAlign = pass.lineAlign;
    if (const std::uint8_t align = document.TextAlignAt(ordinal)) pass.lineAlign = std::uint8_t(align - 1);
    if (background != 0) pass.background = OverBackground(background, runBackground);
    if (colour != 0) {
        const ColorRef glyphs = OverBackground(colour, pass.background);
        if (std::abs(Luminance(glyphs) - Luminance(pass.background)) >= kLeastContrast)
            pass.textColour = glyphs;
    }
    pass.dc.SetTextColor(pass.textColour);
    pass.dc.SetBkColor(pass.background);
    ApplyElementRule(pass, e);
    pass.lineAlign = lineAlign;
    pass.textColour = textColour;
    pass.background = runBackground;
    pass.dc.SetTextColor(textColour);
    pass.dc.SetBkColor(runBackground);
    EndPageFontRun(pass, fonts);
    if (font != 0 || fonts.active) {
        // The run's font goes with the run: a run font made here for the
        // tags in force would stay selected for whatever comes next (a run
        // without page styles draws in the font it finds), which a repaint
        // that starts later would not find.
        DropRunFont(pass);
        pass.pageFont = 0;
    }
}

}  // namespace

LayoutPass::LayoutPass(DeviceContext& context, DocumentContent& doc, PageLayout& record,
                       const PassInputs& given, PassResult& found)
    : dc(context), document(doc), layout(record), inputs(given), result(found) {}

// Documented in layout_pen.h
int32_t LayoutPass::LineStartX() const {
    const int64_t inset = boxPen.depth > 0 ? BoxInsetLeft(*this) : 0;
    const int32_t base =
        boxed ? Clamp16(int64_t(boxLeft) + indent + inset - layout.scrollX)
              : Clamp16(int64_t(layout.layoutRect.left) + indent + inset + 12 - layout.scrollX);
    return floats.Active() ? FloatLineStart(*this, base) : base;
}
// Documented in layout_pen.h
int32_t LayoutPass::WrapLimit() const {
    const int64_t inset = boxPen.depth > 0 ? BoxInsetRight(*this) : 0;
    const int32_t base = boxed ? Clamp16(int64_t(boxRight) - inset - layout.scrollX)
                               : Clamp16(int64_t(layout.layoutRect.right) - inset - layout.scrollX - 12);
    return floats.Active() ? FloatWrapLimit(*this, base) : base;
}
// Documented in layout_pen.h
void LayoutPass::SetPenX(int64_t x) {
    penX = Clamp16(x);
    cellFresh = false;
    if (measuring) {
        NoteMeasured(*this);
        return;
    }
    if (!fullPass) return;  // only a full pass collects its lines
    if (line.open && line.lineTop == lineTop && line.cell == LineCellOf(*this)) {
        if (penX > line.right) line.right = penX;
        return;
    }
    NoteLinePen(*this);
}
// Documented in layout_pen.h
void LayoutPass::AddPenY(int64_t step) {
    penY = Clamp32(int64_t(penY) + step);
}

// Documented in layout_pen.h
void LayoutPass::NewLine(int64_t step) {
    // A cell's gap stands for the blank before its first run only when that
    // run follows on the gap's line.
    cellStart = 0;
    if (cellFresh) step = 0;
    const int64_t boxSpace = boxPen.pendingBelow > 0 ? TakeBoxSpaceBelow(*this) : 0;
    AddPenY(step + boxSpace);
    lineTop = penY;
    lineExtent = lineHeight;
    // The line start may depend on the line's height beside floats.
    penX = LineStartX();
    if (floats.Active()) FloatsMoveBelow(*this);
    if (boxSpace > 0) NoteBoxSpaceTaken(*this);
}

// Documented in layout_pen.h
bool LayoutPass::isVisible(int32_t y) const {
    return isVisibleWith(y, lineHeight, lineExtent);
}

// Documented in layout_pen.h
bool LayoutPass::isVisibleWith(int64_t y, int height, int extent) const {
    if (measuring) return false;
    // A cell wholly beside the band (a row wider than the window) draws nothing.
    if (boxed && (int64_t(boxLeft) - layout.scrollX > int64_t(clip.right) + kBandMargin ||
                  int64_t(boxRight) - layout.scrollX < int64_t(clip.left) - kBandMargin))
        return false;
    if (printingPass) {
        // A page after the first begins with the line a break moved to 15
        // below its top; a line above that one was printed on the page
        // before (when lines are 3 pixels or less, it would still be below
        // the first page's 12).
        const int64_t top = int64_t(clip.top) + (layout.scrollY > 0 ? 15 : 12);
        return top <= y && y < int64_t(clip.bottom) - height - 42;
    }
    // A picture can make a line taller than the margin; the text after it
    // stands on the line's bottom (lineExtent - lineHeight below its top).
    // Such text is drawn when that lowest position reaches the margin, so a
    // band over the lower part of a tall line still gets it.
    const int64_t lowest = y + std::max(0, extent - height);
    return int64_t(clip.top) - kBandMargin <= lowest && y < int64_t(clip.bottom) + kBandMargin;
}

// Documented in layout_pen.h
bool LayoutPass::StopCheck() {
    if (measuring) return false;
    // Inside a grid the cells after this one go back up to their row's top:
    // the walk may end only once the current row starts below the band.
    const bool rowBelow =
        tables.depth == 0 || int64_t(tables.frames[0].rowTop) - layout.scrollY >= clip.bottom;
    if (!fullPass && lineTop >= clip.bottom && rowBelow && FloatsLetStop(*this)) ended = true;
    return ended;
}

// Documented in layout_pen.h
bool LayoutPass::GuardedLineBreak() {
    NewLine(lineHeight);
    if (printingPass && !measuring && PageBreakCheck(*this)) {
        ended = true;
        return false;
    }
    if (StopCheck()) return false;
    lineExtent = lineHeight;
    return true;
}

// Documented in layout_pen.h
void LayoutPass::Reach(int64_t viewY) {
    if (measuring) return;
    int32_t y = Clamp32(viewY + layout.scrollY);
    if (y > maxReachY) maxReachY = y;
}

// Documented in layout_pass.h
PassResult RunLayoutPass(DeviceContext& dc, DocumentContent& document, PageLayout& layout,
                         const PassInputs& inputs) {
    PassResult result;
    LayoutPass pass(dc, document, layout, inputs, result);
    pass.fullPass = layout.relayoutPending;
    pass.printingPass = inputs.printing;
    pass.clip = inputs.band ? *inputs.band : layout.layoutRect;

    layout.fontSizeDelta = 0;
    layout.boldOn = 0;
    layout.italicOn = 0;
    layout.underlineOn = 0;
    pass.lineHeight = layout.lineHeight;
    pass.SetPenX(int64_t(layout.layoutRect.left) + 12 - layout.scrollX);
    pass.penY = Clamp32(int64_t(layout.layoutRect.top) + 12 - layout.scrollY);
    pass.lineTop = pass.penY;
    pass.lineExtent = pass.lineHeight;
    pass.currentStyle = layout.currentFont ? int(layout.currentFont - layout.styleFont) : int(STYLE_NORMAL);

    // The page's block boxes are drawn under their lines from a bottom a
    // full pass learns only at their end: such a pass draws nothing, and
    // the repaint of its band after it draws.
    const bool drawAfter = pass.fullPass && !pass.printingPass && BoxesHaveInk(document);
    if (drawAfter) dc.SetDrawingEnabled(false);
    pass.textColour = pass.printingPass ? kBlack : layout.screenText;
    dc.SetTextColor(pass.textColour);
    pass.background = pass.printingPass ? kPaperWhite : layout.screenBackground;
    dc.SetBkColor(pass.background);
    {
        // The font the view selected for the pass.
        DeviceFont* selected = dc.SelectFont(nullptr);
        dc.SelectFont(selected);
        pass.selectedFont = selected;
    }

    LayoutMemo& memo = layout.layoutMemo;
    HtmlElement* element = document.elementHead;
    uint32_t ordinal = 0;
    bool useMemo = false;
    if (pass.fullPass) {
        memo.Reset(document.elementHead);
    } else if (memo.Valid(document.elementHead)) {
        useMemo = true;
        pass.useMemo = true;
        if (const LayoutSnapshot* snapshot = ChooseSnapshot(memo, pass)) {
            RestoreSnapshot(pass, *snapshot);
            element = snapshot->element;
            ordinal = snapshot->ordinal;
        }
    }

    const int64_t scrollY = layout.scrollY;
    bool reachedAny = false;
    // The blank rule's marks of white space that made no run, from the
    // first element walked on; and the id targets, placed by full passes
    // (which walk from the head) as their elements are reached.
    const std::vector<uint32_t>& whiteAfter = document.whiteAfter;
    size_t whiteIndex =
        size_t(std::lower_bound(whiteAfter.begin(), whiteAfter.end(), ordinal) - whiteAfter.begin());
    HtmlAnchor* idCursor = pass.fullPass ? document.anchorHead : nullptr;
    // The rightmost pen position any element left (page x): the page's width
    // as the horizontal scroll bar needs it.
    int64_t widest = 0;
    const bool pageStyled = !document.textColours.empty() || !document.textBackgrounds.empty() ||
                            !document.textFonts.empty() || !document.textAligns.empty() ||
                            !document.fontStyles.empty();
    const bool floatsShown = !document.floatStyles.empty();
    CarriedStates::Reader carried(memo.carried);
    // A repaint below its band in a float's column goes on from the last
    // snapshot inside the float (FloatSkipLast).
    const LayoutSnapshot* resume = nullptr;
    for (; element; element = resume ? resume->element : element->next,
                    ordinal = resume ? resume->ordinal : ordinal + 1, resume = nullptr) {
        HtmlElement& e = *element;
        if (pass.floats.open.size()) FloatsBeforeElement(pass, ordinal);
        if (pass.fullPass) {
            if (ordinal % kSnapshotInterval == 0)
                memo.snapshots.push_back(TakeSnapshot(pass, element, ordinal));
            e.startX = Clamp16(int64_t(pass.penX) + layout.scrollX);
            e.startIndent = pass.indent;
            e.startLineTop = Clamp32(pass.lineTop + scrollY);
            e.startY = Clamp32(pass.penY + scrollY);
            memo.carried.push_back(CaptureCarried(pass));
        } else {
            // Text outside the band is neither measured nor drawn; tags are
            // always run, because they carry fonts, modes and list state.
            // (Anchors are run too: skipping a link's start tag would lose
            // its colour and underline for text that reaches into the band.)
            if ((e.kind == ELEM_TEXT || e.kind == ELEM_INPUT) && OutOfBand(e, pass)) continue;
            pass.penY = Clamp32(e.startY - scrollY);
            pass.lineTop = Clamp32(e.startLineTop - scrollY);
            pass.SetPenX(int64_t(e.startX) - layout.scrollX);
            pass.indent = e.startIndent;
            if (useMemo && ordinal < memo.carried.size()) RestoreCarried(pass, carried.At(ordinal));
        }
        if (floatsShown) FloatsAtElement(pass, e, ordinal);

        pass.element = &e;
        pass.ordinal = ordinal;
        pass.positionsWanted = false;
        // What the page's styles remove takes no room and makes nothing: no
        // text, no link box, no target, no control.
        const uint8_t hidden = document.HiddenAt(ordinal);
        pass.inkless = hidden == kHiddenInkless;
        if (hidden != kHiddenNone) {
            if (inputs.textProbe) inputs.textProbe->Element(e, ordinal);
            if (e.kind == ELEM_TEXT && pageStyled)
                ApplyTextInPageStyle(pass, e, ordinal);
            else
                ApplyElementRule(pass, e);
            if (pass.ended) break;
        }
        reachedAny = true;
        while (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] < ordinal) ++whiteIndex;
        if (whiteIndex < whiteAfter.size() && whiteAfter[whiteIndex] == ordinal) pass.whiteSeen = 1;
        while (idCursor && idCursor->element == &e) {
            if (hidden != kHiddenNone && IsIdTarget(*idCursor)) PlaceFragmentTarget(pass, *idCursor);
            idCursor = idCursor->next;
        }

        if (pass.fullPass) {
            widest = std::max<int64_t>({widest, int64_t(pass.penX) + layout.scrollX, pass.tableRight});
            e.endY = Clamp32(pass.penY + scrollY);
            pass.Reach(pass.penY);
            pass.Reach(int64_t(pass.lineTop) + pass.lineExtent);
        }
        if (pass.printingPass && PageBreakCheck(pass)) {
            pass.ended = true;
            break;
        }
        if (pass.StopCheck()) break;
        uint32_t floatLast = 0;
        if (useMemo && floatsShown && !inputs.textProbe && FloatSkipLast(pass, floatLast)) {
            const auto after =
                std::upper_bound(memo.snapshots.begin(), memo.snapshots.end(), floatLast,
                                 [](uint32_t o, const LayoutSnapshot& s) { return o < s.ordinal; });
            if (after != memo.snapshots.begin() && (after - 1)->ordinal > ordinal + 1) {
                resume = &*(after - 1);
                RestoreSnapshot(pass, *resume, false);
            }
        }
    }

    if (floatsShown) FloatsEndPass(pass);
    if (pass.fullPass) {
        KeepOpenBoxBottoms(pass);
        memo.complete = !pass.ended;
        if (!pass.printingPass) layout.pageWidth = Clamp32(widest);
        // The range after the last element (each element's end sets it; only
        // the last value stays): the page height plus six normal-style lines
        // less the window height, at least 1.
        if (reachedAny) {
            int64_t points = inputs.settings->stylePointSize[STYLE_NORMAL];
            int64_t f = 6 * points * layout.screenLogPixelsY / 72;
            int64_t range =
                int64_t(pass.penY) + scrollY + layout.layoutRect.top + f - layout.layoutRect.bottom;
            layout.maxScrollY = Clamp32(std::max<int64_t>(1, range));
            result.rangeFound = true;
            result.maxScrollY = layout.maxScrollY;
        }
    }
    FlushLine(pass);
    if (pass.printingPass) EndPrintingPass(pass);

    DropRunFont(pass);
    layout.penX = pass.penX;
    layout.penY = pass.penY;
    layout.lineHeight = pass.lineHeight;
    if (drawAfter) {
        dc.SetDrawingEnabled(true);
        const auto penX = layout.penX;
        const auto penY = layout.penY;
        const auto lineHeight = layout.lineHeight;
        PassInputs repaint = inputs;
        repaint.textProbe = nullptr;
        layout.relayoutPending = false;
        RunLayoutPass(dc, document, layout, repaint);
        layout.relayoutPending = true;
        layout.penX = penX;
        layout.penY = penY;
        layout.lineHeight = lineHeight;
    }
    return result;
}
