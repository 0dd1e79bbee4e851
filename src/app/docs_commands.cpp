// Documented in docs_commands.h
#include "app/docs_commands.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/docs_library.h"
#include "app/find_in_pages.h"
#include "doc/url.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "view/link_following.h"

namespace fs = std::filesystem;

// Documented in docs_commands.h
std::vector<std::string> DocsFoldersOfRun(const std::string& programDir) {
    // While this variable is set, neither XDG_DATA_DIRS nor pellix.ini is looked at. Set but empty
    // counts as not set.
    if (const char* only = std::getenv("PELLIX_DOCS_FOLDERS"); only && *only) {
        std::vector<std::string> folders;
        for (std::string_view rest = only; !rest.empty();) {
            // Each turn cuts one folder off the front and drops empty pieces, so ":/a::/b" gives
            // "/a" and "/b". Without a further colon, substr(0, npos) takes what is left and the
            // loop ends.
            const std::size_t colon = rest.find(':');
            if (colon != 0) folders.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return folders;
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string settings;
    if (!programDir.empty()) ReadRegularFile(programDir + "/pellix.ini", settings, std::uint64_t(1) << 20);
    return DocsFolders(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share",
                       DocsFoldersInSettings(settings));
}

// Documented in docs_commands.h
std::string WriteDocsLibraryPage(const std::vector<std::string>& roots, std::string& error) {
    const std::string folder = FindResultsFolder();
    if (folder.empty()) {
        error = "no cache folder";
        return {};
    }
    std::vector<DocsManual> manuals = FindManuals(roots);
    // The counts come from listing the manuals now and not from the index, so this works without
    // StartIndex.
    for (DocsManual& manual : manuals) manual.pages = ManualPages(manual).size();
    std::error_code made;
    // The result is not checked: if the folder cannot be made, the write below fails and reports
    // it.
    fs::create_directories(folder, made);
    const std::string file = folder + "docs-library.html";
    if (!ReplaceFileAtomically(file, DocsLibraryPage(manuals, roots), "docs")) {
        error = "Can't write the library page " + file + ".";
        return {};
    }
    return file;
}

// Documented in docs_commands.h
std::string SymbolUrl(const SymbolMatch& match) {
    std::string url = EncodedFileUrl(match.path);
    // The target is joined on after the path is encoded and goes in as it is.
    if (!match.fragment.empty()) url += "#" + match.fragment;
    return url;
}

DocsCommands::DocsCommands(std::vector<std::string> roots, std::string indexPath)
    : m_roots(std::move(roots)), m_index(std::move(indexPath)) {}

DocsCommands::~DocsCommands() {
    // A program that ends while the index is built does not wait for it.
    m_progress.stop = true;
    // The thread reaches m_index, m_progress and m_report through this, so it has to end before
    // the members go. Destroying a thread that is still joinable would also terminate the program.
    if (m_thread.joinable()) m_thread.join();
}

void DocsCommands::StartIndex() {
    // m_started is not set back, so one object updates its index at most once, however often the
    // commands call this.
    if (m_started) return;
    m_started = true;
    std::error_code made;
    if (!m_index.Path().empty()) fs::create_directories(fs::path(m_index.Path()).parent_path(), made);
    m_thread = std::thread([this] { m_report = m_index.Update(m_roots, 0, &m_progress); });
}

bool DocsCommands::Ready() const {
    return m_index.Ready();
}

std::string DocsCommands::StatusText() {
    if (!m_started || m_doneShown) return {};
    if (m_progress.done) {
        m_doneShown = true;
        // Update sets done before its return value lands in m_report. The join waits for that
        // assignment, so the report must not be read above this line.
        if (m_thread.joinable()) m_thread.join();
        if (!m_report.error.empty()) return "Documentation index: " + m_report.error;
        return "Documentation index ready: " + std::to_string(m_report.manuals) + " manuals, " +
               std::to_string(m_report.pages) + " pages, " + std::to_string(m_report.symbols) + " names";
    }
    const std::size_t done = m_progress.pagesDone, total = m_progress.pagesTotal;
    // Polls that find no new page give an empty text. m_lastShown starts at the largest size_t, so
    // the first poll differs even at 0 pages and shows a line.
    if (done == m_lastShown) return {};
    m_lastShown = done;
    if (total == 0) return "Indexing the documentation: looking for manuals";
    return "Indexing the documentation: " + std::to_string(done) + " of " + std::to_string(total) + " pages";
}

void DocsCommands::OpenLibrary(const LinkServices& services, MessageBox& messages) {
    std::string error;
    const std::string file = WriteDocsLibraryPage(m_roots, error);
    if (file.empty()) {
        messages.ShowOk(error);
        return;
    }
    OpenUrlByType(FileUrlForPath(file), false, services);
}

void DocsCommands::GoToSymbol(DocsDialogs& dialogs, const LinkServices& services) {
    StartIndex();
    const std::optional<SymbolMatch> chosen = dialogs.AskSymbol(
        [this](const std::string& typed) {
            // Update holds the index's mutex for its whole run. Without the Ready test a typed key
            // would wait on that mutex and freeze the dialog until the index is made.
            return m_index.Ready() ? m_index.LookUpSymbol(typed) : std::vector<SymbolMatch>();
        },
        [this] { return m_index.Ready(); });
    if (chosen) OpenUrlByType(SymbolUrl(*chosen), false, services);
}

void DocsCommands::SearchAll(DocsDialogs& dialogs, const LinkServices& services, MessageBox& messages) {
    StartIndex();
    const std::optional<std::string> words = dialogs.AskDocsWords(m_lastWords);
    if (!words) return;
    // Kept before the checks below, so words turned away because the index is busy are offered
    // again next time.
    m_lastWords = *words;
    const std::vector<std::string> split = SplitSearchWords({*words});
    if (split.empty()) {
        messages.ShowOk(kFindNoWordsMessage);
        return;
    }
    if (!m_index.Ready()) {
        messages.ShowOk(kDocsIndexBusyMessage);
        return;
    }
    const FindInPagesRequest request{*words, "Installed documentation"};
    const std::vector<SearchHit> hits = m_index.Search(split);
    // One request gives both the file's name and the page's contents, and it holds the words as
    // typed, not the split ones.
    const std::string file = FindResultsFile(request);
    std::error_code made;
    if (!file.empty()) fs::create_directories(FindResultsFolder(), made);
    if (file.empty() ||
        !ReplaceFileAtomically(file, FindResultsPage(request, hits, "", {}, "Search All Documentation"),
                               "find")) {
        messages.ShowOk("Can't write the results page " + (file.empty() ? FindResultsFolder() : file) + ".");
        return;
    }
    OpenUrlByType(FileUrlForPath(file), false, services);
}
