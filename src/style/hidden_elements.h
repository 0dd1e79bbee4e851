// What the page's styles hide, kept with the document as one byte per
// element (DocumentContent::hidden), for the layout pass and the text
// writers, which do not read computed styles themselves.
#pragma once

#include <string>

#include "doc/document_content.h"
#include "style/page_styles.h"
#include "style/style_sheet.h"

// The style of the block whose lines a text run at ordinal stands on: the
// run's own record (its parent's) or, when that is an inline element's,
// the nearest ancestor's that is not inline (text-align and the like are
// the block's, whatever an inline element says).
const ComputedStyle& LineBlockStyleOf(const ComputedStyles& styles, std::size_t ordinal);

// Whether the page has anything that could style it: a style element, a
// link whose tag mentions a style sheet, or a style attribute. A false
// answer is exact (no rule of the page applies); it reads only the kept tag
// bodies, so it is cheap.
bool PageMayHaveStyles(const DocumentContent& document);

// Sets document.hidden from the page's styles under media: kHiddenNone for
// the elements display: none removes, kHiddenInkless for those visibility:
// hidden leaves without ink; the head and the title are never marked (the
// layout leaves them out itself). Left empty when nothing is hidden, when the
// page has no styles, and when media.pageStyles is false (the built-in look
// hides nothing). Returns whether the page's rules name a window width
// (min-width or max-width), so that the result depends on media.widthPx.
bool MarkHiddenElements(DocumentContent& document, const std::string& pageUrl, const MediaContext& media);
