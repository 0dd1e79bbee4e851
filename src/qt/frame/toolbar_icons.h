// The pictures of the tool-bar buttons, drawn by the program: 32 x 31 pixels
// each, in the flat colours of the tool bar they sit on.
#pragma once

#include <QIcon>
#include <cstdint>

// The picture of the button for command id; a null icon for a command that
// has no button.
QIcon ToolBarIcon(uint16_t id);

// The program's icon (a page under a magnifying glass), drawn in the sizes a
// window title and a task bar use; the icon of the main window and of every
// page window.
QIcon ProgramIcon();
