// pellix-tool print FILE OUT.pdf: the page printed through the print job onto
// a PDF printer. The page is opened as the viewer opens it (parse, local
// pictures, a full pass in an 800 x 600 view measured with the screen's
// fonts), then printed with the view's own printing steps: every page of the
// job goes into OUT.pdf.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/shown_page.h"
#include "doc/url.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "tool_command.h"
#include "tool_support.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#ifdef PELLIX_WITH_QT
#include "qt/qt_print_job.h"
#include "qt/screen_measuring_context.h"
#include "view/view_print_job.h"
#endif

namespace {

int RunPrint(int argc, char** argv) {
    const bool noStyle = TakeNoStyleFlag(argc, argv);
    if (argc != 3) return ToolUsageError("usage: pellix-tool print FILE OUT.pdf [--no-style]");
    const std::string path = argv[1];
    const std::string outPath = argv[2];
#ifndef PELLIX_WITH_QT
    return ToolUsageError("print needs the Qt layer, which this build lacks");
#else
    std::string bytes;
    std::string reason;
    if (!ReadToolFile(path.c_str(), bytes, reason)) return ToolReadError(path, reason);

    AppSettings settings;
    LoadToolSettings(settings);
    if (noStyle) settings.pageStyle = 0;

    // The screen the page was laid out on before it is printed; the page is
    // opened on it as the program opens it, without form controls.
    HeadlessOptions options;
    ScreenMeasuringContext screen(options);
    screen.SetTextEncoding(PageEncoding(bytes.data(), bytes.size()));
    HeadlessPageViewFactory views(screen, nullptr, options.width, options.height);
    HeadlessProgram program(settings, views);
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (!program.Open(FileUrlForPath(path), absolute)) return ToolReadError(path, "Input/output error");
    PageView& view = *program.View();
    view.Layout().layoutRect = ViewRect{0, 0, options.width, options.height};
    view.Layout().relayoutPending = true;
    view.OnPaint(screen, nullptr);
    screen.ClearRecords();

    if (RunQtPrintToPdf(outPath, view.PrintJob()) < 0) return ToolUsageError("cannot write " + outPath);
    return 0;
#endif
}

}  // namespace

PELLIX_TOOL_COMMAND(print, "print", "FILE OUT.pdf [--no-style]", RunPrint);
