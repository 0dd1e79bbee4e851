// pellix-tool styles FILE [--width PX] [--print] [--no-style]: the computed
// style of every start tag of FILE, one line each: its ordinal in the
// element list, its tag name, and the properties whose values differ from
// its parent element's ("hidden" when display: none starts there). Lines
// starting with "#" first name the style sheet files read and what was
// refused.
#include <cstdlib>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "style/page_styles.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunStyles(int argc, char** argv) {
    const char* usage = "usage: pellix-tool styles FILE [--width PX] [--print] [--no-style]";
    const char* path = nullptr;
    MediaContext media;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--width" && i + 1 < argc) {
            char* end = nullptr;
            const long width = std::strtol(argv[++i], &end, 10);
            if (!end || *end || width < 1 || width > 100000) return ToolUsageError(usage);
            media.widthPx = static_cast<float>(width);
        } else if (arg == "--print") {
            media.medium = MediaType::Print;
        } else if (arg == "--no-style") {
            media.pageStyles = false;
        } else if (!path && !arg.empty() && arg[0] != '-') {
            path = argv[i];
        } else {
            return ToolUsageError(usage);
        }
    }
    if (!path) return ToolUsageError(usage);
    std::string bytes, reason;
    if (!ReadToolFile(path, bytes, reason)) return ToolReadError(path, reason);
    DocumentContent doc;
    ParseDocument(doc, bytes.data(), bytes.size());
    bytes.clear();
    bytes.shrink_to_fit();

    const StyleSheetSet sheets = CollectPageStyles(doc, FileUrlForPath(path));
    const ComputedStyles styles = ComputeStyles(doc, sheets, media);
    std::string out;
    for (const std::string& file : sheets.filesRead) out += "# read " + file + "\n";
    for (const std::string& note : sheets.notes) out += "# " + note + "\n";
    std::size_t ordinal = 0;
    std::size_t nextBody = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next, ++ordinal) {
        // A kept tag body names the element's whole tag word (a kind such as
        // a phrase or a block stands for many names).
        std::string_view body;
        while (nextBody < doc.tagBodies.size() && doc.tagBodies[nextBody].element < ordinal) ++nextBody;
        if (nextBody < doc.tagBodies.size() && doc.tagBodies[nextBody].element == ordinal)
            body = doc.tagBodies[nextBody].body;
        if (!e->isStart || e->kind == ELEM_TEXT) continue;
        std::string name(body.empty() ? ElementTagName(e->kind) : std::string_view());
        if (name.empty()) {
            const std::string_view text = body.empty() ? e->text.view() : body;
            std::size_t k = 0;
            while (k < text.size() && text[k] != ' ' && text[k] != '\t' && text[k] != '\n' &&
                   text[k] != '\r' && text[k] != '/')
                ++k;
            name.assign(text.substr(0, k));
            if (name.empty() || !((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')))
                continue;
        }
        const std::int64_t parent = styles.ParentOf(ordinal);
        const ComputedStyle& style = styles.StyleOf(ordinal);
        const ComputedStyle parentStyle =
            parent >= 0 ? styles.StyleOf(static_cast<std::size_t>(parent)) : ComputedStyle();
        out +=
            std::to_string(ordinal) + " " + name + ": " + DescribeStyle(style, styles, &parentStyle) + "\n";
        if (out.size() > (1u << 16)) {
            if (!WriteStandardOutput(out)) return 2;
            out.clear();
        }
    }
    if (!WriteStandardOutput(out)) return 2;
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(styles, "styles", "FILE [--width PX] [--print] [--no-style]", RunStyles);
