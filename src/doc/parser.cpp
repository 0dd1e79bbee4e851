// Documented in parser.h
//
// The parser drives one forward pass over the page bytes [begin, end), where
// end is the first NUL or the end of the data: at each place it asks the
// tokenizer (doc/tokenizer.h) for the next piece, a tag or a run of the kind
// its modes call for (title, plain text, preformatted, text area, option
// label), looks tags up in the tag table (doc/tag_table.h) and makes the
// elements, their strings and their side records. Nothing is copied except
// what goes into the element list.
#include "doc/parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "doc/entities.h"
#include "doc/form_parser.h"
#include "doc/inline_svg.h"
#include "doc/tag_attributes.h"
#include "doc/tag_table.h"
#include "doc/text_match.h"
#include "doc/tokenizer.h"
#include "image/svg_picture.h"
#include "platform/text_encoding.h"

namespace {
using tokenizer::ClassOf;
using tokenizer::kLineEnd;
using tokenizer::ScanPath;

constexpr const char* kMallocFailed = "*ERROR* malloc() failed !";
constexpr const char* kFileEmpty = "*ERROR* File is empty !";

// An inline SVG picture's alt text is its first <title>'s, at most this long.
constexpr std::size_t kSvgTitleMax = 254;

// Where the first "<title" tag of source starts (letters in any case, then a
// blank, "/" or ">"), or npos.
std::size_t FindTitleTag(std::string_view source) {
    for (std::size_t at = source.find('<'); at != std::string_view::npos; at = source.find('<', at + 1)) {
        const std::string_view rest = source.substr(at + 1);
        if (rest.size() < 6 || !StartsWithNoCase(rest.substr(0, 5), "title")) continue;
        const char c = rest[5];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return at;
    }
    return std::string_view::npos;
}

// The words of an inline SVG's first <title> (references decoded, blanks and
// line ends folded to one blank), for its alt text; empty when it has none.
std::string SvgTitleOf(std::string_view source, TextEncoding encoding) {
    const std::size_t tag = FindTitleTag(source);
    if (tag == std::string_view::npos) return {};
    const std::size_t open = source.find('>', tag);
    if (open == std::string_view::npos || source[open - 1] == '/') return {};
    std::string_view content = source.substr(open + 1);
    const std::size_t close = content.find('<');
    if (close != std::string_view::npos) content = content.substr(0, close);
    std::string decoded;
    AppendDecodedReferences(content, encoding, decoded);
    std::string words;
    for (const char c : decoded) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank) {
            if (!words.empty() && words.back() != ' ') words += ' ';
        } else if (words.size() < kSvgTitleMax || (static_cast<unsigned char>(c) & 0xC0) == 0x80) {
            words += c;  // a character is never cut
        } else {
            break;
        }
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Runs of words up to this length are looked for among recent copies; longer
// ones are nearly always unique.
constexpr std::size_t kShareWordMax = 16;
// The title keeps at most 254 bytes (256-byte buffer).
constexpr std::size_t kTitleMax = 254;
// An option label keeps at most 127 bytes (128-byte buffer).
constexpr std::size_t kOptionLabelMax = 127;

// The parse of one page.
class Parser {
public:
    Parser(DocumentContent& document, const char* begin, const char* end, TextEncoding encoding,
           ScanPath path)
        : m_doc(document), m_begin(begin), m_end(end), m_encoding(encoding), m_path(path) {}

    // Runs the main loop; false when an allocation failed and ended the parse.
    bool Run();
    // Appends the tag bodies kept by the parse to the page's list, which
    // then holds no room beyond its entries.
    void MoveTagBodies();

