// Documented in hidden_elements.h
#include "style/hidden_elements.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "style/box_styles.h"
#include "style/float_styles.h"
#include "style/flow_styles.h"
#include "style/font_styles.h"
#include "style/page_styles.h"

namespace {

bool IsInlineLevel(Display display) {
    return display == Display::Inline || display == Display::InlineBlock;
}

// The face a family list asks for: the first generic family in it, as
// kFontFixed (monospace) or kFontProportional (the others); 0 when it names
// none. The list is the style engine's text: names joined by ", ".
std::uint8_t FaceOfFamilies(std::string_view list) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        while (!name.empty() && (name.front() == ' ' || name.front() == '"' || name.front() == '\''))
            name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '"' || name.back() == '\''))
            name.remove_suffix(1);
        std::string lower(name);
        for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == "monospace") return kFontFixed;
        if (lower == "serif" || lower == "sans-serif" || lower == "system-ui" || lower == "cursive" ||
            lower == "fantasy")
            return kFontProportional;
    }
    return 0;
}

// The kFont bits of a run of style s: only what the page's rules set.
std::uint8_t FontBitsOf(const ComputedStyle& s, const ComputedStyles& styles) {
    std::uint8_t bits = 0;
    if (s.FromPage(Property::FontWeight)) bits |= s.fontWeight >= 600 ? kFontBold : kFontNotBold;
    if (s.FromPage(Property::FontStyle))
        bits |= s.fontStyle != FontStyle::Normal ? kFontItalic : kFontUpright;
    // The line is the element's own (it is drawn through its inline
    // descendants, which the viewer's underline of links and U already is).
    if (s.FromPage(Property::TextDecoration))
        bits |= (s.textDecoration & kUnderline) ? kFontUnderline : kFontNoUnderline;
    if (s.FromPage(Property::FontFamily) && s.fontFamily != 0 && s.fontFamily < styles.Families().size())
        bits |= FaceOfFamilies(styles.Families()[s.fontFamily]);
    return bits;
}

// How far up the inline ancestors of a run its background is looked for.
constexpr int kBackgroundDepth = 32;

// Fills the text colours, backgrounds and font bits of the text runs from
// the page's rules. A run's background is its element's or that of the nearest inline
// ancestor that has one; a block's own background is not the run's.
void MarkTextColours(DocumentContent& document, const ComputedStyles& styles) {
    const std::size_t count = styles.ElementCount();
    std::vector<std::int16_t> fontBitsOfRecord(styles.Records().size(), -1);
    std::size_t i = 0;
    for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
        if (e->kind != ELEM_TEXT) continue;
        const ComputedStyle& s = styles.StyleOf(i);
        // Records are shared by many runs: their font bits are worked out once.
        const std::uint32_t record = styles.StyleIndexOf(i);
        if (record >= fontBitsOfRecord.size()) fontBitsOfRecord.resize(record + 1, -1);
        if (fontBitsOfRecord[record] < 0) fontBitsOfRecord[record] = FontBitsOf(s, styles);
        if (const std::uint8_t font = std::uint8_t(fontBitsOfRecord[record])) {
            if (document.textFonts.empty()) document.textFonts.assign(count, 0);
            document.textFonts[i] = font;
        }
        const ComputedStyle& block = LineBlockStyleOf(styles, i);
        if (block.FromPage(Property::TextAlign)) {
            if (document.textAligns.empty()) document.textAligns.assign(count, 0);
            const TextAlign align = block.textAlign;
            const bool right = align == TextAlign::Right;
            document.textAligns[i] = std::uint8_t(1 + (right ? 2 : align == TextAlign::Center ? 1 : 0));
        }
        if (s.FromPage(Property::Color) && (s.color >> 24) != 0) {
            if (document.textColours.empty()) document.textColours.assign(count, 0);
            document.textColours[i] = s.color;
        }
        std::int64_t at = std::int64_t(i);
        const ComputedStyle* style = &s;
        for (int depth = 0; depth < kBackgroundDepth && IsInlineLevel(style->display); ++depth) {
            if (style->FromPage(Property::BackgroundColor) && (style->backgroundColor >> 24) != 0) {
                if (document.textBackgrounds.empty()) document.textBackgrounds.assign(count, 0);
                document.textBackgrounds[i] = style->backgroundColor;
                break;
            }
            at = styles.ParentOf(std::size_t(at));
            if (at < 0) break;
            style = &styles.StyleOf(std::size_t(at));
        }
    }
}

}  // namespace

