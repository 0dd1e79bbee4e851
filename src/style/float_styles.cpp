// Documented in float_styles.h
#include "style/float_styles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "doc/tag_table.h"

namespace {

// The tags whose blocks may float or take side margins: blocks the layout
// breaks lines around (not table parts, pictures or form fields, which
// have rules of their own).
bool IsFloatableKind(ElementKind kind) {
    return kind == ELEM_CENTER || IsFlowBlock(BlockKindOf(kind).layout);
}

// Whether ordinal i is the start tag of an element with a style of its own
// (text runs, comments and empty tags take their parent's record).
bool OwnStart(const HtmlElement& e, std::size_t i, const ComputedStyles& styles) {
    if (!e.isStart || e.kind == ELEM_TEXT) return false;
    const std::int64_t parent = styles.ParentOf(i);
    return parent < 0 || styles.StyleIndexOf(std::size_t(parent)) != styles.StyleIndexOf(i);
}

bool UsableLength(const StyleLength& l) {
    return l.kind == StyleLength::Px || l.kind == StyleLength::Percent;
}

FloatStyles::Length LengthOf(const ComputedStyle& s, Property p, const StyleLength& l) {
    if (!s.FromPage(p) || !UsableLength(l)) return {};
    return {l.value, l.kind == StyleLength::Percent};
}

// The most floats and inset blocks a page keeps (a hostile page cannot
// make the layout carry more).
constexpr std::size_t kMostTracked = 100000;

}  // namespace

// Documented in float_styles.h
void MarkFloatStyles(DocumentContent& document, const ComputedStyles& styles) {
    FloatStyles& out = document.floatStyles;
    out.clear();
    const std::size_t count = styles.ElementCount();
    std::vector<const HtmlElement*> elements;
    // Floats and clears, from the page's rules only.
    std::vector<std::uint8_t> tracked;  // per ordinal: 1 float, 2 inset block, 3 flex row
    {
        std::size_t i = 0;
        for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
            if (!OwnStart(*e, i, styles) || !IsFloatableKind(e->kind)) continue;
            const ComputedStyle& s = styles.StyleOf(i);
            if (s.displayNone) continue;
            if (s.FromPage(Property::Clear) && s.clear != Clear::None) {
                const std::uint8_t sides = s.clear == Clear::Left ? FloatStyles::kLeft
                                           : s.clear == Clear::Right
                                               ? FloatStyles::kRight
                                               : FloatStyles::kLeft | FloatStyles::kRight;
                out.clears.push_back({std::uint32_t(i), sides});
            }
            // The items of a flex row with a width stand side by side, as
            // left floats do.
            const std::int64_t parent = styles.ParentOf(i);
            const bool flexItem = parent >= 0 &&
                                  styles.StyleOf(std::size_t(parent)).display == Display::Flex &&
                                  styles.StyleOf(std::size_t(parent)).FromPage(Property::Display);
            const bool floating = s.FromPage(Property::Float) && s.floating != Float::None;
            if ((floating || flexItem) && s.FromPage(Property::Width) && UsableLength(s.width) &&
                s.width.value > 0 && out.boxes.size() < kMostTracked) {
                FloatStyles::Box box;
                box.start = std::uint32_t(i);
                box.side = floating && s.floating == Float::Right && !flexItem ? FloatStyles::kRight
                                                                               : FloatStyles::kLeft;
                box.width = {s.width.value, s.width.kind == StyleLength::Percent};
                for (int side = 0; side < 4; ++side)
                    box.margin[side] =
                        LengthOf(s, static_cast<Property>(int(Property::MarginTop) + side), s.margin[side]);
                out.boxes.push_back(box);
            }
        }
    }
    if (out.boxes.empty()) return;
    elements.reserve(count);
    for (const HtmlElement* e = document.elementHead; e && elements.size() < count; e = e->next)
        elements.push_back(e);
    tracked.assign(count, 0);
    for (const FloatStyles::Box& box : out.boxes) {
        tracked[box.start] = 1;
        // A flex row holds its items: what follows it goes below them.
        const std::int64_t parent = styles.ParentOf(box.start);
        if (parent >= 0 && styles.StyleOf(std::size_t(parent)).display == Display::Flex)
            tracked[std::size_t(parent)] = 3;
    }
    // The blocks a float stands among: its children, and its siblings.
    std::vector<std::uint8_t> floatParent(count, 0);
    for (const FloatStyles::Box& box : out.boxes) {
        const std::int64_t parent = styles.ParentOf(box.start);
        if (parent >= 0) floatParent[std::size_t(parent)] = 1;
    }
    std::size_t insetCount = 0;
    for (std::size_t i = 0; i < count && insetCount < kMostTracked; ++i) {
        if (tracked[i] || !OwnStart(*elements[i], i, styles) || !IsFloatableKind(elements[i]->kind)) continue;
        const std::int64_t parent = styles.ParentOf(i);
        if (parent < 0 || (tracked[std::size_t(parent)] != 1 && !floatParent[std::size_t(parent)])) continue;
        const ComputedStyle& s = styles.StyleOf(i);
        if (s.displayNone) continue;
        const FloatStyles::Length left = LengthOf(s, Property::MarginLeft, s.margin[3]);
        const FloatStyles::Length right = LengthOf(s, Property::MarginRight, s.margin[1]);
        if (left.value == 0 && right.value == 0) continue;
        tracked[i] = 2;
        out.insets.push_back({std::uint32_t(i), 0, left, right});
        ++insetCount;
    }
    // The last element of each tracked block: the nearest tracked ancestor
    // of every element tells which open blocks it is inside.
    std::vector<std::int32_t> ancestor(count, -1);
    std::vector<std::uint32_t> open;
    std::vector<std::uint32_t> lastOf(count, 0);
    auto close = [&](std::size_t j) {
        const std::uint32_t f = open.back();
        open.pop_back();
        const HtmlElement& e = *elements[j];
        const bool endTag =
            !e.isStart && e.kind == elements[f]->kind && styles.ParentOf(j) == styles.ParentOf(f);
        lastOf[f] = std::uint32_t(endTag ? j : j - 1);
    };
    for (std::size_t j = 0; j < count; ++j) {
        const std::int64_t parent = styles.ParentOf(j);
        if (parent >= 0 && std::size_t(parent) < j)
            ancestor[j] = tracked[std::size_t(parent)] ? std::int32_t(parent) : ancestor[std::size_t(parent)];
        while (!open.empty() && std::int32_t(open.back()) != ancestor[j]) close(j);
        if (tracked[j]) open.push_back(std::uint32_t(j));
    }
    while (!open.empty()) {
        const std::uint32_t f = open.back();
        open.pop_back();
        lastOf[f] = std::uint32_t(count - 1);
    }
    for (FloatStyles::Box& box : out.boxes) box.last = lastOf[box.start];
    bool flexRows = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (tracked[i] != 3) continue;
        out.clears.push_back({lastOf[i], FloatStyles::kLeft | FloatStyles::kRight});
        flexRows = true;
    }
    if (flexRows) {
        std::sort(out.clears.begin(), out.clears.end(),
                  [](const FloatStyles::Clearing& a, const FloatStyles::Clearing& b) {
                      return a.element < b.element;
                  });
        // One mark per element: the sides of both.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < out.clears.size(); ++i) {
            if (kept > 0 && out.clears[kept - 1].element == out.clears[i].element)
                out.clears[kept - 1].sides |= out.clears[i].sides;
            else
                out.clears[kept++] = out.clears[i];
        }
        out.clears.resize(kept);
    }
    for (FloatStyles::Inset& inset : out.insets) inset.last = lastOf[inset.start];
}
