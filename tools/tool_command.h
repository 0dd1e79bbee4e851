// pellix-tool's subcommand table. Each subcommand lives in its own cmd_*.cpp
// and registers itself with PELLIX_TOOL_COMMAND; main() dispatches by name.
#pragma once

#include <string>
#include <vector>

struct ToolCommand {
    const char* name;
    const char* usage;  // the argument synopsis, for example "FILE [--url URL]"
    // argv[0] is the subcommand name. Returns the process exit status:
    // 0 done, 1 the operation reported failure, 2 bad usage or an unreadable file.
    int (*run)(int argc, char** argv);
};

std::vector<ToolCommand>& ToolCommands();

struct ToolCommandRegistration {
    explicit ToolCommandRegistration(const ToolCommand& command) { ToolCommands().push_back(command); }
};

#define PELLIX_TOOL_COMMAND(id, name, usage, fn)            \
    static const ToolCommandRegistration toolCommand_##id { \
        ToolCommand {                                       \
            name, usage, fn                                 \
        }                                                   \
    }

// Prints "pellix-tool: <message>" on standard error and returns 2.
int ToolUsageError(const std::string& message);
