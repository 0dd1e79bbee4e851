// pellix-tool search DIR WORDS...: the pages under DIR whose shown text
// holds every word (whole words or word prefixes, letter case aside), best
// first, one line each: path, title and the text around the first hit,
// separated by tabs. A page that cannot be searched is named on standard
// error ("pellix-tool: cannot read PATH: REASON") and is no hit. Exit status
// 0 with hits, 1 with none, 2 on bad usage or a DIR that cannot be read.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/page_search.h"
#include "tool_command.h"

namespace {

// Appends text with tabs and other control bytes as spaces, so that the
// three fields stay three and the hit one line.
void AppendField(std::string& out, const std::string& text) {
    for (char c : text) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c);
}

int RunSearch(int argc, char** argv) {
    const char* usage = "usage: pellix-tool search DIR WORDS...";
    if (argc < 3) return ToolUsageError(usage);
    const std::string dir = argv[1];
    std::vector<std::string> arguments(argv + 2, argv + argc);
    const std::vector<std::string> words = SplitSearchWords(arguments);
    if (dir.empty() || words.empty()) return ToolUsageError(usage);

    std::string error;
    std::vector<SearchFailure> unreadable;
    const std::vector<SearchHit> hits = SearchPages(dir, words, nullptr, &error, 0, &unreadable);
    if (!error.empty()) return ToolUsageError(error);
    for (const SearchFailure& failure : unreadable) {
        std::string line = "pellix-tool: cannot read ";
        AppendField(line, failure.path);
        line += ": " + failure.reason + "\n";
        std::fputs(line.c_str(), stderr);
    }

    std::string out;
    for (const SearchHit& hit : hits) {
        AppendField(out, hit.path);
        out.push_back('\t');
        AppendField(out, hit.title);
        out.push_back('\t');
        AppendField(out, hit.context);
        out.push_back('\n');
    }
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return ToolUsageError(std::string("cannot write standard output: ") + std::strerror(errno));
    return hits.empty() ? 1 : 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(search, "search", "DIR WORDS...", RunSearch);
