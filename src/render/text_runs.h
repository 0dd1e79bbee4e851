// The text-run rules of the layout pass: ELEM_TEXT (flowing text with its
// blank collapsing, separator blanks, line breaking and word cutting; the
// preformatted and the plain-text rule with their tab stops) and the PRE and
// PLAINTEXT tags that switch between them.
//
// Widths are measured with the device context's GetTextExtent. The context
// promises that the width of a text is the sum of the advances of its
// characters, so a text cut next to an ASCII byte (which never belongs to a
// longer character, in either encoding) measures as the sum of its pieces;
// the rules use that to measure a long remainder only as far as the line has
// room, and to grow a candidate piece by its last word, with the same result
// as measuring every piece whole.
#pragma once

#include "doc/html_element.h"

struct LayoutPass;

// ELEM_PRE and ELEM_PLAINTEXT, start and end tags.
void ApplyPreformatRule(LayoutPass& pass, const HtmlElement& element);

// ELEM_TEXT.
void ApplyTextRule(LayoutPass& pass, const HtmlElement& element);

// The tab stop: penX moves to the first stop lineStartX + k * 8 * (average
// character width of the selected font), k >= 0, that is greater than penX,
// but not beyond wrapLimit, and never to the left of where it stands.
void TabStop(LayoutPass& pass);
