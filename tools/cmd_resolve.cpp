// pellix-tool resolve BASE REF: ResolveReference of REF with CurrentUrl =
// BASE, one line.
#include <cstdio>
#include <string>

#include "tool_command.h"
#include "doc/url.h"

namespace {

int RunResolve(int argc, char** argv) {
    if (argc != 3) return ToolUsageError("usage: resolve BASE REF");
    SetCurrentUrl(argv[1]);
    std::string url = ResolveReference(CurrentUrl, argv[2]);
    std::fwrite(url.data(), 1, url.size(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(resolve, "resolve", "BASE REF", RunResolve);
