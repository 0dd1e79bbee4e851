// The keyboard between the page and its form controls: the focus ring and
// Qt's keyboard focus agree. When Tab puts the ring on a control, its widget
// takes the keys (typing, Space on boxes, arrows in lists); Tab in a control
// goes back to the page, which moves the ring on; a click into a control
// puts the ring on it, so that Tab goes on from there.
#pragma once

class QKeyEvent;
class QtPageClient;

// Gives the keyboard focus to the widget of the control the ring is on, or
// to the page itself; tells the screen reader.
void SyncFocusWithRing(QtPageClient* client);
// From now on a control of client that takes the focus has the ring put on
// it; also installs the page's accessible interfaces (once).
void WatchControlFocus(QtPageClient* client);

// F7 turns caret browsing on and off; while on, the arrows, Home and End
// (with Ctrl a word, with Shift selecting) move the caret, and the screen
// reader is told. True when the key was taken.
bool CaretBrowsingKey(QtPageClient* client, QKeyEvent* event);