    // Points the parse at the bytes [begin, end) for the next Run. When not
    // final, more bytes follow end: Run then stops before the first piece
    // whose extent the bytes so far do not settle, and Stop() tells where.
    void Resume(const char* begin, const char* end, bool final) {
        m_begin = begin;
        m_end = end;
        m_final = final;
        m_waiting = false;
        // The memo's pointers are into the old bytes, and what it learnt
        // held only up to their end.
        m_markers = tokenizer::EndMarkerMemo{};
    }
    // Where the last Run stopped: the end, or the piece that waits for more.
    const char* Stop() const { return m_stop; }

private:
    // Whether a piece that reaches x may read differently once more bytes
    // come: the scans look up to a few bytes past where they stop (a tag
    // start, a line end pair), and one that met the end of the bytes found
    // no close. Never in a final run.
    bool Undecided(const char* x) const { return !m_final && m_end - x < kSettledMargin; }
    // Ends the run before the piece at p, to be read again with more bytes.
    const char* Wait(const char* p) {
        m_waiting = true;
        return p;
    }
    // Where the piece of the tag at p goes on, tag being its scan: the
    // position that the build of the piece returns (m_end when it runs to the
    // end of the text). Reads the bytes only.
    const char* TagPieceEnd(const tokenizer::Tag& tag);
    static constexpr std::ptrdiff_t kSettledMargin = 16;

    HtmlElement* AppendElement(ElementKind kind, std::int16_t isStart);
    // The stored text of a run of n bytes at p: in an ordinary run (spaces) a
    // trailing line end becomes a space and, when leadingSpace, the first byte
    // too; entities are decoded in runs longer than 3 bytes. nullptr when
    // memory ran out. amp: the run holds an "&".
    const char* FinishRun(const char* p, std::size_t n, bool leadingSpace, bool spaces, bool amp);

    // Each returns the position to continue at, or nullptr when an allocation failed.
    const char* ReadTag(const char* p);
    // The picture of an inline <svg> whose start tag (element e, its body
    // body) begins at start and ends before after; returns where the parse
    // goes on.
    const char* InlineSvg(HtmlElement* e, const char* start, const char* after, std::string_view body);
    // The link that stands for a frame (the frame tag's body); false when
    // an allocation failed.
    bool AppendFrameLink(std::string_view body);
    const char* OrdinaryRun(const char* p);
    const char* PreformattedRun(const char* p);
    const char* PlaintextRun(const char* p);
    const char* TextAreaContent(const char* p);
    const char* OptionLabel(const char* p);

    // Sets the element's kind from the tag table and carries out the tag's action.
    void Classify(HtmlElement* element, std::string_view body);
    void KeepTableAttributes(HtmlElement* element, std::string_view body);
    void AppendToTitle(std::string_view run);
    // Keeps the body of the start tag just made when it holds more than its
    // tag word (its attributes, or a longer name than the table's word).
    void KeepTagBody(std::string_view body);
    // The longest end tag word kept, with its "/".
    static constexpr std::size_t kEndWordMax = 40;
    static constexpr std::size_t kEndWordsKept = 16;
    void KeepEndTagWord(std::string_view body);
    // The end tag words kept first, with their lengths ("/" and the word).
    struct EndWord {
        const char* text;
        std::size_t size;
    };
    std::vector<EndWord> m_endWords;

