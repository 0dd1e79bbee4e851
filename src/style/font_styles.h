// Fills DocumentContent::fontStyles (doc/font_styles.h) from the computed
// styles of a page: what the page's rules set for the size, the installed
// face, the line height and the baseline of each text run.
#pragma once

#include "doc/document_content.h"

class ComputedStyles;

// Fills document.fontStyles for the text runs of document from styles,
// keeping only values the page's rules set (the fromPage bits). Leaves it
// empty when the page sets none of them. The caller clears it first.
void MarkFontStyles(DocumentContent& document, const ComputedStyles& styles);
