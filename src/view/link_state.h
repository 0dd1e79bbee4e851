// The program-wide busy flag of the pointer handling: raised while a
// left-button link action or the picture pass runs (clicks and most commands
// are refused meanwhile). Its companion activeDocument, the document of the
// page view made last, is kept with the document template
// (doc/document_template.h).
//
// Everything runs on the user-interface thread, so one record is enough.
#pragma once

#include <cstdint>

struct LinkState {
    // 1 while a link action or the picture pass runs, else 0.
    int16_t busy = 0;
};

// The one record of the program.
LinkState& TheLinkState();
