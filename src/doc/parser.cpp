// Documented in parser.h
//
// The tokenizer is a single forward scan over the page bytes [begin, end),
// where end is the first NUL or the end of the data. Every read is checked
// against end; nothing is copied except what goes into the element list.
#include "doc/parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "doc/entities.h"
#include "doc/form_parser.h"
#include "doc/tag_attributes.h"
#include "doc/text_match.h"
#include "platform/text_encoding.h"

// The text scans run sixteen bytes at a time with SSE2, which every x86-64
// processor has; elsewhere, or when PELLIX_PORTABLE_SCAN is defined, they
// take the portable path (eight bytes at a time, then byte by byte).
#if defined(__SSE2__) && !defined(PELLIX_PORTABLE_SCAN)
#include <emmintrin.h>
#define PELLIX_VECTOR_SCAN 1
#else
#define PELLIX_VECTOR_SCAN 0
#endif

namespace {
constexpr const char* kMallocFailed = "*ERROR* malloc() failed !";
constexpr const char* kFileEmpty = "*ERROR* File is empty !";

// A tag body keeps its first 511 bytes (the 512-byte tag buffer); the rest up
// to the ">" is read past and dropped.
constexpr std::size_t kTagBodyMax = 511;
// An ordinary run ends at a space once it holds more than 80 bytes.
constexpr std::size_t kRunSoftLimit = 80;
// Runs of words up to this length are looked for among recent copies; longer
// ones are nearly always unique.
constexpr std::size_t kShareWordMax = 16;
// The title keeps at most 254 bytes (256-byte buffer).
constexpr std::size_t kTitleMax = 254;
// An option label keeps at most 127 bytes (128-byte buffer).
constexpr std::size_t kOptionLabelMax = 127;

// What the classifier does besides setting the kind.
enum class TagAction : unsigned char {
    None,
    Anchor,
    Picture,
    Font,
    Input,
    Title,
    Plaintext,
    Pre,
    Select,
    Option,
    TextArea,
    Form,
};

struct TagWord {
    std::string_view word;
    ElementKind kind;
    TagAction action;
};

// The classifier's table, in the order the words are tried. A word always
// comes before any shorter word that is its prefix ("address", "align", "a").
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
constexpr int kTagWordCount = static_cast<int>(sizeof kTagWords / sizeof kTagWords[0]);

// Tags that the table above leaves unknown and that today's pages use for
// their blocks and tables: told apart by their whole name (a prefix is not
// enough), and only when no word of the table matched.
struct WholeTagName {
    std::string_view name;
    ElementKind kind;
};
constexpr WholeTagName kWholeTagNames[] = {
    {"table", ELEM_TABLE},
    {"caption", ELEM_CAPTION},
    {"tr", ELEM_TR},
    {"td", ELEM_TD},
    {"th", ELEM_TH},
    {"div", ELEM_DIV},
    {"section", ELEM_SECTION},
    {"nav", ELEM_NAV},
    {"footer", ELEM_FOOTER},
    {"main", ELEM_MAIN},
    {"figure", ELEM_FIGURE},
    {"figcaption", ELEM_FIGCAPTION},
    {"details", ELEM_DETAILS},
    {"summary", ELEM_SUMMARY},
};

// The table split by first letter, each bucket keeping the table's order: two
// words with different first letters can never both match, so trying only
// the body's bucket gives the same answer as trying the whole table.
// Each word is also kept as its first 16 bytes in two 64-bit halves with the
// masks of the bytes it has: a body whose first 16 bytes, folded to lower
// case and padded with NULs, agree with a word under its masks starts with
// that word (no word holds a NUL, so a body shorter than a word cannot agree).
struct PackedWord {
    std::uint64_t low, high, lowMask, highMask;
    unsigned char index;
};
struct TagBuckets {
    std::vector<PackedWord> byLetter[26];
    TagBuckets() {
        for (int i = 0; i < kTagWordCount; ++i) {
            const std::string_view word = kTagWords[i].word;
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
            packed.index = static_cast<unsigned char>(i);
            byLetter[kTagWords[i].word[0] - 'a'].push_back(packed);
        }
    }
};
const TagBuckets& Buckets() {
    static const TagBuckets buckets;
    return buckets;
}

// Byte classes of the text scanners.
enum : unsigned char {
    kLineEnd = 1,  // '\n' '\r'
    kTab = 2,      // '\t'
    kSpace = 4,    // ' '
    kLess = 8,     // '<'
    kAmp = 16,     // '&': the run may hold an entity
};
struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        of[static_cast<unsigned char>('\n')] = kLineEnd;
        of[static_cast<unsigned char>('\r')] = kLineEnd;
        of[static_cast<unsigned char>('\t')] = kTab;
        of[static_cast<unsigned char>(' ')] = kSpace;
        of[static_cast<unsigned char>('<')] = kLess;
        of[static_cast<unsigned char>('&')] = kAmp;
    }
};
constexpr ByteClasses kClasses;

