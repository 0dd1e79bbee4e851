// DocumentContent: the parsed page held by a document. It owns the element
// list with its anchor and picture records (elements, their strings and the
// anchors live in the content arena) and the form list with its inputs, text
// areas, selection lists and options.
//
// Each list has a head and a cursor. While parsing, a cursor is the tail of its
// list; afterwards it is a free walking position for whoever walks the list,
// and nothing may rely on it. The input, text-area and select lists are those
// of the current form, the option list that of the current selection list
// (every record also hangs from its owner: HtmlForm::firstInput, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/box_styles.h"
#include "doc/content_arena.h"
#include "doc/float_styles.h"
#include "doc/flow_styles.h"
#include "doc/font_styles.h"
#include "doc/html_element.h"
#include "doc/html_form.h"
#include "doc/page_pictures.h"

// The tokenizer's five mode flags; meaningful during a parse only.
struct ParseState {
    bool titleMode = false;
    bool plaintextMode = false;
    bool preMode = false;
    bool textAreaMode = false;
    bool selectMode = false;
};

// Size of the attribute value buffer: a value keeps at most 511 bytes.
inline constexpr std::size_t kAttributeBufferSize = 512;
// The most bytes of style element content a page keeps.
inline constexpr std::size_t kStyleTextLimit = 32u << 20;
// Size of the title buffer: the title keeps at most 254 bytes.
inline constexpr std::size_t kTitleBufferSize = 256;

// The values of DocumentContent::hidden.
inline constexpr std::uint8_t kShown = 0;
inline constexpr std::uint8_t kHiddenNone = 1;
inline constexpr std::uint8_t kHiddenInkless = 2;

// The bits of DocumentContent::textFonts: what the page's styles change in
// a text run's font (bold or not, italic or not, the fixed-width or the
// proportional face, underlined or not).
inline constexpr std::uint8_t kFontBold = 1;
inline constexpr std::uint8_t kFontNotBold = 2;
inline constexpr std::uint8_t kFontItalic = 4;
inline constexpr std::uint8_t kFontUpright = 8;
inline constexpr std::uint8_t kFontFixed = 16;
inline constexpr std::uint8_t kFontProportional = 32;
inline constexpr std::uint8_t kFontUnderline = 64;
inline constexpr std::uint8_t kFontNoUnderline = 128;

struct DocumentContent {
    DocumentContent() = default;
    ~DocumentContent();
    DocumentContent(const DocumentContent&) = delete;
    DocumentContent& operator=(const DocumentContent&) = delete;

    HtmlElement* elementHead = nullptr;
    HtmlElement* elementCursor = nullptr;
    HtmlAnchor* anchorHead = nullptr;
    HtmlAnchor* anchorCursor = nullptr;
    HtmlImage* imageHead = nullptr;
    HtmlImage* imageCursor = nullptr;
    HtmlForm* formHead = nullptr;
    HtmlForm* formCursor = nullptr;  // while parsing: the current form
    HtmlInput* inputHead = nullptr;
    HtmlInput* inputCursor = nullptr;
    HtmlTextArea* textAreaHead = nullptr;
    HtmlTextArea* textAreaCursor = nullptr;
    HtmlSelect* selectHead = nullptr;
    HtmlSelect* selectCursor = nullptr;
    HtmlOption* optionHead = nullptr;
    HtmlOption* optionCursor = nullptr;

    std::string directory;                             // directory of the opened file, ending with "/"
    std::string title;                                 // page title, at most 254 bytes
    char attributeScratch[kAttributeBufferSize] = {};  // GetAttributeValue's work buffer
    ParseState parseState;
    // Ordinals (from 0, in list order) of the elements after which the page
    // has white space that made no text run (line ends and tabs before a
    // tag), ascending. The blank rule of the layout and of Save as ASCII
    // counts it as white space between the runs around it.
    std::vector<std::uint32_t> whiteAfter;
    // Parse-time state beside ParseState: the records made by the latest
    // select and textarea start tags (null when that tag made none).
    HtmlSelect* currentSelect = nullptr;
    HtmlTextArea* currentTextArea = nullptr;

    // Set when a form control of the page could not be made; cleared at the
    // start of every creation pass. While it is set, every paint of the view
    // makes the missing controls first (RetryFormControls).
    std::int16_t controlsIncomplete = 0;

    // Optional diagnostics sink: ReportParseError passes the parser's failure
    // messages here. Empty by default: the messages go nowhere.
    std::function<void(std::string_view message)> parseErrorSink;

