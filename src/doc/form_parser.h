// The form parsers: form, input, textarea, select and option tags become
// HtmlForm, HtmlInput, HtmlTextArea, HtmlSelect and HtmlOption records under
// the current form (the form cursor of the document).
#pragma once

#include <string_view>

#include "doc/document_content.h"

// Each takes the tag body (tag word first, at most 511 bytes), works on
// document.elementCursor and returns 1 when it made a record, else 0.
// Numbers are read as decimal (leading blanks, optional sign, digits; none
// reads 0) and then kept within sane bounds: an input's size and a list's size
// below 1 take the default (20, 5), above 511 become 511; rows and cols below
// 1 take the defaults (5, 40), above 512 rows or 511 cols become those bounds.

// Start tag "form": a form with a non-empty action becomes the current form.
int ParseFormAttributes(std::string_view body, DocumentContent& document);
// "input" (start or end): an input of the current form.
int ParseInputAttributes(std::string_view body, DocumentContent& document);
// Start tag "textarea": a text area of the current form; it becomes current.
int ParseTextAreaAttributes(std::string_view body, DocumentContent& document);
// Start tag "select": a selection list of the current form; it becomes current
// (or, when none is made, there is no current list).
int ParseSelectAttributes(std::string_view body, DocumentContent& document);
// Start tag "option": an option of the current selection list.
int ParseOptionAttributes(std::string_view body, DocumentContent& document);

// Maps a type attribute value to its InputType (INPUT_TEXT when none matches).
InputType InputTypeFromValue(std::string_view value);
// The decimal reading of the form parsers, saturated to 16 bits.
int ReadDecimal(std::string_view value);