inline unsigned char ClassOf(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// True when one of the 8 bytes at p is a line end, "<" or "&": lets the run
// scanner step over plain text a word at a time (the classic zero-byte test
// on the word xor-ed with each byte value; exact, no false answers).
inline bool WordMayStop(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    auto hasByte = [&](unsigned char b) {
        std::uint64_t x = w ^ (kOnes * b);
        return (x - kOnes) & ~x & kHigh;
    };
    return (hasByte('\n') | hasByte('\r') | hasByte('<') | hasByte('&')) != 0;
}

// The scans of a text run: the first byte in [p, limit) that is a line end,
// a "<", and (when kWithSpace) a space or (when kWithTab) a tab; limit when there is
// none. amp is set when an "&" lies before that byte. Both paths give the
// same answer for every input; neither reads outside [p, limit).
template <bool kWithSpace, bool kWithTab>
const char* ScanRunPortable(const char* p, const char* limit, bool& amp) {
    constexpr unsigned char kStop = kLineEnd | kLess | (kWithSpace ? kSpace : 0) | (kWithTab ? kTab : 0);
    while (p < limit) {
        if (!kWithSpace && !kWithTab && limit - p >= 8 && !WordMayStop(p)) {
            p += 8;
            continue;
        }
        const unsigned char c = ClassOf(*p);
        if (c & kStop) return p;
        amp |= (c & kAmp) != 0;
        ++p;
    }
    return limit;
}

#if PELLIX_VECTOR_SCAN
template <bool kWithSpace, bool kWithTab>
inline void VectorMasks(const char* at, unsigned& stop, unsigned& amp) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                             _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    if constexpr (kWithSpace) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    if constexpr (kWithTab) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
    stop = static_cast<unsigned>(_mm_movemask_epi8(m));
    amp = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('&'))));
}

template <bool kWithSpace, bool kWithTab>
const char* ScanRunVector(const char* p, const char* limit, bool& amp) {
    const char* const start = p;
    unsigned stop, amps;
    while (limit - p >= 16) {
        VectorMasks<kWithSpace, kWithTab>(p, stop, amps);
        if (stop) {
            const unsigned i = static_cast<unsigned>(__builtin_ctz(stop));
            amp |= (amps & ((1u << i) - 1)) != 0;
            return p + i;
        }
        amp |= amps != 0;
        p += 16;
    }
    if (p == limit) return limit;
    if (limit - start < 16) return ScanRunPortable<kWithSpace, kWithTab>(p, limit, amp);
    // The last bytes: the sixteen that end at limit, less those already seen.
    const unsigned seen = static_cast<unsigned>(p - (limit - 16));
    VectorMasks<kWithSpace, kWithTab>(limit - 16, stop, amps);
    stop >>= seen;
    amps >>= seen;
    if (stop) {
        const unsigned i = static_cast<unsigned>(__builtin_ctz(stop));
        amp |= (amps & ((1u << i) - 1)) != 0;
        return p + i;
    }
    amp |= amps != 0;
    return limit;
}
#endif

// The parse of one page; holds the scan bounds.
class Tokenizer {
public:
    Tokenizer(DocumentContent& document, const char* begin, const char* end, TextEncoding encoding, bool vectorScan)
        : m_doc(document), m_begin(begin), m_end(end), m_encoding(encoding), m_vectorScan(vectorScan) {}

    // Runs the main loop; false when an allocation failed and ended the parse.
    bool Run();

private:
    // A "<" followed by a letter, by "/" and a letter, or by "!", with both
    // bytes after the "<" inside the text.
    bool IsTagStart(const char* p) const {
        if (m_end - p < 3 || *p != '<') return false;
        unsigned char c1 = static_cast<unsigned char>(p[1]);
        return IsAsciiLetter(c1) || c1 == '!' || c1 == '?' ||
               (c1 == '/' && IsAsciiLetter(static_cast<unsigned char>(p[2])));
    }

