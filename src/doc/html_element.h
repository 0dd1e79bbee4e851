// The element model of a parsed page: one flat, singly linked list of
// HtmlElement records in source order (start and end tags are separate
// elements, text between tags is cut into ELEM_TEXT runs), plus the side
// records HtmlAnchor and HtmlImage hung from anchor and picture elements.
// The form records are in doc/html_form.h, the list heads in
// doc/document_content.h.
//
// Memory layout. Elements live in the content arena, 32 bytes each (see
// ElementNext for how the next link fits in 4 bytes). An element
// carries at most one of text, anchor, image, input, textArea and select (the
// kinds that carry text never carry a record), so these six share one tagged
// slot. Each member reads as a field of its own: `e->text` is null unless
// the element carries text, `e->anchor` is null unless the element carries an
// HtmlAnchor, and so on; they convert to the plain pointer and support `->`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "doc/html_text.h"
#include "image/dib_file.h"

// Tag codes of the elements. Codes 1 and 52 are not used.
enum ElementKind : std::int16_t {
    ELEM_UNKNOWN = 0,  // any other tag, comments and declarations; text = tag body
    ELEM_HTML = 2,
    ELEM_TITLE = 3,
    ELEM_HEAD = 4,
    ELEM_BODY = 5,
    ELEM_LINK = 6,
    ELEM_H1 = 7,
    ELEM_H2 = 8,
    ELEM_H3 = 9,
    ELEM_H4 = 10,
    ELEM_H5 = 11,
    ELEM_H6 = 12,
    ELEM_ANCHOR = 13,
    ELEM_P = 14,
    ELEM_CENTER = 15,
    ELEM_ADDRESS = 16,
    ELEM_XMP = 17,
    ELEM_UL = 18,
    ELEM_OL = 19,
    ELEM_LI = 20,
    ELEM_DL = 21,
    ELEM_DT = 22,
    ELEM_DD = 23,
    ELEM_PRE = 24,
    ELEM_PLAINTEXT = 25,
    ELEM_LISTING = 26,
    ELEM_ISINDEX = 27,
    ELEM_MENU = 28,
    ELEM_DIR = 29,
    ELEM_IMG = 30,
    ELEM_FONT = 31,  // start tag: text = size attribute value
    ELEM_TT = 32,
    ELEM_B = 33,
    ELEM_I = 34,
    ELEM_EM = 35,
    ELEM_STRONG = 36,
    ELEM_CODE = 37,
    ELEM_SAMP = 38,
    ELEM_KBD = 39,
    ELEM_VAR = 40,
    ELEM_CITE = 41,
    ELEM_BLOCKQUOTE = 42,
    ELEM_STRIKE = 43,
    ELEM_INPUT = 44,
    ELEM_FORM = 45,
    ELEM_HR = 46,
    ELEM_BR = 47,
    ELEM_BASE = 48,
    ELEM_SELECT = 49,
    ELEM_OPTION = 50,
    ELEM_TEXTAREA = 51,
    ELEM_TEXT = 53,  // text between tags; text = the run
    ELEM_ALIGN = 54,
    // Tags of today's pages, told apart among those the tag table leaves
    // unknown (their codes follow the first ones, so stored numbers stay).
    ELEM_TABLE = 55,
    ELEM_CAPTION = 56,
    ELEM_TR = 57,
    ELEM_TD = 58,
    ELEM_TH = 59,
    ELEM_DIV = 60,
    ELEM_SECTION = 61,
    ELEM_NAV = 62,
    ELEM_FOOTER = 63,
    ELEM_MAIN = 64,
    ELEM_FIGURE = 65,
    ELEM_FIGCAPTION = 66,
    ELEM_DETAILS = 67,
    ELEM_SUMMARY = 68,
    ELEM_THEAD = 69,
    ELEM_TBODY = 70,
    ELEM_TFOOT = 71,
    ELEM_COLGROUP = 72,
    ELEM_COL = 73,
    // Elements of today's HTML known by their whole names, tried before the
    // first-letters rule of the tag words.
    ELEM_BLOCK = 74,     // a block with no rule of its own (article, header...): breaks lines as DIV does
    ELEM_PHRASE = 75,    // changes nothing where it stands (span, abbr, label, meta...): its text shows
    ELEM_SVG = 76,       // an inline SVG picture: the start tag holds its picture, its content is no text
    ELEM_FRAMESET = 77,  // a frameset: its frames are shown as a list of links
    ELEM_FRAME = 78,     // a frame or inline frame: a link to its page, made by the parser
    ELEM_NOFRAMES = 79,  // what a frameset page shows for readers without frames: shown
};

