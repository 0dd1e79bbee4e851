// PageTextModel: the page as a reader of the screen sees it, without a
// window: its shown text in reading order, one entry per character with the
// place in the page it came from and its box, and the page's structure as a
// tree of nodes (headings, paragraphs, lists and their items, tables with
// rows and cells, links, pictures and form controls), each with the span of
// the text it holds and its box.
//
// The text is what a probe pass over the whole page places (the pass's
// pieces, render/text_positions.h), so it is exactly what is shown: text the
// page does not draw is not in it. Breaks between blocks are '\n' as Copy
// writes them; the blank between two runs is one ' '.
//
// Boxes are in document coordinates (view coordinates plus the scroll
// offsets at the time the model was made), so they stay right while the page
// scrolls; ScreenBox gives them back in view coordinates of the moment.
// The zoom lays the page out again, and a model must then be made anew
// (Stamp says which layout it was made for).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/view_window.h"
#include "render/text_positions.h"

class PageView;
struct HtmlElement;

enum class PageRole : uint8_t {
    Document,
    Heading,
    Paragraph,
    List,
    ListItem,
    Table,
    Row,
    Cell,
    Link,
    Picture,
    Control,
};

// The role's name, for dumps and tests ("heading", "link").
const char* PageRoleName(PageRole role);

struct PageNode {
    PageRole role = PageRole::Document;
    int level = 0;       // a heading's level, 1 to 6
    std::string name;    // UTF-8: a link's text, a picture's alt text, a control's label
    std::string target;  // a link's target as written ("b.htm#part"); an ismap picture's regions' targets
    const HtmlElement* element = nullptr;  // the start tag (null for the document)
    uint32_t ordinal = 0;
    int16_t controlId = -1;  // a control's run-time control
    int textStart = 0;       // the characters [textStart, textEnd) of the model's text
    int textEnd = 0;
    ViewRect box{0, 0, 0, 0};  // document coordinates; empty when it has none
    int parent = -1;
    std::vector<int> children;
};

// One character of the text.
struct ModelChar {
    char32_t code = 0;
    TextPosition position;  // where it is in the page (a break: the next text's place)
    int x = 0;              // document coordinates of its cell
    int top = 0;
    int width = 0;
    int height = 0;
    bool inserted = false;  // a break or blank between runs, not a byte of the page
};

// The units the text is walked by.
enum class TextUnit : uint8_t { Character, Word, Line, Paragraph, All };

class PageTextModel {
public:
    // Nodes: 0 is the document, the others in page order, each after its
    // parent.
    std::vector<PageNode> nodes;
    std::vector<ModelChar> chars;
    // The scroll offsets the boxes were taken at.
    int scrollX = 0;
    int scrollY = 0;

    // The text as UTF-8.
    std::string Utf8(int start = 0, int end = -1) const;
    int Length() const { return int(chars.size()); }

    // The span [*start, *end) of unit around offset (a word: letters and
    // digits with the blanks after them; a line: the characters of one line
    // of the page with its break). False when offset is outside the text.
    bool Boundary(int offset, TextUnit unit, int* start, int* end) const;
    // The offset of the first page character at or after p, and the place in the
    // page of offset (the end of the text: the place after its last
    // character).
    int OffsetOf(const TextPosition& p) const;
    TextPosition PositionOf(int offset) const;
    // The character whose box holds the document point (x, y), or the nearest
    // one on that line; -1 when the text is empty.
    int OffsetAt(int x, int y) const;

    // The node of a link, picture or control start tag; -1 when none.
    int NodeOf(const HtmlElement* element) const;
    // A box moved to view coordinates at the given scroll offsets.
    ViewRect ScreenBox(const ViewRect& box, int viewScrollX, int viewScrollY) const;
    // The tree as indented lines: role, name, text span, box.
    std::string Dump() const;
};

// Makes the model of the view's page from a probe pass (nothing without a
// page or a paint context, or while a full pass is due).
std::optional<PageTextModel> BuildPageTextModel(PageView& view);
