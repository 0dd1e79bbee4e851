// The main window's regions from the keyboard: F6 moves the focus forward
// through the tool bar, the history box, the active page and its find bar
// (when open), Shift+F6 backward; in the tool bar Left and Right go from
// button to button and Enter or Space presses one. Ctrl+= zooms in as
// Ctrl++ does (which needs Shift on most layouts).
#pragma once

class QtMainWindow;
class QWidget;

void InstallKeyboardRegions(QtMainWindow& window);

// The region the focus is in: 0 tool bar, 1 history box, 2 page, 3 find
// bar; -1 elsewhere.
int KeyboardRegionOf(QtMainWindow& window, QWidget* focus);
