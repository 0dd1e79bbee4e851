// Fills DocumentContent::floatStyles (doc/float_styles.h) from the page's
// computed styles: floated blocks with a width, clears, and the side
// margins of the blocks inside or beside a float. The items of a flex row
// that have a width float left (they stand side by side as such floats do).
#pragma once

#include "doc/document_content.h"
#include "style/page_styles.h"

// Sets document.floatStyles from what the page's rules set (only values
// that come from the page count). A float without a width (auto) is left
// in the flow. Clears the record first.
void MarkFloatStyles(DocumentContent& document, const ComputedStyles& styles);
