// The pictures of the tool-bar buttons, drawn by the program: 32 x 31 pixels
// each, in the flat colours of the tool bar they sit on.
#pragma once

#include <QIcon>
#include <cstdint>

// The picture of the button for command id; a null icon for a command that
// has no button.
QIcon ToolBarIcon(uint16_t id);
