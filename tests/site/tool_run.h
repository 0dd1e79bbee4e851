// Runs pellix-tool as a whole process in a directory and collects its
// standard output and exit status.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ToolRun {
    int status = -1;
    std::string out;
};

inline ToolRun RunTool(const std::string& dir, const std::string& args) {
    const std::string command = "cd '" + dir + "' && '" PELLIX_TOOL_PATH "' " + args + " 2>/dev/null";
    ToolRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline const std::string kSiteFixtures = PELLIX_SOURCE_DIR "/tests/site/fixtures";