    template <bool kWithSpace, bool kWithTab>
    const char* ScanRun(const char* p, const char* limit, bool& amp) const {
#if PELLIX_VECTOR_SCAN
        if (m_vectorScan) return ScanRunVector<kWithSpace, kWithTab>(p, limit, amp);
#endif
        return ScanRunPortable<kWithSpace, kWithTab>(p, limit, amp);
    }

    HtmlElement* AppendElement(ElementKind kind, std::int16_t isStart);
    // The stored text of a run of n bytes at p: in an ordinary run (spaces) a
    // trailing line end becomes a space and, when leadingSpace, the first byte
    // too; entities are decoded in runs longer than 3 bytes. nullptr when
    // memory ran out. amp: the run holds an "&".
    const char* FinishRun(const char* p, std::size_t n, bool leadingSpace, bool spaces, bool amp);

    // Each returns the position to continue at, or nullptr when an allocation failed.
    const char* ReadTag(const char* p);
    const char* OrdinaryRun(const char* p);
    const char* PreformattedRun(const char* p);
    const char* PlaintextRun(const char* p);
    const char* TextAreaContent(const char* p);
    const char* OptionLabel(const char* p);

    void Classify(HtmlElement* element, std::string_view body);
    void AppendToTitle(std::string_view run);

    // Where the page goes on after the start tag of a section whose content
    // is never shown (style, script, template), from after that tag's ">":
    // the "<" of its end tag, or the end of the text when it has none.
    const char* SkipHiddenContent(const char* from, std::string_view name) const;
    // The "<" of the end tag "</name" (any case) at or after from, or null.
    const char* FindEndTag(const char* from, std::string_view name) const;

    DocumentContent& m_doc;
    const char* m_begin;
    const char* m_end;
    TextEncoding m_encoding;
    // Whether the text scans take the vector path (when the build has one).
    [[maybe_unused]] bool m_vectorScan;
    // Elements made so far: the ordinal of the next one.
    std::uint32_t m_count = 0;
    // The run being decoded and its result (reused from run to run).
    std::string m_raw;
    std::string m_decoded;
};

// Whether body names the tag name: the name (any case) followed by the end
// of the body, a blank, a line end, "/" or nothing else that continues a name.
bool NamesTag(std::string_view body, std::string_view name) {
    if (body.size() < name.size() || !StartsWithNoCase(body, name)) return false;
    if (body.size() == name.size()) return true;
    const unsigned char c = static_cast<unsigned char>(body[name.size()]);
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

HtmlElement* Tokenizer::AppendElement(ElementKind kind, std::int16_t isStart) {
    // The arena links the new element after the one it made before: the
    // cursor, since the parser makes every element at the tail.
    HtmlElement* e = m_doc.arena.NewElement();
    if (!e) return nullptr;
    e->kind = kind;
    e->isStart = isStart;
    if (!m_doc.elementHead) m_doc.elementHead = e;
    m_doc.elementCursor = e;
    ++m_count;
    return e;
}

bool Tokenizer::Run() {
    const char* p = m_begin;
    while (p < m_end) {
        const char* next;
        if (IsTagStart(p)) {
            next = ReadTag(p);
        } else {
            const ParseState& s = m_doc.parseState;
            if (s.plaintextMode)
                next = PlaintextRun(p);
            else if (s.textAreaMode)
                next = TextAreaContent(p);
            else if (s.selectMode)
                next = OptionLabel(p);
            else if (s.preMode)
                next = PreformattedRun(p);
            else
                next = OrdinaryRun(p);
        }
        if (!next) return false;
        // Every builder consumes at least one byte where no tag starts; this
        // guard only makes sure of it.
        p = next > p ? next : p + 1;
    }
    return true;
}

const char* Tokenizer::ReadTag(const char* p) {
    std::int16_t isStart = 1;
    const char* body = p + 1;
    if (*body == '/') {
        isStart = 0;
        ++body;
    }
    HtmlElement* e = AppendElement(ELEM_UNKNOWN, isStart);
    if (!e) return nullptr;
    const std::size_t left = static_cast<std::size_t>(m_end - body);
    const char* close = nullptr;
    std::size_t closeLength = 1;
    if (isStart && left >= 8 && body[0] == '!' && body[1] == '[' &&
        StartsWithNoCase(std::string_view(body, 8), "![CDATA[")) {
        // A CDATA section ends at "]]>" (the section is one unknown tag).
        std::string_view rest(body, left);
        std::size_t at = rest.find("]]>");
        if (at != std::string_view::npos) {
            close = body + at;
            closeLength = 3;
        }
    }
    if (!close) close = static_cast<const char*>(std::memchr(body, '>', left));
    const char* bodyEnd = close ? close : m_end;
    std::size_t length = std::min(static_cast<std::size_t>(bodyEnd - body), kTagBodyMax);
    const std::string_view bodyText(body, length);
    Classify(e, bodyText);
    if (m_doc.elementCursor != e) return nullptr;  // cannot happen; keeps the list sound
    // A tag without ">" takes the rest of the text, and the parse ends with it.
    if (!close) return m_end;
    const char* after = close + closeLength;
    if (isStart && e->kind == ELEM_UNKNOWN && (bodyText[0] | 0x20) >= 's' && (bodyText[0] | 0x20) <= 't') {
        for (std::string_view hidden : {std::string_view("script"), std::string_view("style"),
                                        std::string_view("template")}) {
            if (bodyText.size() >= hidden.size() &&
                AsciiToLower(static_cast<unsigned char>(bodyText[1])) == static_cast<unsigned char>(hidden[1]) &&
                NamesTag(bodyText, hidden))
                return SkipHiddenContent(after, hidden);
        }
    }
    return after;
}

const char* Tokenizer::FindEndTag(const char* from, std::string_view name) const {
    const char* p = from;
    while (p < m_end) {
        const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(m_end - p)));
        if (!lt) return nullptr;
        if (m_end - lt >= 2 && lt[1] == '/' &&
            NamesTag(std::string_view(lt + 2, static_cast<std::size_t>(m_end - lt - 2)), name))
            return lt;
        p = lt + 1;
    }
    return nullptr;
}

