#include "render/layout_globals.h"

// Documented in layout_globals.h
LayoutGlobals& TheLayoutGlobals() {
    static LayoutGlobals globals;
    return globals;
}

// Documented in layout_globals.h
UiFlags& TheUiFlags() {
    static UiFlags flags;
    return flags;
}
