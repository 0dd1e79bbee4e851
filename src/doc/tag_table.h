// The tag table: the tag words the parser knows, the element kind each one
// gives and what else a tag of that word does (reads its attributes into a
// record, or switches one of the parser's modes). A tag body is looked up by
// its first word the way the table has always been read: the words are tried
// in table order and the first one the body starts with (any case) wins, so
// "abbr" is an anchor and "bdi" a bold tag. The tags of today's pages that no
// word matches (tables and block sections) are told apart after that by
// their whole name. The parser (doc/parser.cpp) carries out the actions.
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

// For the body of a start tag the table does not know: the name of the
// section it opens whose content is never shown ("script", "style" or
// "template"), or an empty view.
std::string_view HiddenSectionName(std::string_view body);