const char* Tokenizer::SkipHiddenContent(const char* from, std::string_view name) const {
    if (name != "template") {
        // Style and script content is raw text: nothing in it is a tag but
        // its own end tag.
        const char* end = FindEndTag(from, name);
        return end ? end : m_end;
    }
    // Template content is markup: nested templates count, and style and
    // script inside keep their raw text (a "</template>" there ends nothing).
    int depth = 1;
    const char* p = from;
    while (p < m_end) {
        const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(m_end - p)));
        if (!lt) break;
        const std::string_view rest(lt + 1, static_cast<std::size_t>(m_end - lt - 1));
        const bool endTag = !rest.empty() && rest[0] == '/';
        const std::string_view tag = endTag ? rest.substr(1) : rest;
        if (NamesTag(tag, "template")) {
            if (endTag && --depth == 0) return lt;
            if (!endTag) ++depth;
        } else if (!endTag && (NamesTag(tag, "script") || NamesTag(tag, "style"))) {
            const std::string_view raw = NamesTag(tag, "script") ? "script" : "style";
            const char* close = static_cast<const char*>(std::memchr(lt, '>', static_cast<std::size_t>(m_end - lt)));
            if (!close) break;
            const char* end = FindEndTag(close + 1, raw);
            if (!end) break;
            p = end + 1;
            continue;
        }
        p = lt + 1;
    }
    return m_end;
}

