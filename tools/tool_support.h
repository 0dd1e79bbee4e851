// What every page-reading subcommand of pellix-tool does first: read the
// page's bytes whole, and load the settings as the viewer does, from
// pellix.ini in the current directory.
#pragma once

#include <string>

#include "app/settings.h"

// Reads the file at path into bytes. false when it cannot be opened or read.
bool ReadToolFile(const char* path, std::string& bytes);

// Loads settings with programDir = the current directory (or the program's
// start-up fallback when that cannot be had).
void LoadToolSettings(AppSettings& settings);