// Documented in hidden_elements.h
const ComputedStyle& LineBlockStyleOf(const ComputedStyles& styles, std::size_t ordinal) {
    std::int64_t at = styles.ParentOf(ordinal);
    const ComputedStyle* style = &styles.StyleOf(ordinal);
    for (int depth = 0; depth < kBackgroundDepth && at >= 0 && IsInlineLevel(style->display); ++depth) {
        style = &styles.StyleOf(std::size_t(at));
        at = styles.ParentOf(std::size_t(at));
    }
    return *style;
}

// Documented in hidden_elements.h
bool PageMayHaveStyles(const DocumentContent& document) {
    if (!document.styleTexts.empty()) return true;
    // A style attribute and a link to a sheet ("rel=stylesheet") both name
    // "style" in their tag's body; a false hit only costs a style pass.
    for (const DocumentContent::TagBody& body : document.tagBodies) {
        if (body.flags & DocumentContent::kBodyMentionsStyle) return true;
    }
    return false;
}

// Documented in hidden_elements.h
bool MarkHiddenElements(DocumentContent& document, const std::string& pageUrl, const MediaContext& media) {
    document.hidden.clear();
    document.hidden.shrink_to_fit();
    document.textColours.clear();
    document.textColours.shrink_to_fit();
    document.textBackgrounds.clear();
    document.textBackgrounds.shrink_to_fit();
    document.textFonts.clear();
    document.textFonts.shrink_to_fit();
    document.textAligns.clear();
    document.textAligns.shrink_to_fit();
    document.fontStyles.clear();
    document.floatStyles.clear();
    document.boxStyles.clear();
    document.flowStyles.Clear();
    if (!media.pageStyles || !PageMayHaveStyles(document)) return false;
    const StyleSheetSet sheets = CollectPageStyles(document, pageUrl);
    bool widthRules = false;
    for (const MediaCondition& condition : sheets.media) {
        for (const MediaQuery& query : condition.queries) {
            for (const MediaFeature& feature : query.features) {
                if (feature.kind != MediaFeature::Unknown) widthRules = true;
            }
        }
    }
    const ComputedStyles styles = ComputeStyles(document, sheets, media);
    const std::size_t count = styles.ElementCount();
    MarkTextColours(document, styles);
    MarkFontStyles(document, styles);
    MarkFloatStyles(document, styles);
    MarkBoxStyles(document, styles);
    MarkFlowStyles(document, styles);
    std::size_t first = 0;
    while (first < count && !styles.IsHidden(first)) ++first;
    if (first == count) return widthRules;
    // Only what the page's rules hide: the head and the title, which the
    // viewer's own look leaves out, it has always handled itself (and the
    // title still names the page in the saved text). They are told as the
    // layout tells them, along the list: from the head's start tag to its
    // end or the body's start, and from the title's start tag to its end.
    std::vector<bool> inHead(count, false);
    {
        bool head = false;
        bool title = false;
        std::size_t i = 0;
        for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
            if (e->kind == ELEM_HEAD && e->isStart) head = true;
            if (e->kind == ELEM_TITLE && e->isStart) title = true;
            if (e->kind == ELEM_BODY && e->isStart) head = false;
            inHead[i] = head || title;
            if (e->kind == ELEM_HEAD && !e->isStart) head = false;
            if (e->kind == ELEM_TITLE && !e->isStart) title = false;
        }
    }
    auto insideHead = [&](std::size_t i) { return inHead[i]; };
    for (std::size_t i = first; i < count; ++i) {
        const ComputedStyle& s = styles.StyleOf(i);
        std::uint8_t mark = kShown;
        if (s.displayNone)
            mark = kHiddenNone;
        else if (s.visibility != Visibility::Visible)
            mark = kHiddenInkless;
        if (mark == kShown || insideHead(i)) continue;
        if (document.hidden.empty()) document.hidden.assign(count, kShown);
        document.hidden[i] = mark;
    }
    return widthRules;
}
