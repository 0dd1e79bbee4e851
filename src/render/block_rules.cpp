#include "render/block_rules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "doc/app_settings.h"
#include "doc/flow_styles.h"
#include "doc/tag_table.h"
#include "render/layout_pen.h"
#include "render/page_flow.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
// Left indent of one list level, and of a definition, on screen.
constexpr int kListIndent = 20;

// The indent step of the pass: on paper the screen's step scaled by the
// printer's pixels per inch across over the screen's, as pictures and
// fonts are, so that an indent keeps its screen size when printed.
int16_t IndentStep(LayoutPass& pass) {
    if (!pass.printingPass) return kListIndent;
    const int screen = pass.layout.screenLogPixelsY;
    const int printer = pass.dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    if (screen <= 0 || printer <= 0) return kListIndent;
    return Clamp16(int64_t(kListIndent) * printer / screen);
}

// The alignment an element's align attribute asks for (the parser keeps
// "center", "right" or "left" as its text), or -1 when it has none.
int AlignOf(const HtmlElement& element) {
    if (element.text.IsNull()) return -1;
    const std::string_view value = element.text.view();
    if (value == "center") return 1;
    if (value == "right") return 2;
    return 0;
}

// The end of an aligned paragraph or heading: its lines are done, the
// alignment around it comes back.
void EndParagraphAlign(LayoutPass& pass) {
    BlockAlign& align = pass.blockAlign;
    if (!align.inParagraph) return;
    pass.lineAlign = align.aroundParagraph;
    align.inParagraph = 0;
}

// The start of a paragraph or heading: the one before it ends, and its own
// align attribute, if any, aligns its lines.
void StartParagraphAlign(LayoutPass& pass, const HtmlElement& element) {
    EndParagraphAlign(pass);
    const int align = AlignOf(element);
    if (align < 0) return;
    pass.blockAlign.aroundParagraph = pass.lineAlign;
    pass.blockAlign.inParagraph = 1;
    pass.lineAlign = std::uint8_t(align);
}

// A DIV or CENTER opens (align: what it asks for, -1 nothing) or closes;
// each end returns to the alignment around its start.
void NestedAlign(LayoutPass& pass, bool start, int align) {
    BlockAlign& state = pass.blockAlign;
    EndParagraphAlign(pass);
    if (start) {
        if (state.depth < kAlignLevels) state.saved[state.depth] = pass.lineAlign;
        if (state.depth < INT16_MAX) ++state.depth;
        if (align >= 0) pass.lineAlign = std::uint8_t(align);
        return;
    }
    if (state.depth == 0) return;  // an end without a start
    --state.depth;
    if (state.depth < kAlignLevels) pass.lineAlign = state.saved[state.depth];
}

// Marks the pen's line as the first line of an item, a definition or a cell.
void MarkItemStart(LayoutPass& pass) {
    pass.itemStart.lineTop = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
}

// Whether nothing has been placed since an item began: the pen is at the
// start of the item's first line.
bool AtItemStart(const LayoutPass& pass) {
    return pass.itemStart.lineTop != INT32_MIN && pass.penX == pass.LineStartX() &&
           int64_t(pass.lineTop) + pass.layout.scrollY == pass.itemStart.lineTop;
}

void SetBlack(LayoutPass& pass) {
    pass.textColour = pass.printingPass ? kBlack : pass.layout.screenText;
    pass.dc.SetTextColor(pass.textColour);
}

// lineHeight = cell height of the selected font + extraLeading; lineExtent too.
void LineHeightFromFont(LayoutPass& pass, bool setExtent) {
    pass.lineHeight = Clamp16(int64_t(SelectedCellHeight(pass)) + pass.layout.extraLeading);
    if (setExtent) pass.lineExtent = pass.lineHeight;
}

void HeadingRule(LayoutPass& pass, const HtmlElement& element) {
    int64_t lh = pass.lineHeight;
    PageLayout& view = pass.layout;
    pass.fixedDepth = 0;
    if (element.isStart)
        StartParagraphAlign(pass, element);
    else
        EndParagraphAlign(pass);
    if (element.isStart) {
        pass.blockStyle = int16_t(STYLE_HEADER1 + (element.kind - ELEM_H1));
        SelectStyleFont(pass, pass.blockStyle);
        SetBlack(pass);
        if (!AtItemStart(pass)) pass.NewLine(2 * lh);
    } else {
        pass.blockStyle = STYLE_NORMAL;
        SelectStyleFont(pass, STYLE_NORMAL);
        SetBlack(pass);
        pass.NewLine(lh);
    }
    LineHeightFromFont(pass, true);
    if (view.fontSizeDelta > 0) {
        pass.lineHeight = Clamp16(int64_t(PointsToPixels(view.fontSizeDelta, view.screenLogPixelsY)) +
                                  SelectedCellHeight(pass) + pass.layout.extraLeading);
    } else if (view.fontSizeDelta < 0) {
        pass.AddPenY(-int64_t(PointsToPixels(view.fontSizeDelta, view.screenLogPixelsY)));
    }
}

