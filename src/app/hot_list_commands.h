// The hot-list commands of the program: Hot List (ID_HOT_LIST), which runs
// the Hot List dialog on the hot list file and opens the entry the user goes
// to, and Setup Hot List File (ID_SETUP_HOT_LIST), which names that file.
// The application handles both, with a page shown or not; the page view
// leaves them to it.
#pragma once

#include <cstdint>

#include "platform/command_ids.h"

class AppDialogs;
struct AppSettings;
struct LinkServices;

// Hot List: runs the Hot List dialog on the hot list file with the shown URL and
// the active page's title for Add; a Goto opens its URL with OpenUrlByType
// (not replacing) once the dialog has closed.
void RunHotListCommand(AppDialogs& dialogs, const LinkServices& services);

// Setup Hot List File: asks for a file, offering the current hotListFile (one
// that does not exist yet may be named). A file already configured (also
// as programDir + "/home/" + hotListFile; letters compared without case, the
// values keeping their case) changes nothing; otherwise hotListFile becomes
// the path (cut to 127 bytes). The dialog reads the new file the next time it
// opens.
void SetupHotListFile(AppSettings& settings, AppDialogs& dialogs);

// Update rule of the two: Hot List is enabled while busy is not 1, Setup Hot
// List File always. false (state untouched) for any other command.
bool HotListCommandState(uint16_t id, int16_t busy, CommandState* state);
