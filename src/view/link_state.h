// The program-wide busy flag of the pointer handling: raised while a
// left-button link action or the picture pass runs (clicks and most commands
// are refused meanwhile). The page shown is the document template's
// (doc/shown_page.h).
//
// Everything runs on the user-interface thread, so one record is enough.
#pragma once

#include <cstdint>

#include "platform/view_window.h"

class AppDialogs;
class FontChooser;
struct LinkServices;

struct LinkState {
    // 1 while a link action or the picture pass runs, else 0.
    int16_t busy = 0;
    // What the page views' pointer handlers work with: set by the
    // application at start-up; null (clicks do nothing) until then.
    LinkServices* services = nullptr;
    // The dialogs and the font dialog of the view's commands; null until set.
    AppDialogs* dialogs = nullptr;
    FontChooser* fonts = nullptr;
    // The pointer shown over links.
    ViewCursor linkCursor = ViewCursor::Arrow;
};

// The one record of the program.
LinkState& TheLinkState();