    DocumentContent& m_doc;
    const char* m_begin;
    const char* m_end;
    TextEncoding m_encoding;
    ScanPath m_path;
    bool m_final = true;
    bool m_waiting = false;
    const char* m_stop = nullptr;
    // Elements made so far: the ordinal of the next one.
    std::uint32_t m_count = 0;
    // Bytes of style element content kept so far.
    std::size_t m_styleBytes = 0;
    // What the tag scans know of the page's end markers.
    tokenizer::EndMarkerMemo m_markers;
    // The tag body kept last for each element kind (by kind modulo the size).
    struct KeptBody {
        const char* text = nullptr;
        std::size_t size = 0;
        bool mentionsStyle = false;  // MentionsStyleWord of the text
    };
    static constexpr std::size_t kKeptBodyKinds = 128;
    KeptBody m_lastBodies[kKeptBodyKinds];
    // The tag bodies kept so far, in blocks of a fixed size, until
    // MoveTagBodies: a list grown by doubling holds up to twice its entries,
    // and both its old and its new room at its last growth.
    static constexpr std::size_t kBodyBlock = 4096;
    std::vector<std::unique_ptr<DocumentContent::TagBody[]>> m_bodyBlocks;
    std::size_t m_lastBlockUsed = kBodyBlock;  // entries used in the last block
    // Keeps text as the tag body of the element made last, in list order.
    void AddTagBody(const char* text, std::uint8_t flags);
    // The run being decoded and its result (reused from run to run).
    std::string m_raw;
    std::string m_decoded;
};

HtmlElement* Parser::AppendElement(ElementKind kind, std::int16_t isStart) {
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

bool Parser::Run() {
    const char* p = m_begin;
    while (p < m_end) {
        // A "<" near the end may yet start a tag.
        if (Undecided(p)) break;
        const char* next;
        if (tokenizer::IsTagStart(p, m_end)) {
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
        if (m_waiting) break;
        // Every builder consumes at least one byte where no tag starts; this
        // guard only makes sure of it.
        p = next > p ? next : p + 1;
    }
    m_stop = p < m_end ? p : m_end;
    return true;
}

const char* Parser::TagPieceEnd(const tokenizer::Tag& tag) {
    if (!tag.after) return m_end;
    if (!tag.isStart) return tag.after;
    const TagMatch* match = LookUpTag(tag.body);
    if (!match) {
        const std::string_view hidden = HiddenSectionName(tag.body);
        if (hidden.empty()) return tag.after;
        return tokenizer::SkipHiddenContent(m_path, tag.after, m_end, hidden, m_markers);
    }
    if (match->kind == ELEM_SVG) {
        if (!tag.body.empty() && tag.body.back() == '/') return tag.after;
        const char* close = tokenizer::FindSvgEnd(m_path, tag.after, m_end);
        // The picture's source runs to the ">" of its end tag.
        if (!close || !std::memchr(close, '>', static_cast<std::size_t>(m_end - close))) return m_end;
        return close;
    }
    if (match->kind == ELEM_FRAME && tokenizer::NamesTag(tag.body, "iframe")) {
        const char* close = tokenizer::FindEndTag(m_path, tag.after, m_end, "iframe");
        return close ? close : m_end;
    }
    return tag.after;
}

const char* Parser::ReadTag(const char* p) {
    const tokenizer::Tag tag = tokenizer::ScanTag(m_path, p, m_end, m_markers);
    if (!m_final) {
        // Nothing is built before the whole piece lies in the bytes: a CDATA
        // section whose "]]>" was not found closes at its ">" only when
        // there is none further on either.
        if (!tag.after || m_markers.noCdataCloseFrom || Undecided(tag.after)) return Wait(p);
        const char* to = TagPieceEnd(tag);
        if (m_markers.noCdataCloseFrom || Undecided(to)) return Wait(p);
    }
    HtmlElement* e = AppendElement(ELEM_UNKNOWN, tag.isStart ? 1 : 0);
    if (!e) return nullptr;
    Classify(e, tag.body);
    if (m_doc.elementCursor != e) return nullptr;  // cannot happen; keeps the list sound
    // A tag without ">" takes the rest of the text, and the parse ends with it.
    if (!tag.after) return m_end;
    if (tag.isStart && e->kind == ELEM_UNKNOWN) {
        const std::string_view hidden = HiddenSectionName(tag.body);
        if (!hidden.empty()) {
            const char* close = tokenizer::SkipHiddenContent(m_path, tag.after, m_end, hidden, m_markers);
            // The style engine reads a style element's text; nothing else does.
            const std::size_t length = static_cast<std::size_t>(close - tag.after);
            if (hidden == "style" && length > 0 && m_styleBytes + length <= kStyleTextLimit) {
                m_styleBytes += length;
                m_doc.styleTexts.push_back({m_count - 1, std::string(tag.after, length)});
            }
            return close;
        }
    }
    if (tag.isStart && e->kind == ELEM_SVG) return InlineSvg(e, p, tag.after, tag.body);
    if (tag.isStart && e->kind == ELEM_FRAME) {
        if (!AppendFrameLink(tag.body)) return nullptr;
        // An inline frame's content is what a reader without frames would
        // see instead of it; the link stands for the frame here, so the
        // content is passed over to its end tag.
        if (tokenizer::NamesTag(tag.body, "iframe")) {
            const char* close = tokenizer::FindEndTag(m_path, tag.after, m_end, "iframe");
            return close ? close : m_end;
        }
    }
    return tag.after;
}

const char* Parser::InlineSvg(HtmlElement* e, const char* start, const char* after, std::string_view body) {
    // The picture is the element's source, from its "<" to the ">" of its
    // end tag (or the end of the text); its content makes no elements. The
    // parse goes on at the end tag, which becomes the closing element. A
    // self-closed <svg/> is the whole picture.
    const bool selfClosed = !body.empty() && body.back() == '/';
    const char* close = selfClosed ? nullptr : tokenizer::FindSvgEnd(m_path, after, m_end);
    const char* next = selfClosed ? after : close ? close : m_end;
    const char* sourceEnd = selfClosed ? after : m_end;
    if (close) {
        const char* gt =
            static_cast<const char*>(std::memchr(close, '>', static_cast<std::size_t>(m_end - close)));
        sourceEnd = gt ? gt + 1 : m_end;
    }
    const std::size_t size = static_cast<std::size_t>(sourceEnd - start);
    HtmlImage* image = new (std::nothrow) HtmlImage();
    if (!image) {
        ReportParseError(m_doc, kMallocFailed);
        return next;
    }
    // A picture larger than an SVG may be is kept without its source: it
    // shows nothing, like any picture that does not load.
    if (size <= kSvgFileLimit) image->inlineSvg = XmlOfInlineSvg(std::string_view(start, size));
    // The picture's title stands for it where it is not drawn.
    std::string title = SvgTitleOf(std::string_view(start, size), m_encoding);
    if (!title.empty()) image->alt = std::move(title);
    image->inlineTried = image->inlineSvg.empty();
    if (m_doc.imageCursor)
        m_doc.imageCursor->next = image;
    else
        m_doc.imageHead = image;
    m_doc.imageCursor = image;
    e->image = image;
    return next;
}

bool Parser::AppendFrameLink(std::string_view body) {
    // A frame is shown as a link to its page, on a line of its own: the
    // frame's name or title and, in brackets, its file.
    std::size_t word = 0;
    while (word < body.size() && IsAsciiLetter(static_cast<unsigned char>(body[word]))) ++word;
    std::string copy = AttributeCopy(body, word);
    std::string src, label;
    GetAttributeValue(copy, "src", src, m_doc);
    if (src.empty()) return true;
    GetAttributeValue(copy, "title", label, m_doc);
    if (label.empty()) GetAttributeValue(copy, "name", label, m_doc);
    const std::string text = label.empty() ? src : label + " (" + src + ")";
    std::string tag = "a href=\"";
    for (char c : src) tag += c == '"' ? std::string("%22") : std::string(1, c);
    tag += '"';
    HtmlElement* start = AppendElement(ELEM_ANCHOR, 1);
    if (!start) return false;
    ParseAnchorAttributes(tag, m_doc);
    HtmlElement* run = AppendElement(ELEM_TEXT, 0);
    const char* stored = run ? m_doc.arena.CopyString(text.data(), text.size()) : nullptr;
    if (!stored) {
        ReportParseError(m_doc, kMallocFailed);
        return false;
    }
    run->text.Set(stored);
    return AppendElement(ELEM_ANCHOR, 0) != nullptr;
}

void Parser::Classify(HtmlElement* e, std::string_view body) {
    const TagMatch* match = LookUpTag(body);
    const bool start = e->isStart != 0;
    if (!match) {
        // Unrecognised tags, comments and declarations keep their whole body.
        const char* text = m_doc.arena.Intern(body.data(), body.size());
        if (!text)
            ReportParseError(m_doc, kMallocFailed);
        else
            e->text.Set(text);
        if (start && !body.empty() && IsAsciiLetter(static_cast<unsigned char>(body[0]))) {
            AddIdTarget(body, m_doc);
            if (text) AddTagBody(text, MentionsStyleWord(body) ? DocumentContent::kBodyMentionsStyle : 0);
        }
        return;
    }
    e->kind = match->kind;
    if (start) {
        KeepTagBody(body);
    } else if (match->kind == ELEM_PHRASE || match->kind == ELEM_BLOCK) {
        // These kinds stand for many names: the end tag keeps its word
        // ("/span"), so that it can be told which element it ends.
        KeepEndTagWord(body);
    }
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
                s.selectMode = true;
            } else {
                s.selectMode = false;
            }
            break;
        case TagAction::Option:
            if (start) ParseOptionAttributes(body, m_doc);
            break;
        case TagAction::TextArea:
            if (start) {
                ParseTextAreaAttributes(body, m_doc);
                s.textAreaMode = true;
            } else {
                s.textAreaMode = false;
            }
            break;
        case TagAction::Form:
            if (start) ParseFormAttributes(body, m_doc);
            break;
    }
    // Blocks that may be centred or right-aligned keep their align value.
    if (start && (e->kind == ELEM_P || e->kind == ELEM_DIV || (e->kind >= ELEM_H1 && e->kind <= ELEM_H6)))
        ParseBlockAlign(body, m_doc);
    if (start) {
        AddIdTarget(body, m_doc);
        KeepTableAttributes(e, body);
    }
}

void Parser::KeepTableAttributes(HtmlElement* e, std::string_view body) {
    // The grid reads the widths, spans and spacing of these tags from their
    // bodies; a body that is only the tag word has nothing to keep.
    switch (e->kind) {
        case ELEM_TABLE:
        case ELEM_TR:
        case ELEM_TD:
        case ELEM_TH:
            break;
        default:
            return;
    }
    if (body.find_first_of(" \t\r\n\f") == std::string_view::npos) return;
    // The body kept for the style engine just before is the same text: one
    // copy serves both.
    if (!m_bodyBlocks.empty() && m_bodyBlocks.back()[m_lastBlockUsed - 1].element == m_count - 1) {
        e->text.Set(m_bodyBlocks.back()[m_lastBlockUsed - 1].body);
        return;
    }
    if (const char* text = m_doc.arena.Intern(body.data(), body.size())) e->text.Set(text);
}

const char* Parser::FinishRun(const char* p, std::size_t n, bool leadingSpace, bool spaces, bool amp) {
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
        return length <= kShareWordMax ? m_doc.arena.InternRecent(buffer, length)
                                       : m_doc.arena.CopyString(buffer, length);
    }
    char* text = m_doc.arena.CopyString(p, n);
    if (text) finish(text);
    return text;
}

