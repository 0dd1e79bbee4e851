// pellix-tool normalize TEXT: NormalizeUrl of TEXT, one line.
#include <cstdio>
#include <string>

#include "doc/url.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunNormalize(int argc, char** argv) {
    if (argc != 2) return ToolUsageError("usage: normalize TEXT");
    std::string url = NormalizeUrl(argv[1]);
    WriteStandardOutput(url + "\n");
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(normalize, "normalize", "TEXT", RunNormalize);
