// The documentation index: one SQLite file in the user's cache folder
// ($XDG_CACHE_HOME/pellix/docs-index.sqlite, else ~/.cache/pellix/) that
// holds, for every manual the library finds, its pages' shown text in an
// FTS5 table (what Save as ASCII writes, so tags and hidden text are not
// found) and the names of its symbols. Go to Symbol and Search All
// Documentation read it; it is built once and then refreshed by the files'
// sizes and modification times.
//
// The index is a cache and never a risk:
//  - it is opened only when SQLite's quick integrity check passes and it
//    carries this build's application id and version; otherwise (missing,
//    damaged, another version) it is built anew;
//  - a new index is written beside the old under a name of this process's
//    own and renamed
//    over it once complete, and a refresh runs in one transaction, so a
//    crash leaves the old index or the new, never half of one;
//  - it is bounded: at most kIndexPageLimit pages and kIndexTextLimit bytes
//    of text (a page keeps at most kIndexPageTextLimit of its text), so the
//    file stays under about three times kIndexTextLimit;
//  - a manual or page that cannot be read is skipped with a line in the log
//    (docs-index.log beside the index).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/docs_library.h"
#include "app/page_search.h"

inline constexpr int kDocsIndexVersion = 1;
inline constexpr std::size_t kIndexPageLimit = 200000;
inline constexpr std::uint64_t kIndexTextLimit = std::uint64_t(512) << 20;
inline constexpr std::size_t kIndexPageTextLimit = std::size_t(2) << 20;

// The index file's path in the cache folder (FindResultsFolder()); empty
// when there is no cache folder.
std::string DocsIndexPath();

// How far a build or refresh has come, readable from another thread.
struct DocsIndexProgress {
    std::atomic<std::size_t> pagesDone{0};
    std::atomic<std::size_t> pagesTotal{0};
    std::atomic<bool> done{false};
    // Set by another thread to end the run early: no more pages are read,
    // and the index is left as it was before the run.
    std::atomic<bool> stop{false};
};

// What one build or refresh did.
struct DocsIndexReport {
    bool rebuilt = false;       // a new index was made (none, damaged or another version before)
    std::string rebuildReason;  // why, when rebuilt
    std::size_t manuals = 0;
    std::size_t pages = 0;         // pages in the index after it
    std::size_t pagesRead = 0;     // pages read and indexed by this run
    std::size_t pagesRemoved = 0;  // pages gone since the last run
    std::size_t pagesSkipped = 0;  // pages that could not be read (logged)
    std::size_t symbols = 0;       // symbols in the index after it
    std::string error;             // when the index could not be made at all
};

// One Go to Symbol entry.
struct SymbolMatch {
    std::string name;
    std::string kind;
    std::string manual;  // the manual's title
    std::string path;    // the page's absolute path
    std::string fragment;
};

class DocsIndex {
public:
    // The index at path (DocsIndexPath() by default); nothing is opened yet.
    explicit DocsIndex(std::string path);
    ~DocsIndex();
    DocsIndex(const DocsIndex&) = delete;
    DocsIndex& operator=(const DocsIndex&) = delete;

    // Opens the index, making it anew when it cannot be used, and brings it
    // up to date with the manuals under roots. Pages are read on up to
    // threads threads (0: one per processor). progress, when given, follows
    // the pages. Safe to run on another thread than the look-ups, which
    // wait for it (Ready() tells whether they can be answered).
    DocsIndexReport Update(const std::vector<std::string>& roots, unsigned threads = 0,
                           DocsIndexProgress* progress = nullptr);

    bool Ready() const;

    // The symbols matching what was typed, best first, at most limit: a name
    // equal to typed (letter case as typed first, then without case), then
    // names it starts (shorter first), then names whose last part
    // (SymbolTailKey) it equals or starts. Empty when typed is empty.
    std::vector<SymbolMatch> LookUpSymbol(const std::string& typed, std::size_t limit = 50);

    // The pages whose shown text holds every word (SplitSearchWords' form),
    // ranked as Find in Pages ranks them (ScorePageText), with its context
    // lines. Candidates come from the FTS5 table; the kSearchRescored with
    // the best FTS5 rank are scored, which keeps a search over common words
    // fast.
    static constexpr std::size_t kSearchRescored = 400;
    std::vector<SearchHit> Search(const std::vector<std::string>& words);

    // The index's manuals as last indexed (title, folder, pages).
    std::vector<DocsManual> Manuals();

    const std::string& Path() const { return m_path; }

private:
    struct State;
    std::string m_path;
    std::unique_ptr<State> m_state;
};
