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
// - a value in double quotes runs to the next double quote (or the end);
//   otherwise to the next space (or the end); single quotes, line ends and
//   tabs are part of it; no entity is decoded;
// - the value keeps at most 511 bytes (the 512-byte scratch of the document).
void GetAttributeValue(std::string& tagText, std::string_view attrName, std::string& out, DocumentContent& document);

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

// Picture alignment of an align value: empty or unknown IMG_ALIGN_NONE, a
// value beginning with "top" IMG_ALIGN_TOP, with "middle" IMG_ALIGN_MIDDLE.
ImageAlign AlignFromValue(std::string_view align);

// Working copy of a body for the scanner: the bytes after the first `skip`
// bytes (the tag word), with the spaces after the tag word skipped.
std::string AttributeCopy(std::string_view body, std::size_t skip);

// Removes every run of spaces that touches an "=" on either side: the result
// of deleting " =" and "= " until neither occurs, in one pass.
void RemoveSpacesAroundEquals(std::string& text);
