// Documented in run_tool.h
#include "support/run_tool.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/files.h"
#include "support/temp_folder.h"

namespace test_support {

// Runs a shell line with its outputs sent to two temporary files, then reads them back. RunTool
// only builds the line and hands it to RunCommand. The files go with the TempFolder on return, so
// they are read before that.
ProcessRun RunCommand(const std::string& command, const RunOptions& options) {
    ProcessRun run;
    TempFolder outputs("pellix-run");
    if (!outputs.Made()) return run;
    const std::string out = outputs.PathOf("out").string();
    const std::string err = outputs.PathOf("err").string();
    // The group takes the redirections, so that they hold for every command
    // of the line and the command's own redirections come after them.
    const std::string line =
        "{ " + options.prefix + command + "\n} >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
    const int raw = std::system(line.c_str());
    if (raw == -1) return run;
    // Exit status 3 stays 3, while death by signal 9 gives 128 + 9 = 137.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

ProcessRun RunTool(const std::filesystem::path& folder, const std::string& args, const RunOptions& options) {
    std::string command;
    if (!folder.empty()) command = "cd " + ShellQuoted(folder.string()) + " && ";
    command += options.prefix + ShellQuoted(PELLIX_TOOL_PATH) + " " + args;
    RunOptions rest = options;
    // The prefix already stands after the cd, right before the tool; left in, RunCommand would put
    // it in front a second time.
    rest.prefix.clear();
    return RunCommand(command, rest);
}

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A quote closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace test_support
