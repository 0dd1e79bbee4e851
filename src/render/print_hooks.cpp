#include "render/print_hooks.h"

#include "render/layout_pen.h"

// Documented in print_hooks.h
bool PageBreakCheck(LayoutPass& pass) {
    (void)pass;
    return false;
}

// Documented in print_hooks.h
void EndPrintingPass(LayoutPass& pass) { (void)pass; }