// A screen leading as the pass uses it: scaled to the printer on paper.
int16_t PassLeading(const LayoutPass& pass, int16_t screenLeading) {
    if (!pass.printingPass) return screenLeading;
    return DeviceLeading(screenLeading, pass.inputs.printerLogPixelsY, pass.layout.screenLogPixelsY);
}

void ParagraphRule(LayoutPass& pass) {
    if (pass.itemStart.inDefinition) pass.itemStart.definitionHeldBlock = 1;
    if (AtItemStart(pass)) return;
    const bool afterSectionBreak =
        pass.penX == pass.LineStartX() &&
        int64_t(pass.lineTop) + pass.layout.scrollY == pass.itemStart.sectionBreakTop;
    if (pass.lineHeight < 3) {
        int16_t extra = pass.layout.extraLeading;
        int64_t cell = SelectedCellHeight(pass);
        pass.lineHeight = Clamp16(extra > PassLeading(pass, kNormalLeading) ? cell : cell + extra);
    }
    pass.NewLine((afterSectionBreak ? 1 : 2) * int64_t(pass.lineHeight));
}

// LineIfMidLine for a DIV or CENTER tag, noting the line it broke to.
void SectionBreak(LayoutPass& pass) {
    if (pass.penX == pass.LineStartX()) return;
    pass.NewLine(pass.lineHeight);
    pass.itemStart.sectionBreakTop = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
}

void HorizontalRule(LayoutPass& pass) {
    FlushLine(pass);  // the rule is drawn after the line above it
    int64_t lh = pass.lineHeight;
    const ViewRect& layout = pass.layout.layoutRect;
    pass.AddPenY(lh * 7 / 5);
    pass.lineTop = pass.penY;
    bool visible;
    if (pass.measuring) {
        visible = false;
    } else if (pass.printingPass) {
        visible = int64_t(pass.clip.top) + 12 <= pass.lineTop &&
                  pass.lineTop < int64_t(pass.clip.bottom) - lh * 3 / 5 - 42;
    } else {
        visible =
            int64_t(pass.clip.top) - 100 <= pass.lineTop && pass.lineTop < int64_t(pass.clip.bottom) + 100;
    }
    if (visible) {
        // A raised rule: a black line with a white one two pixels below it,
        // across the page between the margins (indent and scrollX ignored).
        int left = layout.left + 12;
        int right = layout.right - 12;
        // In a float's column, or beside floats, the rule keeps to the lines' room.
        if (pass.floats.floatDepth > 0 || pass.floats.Active()) {
            left = pass.LineStartX();
            right = pass.WrapLimit();
        }
        pass.dc.SetROP2(PenMode::Black);
        pass.dc.MoveTo(left, pass.penY);
        pass.dc.LineTo(right, pass.penY);
        pass.dc.SetROP2(PenMode::White);
        pass.dc.MoveTo(left, Clamp32(int64_t(pass.penY) + 2));
        pass.dc.LineTo(right, Clamp32(int64_t(pass.penY) + 2));
    }
    pass.SetPenX(pass.LineStartX());
    pass.AddPenY(lh * 3 / 5);
    pass.lineTop = pass.penY;
    pass.lineExtent = Clamp16(lh);
    pass.Reach(pass.lineTop);
}

void FormRule(LayoutPass& pass, const HtmlElement& element) {
    SelectStyleFont(pass, STYLE_NORMAL);
    pass.NewLine(int64_t(pass.lineHeight) * 12 / 10);
    pass.layout.extraLeading = PassLeading(pass, element.isStart ? kFormLeading : kNormalLeading);
    LineHeightFromFont(pass, true);
}

// A new line when the pen is not already at a line start (no blank line).
void LineIfMidLine(LayoutPass& pass) {
    if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
}

