// pellix-tool html FILE OUT: Save as HTML of FILE into OUT, through the
// save command's own DoSave: the page's source copied with LF line ends, its
// local pictures (regular GIF and BMP files) copied next to OUT unless OUT
// lies in their directory or below it, never replacing a file there.
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "doc/save_command.h"
#include "doc/url.h"
#include "headless/headless_save_dialog.h"
#include "platform/regular_file.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunHtml(int argc, char** argv) {
    if (argc != 3) return ToolUsageError("usage: pellix-tool html FILE OUT");
    const std::string path = argv[1];
    const std::string out = argv[2];

    // Only a regular file is a page: a FIFO or a device is refused at once
    // instead of blocking or never ending.
    FileReadFailure failure;
    if (!IsReadableRegularFile(path, &failure))
        return ToolUsageError("cannot read " + path + ": " + failure.reason);

    AppSettings settings;
    LoadToolSettings(settings);

    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    std::string documentPath = ec ? path : absolute.lexically_normal().string();
    const std::string base = KeptUrl(FileUrlForPath(path));

    if (IsPageOwnFile(out, documentPath))
        return ToolUsageError("cannot write " + out + ": it is the page's own file (" +
                              kSaveHtmlFailedMessage + ")");

    DocumentContent content;
    SavePage page{content, documentPath, documentPath, base, settings.programDir, nullptr};
    HeadlessSaveDialog dialog;
    if (!DoSave(page, kSaveModeHtml, out, true, dialog))
        return ToolUsageError("cannot write " + out + " (" + kSaveHtmlFailedMessage + ")");
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(html, "html", "FILE OUT", RunHtml);
