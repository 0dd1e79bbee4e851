// Documented in page_flow.h
#include "render/page_flow.h"

#include "doc/flow_styles.h"
#include "render/block_rules.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"

namespace {

// A picture has no end tag: its break after comes at the tag itself.
bool IsVoidKind(int kind) {
    return kind == ELEM_IMG;
}

// Roman numerals of 1 to 3999; the decimal number beyond.
std::string Roman(int n, bool upper) {
    if (n <= 0 || n >= 4000) return std::to_string(n);
    static constexpr struct {
        int value;
        const char* digits;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
                   {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string out;
    for (const auto& d : kDigits) {
        while (n >= d.value) {
            out += d.digits;
            n -= d.value;
        }
    }
    if (upper)
        for (char& c : out) c = char(c - 32);
    return out;
}

// a to z, then aa, ab...; the decimal number for 0 and below.
std::string Alpha(int n, bool upper) {
    if (n <= 0) return std::to_string(n);
    std::string out;
    while (n > 0) {
        --n;
        out.insert(out.begin(), char((upper ? 'A' : 'a') + n % 26));
        n /= 26;
    }
    return out;
}

}  // namespace

// Documented in page_flow.h
bool ApplyFlowBefore(LayoutPass& pass, const HtmlElement& element) {
    const FlowStyles& flow = pass.document.flowStyles;
    const std::uint8_t display = flow.DisplayAt(pass.ordinal);
    if (display == kFlowInline) return true;
    if (display == kFlowInlineAfterBlock) {
        if (element.isStart) ApplyBlockLayout(pass, element, BlockLayout::Section);
        return true;
    }
    const BlockLayout layout = FlowBlockKindOf(element.kind, display, element.isStart != 0).layout;
    if (layout == BlockLayout::ListItem && element.isStart) {
        pass.flow.marker = flow.MarkerAt(pass.ordinal);
        // The line a block's end broke to is the item's first line, as the
        // line after a nested list is.
        if (pass.penX == pass.LineStartX() &&
            int64_t(pass.lineTop) + pass.layout.scrollY == pass.flow.blockEndTop)
            pass.list.listJustClosed = 1;
    }
    if (display == kFlowListItem && BlockKindOf(element.kind).layout != BlockLayout::None) {
        // A block shown as an item: the item's rule instead of the block's.
        ApplyBlockLayout(pass, element, BlockLayout::ListItem);
        return true;
    }
    if (!element.isStart || display == kFlowAsKind) return false;
    if (display == kFlowListBreak) {
        // The list's own rule follows (its items draw no break of their own).
        ApplyBlockLayout(pass, element, BlockLayout::Section);
        return false;
    }
    // The breaks of the row the display gives; the kind's own rule follows.
    ApplyBlockLayout(pass, element, display == kFlowListItem ? BlockLayout::ListItem : BlockLayout::Section);
    return false;
}

// Documented in page_flow.h
void ApplyFlowAfter(LayoutPass& pass, const HtmlElement& element) {
    const std::uint8_t display = pass.document.flowStyles.DisplayAt(pass.ordinal);
    if (display != kFlowBlock &&
        (display != kFlowListItem || BlockKindOf(element.kind).layout != BlockLayout::None))
        return;
    if (!element.isStart || IsVoidKind(element.kind)) {
        ApplyBlockLayout(pass, element, BlockLayout::Section);
        pass.flow.blockEndTop = Clamp32(int64_t(pass.lineTop) + pass.layout.scrollY);
    }
}

// Documented in page_flow.h
std::string FlowMarkerLabel(std::uint8_t marker, int number, bool utf8) {
    switch (marker) {
        case kMarkerDisc:
            return utf8 ? "\xe2\x80\xa2 " : "* ";
        case kMarkerCircle:
            return utf8 ? "\xe2\x97\xa6 " : "o ";
        case kMarkerSquare:
            return utf8 ? "\xe2\x96\xaa " : "+ ";
        case kMarkerDecimal:
            return std::to_string(number) + ". ";
        case kMarkerDecimalLeadingZero:
            return (number >= 0 && number < 10 ? "0" : "") + std::to_string(number) + ". ";
        case kMarkerLowerRoman:
        case kMarkerUpperRoman:
            return Roman(number, marker == kMarkerUpperRoman) + ". ";
        case kMarkerLowerAlpha:
        case kMarkerUpperAlpha:
            return Alpha(number, marker == kMarkerUpperAlpha) + ". ";
        default:
            return std::string();
    }
}
