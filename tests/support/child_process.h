// Starting a program as a child (a display server, a window manager, the
// viewer under test) and stopping it again, for the tests that drive real
// programs under Xvfb.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace test_support {

// Starts argv as a child in folder dir (the current one when empty), with
// DISPLAY set to display when one is given, Qt's platform left to its
// default, and its outputs sent to /dev/null. Returns the child's id.
pid_t SpawnChild(const std::string& dir, const std::string& display, const std::vector<std::string>& argv);

// Ends the child: SIGTERM, up to 2.5 s to go, then SIGKILL; reaps it.
void StopChild(pid_t pid);

}  // namespace test_support
