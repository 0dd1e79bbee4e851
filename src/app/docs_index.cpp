// Documented in docs_index.h
#include "app/docs_index.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "app/find_in_pages.h"
#include "app/site_walk.h"
#include "app/symbol_index.h"
#include "platform/regular_file.h"

namespace {

// "PLX1": the file is this program's index.
constexpr int kApplicationId = 0x504C5831;

// A page's text has the page's id as its rowid, which is how the tables are joined. A symbol's
// page is NULL when it came from the manual's own index of names, and a page id when it was
// scanned from that page. No foreign keys tie the rows together, so Fill deletes the dependent
// ones itself. With '_' as a token character, g_timer_new is one token and not three. A change
// here needs a new kDocsIndexVersion, or old files would still be taken as usable.
constexpr const char* kSchema = R"sql(
CREATE TABLE manuals(id INTEGER PRIMARY KEY, dir TEXT UNIQUE NOT NULL, package TEXT, title TEXT,
                     index_page TEXT, source TEXT, pages INTEGER);
CREATE TABLE pages(id INTEGER PRIMARY KEY, manual INTEGER NOT NULL, path TEXT UNIQUE NOT NULL,
                   size INTEGER, mtime INTEGER, title TEXT);
CREATE INDEX pages_manual ON pages(manual);
CREATE VIRTUAL TABLE page_text USING fts5(body, tokenize = "unicode61 remove_diacritics 0 tokenchars '_'");
CREATE TABLE symbols(id INTEGER PRIMARY KEY, key TEXT NOT NULL, tail TEXT NOT NULL, name TEXT, kind TEXT,
                     manual INTEGER, page INTEGER, path TEXT, fragment TEXT);
CREATE INDEX symbols_key ON symbols(key);
CREATE INDEX symbols_tail ON symbols(tail);
CREATE INDEX symbols_manual ON symbols(manual, page);
)sql";

// Why a refresh did not run: another program holds the index for writing
// past the busy timeout. The index is still read as it stands.
constexpr const char* kIndexBusy = "the index is being written by another program";

