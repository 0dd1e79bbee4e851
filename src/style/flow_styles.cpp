// Documented in flow_styles.h
#include "style/flow_styles.h"

#include <cstdint>
#include <vector>

#include "doc/flow_styles.h"
#include "doc/tag_table.h"
#include "style/hidden_elements.h"

namespace {

bool IsInlineDisplay(Display display) {
    return display == Display::Inline || display == Display::InlineBlock || display == Display::InlineTable;
}

// The block kinds whose whole rule is their block row (their breaks, list
// and definition state, a heading's font): shown inline, none of it runs.
// Tables, rules, line breaks and preformatted text keep their rules.
bool FlowsInline(int kind) {
    return IsFlowBlock(BlockKindOf(kind).layout);
}

// The inline kinds that may be shown as blocks: phrase and font tags,
// links, pictures and the tags of names the viewer does not know.
bool BreaksAsBlock(const HtmlElement& e) {
    switch (e.kind) {
        case ELEM_ANCHOR:
        case ELEM_PHRASE:
        case ELEM_IMG:
        case ELEM_SVG:
        case ELEM_FONT:
        case ELEM_TT:
        case ELEM_B:
        case ELEM_I:
        case ELEM_EM:
        case ELEM_STRONG:
        case ELEM_CODE:
        case ELEM_SAMP:
        case ELEM_KBD:
        case ELEM_VAR:
        case ELEM_CITE:
        case ELEM_STRIKE:
            return true;
        case ELEM_UNKNOWN: {
            // A tag of a name (not a comment or a declaration).
            if (e.text.IsNull()) return false;
            const std::string_view t = e.text.view();
            const char c = !t.empty() && t[0] == '/' && t.size() > 1 ? t[1] : (t.empty() ? '\0' : t[0]);
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }
        default:
            return false;
    }
}

bool IsBlankRun(const HtmlElement& e) {
    if (e.kind != ELEM_TEXT) return false;
    if (e.text.IsNull()) return true;
    for (const char c : e.text.view())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

std::uint8_t MarkerOf(ListStyleType type) {
    switch (type) {
        case ListStyleType::None:
            return kMarkerNone;
        case ListStyleType::Disc:
            return kMarkerDisc;
        case ListStyleType::Circle:
            return kMarkerCircle;
        case ListStyleType::Square:
            return kMarkerSquare;
        case ListStyleType::Decimal:
            return kMarkerDecimal;
        case ListStyleType::DecimalLeadingZero:
            return kMarkerDecimalLeadingZero;
        case ListStyleType::LowerRoman:
            return kMarkerLowerRoman;
        case ListStyleType::UpperRoman:
            return kMarkerUpperRoman;
        case ListStyleType::LowerAlpha:
            return kMarkerLowerAlpha;
        case ListStyleType::UpperAlpha:
            return kMarkerUpperAlpha;
    }
    return kMarkerAsList;
}

void Set(std::vector<std::uint8_t>& table, std::size_t count, std::size_t ordinal, std::uint8_t value) {
    if (table.empty()) table.assign(count, 0);
    table[ordinal] = value;
}

// The parser ends a run at a line end, or after kRunSoftLimit (80) bytes at
// a blank; the run after a line end starts with one blank for it. So a run
// that starts with a blank right after a shorter run (at most 81 bytes and
// the blank a line end left in front of it) follows a line end.
constexpr std::size_t kLineRunMost = 82;

void MarkWhiteSpace(FlowStyles& flow, std::size_t count, std::size_t i, const HtmlElement& e,
                    const HtmlElement* before, const ComputedStyle& s) {
    if (!s.FromPage(Property::WhiteSpace) || s.whiteSpace == WhiteSpace::Normal) return;
    std::uint8_t white = kWhiteAsKind;
    switch (s.whiteSpace) {
        case WhiteSpace::Pre:
            white = kWhitePre;
            break;
        case WhiteSpace::PreWrap:
            white = kWhitePreWrap;
            break;
        case WhiteSpace::PreLine:
            white = kWhitePreLine;
            break;
        case WhiteSpace::Nowrap:
            white = kWhiteNowrap;
            break;
        case WhiteSpace::Normal:
            break;
    }
    const std::string_view text = e.text.IsNull() ? std::string_view() : e.text.view();
    if (before && before->kind == ELEM_TEXT && !before->text.IsNull() &&
        before->text.view().size() <= kLineRunMost && !text.empty() && text[0] == ' ')
        white |= kWhiteLineEndBefore;
    Set(flow.whiteSpace, count, i, white);
}

}  // namespace

// Documented in flow_styles.h
void MarkFlowStyles(DocumentContent& document, const ComputedStyles& styles) {
    // The distinct records are few: when none has a value of these from the
    // page, no element needs a look.
    bool any = false;
    for (const ComputedStyle& record : styles.Records()) {
        if (record.FromPage(Property::Display) || record.FromPage(Property::ListStyleType) ||
            record.FromPage(Property::WhiteSpace) ||
            (record.FromPage(Property::TextAlign) && record.textAlign == TextAlign::Justify)) {
            any = true;
            break;
        }
    }
    if (!any) return;
    FlowStyles& flow = document.flowStyles;
    const std::size_t count = styles.ElementCount();
    bool head = false;
    const HtmlElement* previous = nullptr;
    const HtmlElement* significant = nullptr;
    std::size_t significantOrdinal = 0;
    // Which elements are lists (their items' parents).
    std::vector<bool> lists(count, false);
    std::size_t i = 0;
    for (const HtmlElement* e = document.elementHead; e && i < count; e = e->next, ++i) {
        const BlockLayout layout = BlockKindOf(e->kind).layout;
        lists[i] = layout == BlockLayout::BulletList || layout == BlockLayout::NumberedList;
        // The head is never laid out; its tags keep their kinds.
        if (e->kind == ELEM_HEAD) head = e->isStart != 0;
        if (e->kind == ELEM_BODY) head = false;
        const HtmlElement* before = previous;
        previous = e;
        // The element before this one that shows anything or is a tag
        // (blank runs and comments left out).
        const HtmlElement* lastTag = significant;
        const std::size_t lastTagOrdinal = significantOrdinal;
        if (!IsBlankRun(*e) && !(e->kind == ELEM_UNKNOWN && !BreaksAsBlock(*e))) {
            significant = e;
            significantOrdinal = i;
        }
        if (head) continue;
        const ComputedStyle& s = styles.StyleOf(i);
        if (e->kind == ELEM_TEXT) {
            MarkWhiteSpace(flow, count, i, *e, before, s);
            const ComputedStyle& block = LineBlockStyleOf(styles, i);
            if (block.FromPage(Property::TextAlign) && block.textAlign == TextAlign::Justify)
                Set(flow.justify, count, i, 1);
            continue;
        }
        if (s.displayNone) continue;
        const BlockKind row = BlockKindOf(e->kind);
        if (s.FromPage(Property::Display)) {
            const bool inlineDisplay = IsInlineDisplay(s.display);
            if (inlineDisplay && FlowsInline(e->kind)) {
                // Right after a block's end the line has ended in a browser,
                // where the viewer's own blocks break at their start only.
                const bool afterBlock = e->isStart && lastTag && lastTag->kind != ELEM_TEXT &&
                                        !lastTag->isStart &&
                                        BlockKindOf(lastTag->kind).layout != BlockLayout::None &&
                                        flow.DisplayAt(lastTagOrdinal) == kFlowAsKind;
                Set(flow.display, count, i, afterBlock ? kFlowInlineAfterBlock : kFlowInline);
                // A list of inline items still starts on a line of its own.
                const std::int64_t list = styles.ParentOf(i);
                if (row.layout == BlockLayout::ListItem && e->isStart && list >= 0 && std::size_t(list) < i &&
                    lists[std::size_t(list)] && flow.DisplayAt(std::size_t(list)) == kFlowAsKind)
                    Set(flow.display, count, std::size_t(list), kFlowListBreak);
                continue;
            }
            if (s.display == Display::ListItem &&
                (row.layout == BlockLayout::Section || row.layout == BlockLayout::Paragraph)) {
                // A block shown as a list item breaks as an item does.
                Set(flow.display, count, i, kFlowListItem);
            } else if (!inlineDisplay && row.layout == BlockLayout::None && BreaksAsBlock(*e)) {
                // The table values have no grid outside tables: such an
                // element breaks lines as a block does.
                Set(flow.display, count, i, s.display == Display::ListItem ? kFlowListItem : kFlowBlock);
            }
        }
        if (!e->isStart) continue;
        const bool item = row.layout == BlockLayout::ListItem || flow.DisplayAt(i) == kFlowListItem;
        if (!item) continue;
        if (s.FromPage(Property::Display) && s.display != Display::ListItem && !IsInlineDisplay(s.display)) {
            // An item shown as a plain block has no marker.
            Set(flow.marker, count, i, kMarkerNone);
        } else if (s.FromPage(Property::ListStyleType)) {
            Set(flow.marker, count, i, MarkerOf(s.listStyleType));
        }
    }
}
