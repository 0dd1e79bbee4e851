// Documented in tag_table.h
#include "doc/tag_table.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "doc/text_match.h"
#include "doc/tokenizer.h"

namespace {

struct TagWord {
    std::string_view word;
    TagMatch match;
    constexpr TagWord(std::string_view w, ElementKind kind, TagAction action)
        : word(w), match{kind, action} {}
};

// The words in the order they are tried. A word always comes before any
// shorter word that is its prefix ("address", "align", "a").
constexpr TagWord kTagWords[] = {
    {"address", ELEM_ADDRESS, TagAction::None},
    {"align", ELEM_ALIGN, TagAction::None},
    {"a", ELEM_ANCHOR, TagAction::Anchor},
    {"html", ELEM_HTML, TagAction::None},
    {"title", ELEM_TITLE, TagAction::Title},
    {"head", ELEM_HEAD, TagAction::None},
    {"body", ELEM_BODY, TagAction::None},
    {"link", ELEM_LINK, TagAction::None},
    {"tt", ELEM_TT, TagAction::None},
    {"img", ELEM_IMG, TagAction::Picture},
    {"input", ELEM_INPUT, TagAction::Input},
    {"isindex", ELEM_ISINDEX, TagAction::None},
    {"i", ELEM_I, TagAction::None},
    {"em", ELEM_EM, TagAction::None},
    {"strong", ELEM_STRONG, TagAction::None},
    {"code", ELEM_CODE, TagAction::None},
    {"samp", ELEM_SAMP, TagAction::None},
    {"kbd", ELEM_KBD, TagAction::None},
    {"var", ELEM_VAR, TagAction::None},
    {"cite", ELEM_CITE, TagAction::None},
    {"strike", ELEM_STRIKE, TagAction::None},
    {"h1", ELEM_H1, TagAction::None},
    {"h2", ELEM_H2, TagAction::None},
    {"h3", ELEM_H3, TagAction::None},
    {"h4", ELEM_H4, TagAction::None},
    {"h5", ELEM_H5, TagAction::None},
    {"h6", ELEM_H6, TagAction::None},
    {"xmp", ELEM_XMP, TagAction::None},
    {"listing", ELEM_LISTING, TagAction::None},
    {"plaintext", ELEM_PLAINTEXT, TagAction::Plaintext},
    {"pre", ELEM_PRE, TagAction::Pre},
    {"p", ELEM_P, TagAction::None},
    {"center", ELEM_CENTER, TagAction::None},
    {"ul", ELEM_UL, TagAction::None},
    {"ol", ELEM_OL, TagAction::None},
    {"menu", ELEM_MENU, TagAction::None},
    {"dir", ELEM_DIR, TagAction::None},
    {"li", ELEM_LI, TagAction::None},
    {"dl", ELEM_DL, TagAction::None},
    {"dt", ELEM_DT, TagAction::None},
    {"dd", ELEM_DD, TagAction::None},
    {"blockquote", ELEM_BLOCKQUOTE, TagAction::None},
    {"br", ELEM_BR, TagAction::None},
    {"font", ELEM_FONT, TagAction::Font},
    {"base", ELEM_BASE, TagAction::None},
    {"b", ELEM_B, TagAction::None},
    {"hr", ELEM_HR, TagAction::None},
    {"select", ELEM_SELECT, TagAction::Select},
    {"option", ELEM_OPTION, TagAction::Option},
    {"textarea", ELEM_TEXTAREA, TagAction::TextArea},
    {"form", ELEM_FORM, TagAction::Form},
};

// Tags that the words above leave unknown and that today's pages use for
// their blocks and tables: told apart by their whole name (a prefix is not
// enough), and only when no word matched.
struct WholeTagName {
    std::string_view name;
    TagMatch match;
    constexpr WholeTagName(std::string_view n, ElementKind kind) : name(n), match{kind, TagAction::None} {}
};
constexpr WholeTagName kWholeTagNames[] = {
    {"table", ELEM_TABLE},     {"caption", ELEM_CAPTION}, {"tr", ELEM_TR},
    {"td", ELEM_TD},           {"th", ELEM_TH},           {"div", ELEM_DIV},
    {"section", ELEM_SECTION}, {"nav", ELEM_NAV},         {"footer", ELEM_FOOTER},
    {"main", ELEM_MAIN},       {"figure", ELEM_FIGURE},   {"figcaption", ELEM_FIGCAPTION},
    {"details", ELEM_DETAILS}, {"summary", ELEM_SUMMARY}, {"thead", ELEM_THEAD},
    {"tbody", ELEM_TBODY},     {"tfoot", ELEM_TFOOT},     {"colgroup", ELEM_COLGROUP},
    {"col", ELEM_COL},
};

// The other elements of today's HTML (and the roots of SVG and MathML) by
// their whole names. These are tried before the tag words, so that
// "<article>" is no anchor, "<header>" no head, "<label>" no list item and
// "<embed>" no emphasis; a name that the standard does not give ("<abc>",
// "<blink>", "<image>") still goes by the first letters of the words.
// script, style and template are left out: they stay unknown tags, whose
// content the parser skips (HiddenSectionName).
struct StandardName {
    std::string_view name;
    TagMatch match;
    constexpr StandardName(std::string_view n, ElementKind kind) : name(n), match{kind, TagAction::None} {}
};
constexpr StandardName kStandardNames[] = {
    // Blocks: a line break at either tag, as a div.
    {"article", ELEM_BLOCK},
    {"aside", ELEM_BLOCK},
    {"dialog", ELEM_BLOCK},
    {"fieldset", ELEM_BLOCK},
    {"header", ELEM_BLOCK},
    {"hgroup", ELEM_BLOCK},
    {"legend", ELEM_BLOCK},
    {"search", ELEM_BLOCK},
    // Phrasing elements and elements that show nothing of their own.
    {"abbr", ELEM_PHRASE},
    {"area", ELEM_PHRASE},
    {"audio", ELEM_PHRASE},
    {"bdi", ELEM_PHRASE},
    {"bdo", ELEM_PHRASE},
    {"button", ELEM_PHRASE},
    {"canvas", ELEM_PHRASE},
    {"data", ELEM_PHRASE},
    {"datalist", ELEM_PHRASE},
    {"del", ELEM_PHRASE},
    {"dfn", ELEM_PHRASE},
    {"embed", ELEM_PHRASE},
    {"ins", ELEM_PHRASE},
    {"label", ELEM_PHRASE},
    {"map", ELEM_PHRASE},
    {"mark", ELEM_PHRASE},
    {"math", ELEM_PHRASE},
    {"meta", ELEM_PHRASE},
    {"meter", ELEM_PHRASE},
    {"noscript", ELEM_PHRASE},
    {"object", ELEM_PHRASE},
    {"optgroup", ELEM_PHRASE},
    {"output", ELEM_PHRASE},
    {"param", ELEM_PHRASE},
    {"picture", ELEM_PHRASE},
    {"progress", ELEM_PHRASE},
    {"q", ELEM_PHRASE},
    {"rp", ELEM_PHRASE},
    {"rt", ELEM_PHRASE},
    {"ruby", ELEM_PHRASE},
    {"s", ELEM_PHRASE},
    {"slot", ELEM_PHRASE},
    {"small", ELEM_PHRASE},
    {"source", ELEM_PHRASE},
    {"span", ELEM_PHRASE},
    {"sub", ELEM_PHRASE},
    {"sup", ELEM_PHRASE},
    {"time", ELEM_PHRASE},
    {"track", ELEM_PHRASE},
    {"u", ELEM_PHRASE},
    {"video", ELEM_PHRASE},
    {"wbr", ELEM_PHRASE},
    // Pictures and frames.
    {"svg", ELEM_SVG},
    {"frameset", ELEM_FRAMESET},
    {"frame", ELEM_FRAME},
    {"iframe", ELEM_FRAME},
    {"noframes", ELEM_NOFRAMES},
};

// Whole names are compared in their first 16 bytes (PackedWord).
constexpr bool WholeNamesFitPacking() {
    for (const WholeTagName& whole : kWholeTagNames)
        if (whole.name.size() > 16) return false;
    for (const StandardName& whole : kStandardNames)
        if (whole.name.size() > 16) return false;
    return true;
}
static_assert(WholeNamesFitPacking(), "whole names are compared in their first 16 bytes");

// The words and the whole names split by first letter, each bucket holding
// its whole names and then its words in table order: two entries with
// different first letters can never both match, so trying only the body's
// bucket gives the same answer as trying the whole names and then the words
// of the whole table.
// Each entry is also kept as its first 16 bytes in two 64-bit halves with the
// masks of the bytes it has: a body whose first 16 bytes, folded to lower
// case and padded with NULs, agree with an entry under its masks starts with
// it (no entry holds a NUL, so a body shorter than an entry cannot agree). A
// whole name must also be followed by what ends a tag name (NamesTag).
struct PackedWord {
    std::uint64_t low, high, lowMask, highMask;
    const TagMatch* match;
    unsigned char size;
    bool whole;
};
PackedWord Pack(std::string_view word, const TagMatch* match, bool whole) {
    unsigned char bytes[16] = {}, mask[16] = {};
    for (std::size_t k = 0; k < word.size() && k < 16; ++k) {
        bytes[k] = static_cast<unsigned char>(word[k]);
        mask[k] = 0xFF;
    }
    PackedWord packed{};
    std::memcpy(&packed.low, bytes, 8);
    std::memcpy(&packed.high, bytes + 8, 8);
    std::memcpy(&packed.lowMask, mask, 8);
    std::memcpy(&packed.highMask, mask + 8, 8);
    packed.match = match;
    packed.size = static_cast<unsigned char>(word.size());
    packed.whole = whole;
    return packed;
}
// The entries split further by the second byte of the body (folded; 0 for a
// body of one byte): an entry of two or more bytes can only match a body
// with its own second byte, one of one byte any body. Each bucket is a
// stretch of one array, in the order above.
struct TagBuckets {
    struct Bucket {
        std::uint16_t start;
        std::uint8_t count;
    };
    std::vector<PackedWord> entries;
    Bucket byPair[26][256] = {};
    TagBuckets() {
        std::vector<PackedWord> byLetter[26];
        // Whole names first: a body that names one exactly is that element
        // whatever word it starts with. None of them is a tag word, and no
        // tag word's whole name ("dir", "th") is another entry's, so a
        // described word keeps its kind.
        for (const StandardName& whole : kStandardNames)
            byLetter[whole.name[0] - 'a'].push_back(Pack(whole.name, &whole.match, true));
        for (const WholeTagName& whole : kWholeTagNames)
            byLetter[whole.name[0] - 'a'].push_back(Pack(whole.name, &whole.match, true));
        for (const TagWord& word : kTagWords)
            byLetter[word.word[0] - 'a'].push_back(Pack(word.word, &word.match, false));
        for (int letter = 0; letter < 26; ++letter) {
            for (int second = 0; second < 256; ++second) {
                const std::size_t start = entries.size();
                for (const PackedWord& word : byLetter[letter]) {
                    if (word.size == 1 || static_cast<unsigned char>(word.low >> 8) == second)
                        entries.push_back(word);
                }
                byPair[letter][second] = Bucket{static_cast<std::uint16_t>(start),
                                                static_cast<std::uint8_t>(entries.size() - start)};
            }
        }
    }
};
const TagBuckets& Buckets() {
    static const TagBuckets buckets;
    return buckets;
}

}  // namespace

