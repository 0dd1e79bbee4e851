// Text positions: places in the page's text, as the layout pass places it.
//
// A position is an element's ordinal (its index in the element list) and a
// byte offset into that element's own text, so positions order as the page
// reads and stay valid while the view scrolls (a new page has a new view).
// A range runs from start up to, not including, end.
//
// The pass reports what it places to a TextPieceSink (the view's textProbe,
// when set): before each element it runs, and every piece of text it
// places, with the piece's geometry and the raw offset of each byte, at the
// moment it places it (so the piece's font is the selected one and the sink
// may measure with the context). The pass draws the view's selection itself:
// the selected bytes of a piece get the highlight colours, so any band of a
// repaint draws what a full pass draws there.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/html_element.h"
#include "platform/device_context.h"

struct TextPosition {
    uint32_t ordinal = 0;  // index of the element in the list
    uint32_t offset = 0;   // byte offset into the element's text

    friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
    friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct TextRange {
    TextPosition start;
    TextPosition end;

    bool Empty() const { return !(start < end); }
    // The selected bytes [*begin, *end) of the element at ordinal, clipped to
    // its text length; false when none of it is selected.
    bool Within(uint32_t ordinal, uint32_t length, uint32_t* begin, uint32_t* end) const;
    // Whether the boundary just before position p lies inside the range (a
    // separator blank placed before p is selected).
    bool Covers(const TextPosition& p) const { return start < p && p < end; }
};

// The selection as the pass draws it.
struct SelectionPaint {
    TextRange range;                           // empty: nothing selected, every pixel as without one
    ColorRef background = MakeRgb(0, 0, 128);  // the desktop's highlight colours
    ColorRef text = MakeRgb(255, 255, 255);
};

// One piece of text the pass placed.
struct TextPiece {
    const HtmlElement* element = nullptr;
    uint32_t ordinal = 0;
    size_t textLength = 0;        // the length of the element's whole text
    const char* bytes = nullptr;  // what was drawn (or would have been)
    size_t count = 0;
    const uint32_t* raw = nullptr;  // raw offset of each drawn byte (count values)
    bool separator = false;         // the blank between two runs; raw[0] is the next text's offset
    bool preformatted = false;      // placed by the preformatted or plain-text rule
    int x = 0;                      // view coordinates of the first cell
    int y = 0;
    int lineTop = 0;
    int lineHeight = 0;
    bool visible = false;  // the pass's draw test held
};

class TextPieceSink {
public:
    virtual ~TextPieceSink() = default;
    // Before the rule of each element the pass runs.
    virtual void Element(const HtmlElement& /*element*/, uint32_t /*ordinal*/) {}
    // A piece of text; dc has the piece's font selected.
    virtual void Piece(const TextPiece& piece, DeviceContext& dc) = 0;
};

// The raw offset of every byte of the collapsed copy of a flowing run (see
// the flowing rule in text_runs.cpp: leading and trailing blanks dropped,
// every sequence of blanks one space): out[i] is the offset in text of
// collapsed byte i. Returns the collapsed length.
size_t CollapsedRawOffsets(const char* text, size_t length, std::vector<uint32_t>& out);