void Parser::KeepTagBody(std::string_view body) {
    std::size_t word = 0;
    while (word < body.size() && !(ClassOf(body[word]) & (kLineEnd | tokenizer::kTab | tokenizer::kSpace)) &&
           body[word] != '/')
        ++word;
    std::size_t rest = word;
    while (rest < body.size() &&
           ((ClassOf(body[rest]) & (kLineEnd | tokenizer::kTab | tokenizer::kSpace)) || body[rest] == '/'))
        ++rest;
    if (rest == body.size()) {
        // Only the tag word: nothing to keep when it is the kind's own name;
        // kept when the table read a longer name by its prefix ("abbr" as
        // "a"), so that the whole name can still be told.
        const std::string_view own = ElementTagName(m_doc.elementCursor->kind);
        bool same = own.size() == word;
        for (std::size_t i = 0; same && i < word; ++i)
            same = AsciiToLower(static_cast<unsigned char>(body[i])) == static_cast<unsigned char>(own[i]);
        if (same) return;
    }
    // A page repeats the same body for a kind over and over (the same
    // class on every code span): the last one kept for the kind is compared
    // first, which costs less than the shared table's hash, and also shares
    // the long bodies the table leaves out.
    KeptBody& last = m_lastBodies[static_cast<std::size_t>(m_doc.elementCursor->kind) % kKeptBodyKinds];
    const char* text;
    bool mentionsStyle;
    if (last.text && last.size == body.size() && std::memcmp(last.text, body.data(), body.size()) == 0) {
        text = last.text;
        mentionsStyle = last.mentionsStyle;
    } else {
        text = m_doc.arena.Intern(body.data(), body.size());
        mentionsStyle = MentionsStyleWord(body);
        if (text) last = {text, body.size(), mentionsStyle};
    }
    if (!text) return;
    std::uint8_t flags = mentionsStyle ? std::uint8_t(DocumentContent::kBodyMentionsStyle) : 0;
    if (m_doc.elementCursor->kind == ELEM_BASE) flags |= DocumentContent::kBodyOfBase;
    AddTagBody(text, flags);
}

