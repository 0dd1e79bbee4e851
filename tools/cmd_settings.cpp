// pellix-tool settings DIR: AppSettings after loading DIR/pellix.ini with
// programDir = DIR, as one JSON object.
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/settings.h"
#include "json_writer.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

// argv[0] is the subcommand's own name, so argc == 2 means exactly one argument. The whole object
// is built in one string and written once at the end, so a refused DIR leaves standard output
// empty.
int RunSettings(int argc, char** argv) {
    if (argc != 2) return ToolUsageError("usage: settings DIR");
    struct stat info;
    // stat follows symbolic links, so a link to a directory passes.
    if (::stat(argv[1], &info) != 0 || !S_ISDIR(info.st_mode)) {
        return ToolUsageError(std::string("cannot read directory ") + argv[1]);
    }
    AppSettings settings;
    LoadSettings(settings, argv[1]);

    std::string out = "{";
    // Only this key passes first = true; the others write their own leading comma, so a key added
    // above this one must take the flag over.
    json::AppendKey(out, "programDir", true);
    json::AppendString(out, settings.programDir);
    json::AppendKey(out, "homePage");
    json::AppendString(out, settings.homePage);
    json::AppendKey(out, "hotListFile");
    json::AppendString(out, settings.hotListFile);
    json::AppendKey(out, "htmlSourceEditor");
    json::AppendString(out, settings.htmlSourceEditor);
    json::AppendKey(out, "saveSettingsOnExit");
    json::AppendNumber(out, settings.saveSettingsOnExit);
    json::AppendKey(out, "mediaTable");
    out += "[";
    // Each entry is a pair by position, [extension, program]; an empty table gives [].
    for (size_t i = 0; i < settings.mediaTable.size(); ++i) {
        if (i) out += ",";
        out += "[";
        json::AppendString(out, settings.mediaTable[i].extension);
        out += ",";
        json::AppendString(out, settings.mediaTable[i].program);
        out += "]";
    }
    out += "]";
    json::AppendKey(out, "styleFonts");
    out += "[";
    // The position in this array is the style number, and stylePointSize below uses the same
    // order.
    for (int style = 0; style < kTextStyleCount; ++style) {
        const StyleFontSpec& font = settings.styleFonts[style];
        if (style) out += ",";
        out += "{";
        json::AppendKey(out, "face", true);
        // strnlen stops at the end of the array, so a face name that fills it without a
        // terminating zero is not read past.
        json::AppendString(out,
                           std::string_view(font.faceName, strnlen(font.faceName, sizeof(font.faceName))));
        json::AppendKey(out, "height");
        json::AppendNumber(out, font.height);
        json::AppendKey(out, "weight");
        json::AppendNumber(out, font.weight);
        json::AppendKey(out, "italic");
        json::AppendNumber(out, font.italic);
        json::AppendKey(out, "underline");
        json::AppendNumber(out, font.underline);
        out += "}";
    }
    out += "]";
    json::AppendKey(out, "stylePointSize");
    out += "[";
    for (int style = 0; style < kTextStyleCount; ++style) {
        if (style) out += ",";
        json::AppendNumber(out, settings.stylePointSize[style]);
    }
    out += "]}\n";
    // The result can be ignored: a failed write marks the stream, and FinishStandardOutput then
    // turns the 0 below into 2.
    WriteStandardOutput(out);
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(settings, "settings", "DIR", RunSettings);
