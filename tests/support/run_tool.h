// Runs pellix-tool, or any shell command line, as a whole process and
// collects its standard output, standard error and exit status.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

struct ProcessRun {
    // The exit status; 128 + n when signal n ended the process, -1 when the
    // shell could not be run.
    int status = -1;
    std::string out;  // empty when the command line sent it elsewhere
    std::string err;
};

struct RunOptions {
    // Shell words put before the program: a limit or a watchdog, such as
    // "ulimit -f 2048 && timeout 10 ".
    std::string prefix;
};

// Runs command with /bin/sh; its outputs go through files of a private
// temporary folder, so nothing is left where the command runs.
ProcessRun RunCommand(const std::string& command, const RunOptions& options = {});

// Runs pellix-tool with args (shell words, quoted as they need, and maybe a
// redirection of its own such as ">/dev/full" or ">&-") in folder (the
// current folder when empty).
ProcessRun RunTool(const std::filesystem::path& folder, const std::string& args,
                   const RunOptions& options = {});

// text as one shell word: in single quotes, each quote written '\''.
std::string ShellQuoted(const std::string& text);

}  // namespace test_support