void Parser::AddTagBody(const char* text, std::uint8_t flags) {
    if (m_lastBlockUsed == kBodyBlock) {
        m_bodyBlocks.push_back(std::make_unique_for_overwrite<DocumentContent::TagBody[]>(kBodyBlock));
        m_lastBlockUsed = 0;
    }
    DocumentContent::TagBody& kept = m_bodyBlocks.back()[m_lastBlockUsed++];
    kept.element = m_count - 1;
    kept.flags = flags;
    kept.body = text;
}

void Parser::MoveTagBodies() {
    std::size_t count = 0;
    if (!m_bodyBlocks.empty()) count = (m_bodyBlocks.size() - 1) * kBodyBlock + m_lastBlockUsed;
    std::vector<DocumentContent::TagBody>& list = m_doc.tagBodies;
    try {
        list.reserve(list.size() + count);
    } catch (const std::bad_alloc&) {
        // Without room for them the bodies are left out: the page shows
        // without what its styles would read from them.
        ReportParseError(m_doc, kMallocFailed);
        m_bodyBlocks.clear();
        m_lastBlockUsed = kBodyBlock;
        return;
    }
    // Each block is let go once copied: the parse never holds the bodies twice.
    for (std::size_t b = 0; b < m_bodyBlocks.size(); ++b) {
        const std::size_t used = b + 1 == m_bodyBlocks.size() ? m_lastBlockUsed : kBodyBlock;
        list.insert(list.end(), m_bodyBlocks[b].get(), m_bodyBlocks[b].get() + used);
        m_bodyBlocks[b].reset();
    }
    m_bodyBlocks.clear();
    m_lastBlockUsed = kBodyBlock;
}

