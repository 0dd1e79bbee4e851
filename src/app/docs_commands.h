// The commands of the documentation library: Help > Installed
// Documentation (the library page), Navigate > Go to Symbol (Ctrl+K) and
// Navigate > Search All Documentation. The index (app/docs_index.h) is
// brought up to date on a thread of its own the first time one of the last
// two is used, so the window never waits for it; the status line follows
// its progress (StatusText, polled by the front end).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/docs_index.h"

class MessageBox;
struct LinkServices;

// The look-up a Go to Symbol dialog calls as each key is typed.
using SymbolLookUp = std::function<std::vector<SymbolMatch>(const std::string& typed)>;

// The dialogs of the library, as the platform shows them.
class DocsDialogs {
public:
    virtual ~DocsDialogs() = default;
    // Go to Symbol: a line to type in and the matches of lookUp below it,
    // updated as each key is typed; ready() tells whether the index can
    // answer yet. Returns the entry chosen, or nothing on Cancel.
    virtual std::optional<SymbolMatch> AskSymbol(const SymbolLookUp& lookUp,
                                                 const std::function<bool()>& ready) = 0;
    // Search All Documentation: the words, offered first; nothing on Cancel.
    virtual std::optional<std::string> AskDocsWords(const std::string& offered) = 0;
};

inline constexpr const char* kDocsIndexBusyMessage =
    "The documentation index is still being built; try again in a moment.";

// The documentation folders of this run: DocsFolders of $XDG_DATA_DIRS
// (default "/usr/local/share:/usr/share") with the folders of the section
// "[documentation folders]" of programDir's pellix.ini; only the folders of
// $PELLIX_DOCS_FOLDERS (":" separated) when that is set.
std::vector<std::string> DocsFoldersOfRun(const std::string& programDir);

// The library page for roots, written to the cache folder as
// "docs-library.html"; its path, or empty (with the reason in error) when it
// cannot be written.
std::string WriteDocsLibraryPage(const std::vector<std::string>& roots, std::string& error);

// The file URL a symbol opens: its page's with "#" and its target.
std::string SymbolUrl(const SymbolMatch& match);

class DocsCommands {
public:
    // roots: the documentation folders; indexPath: the index file
    // (DocsIndexPath() in the program).
    DocsCommands(std::vector<std::string> roots, std::string indexPath);
    ~DocsCommands();  // stops the index thread (the index stays as it was) and waits for it
    DocsCommands(const DocsCommands&) = delete;
    DocsCommands& operator=(const DocsCommands&) = delete;

    // Starts bringing the index up to date on its own thread, once.
    void StartIndex();
    // Whether the index can answer.
    bool Ready() const;
    // The status line while the index is being made ("Indexing the
    // documentation: 120 of 3945 pages"), then once "Documentation index
    // ready: ..." when it is done; empty when there is nothing new to show.
    std::string StatusText();

    // Help > Installed Documentation: writes the library page and opens it.
    void OpenLibrary(const LinkServices& services, MessageBox& messages);
    // Navigate > Go to Symbol: starts the index, asks, opens the entry chosen.
    void GoToSymbol(DocsDialogs& dialogs, const LinkServices& services);
    // Navigate > Search All Documentation: asks for words, searches the
    // index and opens the results page (Find in Pages' page, its folder
    // "Installed documentation").
    void SearchAll(DocsDialogs& dialogs, const LinkServices& services, MessageBox& messages);

    DocsIndex& Index() { return m_index; }

private:
    std::vector<std::string> m_roots;
    DocsIndex m_index;
    DocsIndexProgress m_progress;
    std::thread m_thread;
    bool m_started = false;
    bool m_doneShown = false;
    std::size_t m_lastShown = std::size_t(-1);
    DocsIndexReport m_report;  // written by the thread, read once m_progress.done
    std::string m_lastWords;
};