namespace {
// The bytes of a word of up to 8 bytes at p (n of them), zero-padded, read
// without touching memory past them: two overlapping loads for 4 to 7
// bytes, the first, middle and last byte for 1 to 3.
inline std::uint64_t LoadPadded(const char* p, std::size_t n) {
    std::uint64_t v = 0;
    if (n >= 8) {
        std::memcpy(&v, p, 8);
        return v;
    }
    if (n >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return first | (static_cast<std::uint64_t>(last) << (8 * (n - 4)));
    }
    if (n == 0) return 0;
    const auto byte = [&](std::size_t k) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
    };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

// The eight bytes of w with A to Z turned to a to z, every other byte
// unchanged (AsciiToLower on each byte at once).
inline std::uint64_t FoldWord(std::uint64_t w) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t low7 = w & ~kHigh;
    const std::uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;  // high bit: byte >= 'A' (0x41)
    const std::uint64_t aboveZ = low7 + 0x2525252525252525ull;    // high bit: byte > 'Z' (0x5A)
    const std::uint64_t upper = atLeastA & ~aboveZ & ~w & kHigh;
    return w | (upper >> 2);
}
}  // namespace

const TagMatch* LookUpTag(std::string_view body) {
    const unsigned char first = body.empty() ? 0 : AsciiToLower(static_cast<unsigned char>(body[0]));
    if (first < 'a' || first > 'z') return nullptr;
    // Only the body's bucket is tried; each word is compared with the body's
    // first 16 bytes folded to lower case (the same answer as StartsWithNoCase).
    const std::size_t n = body.size();
    const std::uint64_t low = FoldWord(LoadPadded(body.data(), n));
    // Bytes 8 to 15 matter only to the few entries longer than 8 bytes.
    std::uint64_t high = 0;
    bool highRead = false;
    const TagBuckets& buckets = Buckets();
    const TagBuckets::Bucket bucket = buckets.byPair[first - 'a'][static_cast<unsigned char>(low >> 8)];
    const PackedWord* const words = buckets.entries.data() + bucket.start;
    for (const PackedWord* w = words; w < words + bucket.count; ++w) {
        const PackedWord& word = *w;
        if (((low ^ word.low) & word.lowMask) != 0) continue;
        if (word.highMask != 0) {
            if (!highRead) {
                high = n > 8 ? FoldWord(LoadPadded(body.data() + 8, n - 8)) : 0;
                highRead = true;
            }
            if (((high ^ word.high) & word.highMask) != 0) continue;
        }
        if (!word.whole || n == word.size) return word.match;
        const unsigned char after = static_cast<unsigned char>(body[word.size]);
        if (after == ' ' || after == '\t' || after == '\n' || after == '\r' || after == '\f' ||
            after == '/' || after == '>')
            return word.match;
    }
    return nullptr;
}