void Parser::KeepEndTagWord(std::string_view body) {
    std::size_t word = 0;
    while (word < body.size() && word + 1 < kEndWordMax &&
           !(ClassOf(body[word]) & (kLineEnd | tokenizer::kTab | tokenizer::kSpace)) && body[word] != '/')
        ++word;
    // A page ends the same few names over and over: the words kept so far
    // are looked among first (their texts are "/" and the word, NUL-ended).
    const char* text = nullptr;
    for (const EndWord& known : m_endWords) {
        if (known.size == word + 1 && std::memcmp(known.text + 1, body.data(), word) == 0) {
            text = known.text;
            break;
        }
    }
    if (!text) {
        char slashed[kEndWordMax + 1];
        slashed[0] = '/';
        std::memcpy(slashed + 1, body.data(), word);
        text = m_doc.arena.Intern(slashed, word + 1);
        if (!text) return;
        if (m_endWords.size() < kEndWordsKept) m_endWords.push_back({text, word + 1});
    }
    AddTagBody(text, 0);
}

void Parser::AppendToTitle(std::string_view run) {
    std::string& title = m_doc.title;
    if (run.size() + title.size() >= kTitleMax + 1)
        title.assign(run.substr(0, std::min(run.size(), kTitleMax)));
    else
        title.append(run);
}

const char* Parser::OrdinaryRun(const char* p) {
    const tokenizer::OrdinaryRun run = tokenizer::ScanOrdinaryRun(m_path, p, m_end);
    if (Undecided(run.Empty() ? run.afterSkip : run.end)) return Wait(p);
    if (run.Empty()) {
        // Nothing but skipped bytes: no element. The page still has white
        // space after the element made last, which the layout's blank rule
        // needs to know.
        if (run.skipped && m_count > 0 &&
            (m_doc.whiteAfter.empty() || m_doc.whiteAfter.back() != m_count - 1))
            m_doc.whiteAfter.push_back(m_count - 1);
        return run.afterSkip;
    }
    HtmlElement* e = AppendElement(ELEM_TEXT, 0);
    const std::size_t length = static_cast<std::size_t>(run.end - run.start);
    const char* text = e ? FinishRun(run.start, length, run.skipped, true, run.amp) : nullptr;
    if (!text) {
        ReportParseError(m_doc, kMallocFailed);
        return nullptr;
    }
    e->text.Set(text);
    if (m_doc.parseState.titleMode) AppendToTitle(std::string_view(text));
    return run.end;
}