// Returns the code's name ("ELEM_ANCHOR"), or "ELEM_?" for an unused code.
const char* ElementKindName(int kind);
// The tag name a kind stands for, in lower case ("a", "h1", "div"), or an
// empty view for ELEM_UNKNOWN, ELEM_TEXT and unused codes.
std::string_view ElementTagName(int kind);

// Picture (and image input) alignment.
enum ImageAlign : std::int16_t {
    IMG_ALIGN_NONE = 0,
    IMG_ALIGN_MIDDLE = 1,
    IMG_ALIGN_TOP = 2,
};

// Which side record a record is; the element slot checks it on every read.
enum class RecordKind : std::uint8_t { Anchor = 1, Image, Input, TextArea, Select };

// Common head of the records that hang from elements.
struct HtmlRecord {
    explicit HtmlRecord(RecordKind kind) : recordKind(kind) {}
    RecordKind recordKind;
};

struct HtmlElement;
struct HtmlAnchor;
struct HtmlImage;
struct HtmlInput;
struct HtmlTextArea;
struct HtmlSelect;

// The element's shared slot. Bit 0 set: a text string (arena strings start on
// even addresses); bit 0 clear and non-zero: a record, whose recordKind tells
// which. Every member of the slot union starts with this one word, so any of
// them may read it.
namespace element_slot {
inline constexpr std::uintptr_t kTextTag = 1;
}

// HtmlElement::text. Reads as an HtmlText: null unless the element is a text
// run, an unrecognised tag or a font start tag with a size.
struct ElementText {
    std::uintptr_t m_bits;

    HtmlText Get() const {
        return (m_bits & element_slot::kTextTag) ? HtmlText(reinterpret_cast<const char*>(m_bits - 1))
                                                 : HtmlText();
    }
    operator HtmlText() const { return Get(); }
    bool IsNull() const { return (m_bits & element_slot::kTextTag) == 0; }
    explicit operator bool() const { return !IsNull(); }
    const char* c_str() const { return Get().c_str(); }
    const char* data() const { return Get().data(); }
    std::size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    std::string_view view() const { return Get().view(); }
    std::string str() const { return Get().str(); }
    // chars must start on an even address and outlive the element (the arena
    // gives such strings); nullptr clears the slot.
    void Set(const char* chars) {
        m_bits = chars ? reinterpret_cast<std::uintptr_t>(chars) | element_slot::kTextTag : 0;
    }
};

// HtmlElement::anchor, image, input, textArea, select: the record pointer,
// null unless the slot holds a record of that kind.
template <class T, RecordKind K>
struct ElementRecordRef {
    std::uintptr_t m_bits;

    T* Get() const {
        if (m_bits == 0 || (m_bits & element_slot::kTextTag)) return nullptr;
        HtmlRecord* record = reinterpret_cast<HtmlRecord*>(m_bits);
        return record->recordKind == K ? static_cast<T*>(record) : nullptr;
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ElementRecordRef& operator=(T* record) {
        m_bits = reinterpret_cast<std::uintptr_t>(static_cast<HtmlRecord*>(record));
        return *this;
    }
};

// Element blocks. The arena keeps elements (with the strings and anchors
// made between them) in blocks of at most kSpan bytes, each starting on a
// kSpan boundary with this header, so that an element finds its block's
// header by masking its own address. The list runs through the blocks in the
// order they were made.
namespace element_block {
inline constexpr std::size_t kSpan = 256 * 1024;
struct Header {
    HtmlElement* firstOfNext;  // the element after the last one of this block (in a later block), or null
    Header* nextBlock;         // the next block made, or null (for the release)
    std::size_t size;          // bytes of the block, header included
};
}  // namespace element_block

// HtmlElement::next. Reads as the pointer to the next element in source
// order, or null. Held as a 4-byte offset from the start of the element's
// block: 0 for none, kInNextBlock when the next element is in a later block
// (the header tells which), else the next element's offset in the same
// block. Only the arena writes it (ContentArena::NewElement), and it may not
// be copied: its value means something only at its own address.
class ElementNext {
public:
    ElementNext() = default;
    ElementNext(const ElementNext&) = delete;
    ElementNext& operator=(const ElementNext&) = delete;

