// Documented in font_styles.h
#include "style/font_styles.h"

#include <bit>
#include <string_view>
#include <unordered_map>

#include "style/page_styles.h"

namespace {

// How far up the inline ancestors of a run sub and super are summed.
constexpr int kShiftDepth = 32;
// At most this many distinct records (the 16 bits of runOf); runs past
// that keep the viewer's fonts.
constexpr std::size_t kMostRecords = 65535;

bool IsInlineLevel(Display display) {
    return display == Display::Inline || display == Display::InlineBlock;
}

bool IsGenericFamily(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower == "monospace" || lower == "serif" || lower == "sans-serif" || lower == "system-ui" ||
           lower == "cursive" || lower == "fantasy" || lower == "ui-monospace" || lower == "ui-sans-serif" ||
           lower == "ui-serif";
}

// Whether a family list names a face before its first generic family, or
// starts with sans-serif (only then can an installed face change what the
// generic families of the font bits give).
bool NamesAFace(std::string_view list) {
    const std::size_t comma = list.find(',');
    std::string_view first = list.substr(0, comma);
    while (!first.empty() && first.front() == ' ') first.remove_prefix(1);
    while (!first.empty() && first.back() == ' ') first.remove_suffix(1);
    return !first.empty() && (!IsGenericFamily(first) || first == "sans-serif" || first == "system-ui");
}

// Whether the run's size or line height differs from that of the block it
// stands in (its nearest ancestor that is not inline).
bool InlineOwn(const ComputedStyles& styles, std::size_t ordinal, const ComputedStyle& s) {
    std::int64_t at = styles.ParentOf(ordinal);
    const ComputedStyle* block = &s;
    for (int depth = 0; depth < kShiftDepth && at >= 0 && IsInlineLevel(block->display); ++depth) {
        at = styles.ParentOf(std::size_t(at));
        if (at >= 0) block = &styles.StyleOf(std::size_t(at));
    }
    return block->fontSize != s.fontSize || !(block->lineHeight == s.lineHeight);
}

// The baseline shift of the run at ordinal (its style s): sub lowers the
// baseline by a fifth of the parent's size and a pixel, super raises it by
// a third and a pixel, as browsers do; nested ones add up.
float ShiftOf(const ComputedStyles& styles, std::size_t ordinal, const ComputedStyle& s) {
    float shift = 0;
    // A text run's parent is the element it stands in (whose style it has).
    std::int64_t at = styles.ParentOf(ordinal);
    const ComputedStyle* style = &s;
    for (int depth = 0; depth < kShiftDepth && at >= 0 && IsInlineLevel(style->display); ++depth) {
        const std::int64_t parent = styles.ParentOf(std::size_t(at));
        const float parentSize = parent >= 0 ? styles.StyleOf(std::size_t(parent)).fontSize : style->fontSize;
        if (style->FromPage(Property::VerticalAlign)) {
            if (style->verticalAlign == VerticalAlign::Sub) shift += parentSize / 5 + 1;
            if (style->verticalAlign == VerticalAlign::Super) shift -= parentSize / 3 + 1;
        }
        at = parent;
        if (at >= 0) style = &styles.StyleOf(std::size_t(at));
    }
    return shift;
}

}  // namespace

// Documented in font_styles.h
void MarkFontStyles(DocumentContent& document, const ComputedStyles& styles) {
    FontStyles& out = document.fontStyles;
    const std::size_t count = styles.ElementCount();
    // Records by the engine's style record and the shift.
    std::unordered_map<std::uint64_t, std::uint16_t> known;
    // The engine's family list index to ours.
    std::unordered_map<std::uint32_t, std::uint32_t> families;
    std::size_t i = 0;
    for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
        if (e->kind != ELEM_TEXT) continue;
        const ComputedStyle& s = styles.StyleOf(i);
        const float shift = ShiftOf(styles, i, s);
        const std::uint64_t key =
            std::uint64_t(styles.StyleIndexOf(i)) << 32 | std::bit_cast<std::uint32_t>(shift);
        auto found = known.find(key);
        if (found == known.end()) {
            RunFontStyle r;
            if (s.FromPage(Property::FontSize)) r.sizePx = s.fontSize > 0.5f ? s.fontSize : 0.5f;
            if (s.FromPage(Property::LineHeight)) {
                switch (s.lineHeight.kind) {
                    case StyleLength::Number:
                        r.lineKind = RunFontStyle::kLineFactor;
                        r.line = s.lineHeight.value;
                        break;
                    case StyleLength::Px:
                        r.lineKind = RunFontStyle::kLinePx;
                        r.line = s.lineHeight.value;
                        break;
                    default:
                        r.lineKind = RunFontStyle::kLineNormal;
                        break;
                }
            }
            r.shiftPx = shift;
            if (r.sizePx > 0 || r.lineKind != RunFontStyle::kLineUnset) r.inlineOwn = InlineOwn(styles, i, s);
            const std::vector<std::string>& lists = styles.Families();
            if (s.FromPage(Property::FontFamily) && s.fontFamily != 0 && s.fontFamily < lists.size() &&
                NamesAFace(lists[s.fontFamily])) {
                auto f = families.find(s.fontFamily);
                if (f == families.end()) {
                    if (out.families.empty()) out.families.emplace_back();
                    f = families.emplace(s.fontFamily, std::uint32_t(out.families.size())).first;
                    out.families.push_back(lists[s.fontFamily]);
                }
                r.family = f->second;
            }
            std::uint16_t index = 0;
            if (!(r == RunFontStyle{})) {
                if (out.records.empty()) out.records.emplace_back();
                for (std::size_t k = 1; k < out.records.size() && index == 0; ++k)
                    if (out.records[k] == r) index = std::uint16_t(k);
                if (index == 0 && out.records.size() <= kMostRecords) {
                    index = std::uint16_t(out.records.size());
                    out.records.push_back(r);
                }
            }
            found = known.emplace(key, index).first;
        }
        if (found->second == 0) continue;
        if (out.runOf.empty()) out.runOf.assign(count, 0);
        out.runOf[i] = found->second;
    }
}
