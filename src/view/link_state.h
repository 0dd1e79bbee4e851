// The two program-wide values of the pointer handling: busy, raised while a
// left-button link action or the picture pass runs (clicks and most commands
// are refused meanwhile), and activeDocument, the document of the page view
// made last, which link actions, Reload and the history replace.
//
// Everything runs on the user-interface thread, so one record is enough.
#pragma once

#include <cstdint>

class CQuilletDoc;

struct LinkState {
    // 1 while a link action or the picture pass runs, else 0.
    int16_t busy = 0;
    // The document of the view created last; null before the first page.
    CQuilletDoc* activeDocument = nullptr;
};

// The one record of the program.
LinkState& TheLinkState();