void Tokenizer::Classify(HtmlElement* e, std::string_view body) {
    // Only the body's bucket is tried; each word is compared with the body's
    // bytes folded on the fly (the same answer as StartsWithNoCase).
    const TagWord* match = nullptr;
    unsigned char first = body.empty() ? 0 : AsciiToLower(static_cast<unsigned char>(body[0]));
    if (first >= 'a' && first <= 'z') {
        unsigned char folded[16] = {};
        const std::size_t n = std::min<std::size_t>(body.size(), 16);
        for (std::size_t k = 0; k < n; ++k) folded[k] = AsciiToLower(static_cast<unsigned char>(body[k]));
        std::uint64_t low, high;
        std::memcpy(&low, folded, 8);
        std::memcpy(&high, folded + 8, 8);
        for (const PackedWord& word : Buckets().byLetter[first - 'a']) {
            if (((low ^ word.low) & word.lowMask) == 0 && ((high ^ word.high) & word.highMask) == 0) {
                match = &kTagWords[word.index];
                break;
            }
        }
    }
    if (!match && first >= 'a' && first <= 'z') {
        for (const WholeTagName& whole : kWholeTagNames) {
            if (static_cast<unsigned char>(whole.name[0]) == first && body.size() >= whole.name.size() &&
                AsciiToLower(static_cast<unsigned char>(body[1])) == static_cast<unsigned char>(whole.name[1]) &&
                NamesTag(body, whole.name)) {
                e->kind = whole.kind;
                if (e->isStart) AddIdTarget(body, m_doc);
                return;
            }
        }
    }
    if (!match) {
        // Unrecognised tags, comments and declarations keep their whole body.
        const char* text = m_doc.arena.Intern(body.data(), body.size());
        if (!text)
            ReportParseError(m_doc, kMallocFailed);
        else
            e->text.Set(text);
        if (e->isStart && first >= 'a' && first <= 'z') AddIdTarget(body, m_doc);
        return;
    }
    e->kind = match->kind;
    const bool start = e->isStart != 0;
    ParseState& s = m_doc.parseState;
    switch (match->action) {
        case TagAction::None:
            break;
        case TagAction::Anchor:
            ParseAnchorAttributes(body, m_doc);
            break;
        case TagAction::Picture:
            ParsePictureAttributes(body, m_doc);
            break;
        case TagAction::Font:
            ParseFontSize(body, m_doc);
            break;
        case TagAction::Input:
            ParseInputAttributes(body, m_doc);
            break;
        case TagAction::Title:
            s.titleMode = e->isStart;
            break;
        case TagAction::Plaintext:
            s.plaintextMode = e->isStart;
            break;
        case TagAction::Pre:
            s.preMode = e->isStart;
            break;
        case TagAction::Select:
            if (start) {
                ParseSelectAttributes(body, m_doc);
                s.selectMode = 1;
            } else {
                s.selectMode = 0;
            }
            break;
        case TagAction::Option:
            if (start) ParseOptionAttributes(body, m_doc);
            break;
        case TagAction::TextArea:
            if (start) {
                ParseTextAreaAttributes(body, m_doc);
                s.textAreaMode = 1;
            } else {
                s.textAreaMode = 0;
            }
            break;
        case TagAction::Form:
            if (start) ParseFormAttributes(body, m_doc);
            break;
    }
    if (start) AddIdTarget(body, m_doc);
}

const char* Tokenizer::FinishRun(const char* p, std::size_t n, bool leadingSpace, bool spaces, bool amp) {
    if (n > 3 && amp) {
        // The run with its references decoded; the character may take more
        // bytes than its reference, so it is built aside and then stored.
        std::string& raw = m_raw;
        raw.assign(p, n);
        if (spaces) {
            if (ClassOf(raw[n - 1]) & kLineEnd) raw[n - 1] = ' ';
            if (leadingSpace) raw[0] = ' ';
        }
        m_decoded.clear();
        AppendDecodedReferences(raw, m_encoding, m_decoded);
        const std::size_t length = m_decoded.size();
        if (length <= kShareWordMax) return m_doc.arena.InternRecent(m_decoded.data(), length);
        return m_doc.arena.CopyString(m_decoded.data(), length);
    }
    auto finish = [&](char* text) {
        if (spaces) {
            if (ClassOf(text[n - 1]) & kLineEnd) text[n - 1] = ' ';
            if (leadingSpace) text[0] = ' ';
        }
        text[n] = '\0';
        return n;
    };
    if (n <= ContentArena::kInternMax) {
        // Short runs repeat all over a page: build them here and share them.
        // Indentation (blank runs) is shared through the full table; words
        // are mostly unique, so only recently seen ones are looked for.
        char buffer[ContentArena::kInternMax + 1];
        std::memcpy(buffer, p, n);
        std::size_t length = finish(buffer);
        bool blank = true;
        for (std::size_t i = 0; i < length && blank; ++i) blank = buffer[i] == ' ';
        if (blank) return m_doc.arena.Intern(buffer, length);
        return length <= kShareWordMax ? m_doc.arena.InternRecent(buffer, length) : m_doc.arena.CopyString(buffer, length);
    }
    char* text = m_doc.arena.CopyString(p, n);
    if (text) finish(text);
    return text;
}

void Tokenizer::AppendToTitle(std::string_view run) {
    std::string& title = m_doc.title;
    if (run.size() + title.size() >= kTitleMax + 1)
        title.assign(run.substr(0, std::min(run.size(), kTitleMax)));
    else
        title.append(run);
}

