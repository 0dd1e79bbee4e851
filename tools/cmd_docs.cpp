// pellix-tool docs: the installed documentation library.
//   docs list                 one line per manual: package, title, pages, index page (tabs between)
//   docs index                builds or refreshes the index and says what it did
//   docs symbol NAME          the symbols matching NAME, best first: name, kind, page#target, manual
//   docs search WORDS...      the pages holding every word, best first: path, title, context
// symbol and search bring the index ($XDG_CACHE_HOME/pellix/docs-index.sqlite)
// up to date first. The folders are the program's (DocsFoldersOfRun, with
// pellix.ini of the current folder); --folder DIR (repeatable, before the
// subcommand) searches DIR instead;
// --index FILE uses FILE as the index. Exit status 0 with results, 1 with
// none, 2 on bad usage or when the index cannot be made.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/docs_commands.h"
#include "app/docs_index.h"
#include "app/docs_library.h"
#include "tool_command.h"

namespace {

void AppendField(std::string& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
}

int Write(const std::string& out) {
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return ToolUsageError(std::string("cannot write standard output: ") + std::strerror(errno));
    return 0;
}

int RunDocs(int argc, char** argv) {
    const char* usage =
        "usage: pellix-tool docs [--folder DIR]... [--index FILE] list|index|symbol NAME|search WORDS...";
    std::vector<std::string> folders;
    std::string indexPath = DocsIndexPath();
    int i = 1;
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        if ((option == "--folder" || option == "--index") && i + 1 < argc) {
            (option == "--folder" ? folders.emplace_back(argv[++i]) : indexPath = argv[++i]);
            continue;
        }
        break;
    }
    if (i >= argc) return ToolUsageError(usage);
    const std::string verb = argv[i++];
    std::vector<std::string> rest(argv + i, argv + argc);
    if (folders.empty()) folders = DocsFoldersOfRun(".");
    if (verb == "list") {
        if (!rest.empty()) return ToolUsageError(usage);
        std::vector<DocsManual> manuals = FindManuals(folders);
        std::string out;
        for (DocsManual& manual : manuals) {
            manual.pages = ManualPages(manual).size();
            AppendField(out, manual.package);
            out += '\t';
            AppendField(out, manual.title);
            out += '\t' + std::to_string(manual.pages) + '\t';
            AppendField(out, manual.indexPage);
            out += '\n';
        }
        const int status = Write(out);
        return status ? status : manuals.empty() ? 1 : 0;
    }
    const bool symbol = verb == "symbol", search = verb == "search";
    if (!(verb == "index" && rest.empty()) && !(symbol && rest.size() == 1) && !(search && !rest.empty()))
        return ToolUsageError(usage);
    if (indexPath.empty()) return ToolUsageError("no cache folder for the index");
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(indexPath).parent_path(), made);

    DocsIndex index(indexPath);
    const auto start = std::chrono::steady_clock::now();
    const DocsIndexReport report = index.Update(folders);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!report.error.empty() && !index.Ready())
        return ToolUsageError("cannot make the index: " + report.error);
    if (!report.error.empty()) std::fprintf(stderr, "pellix-tool: not refreshed: %s\n", report.error.c_str());
    if (verb == "index") {
        char line[512];
        std::snprintf(
            line, sizeof line,
            "%s in %.3f s: %zu manuals, %zu pages (%zu read, %zu removed, %zu skipped), %zu symbols%s%s\n",
            report.rebuilt ? "built" : "refreshed", seconds, report.manuals, report.pages, report.pagesRead,
            report.pagesRemoved, report.pagesSkipped, report.symbols,
            report.rebuildReason.empty() ? "" : "; rebuilt: ", report.rebuildReason.c_str());
        return Write(line);
    }
    std::string out;
    std::size_t count = 0;
    if (symbol) {
        for (const SymbolMatch& match : index.LookUpSymbol(rest[0])) {
            ++count;
            AppendField(out, match.name);
            out += '\t';
            AppendField(out, match.kind);
            out += '\t';
            AppendField(out, match.path + (match.fragment.empty() ? "" : "#" + match.fragment));
            out += '\t';
            AppendField(out, match.manual);
            out += '\n';
        }
    } else {
        const std::vector<std::string> words = SplitSearchWords(rest);
        if (words.empty()) return ToolUsageError(usage);
        for (const SearchHit& hit : index.Search(words)) {
            ++count;
            AppendField(out, hit.path);
            out += '\t';
            AppendField(out, hit.title);
            out += '\t';
            AppendField(out, hit.context);
            out += '\n';
        }
    }
    const int status = Write(out);
    return status ? status : count == 0 ? 1 : 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(docs, "docs", "[--folder DIR]... [--index FILE] list|index|symbol NAME|search WORDS...",
                    RunDocs);
