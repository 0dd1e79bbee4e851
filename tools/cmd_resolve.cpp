// pellix-tool resolve BASE REF: ResolveReference of REF against BASE (kept
// as the program keeps a page's URL), one line.
#include <cstdio>
#include <string>

#include "doc/url.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunResolve(int argc, char** argv) {
    if (argc != 3) return ToolUsageError("usage: resolve BASE REF");
    const std::string base = KeptUrl(argv[1]);
    std::string url = ResolveReference(base, argv[2]);
    WriteStandardOutput(url + "\n");
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(resolve, "resolve", "BASE REF", RunResolve);
