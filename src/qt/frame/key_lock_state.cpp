// Documented in key_lock_state.h
#include "qt/frame/key_lock_state.h"

#include <dlfcn.h>

#include <QGuiApplication>

namespace {

// The few Xlib entry points needed, resolved once from libX11.so.6 (which the
// Qt xcb platform plugin has loaded already when the program runs on X11).
using XInternAtomFn = unsigned long (*)(void* display, const char* name, int onlyIfExists);
using XkbGetNamedIndicatorFn = int (*)(void* display, unsigned long name, int* index, int* state, void* map,
                                       int* real);

// A null pointer means the function could not be found; IsKeyLockOn needs both.
struct Xkb {
    XInternAtomFn internAtom = nullptr;
    XkbGetNamedIndicatorFn getNamedIndicator = nullptr;
};

const Xkb& XkbFunctions() {
    // Resolved on the first call and kept for the life of the program, a failure included.
    static const Xkb functions = [] {
        Xkb result;
        // RTLD_NOLOAD gives a handle only if the library is already in the process and never loads
        // it. The handle is not closed, which keeps the function pointers valid.
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!library) return result;
        result.internAtom = reinterpret_cast<XInternAtomFn>(dlsym(library, "XInternAtom"));
        result.getNamedIndicator =
            reinterpret_cast<XkbGetNamedIndicatorFn>(dlsym(library, "XkbGetNamedIndicator"));
        return result;
    }();
    return functions;
}

// The names must match the X server's indicator names exactly, since they are looked up as atoms.
const char* IndicatorName(KeyLock lock) {
    switch (lock) {
        case KeyLock::Caps:
            return "Caps Lock";
        case KeyLock::Num:
            return "Num Lock";
        case KeyLock::Scroll:
            return "Scroll Lock";
    }
    return "";
}

}  // namespace

// Documented in key_lock_state.h
bool IsKeyLockOn(KeyLock lock) {
    // Null without an application object or on a platform other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display()) return false;
    const Xkb& xkb = XkbFunctions();
    if (!xkb.internAtom || !xkb.getNamedIndicator) return false;
    // The final 1 asks for an existing atom only: 0 means the server has no such name, so no
    // indicator can carry it.
    const unsigned long atom = xkb.internAtom(x11->display(), IndicatorName(lock), 1);
    if (atom == 0) return false;
    int state = 0;
    // Only the on/off state is wanted, so the other outputs are null. A zero result means no
    // indicator has this name.
    if (!xkb.getNamedIndicator(x11->display(), atom, nullptr, &state, nullptr, nullptr)) return false;
    return state != 0;
}
