#include "view/link_state.h"

// Documented in link_state.h
LinkState& TheLinkState() {
    static LinkState state;
    return state;
}