std::string_view HiddenSectionName(std::string_view body) {
    if (body.empty() || (body[0] | 0x20) < 's' || (body[0] | 0x20) > 't') return {};
    for (std::string_view hidden :
         {std::string_view("script"), std::string_view("style"), std::string_view("template")}) {
        if (body.size() >= hidden.size() &&
            AsciiToLower(static_cast<unsigned char>(body[1])) == static_cast<unsigned char>(hidden[1]) &&
            tokenizer::NamesTag(body, hidden))
            return hidden;
    }
    return {};
}

namespace {

struct BlockRow {
    ElementKind kind;
    BlockKind block;
};

using L = BlockLayout;
using T = BlockText;

// The kinds that are blocks, each with its layout rule and its saved text.
constexpr BlockRow kBlockRows[] = {
    {ELEM_TITLE, {L::None, T::ParagraphEnd}},
    {ELEM_H1, {L::Heading, T::ParagraphEnd}},
    {ELEM_H2, {L::Heading, T::ParagraphEnd}},
    {ELEM_H3, {L::Heading, T::ParagraphEnd}},
    {ELEM_H4, {L::Heading, T::ParagraphEnd}},
    {ELEM_H5, {L::Heading, T::ParagraphEnd}},
    {ELEM_H6, {L::Heading, T::ParagraphEnd}},
    {ELEM_P, {L::Paragraph, T::ParagraphEnd}},
    {ELEM_BLOCKQUOTE, {L::Quote, T::ParagraphEnd}},
    {ELEM_TABLE, {L::TableBlock, T::ParagraphEnd}},
    {ELEM_CAPTION, {L::TableBlock, T::ParagraphEnd}},
    {ELEM_ADDRESS, {L::Address, T::LineEnd}},
    {ELEM_UL, {L::BulletList, T::LineEnd}},
    {ELEM_MENU, {L::BulletList, T::LineEnd}},
    {ELEM_DIR, {L::BulletList, T::LineEnd}},
    {ELEM_OL, {L::NumberedList, T::LineEnd}},
    {ELEM_LI, {L::ListItem, T::LineEnd}},
    {ELEM_DL, {L::DefinitionList, T::LineEnd}},
    {ELEM_DT, {L::DefinitionTerm, T::LineEnd}},
    {ELEM_DD, {L::DefinitionData, T::LineEnd}},
    {ELEM_PRE, {L::None, T::LineEnd}},  // the layout's preformatted rule
    {ELEM_FORM, {L::Form, T::LineEnd}},
    {ELEM_BR, {L::LineBreak, T::LineEnd}},
    {ELEM_HR, {L::Rule, T::RuleLine}},
    {ELEM_TR, {L::TableRow, T::None}},
    {ELEM_TD, {L::TableCell, T::None}},
    {ELEM_TH, {L::TableCell, T::None}},
    {ELEM_DIV, {L::Section, T::None}},
    {ELEM_SECTION, {L::Section, T::None}},
    {ELEM_NAV, {L::Section, T::None}},
    {ELEM_FOOTER, {L::Section, T::None}},
    {ELEM_MAIN, {L::Section, T::None}},
    {ELEM_FIGURE, {L::Section, T::None}},
    {ELEM_FIGCAPTION, {L::Section, T::None}},
    {ELEM_DETAILS, {L::Section, T::None}},
    {ELEM_SUMMARY, {L::Section, T::None}},
    {ELEM_BLOCK, {L::Section, T::None}},
    {ELEM_FRAMESET, {L::Section, T::None}},
    {ELEM_NOFRAMES, {L::Section, T::None}},
    {ELEM_FRAME, {L::Section, T::None}},
};

// The highest kind code, the last of html_element.h.
constexpr int kLastKind = ELEM_NOFRAMES;

// The rows spread over every code, for a look-up by index (the layout asks
// for each element of each pass).
struct BlockKindsByCode {
    BlockKind byCode[kLastKind + 1] = {};
    constexpr BlockKindsByCode() {
        for (const BlockRow& row : kBlockRows) byCode[row.kind] = row.block;
    }
};
constexpr BlockKindsByCode kBlockKinds;

}  // namespace

// Documented in tag_table.h
BlockKind BlockKindOf(int kind) {
    if (kind < 0 || kind > kLastKind) return {};
    return kBlockKinds.byCode[kind];
}

// Documented in tag_table.h
bool IsFlowBlock(BlockLayout layout) {
    switch (layout) {
        case BlockLayout::Heading:
        case BlockLayout::Paragraph:
        case BlockLayout::Address:
        case BlockLayout::Quote:
        case BlockLayout::Form:
        case BlockLayout::BulletList:
        case BlockLayout::NumberedList:
        case BlockLayout::ListItem:
        case BlockLayout::DefinitionList:
        case BlockLayout::DefinitionTerm:
        case BlockLayout::DefinitionData:
        case BlockLayout::Section:
            return true;
        default:
            return false;
    }
}
