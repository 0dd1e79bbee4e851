// The state of the user interface that the pointer handling, the picture
// pass, Stop, Reload and the page's open share: one record, owned by the
// application and given by reference to every page view it makes (the
// document template reads reloading when it records an open). Everything
// runs on the user-interface thread, so nothing here is touched from another
// thread.
#pragma once

#include <cstdint>

struct UiState {
    // 1 while a left-button link action or the picture pass runs, else 0:
    // clicks and most commands are refused meanwhile (BusyCommandState).
    int16_t busy = 0;
    // Raised by Stop, read by long-running work that may end early (the
    // picture pass). The layout pass itself is never interrupted by it: a
    // full pass always walks the whole element list (its results would be
    // half-written otherwise), and a repaint pass ends only at the first line
    // below its band.
    int16_t stopRequest = 0;
    // Set while Reload reopens the page shown: that open records nothing in
    // the history.
    bool reloading = false;
    // Set while a history command opens a page that it then scrolls to
    // where it was left: that open reads the page whole before showing it.
    bool restoringPlace = false;
};
