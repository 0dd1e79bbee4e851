// pellix-tool layout FILE [--width W] [--height H] [--scroll Y] [--fragment NAME]
//                         [--metrics fixed|screen] [--no-style] [--fields LIST]
// One full layout pass of FILE in a W x H view scrolled to Y, printed as one
// JSON object: the scroll range, the element checkpoints, the link, picture
// and control boxes and every drawing call (see TOOL.md).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/draw_record.h"
#include "headless/headless_device_context.h"
#include "headless/headless_form_controls.h"
#include "headless/headless_program.h"
#include "platform/text_encoding.h"
#include "tool_command.h"
#include "tool_support.h"
#include "view/link_following.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#ifdef PELLIX_WITH_QT
#include "qt/screen_measuring_context.h"
#endif

namespace {

// The members of the output, in their order.
const char* const kMembers[] = {"maxScrollY", "scrollY",  "elements", "anchors",
                                "images",     "controls", "draws"};

// Reads the options, opens the page on a headless device context, runs one or two paint passes and
// prints what the last one left behind. Positions come from the document's own lists, control
// boxes from the in-memory host and drawing calls from the device context's records, so all of
// them must be read after the final OnPaint. Bad arguments and an unreadable file return before
// anything is printed.
int RunLayout(int argc, char** argv) {
    // Taken out before the loop, which has no branch of its own for this flag.
    const bool noStyle = TakeNoStyleFlag(argc, argv);
    const char* usage =
        "usage: layout FILE [--width W] [--height H] [--scroll Y] [--fragment NAME] [--metrics fixed|screen] "
        "[--no-style] "
        "[--fields LIST]";
    const char* path = nullptr;
    ViewOptions viewOptions;
    bool screen = false;
    std::set<std::string> fields;
    bool filter = false;
    const char* fragment = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        std::string error;
        // The view options are tried first and bring their own error text; a result that is
        // neither Bad nor Taken falls through to the options of this command.
        OptionResult taken = TakeViewOption(argc, argv, i, viewOptions, error);
        if (taken == OptionResult::Bad) return ToolUsageError(error);
        if (taken == OptionResult::Taken) continue;
        // An option given last, without its value, fails the hasValue test and, as it starts with
        // '-', cannot pass for the file either, so it ends in the usage error.
        if (arg == "--fragment" && hasValue) {
            fragment = argv[++i];
        } else if (arg == "--metrics" && hasValue) {
            std::string m = argv[++i];
            if (m == "fixed")
                screen = false;
            else if (m == "screen")
                screen = true;
            else
                return ToolUsageError("--metrics must be fixed or screen");
        } else if (arg == "--fields" && hasValue) {
            // Kept apart from the set because an empty list is still a filter: --fields "" adds no
            // name and the output is just {}. Repeated --fields options add up. An empty name
            // between two commas is refused as unknown, while a single trailing comma is accepted.
            filter = true;
            std::stringstream list(argv[++i]);
            std::string name;
            while (std::getline(list, name, ',')) {
                bool known = false;
                for (const char* m : kMembers) known = known || name == m;
                if (!known) return ToolUsageError("unknown field '" + name + "'");
                fields.insert(name);
            }
        } else if (!path && (arg.empty() || arg[0] != '-')) {
            // Only the first such argument is the file; a second one reaches the usage error. A
            // file whose name starts with '-' has to be given as ./-name.
            path = argv[i];
        } else {
            return ToolUsageError(usage);
        }
    }
    if (!path) return ToolUsageError(usage);
#ifndef PELLIX_WITH_QT
    // Without this check the fixed metrics would be used silently, since the screen context is not
    // compiled into such a build.
    if (screen) return ToolUsageError("--metrics screen needs the Qt layer, which this build lacks");
#endif

    std::string bytes;
    std::string reason;
    if (!ReadToolPage(path, bytes, reason)) return ToolReadError(path, reason);

    AppSettings settings;
    LoadToolSettings(settings);
    // Overrides the loaded setting, so it has to follow LoadToolSettings and come before the
    // program is given the settings.
    if (noStyle) settings.pageStyle = 0;

    HeadlessOptions options;
    options.width = viewOptions.width;
    options.height = viewOptions.height;
    std::unique_ptr<HeadlessDeviceContext> dc;
#ifdef PELLIX_WITH_QT
    if (screen) dc = std::make_unique<ScreenMeasuringContext>(options);
#endif
    // Also the fallback for fixed metrics in a Qt build; the code below works through the base
    // class and does not care which one it got.
    if (!dc) dc = std::make_unique<HeadlessDeviceContext>(options);
    // The bytes read above serve only to find the encoding, which is set before the page is opened
    // and measured; Open gets the path, not the bytes.
    dc->SetTextEncoding(PageEncoding(bytes.data(), bytes.size()));

