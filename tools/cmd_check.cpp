// pellix-tool check DIR [--json]: the site checker over every page under
// DIR. One line "PATH:LINE: what" per finding (notes included), or with
// --json one JSON object per finding: {"path","line","kind","message",
// "target"}. Then a summary, one line per missing file or fragment with
// how many findings name it, most first: "summary: N links to missing
// KIND: PATH", or {"summary","target","shown","links"} with --json. Exit status 0 when nothing is broken
// (notes break nothing), 1 when something is, 2 on bad usage or a DIR that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/site_check.h"
#include "json_writer.h"
#include "tool_command.h"

namespace {

// Appends text with every control byte shown as "?", so that a name holding
// a line end still gives one line.
void AppendOneLine(std::string& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c);
}

int RunCheck(int argc, char** argv) {
    const char* usage = "usage: pellix-tool check DIR [--json]";
    const char* dir = nullptr;
    bool asJson = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json" && !asJson)
            asJson = true;
        else if (dir == nullptr && !arg.empty() && arg[0] != '-')
            dir = argv[i];
        else
            return ToolUsageError(usage);
    }
    if (dir == nullptr) return ToolUsageError(usage);

    SiteCheckReport report;
    std::string error;
    if (!CheckSite(dir, report, error)) return ToolUsageError(error);

    std::string out;
    for (const SiteFinding& f : report.findings) {
        if (asJson) {
            out.push_back('{');
            json::AppendKey(out, "path", true);
            json::AppendString(out, f.path);
            json::AppendKey(out, "line");
            json::AppendNumber(out, f.line);
            json::AppendKey(out, "kind");
            json::AppendString(out, SiteFindingKindName(f.kind));
            json::AppendKey(out, "message");
            json::AppendString(out, f.message);
            json::AppendKey(out, "target");
            json::AppendString(out, f.target);
            out += "}\n";
        } else {
            AppendOneLine(out, f.path);
            out.push_back(':');
            out += std::to_string(f.line);
            out += ": ";
            AppendOneLine(out, f.message);
            out.push_back('\n');
        }
    }
    for (const MissingTarget& m : report.missing) {
        if (asJson) {
            out.push_back('{');
            json::AppendKey(out, "summary", true);
            json::AppendString(out, SiteFindingKindName(m.kind));
            json::AppendKey(out, "target");
            json::AppendString(out, m.target);
            json::AppendKey(out, "shown");
            json::AppendString(out, m.shown);
            json::AppendKey(out, "links");
            json::AppendNumber(out, static_cast<long long>(m.links));
            out += "}\n";
        } else {
            out += "summary: " + std::to_string(m.links) + (m.links == 1 ? " link" : " links") + " to " +
                   SiteFindingKindName(m.kind) + ": ";
            AppendOneLine(out, m.shown);
            out.push_back('\n');
        }
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return ToolUsageError(std::string("cannot write standard output: ") + std::strerror(errno));
    return report.Broken() ? 1 : 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(check, "check", "DIR [--json]", RunCheck);
