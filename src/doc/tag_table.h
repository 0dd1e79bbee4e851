// The tag table: the tag words the parser knows, the element kind each one
// gives and what else a tag of that word does (reads its attributes into a
// record, or switches one of the parser's modes). A tag body is looked up by
// its whole name first: a name of an element of today's HTML (and the roots
// of SVG and MathML) that the words do not give is that element ("abbr",
// "article", "label", "table", "svg"). Any other body goes by its first word
// the way the table has always been read: the words are tried in table
// order and the first one the body starts with (any case) wins, so "blink"
// is a bold tag and "h1x" a heading. The parser (doc/parser.cpp) carries
// out the actions.
// Beside it, the table of block kinds: what each element kind does as a
// block, in the layout and in saved text (BlockKindOf).
#pragma once

#include <string_view>

#include "doc/html_element.h"

// What a tag does besides setting its element's kind.
enum class TagAction : unsigned char {
    None,
    Anchor,     // link attributes into an HtmlAnchor
    Picture,    // picture attributes into an HtmlImage
    Font,       // the size attribute becomes the element's text
    Input,      // a form input
    Title,      // title mode on (start tag) or off
    Plaintext,  // plaintext mode on or off
    Pre,        // preformatted mode on or off
    Select,     // a form selection box; option-label mode on or off
    Option,     // an option of the open selection box
    TextArea,   // a form text area; text-area mode on or off
    Form,       // a form's attributes
};

struct TagMatch {
    ElementKind kind;
    TagAction action;
};

// The entry of the tag body (the bytes after "<" or "</", up to the ">"), or
// nullptr when no word and no whole name matches (the kind stays ELEM_UNKNOWN).
const TagMatch* LookUpTag(std::string_view body);

// What an element kind does as a block, beside what its tag does: one row per
// kind that breaks the flow of text, read by the layout pass and by Save as
// text. The two questions have their own columns, as their lists differ on
// purpose: TITLE and PRE end a line of saved text but have rules of their own
// in the layout; table rows, cells and the sections (DIV and the like) break
// the layout's lines but write nothing of their own to saved text.

// The layout's block rule of a kind (render/block_rules.cpp).
enum class BlockLayout : unsigned char {
    None,            // no block rule: another rule or none
    Heading,         // H1 to H6: the heading's style, with its lines around it
    Paragraph,       // P: a paragraph break at the start tag
    LineBreak,       // BR: a new line at the start tag
    Address,         // ADDRESS: a new line at either tag
    Quote,           // BLOCKQUOTE: a new line twice the line height, at either tag
    Rule,            // HR: a horizontal rule
    Form,            // FORM
    BulletList,      // UL, MENU, DIR: a list with bullets, or its end
    NumberedList,    // OL: a numbered list, or its end
    ListItem,        // LI: the item's marker at the start tag
    DefinitionList,  // DL: back to the margin on a new line at the end tag
    DefinitionTerm,  // DT: back to the margin on a new line at the start tag
    DefinitionData,  // DD: indented on a new line at the start tag
    TableBlock,      // TABLE, CAPTION: a paragraph break at either tag
    TableRow,        // TR: a new line at the start tag unless at a line start
    TableCell,       // TD, TH
    Section,         // DIV, SECTION, NAV, FOOTER, MAIN, FIGURE, FIGCAPTION,
                     // DETAILS, SUMMARY, BLOCK, FRAMESET, NOFRAMES: a new line
                     // at either tag unless at a line start
};

// What a kind writes when the page is saved as text (doc/save_ascii.cpp).
enum class BlockText : unsigned char {
    None,          // nothing: the kind is no line start of saved text
    LineEnd,       // a line end
    ParagraphEnd,  // a blank line
    RuleLine,      // a line of dashes
};

struct BlockKind {
    BlockLayout layout = BlockLayout::None;
    BlockText text = BlockText::None;
};

// The row of kind; None in both columns for a kind that is no block (and for
// a code that is no kind).
BlockKind BlockKindOf(int kind);

// Whether the layout row is a block of the page's own flow: a heading,
// paragraph, address, quote, form, list, list item, definition part or
// section, whose rule is its breaks and its list or heading state (not a
// table part, a rule or a line break, which keep rules of their own).
bool IsFlowBlock(BlockLayout layout);

// For the body of a start tag the table does not know: the name of the
// section it opens whose content is never shown ("script", "style" or
// "template"), or an empty view.
std::string_view HiddenSectionName(std::string_view body);