void ListStart(LayoutPass& pass, int16_t kind) {
    ListState& list = pass.list;
    list.markerDone = 0;
    pass.indent = Clamp16(int64_t(pass.indent) + IndentStep(pass));
    // Nesting deeper than the 16 bits can count stays at the deepest level.
    if (list.listLevel < INT16_MAX) ++list.listLevel;
    // Levels beyond the tenth share its counter; opening one restarts it.
    if (int16_t* counter = list.CurrentCounter()) *counter = 0;
    list.listKind = kind;
}

void ListEnd(LayoutPass& pass) {
    ListState& list = pass.list;
    list.markerDone = 0;
    const bool atLineStart = pass.penX == pass.LineStartX();
    const int16_t step = IndentStep(pass);
    pass.indent = pass.indent > step ? int16_t(pass.indent - step) : int16_t(0);
    // A nested list only ends its last line (its item's text, or the next
    // item, goes on below it without a blank line); the outermost one always
    // moves to a new line.
    if (list.listLevel > 0 && atLineStart)
        pass.SetPenX(pass.LineStartX());
    else
        pass.NewLine(pass.lineHeight);
    if (list.listLevel == 0) {
        list.markedCount = 0;
        list.markedLevel = 0;
        list.listKind = 0;
    }
    // A surplus end tag leaves the level at -1 (outside any list), so the next
    // list opens at level 0 again.
    if (list.listLevel >= 0) --list.listLevel;
    list.listJustClosed = 1;
}

void ListItem(LayoutPass& pass) {
    ListState& list = pass.list;
    // After a nested list the pen already stands at a line start: the next
    // item takes that line instead of leaving it blank.
    if (!list.listJustClosed || pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
    list.listJustClosed = 0;
    list.markerDone = 0;
    MarkItemStart(pass);
    // An item outside any list has no counter to count.
    if (int16_t* counter = list.CurrentCounter()) {
        if (*counter < INT16_MAX) ++*counter;
    }
}

// A table cell: the cells of a row stay on its line, two average character
// widths apart, and wrap as text does when they do not fit. The cell's
// first text gets no separator blank (the gap stands for it).
void TableCell(LayoutPass& pass, const HtmlElement& element) {
    const bool start = element.isStart != 0;
    if (element.kind == ELEM_TH) pass.layout.boldOn = start ? 1 : 0;
    if (!start) return;
    if (pass.penX != pass.LineStartX()) {
        pass.SetPenX(int64_t(pass.penX) + 2 * int64_t(pass.dc.GetTextMetrics().aveCharWidth));
        pass.cellStart = 1;
    }
    MarkItemStart(pass);
}

}  // namespace

// Documented in block_rules.h
std::string NumberedLabel(const int16_t* counters, int level) {
    std::string label;
    int last = level < kListLevels ? level : kListLevels - 1;
    for (int i = 0; i <= last; ++i) {
        char piece[16];
        int value = counters[i];
        if (value >= 0 && value < 10) {
            std::snprintf(piece, sizeof piece, "%1d.", value);
            label.append(piece, std::min<size_t>(2, std::char_traits<char>::length(piece)));
        } else {
            std::snprintf(piece, sizeof piece, "%2d.", value);
            label.append(piece, std::min<size_t>(3, std::char_traits<char>::length(piece)));
        }
    }
    label.push_back(' ');
    return label;
}

// Documented in block_rules.h
void DrawListMarker(LayoutPass& pass) {
    ListState& list = pass.list;
    if (list.listJustClosed || list.markerDone) return;
    if (list.listLevel == list.markedLevel && list.CurrentCount() == list.markedCount) return;
    if (list.listKind == 0) return;
    std::string label = list.listKind < 0 ? std::string("* ") : NumberedLabel(list.itemCount, list.listLevel);
    if (pass.flow.marker != kMarkerAsList)
        label = FlowMarkerLabel(pass.flow.marker, list.CurrentCount(),
                                pass.inputs.textEncoding == TextEncoding::Utf8);
    list.markerDone = 1;
    int count = int(label.size());
    if (count > 0)
        LineText(pass, pass.penX, pass.penY, label.data(), count, pass.textColour, pass.background,
                 pass.isVisible(pass.lineTop));
    pass.SetPenX(int64_t(pass.penX) + pass.dc.GetTextExtent(label.data(), count));
    list.markedLevel = list.listLevel;
    list.markedCount = list.CurrentCount();
}

// Documented in block_rules.h
void ApplyBlockRule(LayoutPass& pass, const HtmlElement& element) {
    ApplyBlockLayout(pass, element, BlockKindOf(element.kind).layout);
}

