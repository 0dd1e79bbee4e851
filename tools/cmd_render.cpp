// pellix-tool render FILE OUT.png [--width W] [--height H] [--scroll Y] [--fragment NAME]
// The view as the screen shows it after one full pass, painted through the Qt
// layer onto an offscreen image and written as a PNG.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "tool_command.h"
#include "tool_support.h"
#include "view/link_following.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#ifdef PELLIX_WITH_QT
#include "qt/offscreen.h"
#include "qt/offscreen_form_controls.h"
#endif

namespace {

int RunRender(int argc, char** argv) {
    const bool noStyle = TakeNoStyleFlag(argc, argv);
    const char* usage =
        "usage: render FILE OUT.png [--width W] [--height H] [--scroll Y] [--fragment NAME] [--no-style]";
    const char* path = nullptr;
    const char* outPath = nullptr;
    ViewOptions viewOptions;
    const char* fragment = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string error;
        if (arg == "--fragment" && i + 1 < argc) {
            fragment = argv[++i];
            continue;
        }
        OptionResult taken = TakeViewOption(argc, argv, i, viewOptions, error);
        if (taken == OptionResult::Bad) return ToolUsageError(error);
        if (taken == OptionResult::Taken) continue;
        if (!path && (arg.empty() || arg[0] != '-')) {
            path = argv[i];
        } else if (!outPath && (arg.empty() || arg[0] != '-')) {
            outPath = argv[i];
        } else {
            return ToolUsageError(usage);
        }
    }
    if (!path || !outPath) return ToolUsageError(usage);
#ifndef PELLIX_WITH_QT
    return ToolUsageError("render needs the Qt layer, which this build lacks");
#else
    std::string bytes;
    std::string reason;
    if (!ReadToolFile(path, bytes, reason)) return ToolReadError(path, reason);

    AppSettings settings;
    LoadToolSettings(settings);
    if (noStyle) settings.pageStyle = 0;

    EnsureQtApplication();
    OffscreenCanvas canvas(viewOptions.width, viewOptions.height, MakeRgb(192, 192, 192));
    DeviceContext& dc = canvas.Context();
    dc.SetTextEncoding(PageEncoding(bytes.data(), bytes.size()));

    // The page opened as the program opens it, with real Qt controls on an
    // offscreen view widget, which outlives the view that holds them.
    OffscreenFormControls controls(viewOptions.width, viewOptions.height);
    HeadlessPageViewFactory views(dc, &controls.Host(), viewOptions.width, viewOptions.height);
    HeadlessProgram program(settings, views);
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (!program.Open("file://" + absolute, absolute)) return ToolReadError(path, "Input/output error");
    PageView& view = *program.View();
    DocumentContent& document = *view.Content();
    view.Layout().layoutRect = ViewRect{0, 0, viewOptions.width, viewOptions.height};
    view.Layout().scrollY = viewOptions.scroll;
    if (fragment) {
        // Where following "#NAME" puts the page: a full pass at the top,
        // drawn nowhere (its band lies far above the view), places the
        // targets; then the page is scrolled to the target.
        view.Layout().scrollY = 0;
        const ViewRect nowhere{0, INT32_MIN / 2, viewOptions.width, INT32_MIN / 2 + 1};
        view.Layout().relayoutPending = true;
        view.OnDraw(dc, &nowhere);
        int32_t target = 0;
        if (FragmentScrollY(document, fragment, view.Layout().layoutRect, view.Layout().scrollY, &target))
            view.Layout().scrollY = target;
    }
    view.Layout().relayoutPending = true;
    view.OnPaint(dc, nullptr);
    if (!canvas.SavePng(outPath)) return ToolUsageError(std::string("cannot write ") + outPath);
    // The controls are child windows over the page: painted on top of it.
    if (!controls.PaintOverPng(outPath)) return ToolUsageError(std::string("cannot write ") + outPath);
    return 0;
#endif
}

}  // namespace

PELLIX_TOOL_COMMAND(render, "render",
                    "FILE OUT.png [--width W] [--height H] [--scroll Y] [--fragment NAME] [--no-style]",
                    RunRender);
