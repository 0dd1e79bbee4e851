// The state of the Caps Lock, Num Lock and Scroll Lock keys, for the status
// bar's CAP, NUM and SCRL indicators.
#pragma once

enum class KeyLock { Caps, Num, Scroll };

// Whether lock is on. Read from the X server's keyboard indicators when the
// program runs on X11 (libX11 is looked up at run time, so the program does
// not depend on it); false on any other platform or when it cannot be read.
bool IsKeyLockOn(KeyLock lock);