const char* Tokenizer::OrdinaryRun(const char* p) {
    // 1. Line ends and tabs in front of the run are skipped (spaces are not).
    const char* s = p;
    while (s < m_end && (ClassOf(*s) & (kLineEnd | kTab))) ++s;
    const bool skipped = s > p;

    // 2. Scan to a line end or a tag start; after the first 81 bytes also to a space.
    const char* q = s;
    bool amp = false;
    const char* softLimit = (static_cast<std::size_t>(m_end - s) > kRunSoftLimit) ? s + kRunSoftLimit + 1 : m_end;
    while (q < softLimit) {
        q = ScanRun<false, false>(q, softLimit, amp);
        // At a line end or a "<": a "<" that starts no tag is text.
        if (q == softLimit || (ClassOf(*q) & kLineEnd) || IsTagStart(q)) break;
        ++q;
    }
    if (q == softLimit) {
        while (q < m_end) {
            q = ScanRun<true, false>(q, m_end, amp);
            if (q == m_end || (ClassOf(*q) & (kLineEnd | kSpace)) || IsTagStart(q)) break;
            ++q;
        }
    }
    // 3. Nothing but skipped bytes: no element. The page still has white
    //    space after the element made last, which the layout's blank rule
    //    needs to know.
    if (q == s) {
        if (skipped && m_count > 0 &&
            (m_doc.whiteAfter.empty() || m_doc.whiteAfter.back() != m_count - 1))
            m_doc.whiteAfter.push_back(m_count - 1);
        return s;
    }

    // 4. A line end directly before a tag (also across a CR LF or LF CR pair)
    //    is taken into the run; it becomes its trailing space.
    const char* runEnd = q;
    if (q < m_end && (ClassOf(*q) & kLineEnd)) {
        char other = *q == '\n' ? '\r' : '\n';
        if (IsTagStart(q + 1) || (q + 1 < m_end && q[1] == other && IsTagStart(q + 2))) runEnd = q + 1;
    }
    // 5. A run after skipped bytes starts at the last of them (its leading space).
    const char* runStart = skipped ? s - 1 : s;

    HtmlElement* e = AppendElement(ELEM_TEXT, 0);
    std::size_t length = static_cast<std::size_t>(runEnd - runStart);
    const char* text = e ? FinishRun(runStart, length, skipped, true, amp) : nullptr;
    if (!text) {
        ReportParseError(m_doc, kMallocFailed);
        return nullptr;
    }
    e->text.Set(text);
    if (m_doc.parseState.titleMode) AppendToTitle(std::string_view(text));
    return runEnd;
}