    HtmlElement* Get() const {
        if (m_offset == 0) return nullptr;
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(this) & ~(element_block::kSpan - 1);
        if (m_offset == kInNextBlock)
            return reinterpret_cast<const element_block::Header*>(base)->firstOfNext;
        return reinterpret_cast<HtmlElement*>(base + m_offset);
    }
    operator HtmlElement*() const { return Get(); }
    HtmlElement* operator->() const { return Get(); }
    explicit operator bool() const { return m_offset != 0; }

private:
    friend class ContentArena;
    static constexpr std::uint32_t kInNextBlock = 1;
    std::uint32_t m_offset;
};

// One tag or one text run. New elements are all zero (null text and records).
struct HtmlElement {
    ElementKind kind;      // ElementKind code
    std::int16_t isStart;  // 1 start tag, 0 end tag ("</...") and text runs
    // Layout checkpoints (with the three below), written by the layout
    // engine's full pass only.
    std::int16_t startX;       // pen x where the element starts
    std::int16_t startIndent;  // left indent in force there
    union {
        ElementText text;  // text run / unknown tag body / font size; else null
        ElementRecordRef<HtmlAnchor, RecordKind::Anchor> anchor;  // ELEM_ANCHOR start tag with name or href
        ElementRecordRef<HtmlImage, RecordKind::Image> image;     // ELEM_IMG with a src
        ElementRecordRef<HtmlInput, RecordKind::Input> input;     // ELEM_INPUT inside a form
        ElementRecordRef<HtmlTextArea, RecordKind::TextArea> textArea;  // ELEM_TEXTAREA start tag in a form
        ElementRecordRef<HtmlSelect, RecordKind::Select> select;        // ELEM_SELECT start tag in a form
    };
    std::int32_t startLineTop;  // document y of the top of its first line
    std::int32_t startY;        // document y of the pen where it starts
    std::int32_t endY;          // document y of the pen after it
    ElementNext next;           // next element in source order, or null
};

// Link attributes of an anchor start tag. Strings live in the content arena.
// (The small fields come first so that they fill the space behind the record
// head: 56 bytes instead of 64, and a big page has 100,000 anchors.)
struct HtmlAnchor : HtmlRecord {
    HtmlAnchor() : HtmlRecord(RecordKind::Anchor) {}
    // 1 when name is the "#fragment" cut from a link to another page
    // (href "page.htm#part"): following the link opens href scrolled there.
    std::uint8_t hrefFragment = 0;
    std::int16_t spansLines = 0;      // 1 when the link text wraps
    std::int32_t x1 = 999, y1 = 999;  // start of the link text, view coordinates
    std::int32_t x2 = 0, y2 = 0;      // end of the link text
    HtmlText href;                    // link target cut before its first '#', null when empty
    HtmlText name;                    // name attribute, or "#fragment" of the href; null when empty
    HtmlElement* element = nullptr;   // the owning element
    HtmlAnchor* next = nullptr;       // next anchor in source order
};

// An inline picture. Few per page, so its strings are ordinary owned strings.
struct HtmlImage : HtmlRecord {
    HtmlImage() : HtmlRecord(RecordKind::Image) {}
    std::string src;                       // the src attribute as written; empty only for inline SVG
    std::optional<std::string> localFile;  // file the picture was loaded from
    std::string alt = " ";                 // alt attribute, " " when absent
    std::int16_t align = IMG_ALIGN_NONE;   // ImageAlign
    std::int16_t width = 0, height = 0;    // box set by the layout, view coordinates
    std::int32_t x = 0, y = 0;
    std::int16_t isMap = 0;  // 1 when the tag carries ismap
    // The width and height attributes in pixels (0 when absent or not a
    // plain number of pixels): an SVG file is drawn at that size.
    std::uint32_t askedWidth = 0, askedHeight = 0;
    // The loaded picture, or null. Shared: every picture of the page that
    // shows the same file holds the one DibFile decoded from it.
    std::shared_ptr<const DibFile> bitmap;
    HtmlImage* next = nullptr;
    // An inline <svg> picture: the source of the element, start tag to end
    // tag, as XML (doc/inline_svg.h), drawn instead of a file (empty for a
    // picture with a src); and
    // whether drawing it was tried (it is tried once).
    std::string inlineSvg;
    bool inlineTried = false;
};

static_assert(sizeof(HtmlAnchor) <= 56, "a big page has 100,000 anchors");
static_assert(sizeof(HtmlElement) == 32, "elements are the bulk of a page's memory");
static_assert(std::is_trivially_destructible_v<HtmlElement>, "the arena never runs destructors");