    // What the style engine (src/style) reads beside the elements. The body
    // of each recognised start tag that holds more than its tag word, and
    // of each unrecognised start tag (the same text as its element's), and
    // the word of each end tag of a kind that stands for many names, after
    // a "/" ("/span") (element ordinal in list order, the text in the
    // arena), ascending by element. flags tell, without reading the body,
    // whether it holds the word "style" in any case (kBodyMentionsStyle:
    // style elements, links to sheets and style attributes all do) and
    // whether it is a base tag's. Packed to 12 bytes: a big page keeps
    // hundreds of thousands of them (an element ordinal stays far below 2^30:
    // a page file holds at most kPageFileLimit bytes).
    enum TagBodyFlag : std::uint8_t { kBodyMentionsStyle = 1, kBodyOfBase = 2 };
    struct __attribute__((packed, aligned(4))) TagBody {
        std::uint32_t element : 30;
        std::uint32_t flags : 2;
        const char* body;
    };
    static_assert(sizeof(TagBody) == 12);
    std::vector<TagBody> tagBodies;
    // The raw content of each style element, with the ordinal of its start
    // tag, in page order; at most kStyleTextLimit bytes in all (the later
    // ones are left out).
    struct StyleText {
        std::uint32_t element;
        std::string text;
    };
    std::vector<StyleText> styleTexts;

    // What the page's styles hide, by element ordinal (kShown,
    // kHiddenNone: display none, no room; kHiddenInkless: visibility
    // hidden, room without ink). Empty when nothing is hidden: a page
    // without styles, or one shown without them. Set after the parse by
    // the style engine (style/hidden_elements.h).
    std::vector<std::uint8_t> hidden;
    std::uint8_t HiddenAt(std::size_t ordinal) const {
        return ordinal < hidden.size() ? hidden[ordinal] : std::uint8_t(0);
    }

    // The colours the page's styles give each element's text on the
    // screen, by ordinal, as 0xAARRGGBB (alpha 0: none from the page): the
    // glyphs' colour, and the background of the run (its own or an inline
    // ancestor's). Both empty when the page sets no colour, or is shown
    // without its styles. Set with the hidden marks.
    std::vector<std::uint32_t> textColours;
    std::vector<std::uint32_t> textBackgrounds;
    std::uint32_t TextColourAt(std::size_t ordinal) const {
        return ordinal < textColours.size() ? textColours[ordinal] : 0;
    }
    std::uint32_t TextBackgroundAt(std::size_t ordinal) const {
        return ordinal < textBackgrounds.size() ? textBackgrounds[ordinal] : 0;
    }
    // The kFont bits of each text run, by ordinal; empty when the page's
    // styles change no run's font. Set with the hidden marks.
    std::vector<std::uint8_t> textFonts;
    std::uint8_t TextFontAt(std::size_t ordinal) const {
        return ordinal < textFonts.size() ? textFonts[ordinal] : std::uint8_t(0);
    }
    // The alignment the page's styles give the lines a text run begins, by
    // ordinal: 0 none from the page, else 1 + the line alignment (0 left,
    // 1 centre, 2 right). Empty when the page sets none.
    std::vector<std::uint8_t> textAligns;
    std::uint8_t TextAlignAt(std::size_t ordinal) const {
        return ordinal < textAligns.size() ? textAligns[ordinal] : std::uint8_t(0);
    }
    // The sizes, installed faces, line heights and baseline shifts the
    // page's styles give its text runs. Set with the hidden marks.
    FontStyles fontStyles;

    // The page's floated blocks, clears and the margins beside floats
    // (doc/float_styles.h); empty when the page floats nothing. Set with
    // the hidden marks.
    FloatStyles floatStyles;
    // The boxes of block-level elements (margins, padding, borders,
    // backgrounds, widths, first-line indents) that the page's styles set;
    // empty when they set none. Set with the hidden marks.
    BoxStyles boxStyles;

    // How the page's styles change the flow (display, list markers,
    // white-space, justified lines), by ordinal; empty when they change
    // nothing. Set with the hidden marks.
    FlowStyles flowStyles;

    // Where elements, their strings and anchors are allocated.
    ContentArena arena;

    // The page's decoded pictures, one per file, and their memory budget.
    PagePictures pictures;
};

// Whether text holds the word "style" in any case: every tag that brings
// styles to a page (a style element, a link to a sheet, a style attribute)
// does, so a tag body without it is not read for them.
bool MentionsStyleWord(std::string_view text);

// The parser's failure hook: passes message ("*ERROR* malloc() failed !" or
// "*ERROR* File is empty !") to document.parseErrorSink when one is set;
// otherwise does nothing. Shows nothing, logs nothing.
void ReportParseError(DocumentContent& document, const char* message);

// Free content: releases every record and string of the page and leaves all
// heads and cursors null (directory and title stay); the page's
// pictures are forgotten and their budget starts again. Safe on an empty
// document. The destructor calls it.
void FreeContent(DocumentContent& document);
