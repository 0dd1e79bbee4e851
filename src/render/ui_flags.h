// The flags of the user interface that the picture pass and the stop command
// share (busy is kept with the pointer handling). stopRequest is raised by the
// stop command and read by long-running work that may end early; the layout
// pass itself is never interrupted by it: a full pass always walks the whole
// element list (its results would be half-written otherwise), and a repaint
// pass ends only at the first line below its band.
//
// Everything runs on the user-interface thread, so nothing here is touched
// from another thread.
#pragma once

#include <cstdint>

struct UiFlags {
    int16_t stopRequest = 0;
    int16_t reloading = 0;
};

UiFlags& TheUiFlags();
