// pellix-tool: runs the viewer's own code without a window (see README).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/version.h"
#if PELLIX_WITH_QT
#include "qt/offscreen.h"
#include "qt/svg/qt_svg_renderer.h"
#endif
#include "tool_command.h"
#include "tool_support.h"

namespace {

// Whether a subcommand already printed its error line, so that the check of
// standard output at exit does not add a second one.
bool g_errorReported = false;

}  // namespace

// Answers help and version requests directly, and otherwise runs the table entry whose name equals
// argv[1], returning its status. Static registration objects fill the table during start-up, in no
// fixed order across source files. Being function-local, the vector is constructed by whichever
// registration calls first.
std::vector<ToolCommand>& ToolCommands() {
    static std::vector<ToolCommand> commands;
    return commands;
}

int ToolUsageError(const std::string& message) {
    g_errorReported = true;
    std::fprintf(stderr, "pellix-tool: %s\n", message.c_str());
    return 2;
}

static void PrintUsage(FILE* out) {
    // Sorts a copy, so the listing doesn't depend on registration order and the table stays
    // unchanged.
    std::vector<ToolCommand> sorted = ToolCommands();
    std::sort(sorted.begin(), sorted.end(),
              [](const ToolCommand& a, const ToolCommand& b) { return std::strcmp(a.name, b.name) < 0; });
    std::fprintf(out, "usage: pellix-tool COMMAND ARGS...\n");
    for (const ToolCommand& c : sorted) std::fprintf(out, "  pellix-tool %s %s\n", c.name, c.usage);
    std::fprintf(out, "  pellix-tool --version\n");
}

static int RunCommand(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        WriteStandardOutput(VersionText("pellix-tool"));
        return 0;
    }
    for (const ToolCommand& c : ToolCommands()) {
        if (std::strcmp(c.name, argv[1]) == 0) return c.run(argc - 1, argv + 1);
    }
    ToolUsageError(std::string("unknown command '") + argv[1] + "'");
    PrintUsage(stderr);
    return 2;
}

int main(int argc, char** argv) {
#if PELLIX_WITH_QT
    // SVG pictures are drawn by Qt SVG, on Qt's offscreen platform when the
    // first one is drawn.
    static const QtSvgRenderer svgRenderer(EnsureQtApplication);
    InstallSvgRenderer(&svgRenderer);
#endif
    const int status = RunCommand(argc, argv);
    return FinishStandardOutput(status, g_errorReported);
}
