#include "render/block_rules.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "doc/app_settings.h"
#include "doc/tag_table.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
// Left indent of one list level, and of a definition.
constexpr int kListIndent = 20;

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
    if (element.isStart) {
        SelectStyleFont(pass, STYLE_HEADER1 + (element.kind - ELEM_H1));
        SetBlack(pass);
        pass.NewLine(2 * lh);
    } else {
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

void ParagraphRule(LayoutPass& pass) {
    if (pass.lineHeight < 3) {
        int16_t extra = pass.layout.extraLeading;
        int64_t cell = SelectedCellHeight(pass);
        pass.lineHeight = Clamp16(extra > 3 ? cell : cell + extra);
    }
    pass.NewLine(2 * int64_t(pass.lineHeight));
}

void HorizontalRule(LayoutPass& pass) {
    int64_t lh = pass.lineHeight;
    const ViewRect& layout = pass.layout.layoutRect;
    pass.AddPenY(lh * 7 / 5);
    pass.lineTop = pass.penY;
    bool visible;
    if (pass.printingPass) {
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
    pass.layout.extraLeading = element.isStart ? kFormLeading : kNormalLeading;
    LineHeightFromFont(pass, true);
}

void ListStart(LayoutPass& pass, int16_t kind) {
    ListState& list = pass.list;
    list.markerDone = 0;
    pass.indent = Clamp16(int64_t(pass.indent) + kListIndent);
    // Nesting deeper than the 16 bits can count stays at the deepest level.
    if (list.listLevel < INT16_MAX) ++list.listLevel;
    // Levels beyond the tenth share its counter; opening one restarts it.
    if (int16_t* counter = list.CurrentCounter()) *counter = 0;
    list.listKind = kind;
}

void ListEnd(LayoutPass& pass) {
    ListState& list = pass.list;
    list.markerDone = 0;
    pass.indent = pass.indent > kListIndent ? int16_t(pass.indent - kListIndent) : int16_t(0);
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
    list.listJustClosed = 0;
    list.markerDone = 0;
    pass.NewLine(pass.lineHeight);
    // An item outside any list has no counter to count.
    if (int16_t* counter = list.CurrentCounter()) {
        if (*counter < INT16_MAX) ++*counter;
    }
}

// A new line when the pen is not already at a line start (no blank line).
void LineIfMidLine(LayoutPass& pass) {
    if (pass.penX != pass.LineStartX()) pass.NewLine(pass.lineHeight);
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
    list.markerDone = 1;
    int count = int(label.size());
    if (pass.isVisible(pass.lineTop)) pass.dc.TextOut(pass.penX, pass.penY, label.data(), count);
    pass.SetPenX(int64_t(pass.penX) + pass.dc.GetTextExtent(label.data(), count));
    list.markedLevel = list.listLevel;
    list.markedCount = list.CurrentCount();
}

// Documented in block_rules.h
void ApplyBlockRule(LayoutPass& pass, const HtmlElement& element) {
    bool start = element.isStart != 0;
    switch (BlockKindOf(element.kind).layout) {
        case BlockLayout::Heading:
            HeadingRule(pass, element);
            break;
        case BlockLayout::Paragraph:
            if (start) ParagraphRule(pass);
            break;
        case BlockLayout::LineBreak:
            if (start) pass.NewLine(pass.lineHeight);
            break;
        case BlockLayout::Address:
            pass.NewLine(pass.lineHeight);
            break;
        case BlockLayout::Quote:
            pass.NewLine(2 * int64_t(pass.lineHeight));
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
        case BlockLayout::DefinitionList:
            if (!start) {
                pass.indent = 0;
                pass.NewLine(pass.lineHeight);
            }
            break;
        case BlockLayout::DefinitionTerm:
            if (start) {
                pass.indent = 0;
                pass.NewLine(pass.lineHeight);
            }
            break;
        case BlockLayout::DefinitionData:
            if (start) {
                pass.indent = kListIndent;
                pass.NewLine(pass.lineHeight);
            }
            break;
        case BlockLayout::TableBlock:
            ParagraphRule(pass);  // start and end tags alike
            break;
        case BlockLayout::TableRow:
            if (start) LineIfMidLine(pass);
            break;
        case BlockLayout::TableCell:
            TableCell(pass, element);
            break;
        case BlockLayout::Section:
            LineIfMidLine(pass);  // start and end tags alike
            break;
        case BlockLayout::None:
            break;
    }
}
