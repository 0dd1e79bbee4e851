#include "render/inline_objects.h"

#include "render/layout_pen.h"

// Documented in inline_objects.h
void ApplyImageRule(LayoutPass& pass, const HtmlElement& element) {
    (void)pass;
    (void)element;
}

// Documented in inline_objects.h
void ApplyInputRule(LayoutPass& pass, const HtmlElement& element) {
    (void)pass;
    (void)element;
}

// Documented in inline_objects.h
void ApplySelectRule(LayoutPass& pass, const HtmlElement& element) {
    (void)pass;
    (void)element;
}

// Documented in inline_objects.h
void ApplyTextAreaRule(LayoutPass& pass, const HtmlElement& element) {
    (void)pass;
    (void)element;
}
