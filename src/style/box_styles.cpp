// Documented in style/box_styles.h
#include "style/box_styles.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "doc/tag_table.h"

namespace {

// Whether the layout gives the kind a block of its own: the kinds whose
// rule breaks lines around them, and PRE.
bool IsBoxKind(int kind) {
    return kind == ELEM_PRE || IsFlowBlock(BlockKindOf(kind).layout);
}

bool IsBlockDisplay(Display d) {
    return d == Display::Block || d == Display::ListItem || d == Display::Flex || d == Display::Table;
}

BoxLength LengthOf(const StyleLength& l) {
    switch (l.kind) {
        case StyleLength::Px:
            return BoxLength{l.value, BoxLength::Px};
        case StyleLength::Percent:
            return BoxLength{l.value, BoxLength::Percent};
        case StyleLength::Auto:
            return BoxLength{0, BoxLength::Auto};
        default:
            return BoxLength{};
    }
}

Property Side(Property first, int side) {
    return static_cast<Property>(static_cast<int>(first) + side);
}

// What the float layout already does with an element's margins and width
// (doc/float_styles.h): a float is placed by its own margins and width, and
// the side margins of a block among floats are kept by the float layout.
enum FloatPart : std::uint32_t { kNotFloated = 0, kFloatBox = 1, kFloatInset = 2 };

FloatPart FloatPartOf(const FloatStyles& floats, std::uint32_t ordinal) {
    if (floats.empty()) return kNotFloated;
    if (floats.BoxAt(ordinal)) return kFloatBox;
    return floats.InsetAt(ordinal) ? kFloatInset : kNotFloated;
}

// The box the page's rules give an element of style s; false when they
// give it nothing. The float layout's part is left to it.
bool BoxOf(const ComputedStyle& s, FloatPart floated, BlockBox& box) {
    bool any = false;
    for (int side = 0; side < 4; ++side) {
        const bool floatsKeepMargin = floated == kFloatBox || (floated == kFloatInset && side % 2 == 1);
        if (s.FromPage(Side(Property::MarginTop, side)) && !floatsKeepMargin) {
            box.margin[side] = LengthOf(s.margin[side]);
            any = any || box.margin[side].kind != BoxLength::Unset;
        }
        if (s.FromPage(Side(Property::PaddingTop, side)) && s.padding[side].kind != StyleLength::Auto) {
            box.padding[side] = LengthOf(s.padding[side]);
            any = any || box.padding[side].value != 0;
        }
        const bool borderSet = s.FromPage(Side(Property::BorderTopStyle, side)) ||
                               s.FromPage(Side(Property::BorderTopWidth, side));
        if (borderSet && s.borderWidth[side] > 0) {
            box.borderWidth[side] = s.borderWidth[side];
            const BorderStyle style = s.borderStyle[side];
            box.borderStyle[side] = style == BorderStyle::Dashed   ? BoxBorderStyle::Dashed
                                    : style == BorderStyle::Dotted ? BoxBorderStyle::Dotted
                                                                   : BoxBorderStyle::Solid;
            box.borderColour[side] = s.borderColor[side];
            any = true;
        }
    }
    if (s.FromPage(Property::BackgroundColor) && (s.backgroundColor >> 24) != 0) {
        box.background = s.backgroundColor;
        any = true;
    }
    if (s.FromPage(Property::Width) && floated != kFloatBox &&
        (s.width.kind == StyleLength::Px || s.width.kind == StyleLength::Percent)) {
        box.width = LengthOf(s.width);
        any = true;
    }
    if (s.FromPage(Property::MaxWidth) && floated != kFloatBox &&
        (s.maxWidth.kind == StyleLength::Px || s.maxWidth.kind == StyleLength::Percent)) {
        box.maxWidth = LengthOf(s.maxWidth);
        any = true;
    }
    if (s.FromPage(Property::TextIndent) && s.textIndent.value != 0 &&
        (s.textIndent.kind == StyleLength::Px || s.textIndent.kind == StyleLength::Percent)) {
        box.textIndent = LengthOf(s.textIndent);
        any = true;
    }
    return any;
}

}  // namespace

// Documented in style/box_styles.h
void MarkBoxStyles(DocumentContent& document, const ComputedStyles& styles) {
    BoxStyles& out = document.boxStyles;
    out.clear();
    struct OpenBox {
        std::uint32_t ordinal;
        std::uint32_t box;
        int kind;
    };
    std::vector<OpenBox> open;
    // Closes found at elements the layout skips (display: none) wait for
    // the next element it runs.
    std::vector<std::uint32_t> waiting;
    // By style record and float part (FloatPartOf).
    std::unordered_map<std::uint64_t, std::uint32_t> boxOfStyle;
    const std::size_t count = styles.ElementCount();
    std::uint32_t i = 0;
    for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
        const ComputedStyle& s = styles.StyleOf(i);
        const bool skipped = s.displayNone;
        if (!skipped) {
            for (std::uint32_t box : waiting) out.events.push_back(BoxEvent{i, box, BoxEvent::CloseBefore});
            waiting.clear();
        }
        // The boxes this element is no descendant of end here: its parent
        // comes before them. The end tag of a box has the box's parent as
        // its own, and ends it after its rule.
        const std::int64_t parent = styles.ParentOf(i);
        while (!open.empty() && parent < std::int64_t(open.back().ordinal)) {
            const OpenBox b = open.back();
            open.pop_back();
            const bool endTag = !e->isStart && e->kind == b.kind && e->kind != ELEM_TEXT &&
                                styles.StyleIndexOf(i) == styles.StyleIndexOf(b.ordinal);
            if (endTag)
                out.events.push_back(BoxEvent{i, b.box, BoxEvent::CloseAfter});
            else if (skipped)
                waiting.push_back(b.box);
            else
                out.events.push_back(BoxEvent{i, b.box, BoxEvent::CloseBefore});
        }
        if (!skipped && e->isStart && (e->kind == ELEM_TD || e->kind == ELEM_TH) &&
            s.display == Display::TableCell) {
            // A cell keeps its background and borders only: the grid places it.
            BlockBox box;
            if (BoxOf(s, kNotFloated, box)) {
                BlockBox ink;
                ink.background = box.background;
                for (int side = 0; side < 4; ++side) {
                    ink.borderWidth[side] = box.borderWidth[side];
                    ink.borderStyle[side] = box.borderStyle[side];
                    ink.borderColour[side] = box.borderColour[side];
                }
                if (ink.HasInk()) {
                    out.cells.push_back(BoxStyles::Cell{i, std::uint32_t(out.boxes.size())});
                    out.boxes.push_back(ink);
                }
            }
            continue;
        }
        if (skipped || !e->isStart || !IsBoxKind(e->kind) || !IsBlockDisplay(s.display)) continue;
        const FloatPart floated = FloatPartOf(document.floatStyles, i);
        const std::uint64_t key = (std::uint64_t(styles.StyleIndexOf(i)) << 2) | floated;
        auto found = boxOfStyle.find(key);
        if (found == boxOfStyle.end()) {
            BlockBox box;
            const std::uint32_t index = BoxOf(s, floated, box) ? std::uint32_t(out.boxes.size()) : UINT32_MAX;
            if (index != UINT32_MAX) out.boxes.push_back(box);
            found = boxOfStyle.emplace(key, index).first;
        }
        if (found->second == UINT32_MAX) continue;
        out.events.push_back(BoxEvent{i, found->second, BoxEvent::Open});
        open.push_back(OpenBox{i, found->second, e->kind});
    }
    if (out.empty()) out.clear();
}
