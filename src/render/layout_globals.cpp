#include "render/layout_globals.h"

// Documented in layout_globals.h
LayoutGlobals& TheLayoutGlobals() {
    static LayoutGlobals globals;
    return globals;
}
