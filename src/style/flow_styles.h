// Fills DocumentContent::flowStyles (doc/flow_styles.h) from the page's
// computed styles: only what the page's own rules set counts.
#pragma once

#include "doc/document_content.h"
#include "style/page_styles.h"

// Sets document.flowStyles from styles (the computed styles of document's
// elements); leaves every table empty where the page changes nothing.
void MarkFlowStyles(DocumentContent& document, const ComputedStyles& styles);