// Documented in block_rules.h
void ApplyBlockLayout(LayoutPass& pass, const HtmlElement& element, BlockLayout layout) {
    bool start = element.isStart != 0;
    switch (layout) {
        case BlockLayout::Heading:
            HeadingRule(pass, element);
            break;
        case BlockLayout::Paragraph:
            if (start) {
                ParagraphRule(pass);
                StartParagraphAlign(pass, element);
            } else {
                EndParagraphAlign(pass);
            }
            break;
        case BlockLayout::LineBreak:
            if (start) pass.NewLine(pass.lineHeight);
            break;
        case BlockLayout::Address:
            pass.NewLine(pass.lineHeight);
            break;
        case BlockLayout::Quote:
            if (!(start && AtItemStart(pass))) pass.NewLine(2 * int64_t(pass.lineHeight));
            break;
        case BlockLayout::Rule:
            HorizontalRule(pass);
            break;
        case BlockLayout::Form:
            FormRule(pass, element);
            break;
        case BlockLayout::BulletList:
            if (start)
                ListStart(pass, -1);
            else
                ListEnd(pass);
            break;
        case BlockLayout::NumberedList:
            if (start)
                ListStart(pass, 1);
            else
                ListEnd(pass);
            break;
        case BlockLayout::ListItem:
            if (start) ListItem(pass);
            break;
        case BlockLayout::DefinitionList: {
            ItemStart& item = pass.itemStart;
            if (start) {
                if (item.definitionDepth < INT16_MAX) ++item.definitionDepth;
            } else if (item.definitionDepth > 1) {
                // A list inside a definition ends its last line only, and
                // the pen goes back to the enclosing definition's indent.
                --item.definitionDepth;
                pass.indent = Clamp16(int64_t(IndentStep(pass)) * item.definitionDepth);
                LineIfMidLine(pass);
                item.inDefinition = 1;
                item.definitionHeldBlock = 0;
                item.definitionClosedTop = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
            } else {
                item.definitionDepth = 0;
                pass.indent = 0;
                pass.NewLine(pass.lineHeight);
                item.inDefinition = 0;
                item.definitionHeldBlock = 0;
            }
            break;
        }
        case BlockLayout::DefinitionTerm:
            if (start) {
                ItemStart& item = pass.itemStart;
                const int16_t depth = item.definitionDepth;
                // A term after a definition that held paragraphs is set off
                // from it as a paragraph is. In a list inside a definition,
                // a term that starts the definition, or that follows a
                // nested list's end, takes the line the pen is on.
                const bool spaced = item.definitionHeldBlock != 0;
                const bool onLine = (depth > 1 && AtItemStart(pass)) ||
                                    (pass.penX == pass.LineStartX() &&
                                     int64_t(pass.lineTop) + pass.layout.scrollY == item.definitionClosedTop);
                pass.indent = depth > 1 ? Clamp16(int64_t(IndentStep(pass)) * (depth - 1)) : int16_t(0);
                if (!onLine || spaced)
                    pass.NewLine((spaced ? 2 : 1) * int64_t(pass.lineHeight));
                else
                    pass.SetPenX(pass.LineStartX());
                item.inDefinition = 0;
                item.definitionHeldBlock = 0;
                item.definitionClosedTop = INT32_MIN;
                MarkItemStart(pass);
            }
            break;
        case BlockLayout::DefinitionData:
            if (start) {
                const int16_t depth = pass.itemStart.definitionDepth;
                pass.indent = Clamp16(int64_t(IndentStep(pass)) * std::max<int16_t>(1, depth));
                pass.NewLine(pass.lineHeight);
                pass.itemStart.inDefinition = 1;
                pass.itemStart.definitionHeldBlock = 0;
                MarkItemStart(pass);
            }
            break;
        case BlockLayout::TableBlock:
            // A table that starts an item adds no break before it.
            if (!(start && AtItemStart(pass))) ParagraphRule(pass);  // start and end tags alike
            break;
        case BlockLayout::TableRow:
            if (start) LineIfMidLine(pass);
            break;
        case BlockLayout::TableCell:
            TableCell(pass, element);
            break;
        case BlockLayout::Section:
            SectionBreak(pass);  // start and end tags alike
            if (element.kind == ELEM_DIV) NestedAlign(pass, start, start ? AlignOf(element) : -1);
            break;
        case BlockLayout::None:
            break;
    }
}

// Documented in block_rules.h
void ApplyCenterRule(LayoutPass& pass, const HtmlElement& element) {
    SectionBreak(pass);
    NestedAlign(pass, element.isStart != 0, 1);
}