    // The page opened as the program opens it, on the headless platform: the
    // controls are made on the in-memory host (which outlives the view,
    // whose controls it holds).
    HeadlessFormControls host;
    HeadlessPageViewFactory views(*dc, &host, viewOptions.width, viewOptions.height);
    HeadlessProgram program(settings, views);
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(path, ec).string();
    if (!program.Open("file://" + absolute, absolute)) return ToolReadError(path, "Input/output error");
    PageView& view = *program.View();
    DocumentContent& document = *view.Content();
    view.Layout().layoutRect = ViewRect{0, 0, viewOptions.width, viewOptions.height};
    view.Layout().scrollY = viewOptions.scroll;
    if (fragment) {
        // Where following "#NAME" puts the page: a full pass at the top
        // places the targets, then the page is scrolled to the target.
        view.Layout().scrollY = 0;
        view.Layout().relayoutPending = true;
        view.OnPaint(*dc, nullptr);
        int32_t target = 0;
        // With a fragment, the --scroll value is dropped: the search starts from the top, and when
        // no target is found the view is not moved.
        if (FragmentScrollY(document, fragment, view.Layout().layoutRect, view.Layout().scrollY, &target))
            view.Layout().scrollY = target;
    }
    // Set again because the final pass has to lay the page out at the scroll position just chosen.
    view.Layout().relayoutPending = true;
    // Drops what opening the page and the fragment pass recorded, so "draws" holds the calls of
    // the final pass alone.
    dc->ClearRecords();
    view.OnPaint(*dc, nullptr);

    auto want = [&](const char* name) { return !filter || fields.count(name) != 0; };
    std::string out = "{";
    // Appends one member whose value must already be valid JSON, as nothing is escaped here. A
    // length of 1 means only the opening brace is there, so no comma is due; the lists below use
    // the same test on their opening bracket. Members appear in the order of these calls, not in
    // that of --fields.
    auto member = [&](const char* name, const std::string& value) {
        if (!want(name)) return;
        if (out.size() > 1) out += ",";
        out += "\"";
        out += name;
        out += "\":";
        out += value;
    };
    member("maxScrollY", std::to_string(view.Layout().maxScrollY));
    // Present only with --fragment, even when --fields names it.
    if (fragment) member("scrollY", std::to_string(view.Layout().scrollY));
    // member() would filter this too, but testing first saves formatting a long list that is not
    // wanted.
    if (want("elements")) {
        std::string list = "[";
        for (const HtmlElement* e = document.elementHead; e; e = e->next) {
            if (list.size() > 1) list += ",";
            // The numbers carry no keys, so their order is the format that readers depend on.
            list += "[" + std::to_string(e->startX) + "," + std::to_string(e->startIndent) + "," +
                    std::to_string(e->startLineTop) + "," + std::to_string(e->startY) + "," +
                    std::to_string(e->endY) + "]";
        }
        member("elements", list + "]");
    }
    if (want("anchors")) {
        std::string list = "[";
        for (const HtmlAnchor* a = document.anchorHead; a; a = a->next) {
            if (list.size() > 1) list += ",";
            // Links are given by two corners, pictures and controls by a corner and a size: a box
            // from (10,20) to (110,36) starts 10,20,110,36 here but would be 10,20,100,16 as a
            // picture.
            list += "[" + std::to_string(a->x1) + "," + std::to_string(a->y1) + "," + std::to_string(a->x2) +
                    "," + std::to_string(a->y2) + "," + std::to_string(a->spansLines) + "]";
        }
        member("anchors", list + "]");
    }
    if (want("images")) {
        std::string list = "[";
        for (const HtmlImage* im = document.imageHead; im; im = im->next) {
            if (list.size() > 1) list += ",";
            list += "[" + std::to_string(im->x) + "," + std::to_string(im->y) + "," +
                    std::to_string(im->width) + "," + std::to_string(im->height) + "]";
        }
        member("images", list + "]");
    }
    if (want("controls")) {
        std::string list = "[";
        // Taken from the host rather than the document; controls that are not shown are listed
        // too, with 0 as the last number.
        for (const HeadlessControl& c : host.Windows().All()) {
            if (list.size() > 1) list += ",";
            list += "[" + std::to_string(c.id) + "," + std::to_string(c.x) + "," + std::to_string(c.y) + "," +
                    std::to_string(c.width) + "," + std::to_string(c.height) + "," + (c.shown ? "1" : "0") +
                    "]";
        }
        member("controls", list + "]");
    }
    if (want("draws")) member("draws", DrawRecordsJson(dc->Records()));
    out += "}\n";
    WriteStandardOutput(out);
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(layout, "layout",
                    "FILE [--width W] [--height H] [--scroll Y] [--fragment NAME] [--metrics fixed|screen] "
                    "[--no-style] [--fields LIST]",
                    RunLayout);
