// The layout engine's program-wide values: the few numbers that one pass at a
// time shares with the draw override, the paint handler and (later) the
// printing overrides. They live here, in one place, instead of in the view,
// because every view of the program sees the same values.
//
// Only one layout pass runs at a time (everything runs on the user-interface
// thread), so a single record is enough; nothing here is touched from another
// thread.
#pragma once

#include <cstdint>

#include "platform/view_window.h"

struct LayoutGlobals {
    // Pixels added to a font's cell height to make a line: 3, or 10 between a
    // FORM start and end tag. The draw override sets it to 3 before every pass.
    int16_t extraLeading = 3;
    // The band of the current pass, set by the paint handler (and the print
    // hook) just before the draw override runs and null again afterwards. A
    // pass that finds it null uses the view's layoutRect.
    const ViewRect* clipRect = nullptr;
    // The printer's attribute handle while a print job runs, else 0. A pass
    // whose device context has this attribute handle is a printing pass.
    uintptr_t printerDC = 0;
    // The screen's vertical pixels per inch, taken when a view makes its style
    // fonts. 96 until then, so that conversions never divide by zero.
    int16_t screenLogPixelsY = 96;
};

// The one record of the program.
LayoutGlobals& TheLayoutGlobals();