const char* Tokenizer::PreformattedRun(const char* p) {
    const char* q = p;
    while (q < m_end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    bool amp = false;
    while (q < m_end) {
        q = ScanRun<false, true>(q, m_end, amp);
        if (q == m_end || (ClassOf(*q) & (kLineEnd | kTab)) || IsTagStart(q)) break;
        ++q;
    }
    if (q == p) return p;
    HtmlElement* e = AppendElement(ELEM_TEXT, 0);
    const char* text = e ? FinishRun(p, static_cast<std::size_t>(q - p), false, false, amp) : nullptr;
    if (!text) {
        ReportParseError(m_doc, kMallocFailed);
        return nullptr;
    }
    e->text.Set(text);
    return q;
}

const char* Tokenizer::PlaintextRun(const char* p) {
    // Everything up to "</plain" (any case) is one run, tags included.
    static constexpr char kClose[] = "plain";
    const char* q = p;
    while (q < m_end) {
        const char* lt = static_cast<const char*>(std::memchr(q, '<', static_cast<std::size_t>(m_end - q)));
        if (!lt) {
            q = m_end;
            break;
        }
        if (m_end - lt >= 7 && lt[1] == '/' && StartsWithNoCase(std::string_view(lt + 2, 5), kClose)) {
            q = lt;
            break;
        }
        q = lt + 1;
    }
    if (q == p) return p;
    HtmlElement* e = AppendElement(ELEM_TEXT, 0);
    const char* text = e ? m_doc.arena.Intern(p, static_cast<std::size_t>(q - p)) : nullptr;
    if (!text) {
        ReportParseError(m_doc, kMallocFailed);
        return nullptr;
    }
    e->text.Set(text);
    return q;
}

const char* Tokenizer::TextAreaContent(const char* p) {
    const char* q = p;
    while (q < m_end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    while (q < m_end) {
        unsigned char c = ClassOf(*q);
        if (c & (kLineEnd | kTab)) break;
        if ((c & kLess) && IsTagStart(q)) break;
        ++q;
    }
    HtmlTextArea* area = m_doc.currentTextArea;
    if (area) {
        // The buffer holds (cols + 2) x rows bytes with its NUL: the rest is dropped.
        std::size_t room = area->BufferSize() - 1;
        std::size_t have = area->defaultText.size();
        if (have < room) {
            m_decoded.clear();
            AppendDecodedReferences(std::string_view(p, static_cast<std::size_t>(q - p)), m_encoding, m_decoded);
            area->defaultText.append(m_decoded, 0, std::min(m_decoded.size(), room - have));
        }
    }
    return q;
}

const char* Tokenizer::OptionLabel(const char* p) {
    const char* q = p;
    while (q < m_end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    char label[kOptionLabelMax + 1];
    std::size_t n = 0;
    bool any = false;
    while (q < m_end) {
        char c = *q;
        if (c == '<' && IsTagStart(q)) break;
        any = true;
        if (ClassOf(c) & (kLineEnd | kTab)) {
            if (n > 0 && label[n - 1] == ' ') {
                ++q;
                continue;
            }
            c = ' ';
        }
        // The label keeps 127 bytes; the rest is read past and dropped.
        if (n < kOptionLabelMax) label[n++] = c;
        ++q;
    }
    if (!any) return q;
    while (n > 0 && label[n - 1] == ' ') --n;
    HtmlSelect* select = m_doc.currentSelect;
    if (select && select->firstOption && m_doc.optionCursor) {
        std::string text;
        AppendDecodedReferences(std::string_view(label, n), m_encoding, text);
        m_doc.optionCursor->text = std::move(text);
    }
    return q;
}
}  // namespace

TextEncoding PageEncoding(const char* data, std::size_t size) {
    if (size == 0 || data == nullptr) return TextEncoding::Utf8;
    // Valid UTF-8 (pure ASCII included), checked with ASCII taken eight bytes
    // at a time: the same answer as reading every sequence.
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < size) {
        if (size - i >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char lead = s[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        char32_t character;
        const int used = DecodeUtf8Character(data + i, size - i, &character);
        // A byte that begins no valid sequence decodes as one replacement
        // character of one byte; a real U+FFFD takes three.
        if (character == kReplacementCharacter && used == 1) return TextEncoding::Windows1252;
        i += static_cast<std::size_t>(used);
    }
    return TextEncoding::Utf8;
}

void ReportParseError(DocumentContent& document, const char* message) {
    if (document.parseErrorSink) document.parseErrorSink(message);
}

namespace {
int ParseWithScan(DocumentContent& document, const char* data, std::size_t size, bool vectorScan) {
    document.title.clear();
    document.parseState = ParseState{};
    document.currentSelect = nullptr;
    document.currentTextArea = nullptr;
    if (size == 0 || data == nullptr) {
        ReportParseError(document, kFileEmpty);
        return 0;
    }
    // A NUL byte ends the text; one at the start leaves nothing to parse.
    const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
    const char* end = nul ? nul : data + size;
    if (end == data) return 0;
    document.whiteAfter.clear();
    const TextEncoding encoding = PageEncoding(data, size);
    AttributeDecodingScope decoding(encoding);
    try {
        Tokenizer tokenizer(document, data, end, encoding, vectorScan);
        int result = tokenizer.Run() ? 1 : 0;
        document.arena.EndInterning();
        return result;
    } catch (const std::bad_alloc&) {
        document.arena.EndInterning();
        // An owned string of a record could not grow: the parse ends here and
        // what was built stays.
        ReportParseError(document, kMallocFailed);
        return 0;
    }
}

}  // namespace

int ParseDocument(DocumentContent& document, const char* data, std::size_t size) {
    return ParseWithScan(document, data, size, PELLIX_VECTOR_SCAN != 0);
}

int ParseDocumentPortableScan(DocumentContent& document, const char* data, std::size_t size) {
    return ParseWithScan(document, data, size, false);
}

int ParseDocument(DocumentContent& document, std::FILE* file) {
    std::vector<char> bytes;
    try {
        char chunk[65536];
        std::size_t got;
        while (file && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    } catch (const std::bad_alloc&) {
        document.title.clear();
        document.parseState = ParseState{};
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    return ParseDocument(document, bytes.data(), bytes.size());
}
