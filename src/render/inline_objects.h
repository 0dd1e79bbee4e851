// The rules of the layout pass for the elements that sit inline in the text
// flow as boxes: pictures (IMG) and the form fields (INPUT, SELECT,
// TEXTAREA). Placing pictures and moving the run-time controls is built on
// these entry points; for now each rule leaves the pen and the boxes as they
// are, so pages with pictures and form fields lay out their text only.
#pragma once

#include "doc/html_element.h"

struct LayoutPass;

void ApplyImageRule(LayoutPass& pass, const HtmlElement& element);
void ApplyInputRule(LayoutPass& pass, const HtmlElement& element);
void ApplySelectRule(LayoutPass& pass, const HtmlElement& element);
void ApplyTextAreaRule(LayoutPass& pass, const HtmlElement& element);
