// pellix-tool absolute BASE REF: the callers' common rule (REF whole when it
// contains "://", else resolved against BASE; then normalised), one line.
#include <cstdio>
#include <string>

#include "doc/url.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunAbsolute(int argc, char** argv) {
    if (argc != 3) return ToolUsageError("usage: absolute BASE REF");
    const std::string base = KeptUrl(argv[1]);
    std::string url = AbsoluteUrl(base, argv[2]);
    WriteStandardOutput(url + "\n");
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(absolute, "absolute", "BASE REF", RunAbsolute);