// A prepared statement, finalized when it goes.
class Statement {
public:
    // SQL that cannot be prepared leaves m_stmt null. Step, Run and Reset then do nothing, and
    // finalizing null is harmless.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return m_stmt != nullptr; }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Statement& Bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes. addSymbol binds temporary strings that are
        // gone before it calls Run, so a mere pointer would dangle.
        sqlite3_bind_text(m_stmt, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindNull(int i) {
        sqlite3_bind_null(m_stmt, i);
        return *this;
    }
    // The end of the rows and an error both give false, so a loop over Step ends on either.
    bool Step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    // For statements that return no rows. The result is dropped, and the statement is reset and
    // its bindings cleared so that it can be bound again for the next row; binding without the
    // reset would be refused.
    void Run() {
        if (!m_stmt) return;
        sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    void Reset() {
        if (!m_stmt) return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    // Columns count from 0, while the parameters of Bind count from 1. Valid only after Step gave
    // true.
    std::int64_t Int(int i) const { return sqlite3_column_int64(m_stmt, i); }
    std::string Text(int i) const {
        // The text is fetched before its length, because sqlite3_column_bytes then measures the
        // converted text. A NULL column gives an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
        return text ? std::string(text, std::size_t(sqlite3_column_bytes(m_stmt, i))) : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Also serves for other queries that give one number. No row, as from a damaged file, gives -1,
// which matches no expected id.
std::int64_t PragmaInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    return statement.Step() ? statement.Int(0) : -1;
}

struct Stamp {
    // A size of -1 stands for a file that stat cannot find, which keeps it apart from an empty
    // file with size 0.
    std::int64_t size = -1, mtime = 0;
};

Stamp StampOf(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return {};
    // The time is in nanoseconds: 5 s and 20 ns become 5000000020. Two writes within one second
    // can thus still be told apart.
    return {std::int64_t(info.st_size),
            std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The stamp of a manual's own index files (book and inventory): their sizes
// and times, which tell when its symbols must be read again.
std::string SourceStamp(const DocsManual& manual) {
    std::string stamp;
    // The order is fixed since the result is compared as one string. A file the manual lacks adds
    // "-1:0;", so the stamp is not empty even for a manual with none of the four, and differs from
    // the '' a new row starts with.
    for (const std::string* file : {&manual.book, &manual.inventory, &manual.tagFile, &manual.indexPage}) {
        const Stamp s = StampOf(*file);
        stamp += std::to_string(s.size) + ":" + std::to_string(s.mtime) + ";";
    }
    return stamp;
}

std::string Folder(const std::string& path) {
    // "/doc/a/index.html" gives "/doc/a". A path without a slash comes back whole, since rfind
    // gives npos.
    return path.substr(0, path.rfind('/'));
}

// A phrase of the FTS5 query that finds every text ScorePageText could
// match word in: the word as a phrase prefix. Empty when the word holds no
// letter or digit for the tokenizer to see (such a word is left to the
// scoring alone).
std::string FtsPhrase(const std::string& word) {
    bool any = false;
    std::string phrase = "\"";
    for (char c : word) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up belong to UTF-8 letters or signs beyond ASCII and are taken as
        // visible to the tokenizer.
        any = any || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
        // A quote inside an FTS5 phrase is written twice; a single one would end the phrase and
        // break the query.
        if (c == '"') phrase += '"';
        phrase += c;
    }
    // The star after the closing quote makes it a prefix search: g_timer becomes "g_timer"* in
    // quotes and also finds g_timer_new.
    phrase += "\"*";
    return any ? phrase : std::string();
}

}  // namespace

// Documented in docs_index.h
std::string DocsIndexPath() {
    const std::string folder = FindResultsFolder();
    return folder.empty() ? std::string() : folder + "docs-index.sqlite";
}

struct DocsIndex::State {
    std::mutex mutex;  // held while the connection is used
    sqlite3* db = nullptr;
    // Atomic so that Ready can be asked without the mutex, which Update may hold for a long time.
    std::atomic<bool> ready{false};
    // Titles by manual id, loaded at the end of Update so that LookUpSymbol needs no join.
    std::unordered_map<std::int64_t, std::string> manualTitles;

    ~State() { Close(); }
    // May be called again with nothing open. Statements on the connection must be finalized first,
    // or sqlite3_close refuses and the handle leaks.
    void Close() {
        if (db) sqlite3_close(db);
        db = nullptr;
        ready = false;
    }
};

// Nothing is opened here: until Update has run, look-ups and searches come back empty.
DocsIndex::DocsIndex(std::string path) : m_path(std::move(path)), m_state(std::make_unique<State>()) {}
DocsIndex::~DocsIndex() = default;

bool DocsIndex::Ready() const {
    return m_state->ready;
}

namespace {

// Opens the index at path for use; the reason in why when it cannot be used.
sqlite3* OpenUsable(const std::string& path, std::string& why) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
        why = "no index yet";
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return nullptr;
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a file that vanished after the stat is an error and not a new
    // empty database. NOMUTEX leaves locking to the caller, which is what State::mutex does.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close. SQLite may hand
        // back a handle even when opening fails, and it must be closed too.
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);  // on the index thread: the window never waits for it
    // The cheap checks come first; quick_check reads through the database and runs only on a file
    // with the right id and version. Any failure makes Update build a new index.
    if (PragmaInt(db, "PRAGMA application_id") != kApplicationId) {
        why = "not an index of this program, or damaged";
    } else if (PragmaInt(db, "PRAGMA user_version") != kDocsIndexVersion) {
        why = "index of another version";
    } else {
        // Declared inside this branch so that it is finalized before the sqlite3_close below.
        Statement check(db, "PRAGMA quick_check");
        if (!check.Step() || check.Text(0) != "ok")
            why = "integrity check failed";
        else
            return db;
    }
    sqlite3_close(db);
    return nullptr;
}

void AppendLog(const std::string& indexPath, const std::string& line) {
    if (indexPath.empty()) return;
    const std::string logPath = Folder(indexPath) + "/docs-index.log";
    // Logging is best effort: if the file cannot be opened, the line is lost and indexing goes on.
    if (FILE* log = std::fopen(logPath.c_str(), "a")) {
        char when[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        std::fprintf(log, "%s %s\n", when, line.c_str());
        std::fclose(log);
    }
}

// One page read by a worker.
struct ReadPage {
    std::string path;
    Stamp stamp;
    std::int64_t manual = 0;
    std::int64_t oldId = 0;  // its row before, 0 when new
    // Set when the manual has no index of names of its own, so the names are taken from the
    // targets in its pages.
    bool scanTargets = false;
};

// Brings the open db up to date with roots, in one transaction.
void Fill(sqlite3* db, const std::string& indexPath, const std::vector<std::string>& roots, unsigned threads,
          DocsIndexProgress* progress, DocsIndexReport& report) {
    // IMMEDIATE takes the write lock at once. Another writer is then noticed before the folders
    // are walked, and not halfway through the changes.
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        report.error = kIndexBusy;
        return;
    }
    const std::vector<DocsManual> found = FindManuals(roots);
    report.manuals = found.size();

    struct Stored {
        std::int64_t id;
        std::string source;
    };
    std::map<std::string, Stored> stored;
    {
        Statement all(db, "SELECT id, dir, source FROM manuals");
        while (all.Step()) stored[all.Text(1)] = {all.Int(0), all.Text(2)};
    }
    // The source starts empty and the page count at 0; both are filled in later in the loop over
    // the manuals.
    Statement insertManual(db,
                           "INSERT INTO manuals(dir, package, title, index_page, source, pages) "
                           "VALUES(?1, ?2, ?3, ?4, '', 0)");
    Statement updateManual(db, "UPDATE manuals SET package=?2, title=?3, index_page=?4 WHERE id=?1");
    Statement setSource(db, "UPDATE manuals SET source=?2 WHERE id=?1");
    Statement setPages(db, "UPDATE manuals SET pages=?2 WHERE id=?1");
    // Only names from the manual's own index have no page. Those scanned from pages stay until
    // their page changes or goes.
    Statement dropManualSymbols(db, "DELETE FROM symbols WHERE manual=?1 AND page IS NULL");
    Statement insertSymbol(db,
                           "INSERT INTO symbols(key, tail, name, kind, manual, page, path, fragment) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    Statement dropPage(db, "DELETE FROM pages WHERE id=?1");
    Statement dropPageText(db, "DELETE FROM page_text WHERE rowid=?1");
    Statement dropPageSymbols(db, "DELETE FROM symbols WHERE page=?1");
    Statement insertPage(db,
                         "INSERT INTO pages(manual, path, size, mtime, title) VALUES(?1, ?2, ?3, ?4, ?5)");
    Statement insertText(db, "INSERT INTO page_text(rowid, body) VALUES(?1, ?2)");

    const auto addSymbol = [&](const DocSymbol& symbol, std::int64_t manual, std::int64_t page,
                               const std::string& path) {
        insertSymbol.Bind(1, SymbolKey(symbol.name)).Bind(2, SymbolTailKey(symbol.name)).Bind(3, symbol.name);
        insertSymbol.Bind(4, symbol.kind).Bind(5, manual);
        // Page 0 means "from the manual's own index" and is stored as NULL, the value
        // dropManualSymbols looks for.
        if (page)
            insertSymbol.Bind(6, page);
        else
            insertSymbol.BindNull(6);
        insertSymbol.Bind(7, path).Bind(8, symbol.fragment);
        insertSymbol.Run();
    };
    // Removes a page from the three tables that hold rows for it. Leaving one out would keep stale
    // names or text that no page owns.
    const auto dropPageRows = [&](std::int64_t id) {
        dropPage.Bind(1, id).Run();
        dropPageText.Bind(1, id).Run();
        dropPageSymbols.Bind(1, id).Run();
    };

    std::vector<ReadPage> toRead;
    std::set<std::string> foundDirs;
    std::size_t pagesKept = 0;
    for (const DocsManual& manual : found) {
        // A folder reached from two roots is handled once. A second insert would break the UNIQUE
        // rule on dir and leave id pointing at some earlier row.
        if (!foundDirs.insert(manual.dir).second) continue;
        std::int64_t id;
        std::string oldSource;
        auto it = stored.find(manual.dir);
        if (it == stored.end()) {
            insertManual.Bind(1, manual.dir)
                .Bind(2, manual.package)
                .Bind(3, manual.title)
                .Bind(4, manual.indexPage);
            insertManual.Run();
            // Must directly follow the insert, as a later insert on this connection would change
            // the value.
            id = sqlite3_last_insert_rowid(db);
        } else {
            id = it->second.id;
            oldSource = it->second.source;
            updateManual.Bind(1, id).Bind(2, manual.package).Bind(3, manual.title).Bind(4, manual.indexPage);
            updateManual.Run();
        }
        // The manual's own index of names, read again when its files changed.
        const std::string source = SourceStamp(manual);
        if (source != oldSource) {
            dropManualSymbols.Bind(1, id).Run();
            std::string bytes;
            FileReadFailure failure;
            std::vector<DocSymbol> symbols;
            std::string base;
            // Only the first source there is gets used: the book, then the inventory, then the tag
            // file. Page names inside it are relative to its own folder, so base "/doc/a" and page
            // "x.html" give "/doc/a/x.html".
            if (!manual.book.empty()) {
                DevhelpBook book;
                if (ReadRegularFile(manual.book, bytes, kInventoryTextLimit, &failure) &&
                    ParseDevhelpBook(bytes, book)) {
                    symbols = std::move(book.symbols);
                } else {
                    // An empty reason means the file was read but could not be parsed.
                    AppendLog(indexPath,
                              "skipped the book " + manual.book + ": " +
                                  (failure.reason.empty() ? "not a devhelp book" : failure.reason));
                }
                base = Folder(manual.book);
            } else if (!manual.inventory.empty()) {
                if (!ReadRegularFile(manual.inventory, bytes, kInventoryTextLimit, &failure) ||
                    !ParseObjectsInventory(bytes, symbols))
                    AppendLog(indexPath,
                              "skipped the inventory " + manual.inventory + ": " +
                                  (failure.reason.empty() ? "not a version 2 inventory" : failure.reason));
                base = Folder(manual.inventory);
            } else if (!manual.tagFile.empty()) {
                if (!ReadRegularFile(manual.tagFile, bytes, kInventoryTextLimit, &failure) ||
                    !ParseDoxygenTags(bytes, symbols))
                    AppendLog(indexPath, "skipped the tag file " + manual.tagFile + ": " +
                                             (failure.reason.empty() ? "not a tag file" : failure.reason));
                base = Folder(manual.tagFile);
            }
            for (const DocSymbol& symbol : symbols) addSymbol(symbol, id, 0, base + "/" + symbol.page);
            // Stored even when reading or parsing failed, so a bad file is not tried and logged
            // again until one of the four stamps changes.
            setSource.Bind(1, id).Bind(2, source).Run();
        }
        // Its pages: new and changed ones are read, gone ones dropped.
        std::map<std::string, std::pair<std::int64_t, Stamp>> pages;
        {
            Statement list(db, "SELECT id, path, size, mtime FROM pages WHERE manual=?1");
            list.Bind(1, id);
            while (list.Step()) pages[list.Text(1)] = {list.Int(0), Stamp{list.Int(2), list.Int(3)}};
        }
        std::string unreadable;
        const std::vector<std::string> now = ManualPages(manual, &unreadable);
        if (!unreadable.empty()) AppendLog(indexPath, "skipped the manual " + manual.dir + ": " + unreadable);
        const bool scan = manual.book.empty() && manual.inventory.empty() && manual.tagFile.empty();
        for (const std::string& path : now) {
            // Taken before the page is read. If the file changes in between, the older stamp is
            // stored and the next update reads it again.
            const Stamp stamp = StampOf(path);
            auto old = pages.find(path);
            if (old != pages.end()) {
                const bool same =
                    old->second.second.size == stamp.size && old->second.second.mtime == stamp.mtime;
                const std::int64_t oldId = old->second.first;
                // Pages still listed are taken out of the map, so what remains after the loop is
                // the pages that are gone.
                pages.erase(old);
                if (same) {
                    ++pagesKept;
                    continue;
                }
                // The old rows are not dropped yet: the id goes along, and the worker that has
                // read the page replaces them.
                toRead.push_back({path, stamp, id, oldId, scan});
            } else {
                toRead.push_back({path, stamp, id, 0, scan});
            }
        }
        // The rows left over belong to files that ManualPages no longer lists.
        for (const auto& [path, row] : pages) {
            dropPageRows(row.first);
            ++report.pagesRemoved;
        }
        setPages.Bind(1, id).Bind(2, std::int64_t(now.size())).Run();
    }
    // Manuals no longer there.
    for (const auto& [dir, row] : stored) {
        if (foundDirs.count(dir)) continue;
        Statement pagesOf(db, "SELECT id FROM pages WHERE manual=?1");
        pagesOf.Bind(1, row.id);
        // The ids are gathered first so that rows are not deleted from pages while a query is
        // still walking it.
        std::vector<std::int64_t> ids;
        while (pagesOf.Step()) ids.push_back(pagesOf.Int(0));
        for (std::int64_t page : ids) dropPageRows(page);
        report.pagesRemoved += ids.size();
        // The page rows took their own names with them; this removes those that came from the
        // manual's index.
        Statement dropSymbols(db, "DELETE FROM symbols WHERE manual=?1");
        dropSymbols.Bind(1, row.id).Run();
        Statement drop(db, "DELETE FROM manuals WHERE id=?1");
        drop.Bind(1, row.id).Run();
    }

    // The pages are read and parsed on the workers; the rows are written
    // under one lock, in the order the pages come.
    if (progress) progress->pagesTotal = toRead.size();
    std::mutex write;
    std::uint64_t textBytes = 0;
    {
        Statement sum(db, "SELECT coalesce(sum(length(body)), 0) FROM page_text");
        if (sum.Step()) textBytes = std::uint64_t(sum.Int(0));
    }
    // Starts from the unchanged pages, as they count towards kIndexPageLimit too. Changed ones are
    // added when they are written again.
    std::size_t pagesIn = pagesKept;
    bool full = false;
    // Without a progress object there is nothing to stop the run.
    const auto stopped = [progress] { return progress && progress->stop; };
    ForEachInParallel(toRead.size(), threads, [&](std::size_t i) {
        // Tested at the start of each page, so after a stop the remaining ones pass quickly and
        // only those in work are finished.
        if (stopped()) return;
        const ReadPage& page = toRead[i];
        PageText text;
        // Reading and parsing stay outside the lock; moved under it, the workers would run one
        // after another.
        const bool read = MakePageText(page.path, text);
        std::vector<DocSymbol> targets;
        if (read && page.scanTargets) {
            std::string bytes;
            if (ReadRegularFileToNul(page.path, bytes, kPageFileLimit)) ScanPageTargets(bytes, "", targets);
        }
        // Caps what a single huge page can add to the index. Words past the limit are not found.
        if (text.text.size() > kIndexPageTextLimit) text.text.resize(kIndexPageTextLimit);
        // Guards the connection, the shared statements, the counters, the report and the log from
        // here to the end of the page.
        std::lock_guard<std::mutex> lock(write);
        // Counted before the early returns, so skipped pages also move the progress towards its
        // total.
        if (progress) ++progress->pagesDone;
        // Done before the test of read, so a page that has become unreadable leaves the index
        // instead of staying with its old text.
        if (page.oldId) dropPageRows(page.oldId);
        if (!read) {
            ++report.pagesSkipped;
            AppendLog(indexPath, "skipped the page " + page.path + ": cannot be read");
            return;
        }
        // The test is made per page: one too long for the remaining room is left out, while a
        // shorter one after it may still fit. A page left out gets no row, so the next update
        // tries it again.
        if (pagesIn >= kIndexPageLimit || textBytes + text.text.size() > kIndexTextLimit) {
            if (!full)
                AppendLog(indexPath, "the index is full: pages from " + page.path + " on are left out");
            // Only keeps the log to one line; it does not stop the run.
            full = true;
            ++report.pagesSkipped;
            return;
        }
        insertPage.Bind(1, page.manual).Bind(2, page.path).Bind(3, page.stamp.size).Bind(4, page.stamp.mtime);
        insertPage.Bind(5, text.title).Run();
        // The id is read before the text and the names are inserted, since those inserts change
        // the last rowid.
        const std::int64_t id = sqlite3_last_insert_rowid(db);
        insertText.Bind(1, id).Bind(2, text.text).Run();
        textBytes += text.text.size();
        ++pagesIn;
        ++report.pagesRead;
        for (const DocSymbol& symbol : targets) addSymbol(symbol, page.manual, id, page.path);
    });
    // The workers that saw the stop wrote nothing, so the rows are incomplete and must not be
    // committed.
    if (stopped()) {
        Exec(db, "ROLLBACK");
        report.error = "stopped";
        return;
    }
    report.pages = pagesIn;
    Exec(db, "COMMIT");
    report.symbols = std::size_t(PragmaInt(db, "SELECT count(*) FROM symbols"));
}

}  // namespace

// Documented in docs_index.h
DocsIndexReport DocsIndex::Update(const std::vector<std::string>& roots, unsigned threads,
                                  DocsIndexProgress* progress) {
    DocsIndexReport report;
    // Held to the end, filling included. Search, LookUpSymbol and Manuals wait here meanwhile, so
    // a caller that must not block asks Ready first.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Ready turns false from here until a usable index is open again.
    m_state->Close();
    if (m_path.empty()) {
        report.error = "no cache folder";
        if (progress) progress->done = true;
        return report;
    }
    std::string why;
    sqlite3* db = OpenUsable(m_path, why);
    if (db) {
        Fill(db, m_path, roots, threads, progress, report);
        // A busy index was not touched and can still be read, so it stays open. After a stop the
        // connection is closed and this object answers nothing until the next Update.
        if (!report.error.empty() && report.error != kIndexBusy) {
            sqlite3_close(db);
            db = nullptr;
        }
    } else {
        report.rebuilt = true;
        report.rebuildReason = why;
        if (why != "no index yet") AppendLog(m_path, "rebuilding " + m_path + ": " + why);
        // Made under another name, then renamed over the old one. The old
        // file's journal goes first: left behind, it would be played back
        // into the new file.
        // The name is this process's own, so two programs making the index
        // at once do not write into one file; the last rename wins.
        const std::string fresh = m_path + ".new-" + std::to_string(::getpid());
        ::unlink(fresh.c_str());
        ::unlink((fresh + "-journal").c_str());
        sqlite3* made = nullptr;
        if (sqlite3_open_v2(fresh.c_str(), &made,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            !Exec(made, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;") || !Exec(made, kSchema)) {
            report.error = made ? sqlite3_errmsg(made) : "cannot make the index";
            sqlite3_close(made);
            ::unlink(fresh.c_str());
            if (progress) progress->done = true;
            return report;
        }
        Fill(made, m_path, roots, threads, progress, report);
        if (!report.error.empty()) {
            sqlite3_close(made);
            ::unlink(fresh.c_str());
            if (progress) progress->done = true;
            return report;
        }
        // The version and id are written after the filling. A build cut short lacks them and would
        // fail the checks of OpenUsable.
        Exec(made, ("PRAGMA user_version=" + std::to_string(kDocsIndexVersion)).c_str());
        Exec(made, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        // Closed before the sync and the rename, so that the file is complete under its temporary
        // name.
        sqlite3_close(made);
        // Syncing was off during the build, so the data is pushed to disk once here. Otherwise a
        // power cut after the rename could leave the final name on a file with missing contents.
        if (int fd = ::open(fresh.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        ::unlink((m_path + "-journal").c_str());
        // Both names are in one folder, so the rename replaces the old index in one step and other
        // programs see either the old file or the new one.
        if (::rename(fresh.c_str(), m_path.c_str()) != 0) {
            report.error = "cannot rename the new index over " + m_path;
            ::unlink(fresh.c_str());
            if (progress) progress->done = true;
            return report;
        }
        // Opened by the final name and through the same checks as an existing index. This also
        // brings back the busy timeout and the normal journal.
        db = OpenUsable(m_path, why);
        if (!db) report.error = "the new index cannot be opened: " + why;
    }
    m_state->db = db;
    m_state->manualTitles.clear();
    if (db) {
        Statement titles(db, "SELECT id, title FROM manuals");
        while (titles.Step()) m_state->manualTitles[titles.Int(0)] = titles.Text(1);
        // Set after the titles are loaded, so whoever sees true finds them in place.
        m_state->ready = true;
    }
    if (progress) progress->done = true;
    return report;
}

// Documented in docs_index.h
std::vector<SymbolMatch> DocsIndex::LookUpSymbol(const std::string& typed, std::size_t limit) {
    std::vector<SymbolMatch> matches;
    // Only spaces at the ends are cut. A query of nothing but spaces gives no matches instead of
    // the whole table.
    std::string query = typed;
    while (!query.empty() && query.front() == ' ') query.erase(query.begin());
    while (!query.empty() && query.back() == ' ') query.pop_back();
    if (query.empty() || limit == 0) return matches;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->db) return matches;
    const std::string key = SymbolKey(query);
    std::string upper = key;
    // The byte 0xFF does not occur in UTF-8, so this sorts after the keys that begin with key: for
    // "ab" the range from "ab" to "ab\xff" holds "ab" and "abz" but not "ac". A range can use the
    // index on the column and needs no escaping of '_', as LIKE would.
    upper.push_back('\xff');

    struct Ranked {
        int rank;
        std::size_t length;
        SymbolMatch match;
    };
    std::vector<Ranked> ranked;
    // The same name, page and target can turn up by key and again by tail. The first, better
    // ranked find is kept.
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    const auto collect = [&](const char* sql, bool tail) {
        Statement statement(m_state->db, sql);
        statement.Bind(1, key).Bind(2, upper).Bind(3, std::int64_t(limit));
        while (statement.Step()) {
            SymbolMatch match;
            match.name = statement.Text(0);
            match.kind = statement.Text(1);
            match.path = statement.Text(2);
            match.fragment = statement.Text(3);
            const auto title = m_state->manualTitles.find(statement.Int(4));
            if (title != m_state->manualTitles.end()) match.manual = title->second;
            if (!seen.insert({match.name, match.path, match.fragment}).second) continue;
            const std::string matchKey = statement.Text(5);
            // A key equal to the query's ranks 0 if the name is also spelled as typed, else 1; a
            // key that only begins with it ranks 2. Tail matches get 3 more, so even an exact tail
            // (3) comes after a longer full name (2).
            int rank = matchKey == key ? (match.name == query ? 0 : 1) : 2;
            if (tail) rank += 3;
            // The length is read before the move, as braces evaluate from left to right. Swapping
            // the fields would measure an emptied name.
            ranked.push_back({rank, match.name.size(), std::move(match)});
        }
    };
    // The shortest names first within each part, so "g_timer_new" comes
    // before "g_timer_new_full".
    collect(
        "SELECT name, kind, path, fragment, manual, key FROM symbols WHERE key >= ?1 AND key < ?2 "
        "ORDER BY length(key), key LIMIT ?3",
        false);
    // Tails are looked up only while there is room: they rank below the full names and could not
    // displace one.
    if (ranked.size() < limit)
        collect(
            "SELECT name, kind, path, fragment, manual, tail FROM symbols WHERE tail >= ?1 AND tail < ?2 "
            "ORDER BY length(key), key LIMIT ?3",
            true);
    // Stable, so names of equal rank and length keep the order the queries gave.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.length < b.length;
    });
    for (Ranked& r : ranked) {
        // Both queries may return up to limit rows, so the joined list can be longer than asked
        // for.
        if (matches.size() >= limit) break;
        matches.push_back(std::move(r.match));
    }
    return matches;
}

// Documented in docs_index.h
std::vector<SearchHit> DocsIndex::Search(const std::vector<std::string>& words) {
    std::vector<SearchHit> hits;
    if (words.empty()) return hits;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->db) return hits;
    std::string match;
    for (const std::string& word : words) {
        const std::string phrase = FtsPhrase(word);
        // A word the tokenizer cannot see would make the query fail or match nothing. It is left
        // out here but still counts in ScorePageText: "timer" and "+" search the index for timer
        // alone.
        if (phrase.empty()) continue;
        if (!match.empty()) match += " AND ";
        match += phrase;
    }
    const std::string sql =
        match.empty()
            ? "SELECT p.id, p.path, p.title, t.body FROM pages p JOIN page_text t ON t.rowid = p.id LIMIT ?2"
            : "SELECT p.id, p.path, p.title, t.body FROM page_text t JOIN pages p ON p.id = t.rowid "
              "WHERE page_text MATCH ?1 ORDER BY t.rank LIMIT ?2";
    Statement statement(m_state->db, sql.c_str());
    if (!match.empty()) statement.Bind(1, match);
    // Keeps the number of texts loaded and scored bounded. With a MATCH these are the best by
    // FTS5's rank; pages beyond them are not looked at.
    statement.Bind(2, std::int64_t(kSearchRescored));
    while (statement.Step()) {
        const std::string text = statement.Text(3);
        long score = 0;
        std::size_t at = 0;
        // The index only proposes pages. This decides whether one is a hit, and sets the score and
        // the place the context is cut from.
        if (!ScorePageText(text, words, score, at)) continue;
        SearchHit hit;
        hit.path = statement.Text(1);
        hit.title = statement.Text(2);
        hit.context = ContextAround(text, at);
        hit.score = score;
        hits.push_back(std::move(hit));
    }
    std::sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        if (a.score != b.score) return a.score > b.score;
        // Equal scores go by path, so that the same search lists its hits in the same order.
        return a.path < b.path;
    });
    return hits;
}

// Documented in docs_index.h
std::vector<DocsManual> DocsIndex::Manuals() {
    std::vector<DocsManual> manuals;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (!m_state->db) return manuals;
    Statement all(m_state->db,
                  "SELECT package, title, dir, index_page, pages FROM manuals ORDER BY package, dir");
    while (all.Step()) {
        // Only the stored fields are filled in; book, inventory and tagFile keep their defaults,
        // so such an entry cannot be used to read the names again.
        DocsManual manual;
        manual.package = all.Text(0);
        manual.title = all.Text(1);
        manual.dir = all.Text(2);
        manual.indexPage = all.Text(3);
        manual.pages = std::size_t(all.Int(4));
        manuals.push_back(std::move(manual));
    }
    return manuals;
}
