// The attribute scanner shared by all tag parsers, and the parsers of anchor,
// picture and font tags, which hang an HtmlAnchor, an HtmlImage or the size
// text on the element cursor of the document.
#pragma once

#include <string>
#include <string_view>

#include "doc/document_content.h"

// Writes the value of attribute attrName (lower case) in tagText into out, or
// an empty string when there is none. Quirks kept on purpose:
// - tagText is changed in place: every space before or after an "=" is removed
//   (callers pass their own copy and reuse it for every attribute);
// - the name is found as a substring anywhere in the lower-cased text, also
//   inside another name or a value, and the value is taken after the next "=";
// - a value in double or single quotes runs to the next quote of the same
//   kind (or the end); otherwise to the next space (or the end); line ends
//   and tabs are part of it;
// - the value keeps at most 511 bytes (the 512-byte scratch of the document);
// - during a parse (an AttributeDecodingScope, doc/entities.h) the value's
//   character references are decoded after it is read; outside one they stay.
void GetAttributeValue(std::string& tagText, std::string_view attrName, std::string& out,
                       DocumentContent& document);

// The tag parsers take the tag body (tag word first, at most 511 bytes) and
// work on document.elementCursor. Each returns 1 when it attached something,
// else 0. A failed allocation reports "*ERROR* malloc() failed !" and attaches
// nothing.

// "a": href and name; an href with "#" gives href before it and name "#...".
int ParseAnchorAttributes(std::string_view body, DocumentContent& document);
// "img": src (required), alt (" " when empty), align, isMap.
int ParsePictureAttributes(std::string_view body, DocumentContent& document);
// "font": the size attribute becomes the element's text.
int ParseFontSize(std::string_view body, DocumentContent& document);
// The align attribute of a block start tag (p, div, h1 to h6): "center" (also
// for "middle"), "right" or "left" (also for "justify") becomes the element's
// text; any other value, or none, attaches nothing.
int ParseBlockAlign(std::string_view body, DocumentContent& document);

// The value of the first attribute named lowerName (compared without case)
// among the tag's attributes, read one by one after the tag name: quoted in
// double or single quotes, or up to the next blank. False when the tag has
// no such attribute with a value.
bool FindAttributeValue(std::string_view body, std::string_view lowerName, std::string_view* out);

// The value of the tag's id attribute in out (true when there is a
// non-empty one). Unlike GetAttributeValue this reads the attributes one by
// one, so "id" inside another name or a value is not taken: name = value
// pairs after the tag word, values quoted with " or ' or up to a blank.
bool FindIdAttribute(std::string_view body, std::string& out);

// Any start tag with an id attribute is a fragment target, as an anchor with
// a name is: appends an HtmlAnchor record to the anchor list with that name,
// no href and element = the element cursor. The record hangs from no
// element (the element's slot keeps what it had); the layout places it where
// the pen stands after the tag. An anchor whose own record already has that
// name gets none. Returns 1 when a record was added.
int AddIdTarget(std::string_view body, DocumentContent& document);

// Whether an anchor record is an id target of AddIdTarget (not the record
// of its element).
bool IsIdTarget(const HtmlAnchor& anchor);

// Whether an anchor only marks a place: it has no href and its name is not
// the "#fragment" of one. Such an anchor is no link: its text is drawn as
// the text around it, it gets no link box, and the pointer over it stays
// the arrow.
bool IsFragmentTargetOnly(const HtmlAnchor& anchor);

// Picture alignment of an align value: empty or unknown IMG_ALIGN_NONE, a
// value beginning with "top" IMG_ALIGN_TOP, with "middle" IMG_ALIGN_MIDDLE.
ImageAlign AlignFromValue(std::string_view align);

// Working copy of a body for the scanner: the bytes after the first `skip`
// bytes (the tag word), with the spaces after the tag word skipped.
std::string AttributeCopy(std::string_view body, std::size_t skip);

// Removes every run of spaces that touches an "=" on either side: the result
// of deleting " =" and "= " until neither occurs, in one pass.
void RemoveSpacesAroundEquals(std::string& text);
