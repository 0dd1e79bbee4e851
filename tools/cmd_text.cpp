// pellix-tool text FILE [--url URL] [--width W] [--no-style]: Save as ASCII
// of FILE on standard output, with URL as the page's URL (default: the file
// URL of FILE) and the form controls as they stand right after the page
// opened (made by the headless control host, untouched by any user). What
// the page's styles hide for a screen W pixels wide (default 800) is left
// out, unless --no-style.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "doc/url.h"
#include "headless/headless_form_controls.h"
#include "style/hidden_elements.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunText(int argc, char** argv) {
    const bool noStyle = TakeNoStyleFlag(argc, argv);
    const char* usage = "usage: pellix-tool text FILE [--url URL] [--width W] [--no-style]";
    const char* path = nullptr;
    const char* url = nullptr;
    long width = ViewOptions().width;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--url" && i + 1 < argc && url == nullptr) {
            url = argv[++i];
        } else if (arg == "--width" && i + 1 < argc) {
            char* end = nullptr;
            width = std::strtol(argv[++i], &end, 10);
            if (!end || *end || width < 1 || width > 100000) return ToolUsageError(usage);
        } else if (path == nullptr && (arg.empty() || arg[0] != '-')) {
            path = argv[i];
        } else {
            return ToolUsageError(usage);
        }
    }
    if (path == nullptr) return ToolUsageError(usage);

    // Read, not mapped: a mapped page that shrinks while it is parsed would
    // fault on the pages it lost.
    std::string bytes;
    std::string reason;
    if (!ReadToolPage(path, bytes, reason)) return ToolReadError(path, reason);

    AppSettings settings;
    LoadToolSettings(settings);
    if (noStyle) settings.pageStyle = 0;

    const std::string base =
        KeptUrl(url != nullptr ? std::string_view(url) : std::string_view(FileUrlForPath(path)));

    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());
    const std::size_t pageSize = bytes.size();
    bytes = std::string();
    // What the page's styles hide is no shown text; the width is that of
    // the window the styles' width rules are read for (by default the
    // headless program's).
    MediaContext media;
    media.widthPx = float(width);
    media.pageStyles = settings.pageStyle != 0;
    MarkHiddenElements(document, base, media);

    // The controls as the open leaves them: made from the records, as the
    // view's command ID_CREATE_CONTROLS makes them.
    HeadlessFormControls host;
    FormControlSet controls(&host);
    FormControlFonts fonts{settings.styleFonts[STYLE_NORMAL], settings.styleFonts[STYLE_FIXEDWIDTH]};
    CreateFormControls(controls, document, fonts);

    std::string out;
    // The text is mostly shorter than the page; reserving its size saves
    // the copies of a growing buffer.
    out.reserve(pageSize);
    WriteAsciiText(document, base, &controls, out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return ToolUsageError(std::string("cannot write standard output: ") + std::strerror(errno));
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(text, "text", "FILE [--url URL] [--width W] [--no-style]", RunText);
