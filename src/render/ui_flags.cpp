#include "render/ui_flags.h"

// Documented in ui_flags.h
UiFlags& TheUiFlags() {
    static UiFlags flags;
    return flags;
}