const char* Parser::PreformattedRun(const char* p) {
    bool amp = false;
    const char* q = tokenizer::ScanPreformattedRun(m_path, p, m_end, amp);
    if (Undecided(q)) return Wait(p);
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

const char* Parser::PlaintextRun(const char* p) {
    // Everything up to "</plain" (any case) is one run, tags included.
    const char* q = tokenizer::ScanPlaintextRun(m_path, p, m_end);
    if (Undecided(q)) return Wait(p);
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

const char* Parser::TextAreaContent(const char* p) {
    const char* q = tokenizer::ScanTextAreaPiece(p, m_end);
    if (Undecided(q)) return Wait(p);
    HtmlTextArea* area = m_doc.currentTextArea;
    if (area) {
        // The buffer holds (cols + 2) x rows bytes with its NUL: the rest is dropped.
        std::size_t room = area->BufferSize() - 1;
        std::size_t have = area->defaultText.size();
        if (have < room) {
            m_decoded.clear();
            AppendDecodedReferences(std::string_view(p, static_cast<std::size_t>(q - p)), m_encoding,
                                    m_decoded);
            area->defaultText.append(m_decoded, 0, std::min(m_decoded.size(), room - have));
        }
    }
    return q;
}

const char* Parser::OptionLabel(const char* p) {
    const char* q;
    const char* const end = tokenizer::ScanOptionLabel(m_path, p, m_end, &q);
    if (Undecided(end)) return Wait(p);
    if (q == end) return q;
    // Line ends and tabs become spaces, a run of them after a space is dropped.
    char label[kOptionLabelMax + 1];
    std::size_t n = 0;
    for (; q < end; ++q) {
        char c = *q;
        if (ClassOf(c) & (kLineEnd | tokenizer::kTab)) {
            if (n > 0 && label[n - 1] == ' ') continue;
            c = ' ';
        }
        // The label keeps 127 bytes; the rest is read past and dropped.
        if (n < kOptionLabelMax) label[n++] = c;
    }
    while (n > 0 && label[n - 1] == ' ') --n;
    HtmlSelect* select = m_doc.currentSelect;
    if (select && select->firstOption && m_doc.optionCursor) {
        std::string text;
        AppendDecodedReferences(std::string_view(label, n), m_encoding, text);
        m_doc.optionCursor->text = std::move(text);
    }
    return end;
}
}  // namespace

TextEncoding PageEncoding(const char* data, std::size_t size) {
    if (size == 0 || data == nullptr) return TextEncoding::Utf8;
    // Valid UTF-8 (pure ASCII included), checked with ASCII stepped over by
    // the tokenizer's search for the next byte of 0x80 and up: the same
    // answer as reading every sequence.
    const tokenizer::ScanPath path = tokenizer::DefaultScanPath();
    const char* const end = data + size;
    const char* p = data;
    while ((p = tokenizer::FindNonAscii(path, p, end)) < end) {
        char32_t character;
        const int used = DecodeUtf8Character(p, static_cast<std::size_t>(end - p), &character);
        // A byte that begins no valid sequence decodes as one replacement
        // character of one byte; a real U+FFFD takes three.
        if (character == kReplacementCharacter && used == 1) return TextEncoding::Windows1252;
        p += used;
    }
    return TextEncoding::Utf8;
}

void PageEncodingCheck::Add(const char* data, std::size_t size) {
    if (m_invalid || size == 0) return;
    if (m_heldCount > 0) {
        // Complete the character cut at the end of the piece before.
        const unsigned char lead = static_cast<unsigned char>(m_held[0]);
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t take = std::min(length - m_heldCount, size);
        std::memcpy(m_held + m_heldCount, data, take);
        m_heldCount += take;
        data += take;
        size -= take;
        if (m_heldCount < length) return;
        m_heldCount = 0;
        if (PageEncoding(m_held, length) != TextEncoding::Utf8) {
            m_invalid = true;
            return;
        }
    }
    // A lead byte among the last three whose character does not end in
    // this piece waits for the next one (a byte of 0xC0 and up is never
    // inside a character, so the cut is at a character's start).
    std::size_t keep = 0;
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char c = static_cast<unsigned char>(data[size - back]);
        if ((c & 0xC0) == 0x80) continue;
        const std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 1;
        if (length > back) keep = back;
        break;
    }
    if (PageEncoding(data, size - keep) != TextEncoding::Utf8) {
        m_invalid = true;
        return;
    }
    std::memcpy(m_held, data + size - keep, keep);
    m_heldCount = keep;
}

namespace {
int ParseWithScan(DocumentContent& document, const char* data, std::size_t size, ScanPath path) {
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
    Parser parser(document, data, end, encoding, path);
    try {
        int result = parser.Run() ? 1 : 0;
        document.arena.EndInterning();
        parser.MoveTagBodies();
        return result;
    } catch (const std::bad_alloc&) {
        document.arena.EndInterning();
        parser.MoveTagBodies();
        // An owned string of a record could not grow: the parse ends here and
        // what was built stays.
        ReportParseError(document, kMallocFailed);
        return 0;
    }
}

}  // namespace

int ParseDocument(DocumentContent& document, const char* data, std::size_t size) {
    return ParseWithScan(document, data, size, tokenizer::DefaultScanPath());
}

int ParseDocumentPortableScan(DocumentContent& document, const char* data, std::size_t size) {
    return ParseWithScan(document, data, size, ScanPath::Portable);
}

struct PageParse::State {
    State(DocumentContent& document, TextEncoding textEncoding)
        : doc(document),
          encoding(textEncoding),
          parser(document, nullptr, nullptr, textEncoding, tokenizer::DefaultScanPath()) {}
    DocumentContent& doc;
    TextEncoding encoding;
    Parser parser;
    // The bytes fed and not parsed yet.
    std::string held;
    // A run that waited is tried again only once the held bytes have
    // doubled: a piece without its close is then scanned a bounded number
    // of times over in all, not once per chunk.
    std::size_t retryAt = 0;
    std::size_t fed = 0;
    bool ended = false;
    int result = 1;

    // Parses the held bytes; final: none follow.
    void Run(bool final) {
        AttributeDecodingScope decoding(encoding);
        try {
            parser.Resume(held.data(), held.data() + held.size(), final);
            if (!parser.Run()) {
                End(0);
                return;
            }
            const std::size_t used = static_cast<std::size_t>(parser.Stop() - held.data());
            held.erase(0, used);
            retryAt = held.size() * 2;
            if (final) End(1);
        } catch (const std::bad_alloc&) {
            ReportParseError(doc, kMallocFailed);
            End(0);
        }
    }
    void End(int value) {
        doc.arena.EndInterning();
        parser.MoveTagBodies();
        result = value;
        ended = true;
        held = std::string();
    }
};

PageParse::PageParse(DocumentContent& document, TextEncoding encoding)
    : m_state(std::make_unique<State>(document, encoding)) {
    document.title.clear();
    document.parseState = ParseState{};
    document.currentSelect = nullptr;
    document.currentTextArea = nullptr;
}

PageParse::~PageParse() = default;

bool PageParse::Feed(const char* data, std::size_t size) {
    State& s = *m_state;
    if (s.ended || size == 0 || data == nullptr) return !s.ended;
    // A NUL byte ends the text; one at the very start leaves nothing to parse.
    const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
    const std::size_t take = nul ? static_cast<std::size_t>(nul - data) : size;
    if (s.fed == 0) {
        if (take == 0) {
            s.End(0);
            return false;
        }
        s.doc.whiteAfter.clear();
    }
    s.fed += size;
    try {
        s.held.append(data, take);
    } catch (const std::bad_alloc&) {
        ReportParseError(s.doc, kMallocFailed);
        s.End(0);
        return false;
    }
    if (nul)
        s.Run(true);
    else if (s.held.size() >= s.retryAt)
        s.Run(false);
    return !s.ended;
}

int PageParse::Finish() {
    State& s = *m_state;
    if (!s.ended) {
        if (s.fed == 0) {
            ReportParseError(s.doc, kFileEmpty);
            s.End(0);
        } else {
            s.Run(true);
        }
    }
    return s.result;
}

std::size_t PageParse::HeldBytes() const {
    return m_state->held.size();
}

int ParseDocument(DocumentContent& document, std::FILE* file) {
    std::vector<char> bytes;
    try {
        char chunk[65536];
        std::size_t got;
        while (file && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            bytes.insert(bytes.end(), chunk, chunk + got);
    } catch (const std::bad_alloc&) {
        document.title.clear();
        document.parseState = ParseState{};
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    return ParseDocument(document, bytes.data(), bytes.size());
}
