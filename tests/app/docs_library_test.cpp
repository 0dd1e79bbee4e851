// The documentation library over a small tree made here: two manuals with
// their own name indexes (a Sphinx inventory, a devhelp book), one with
// headings and ids only, a symbolic-link loop and a FIFO. The library page,
// Go to Symbol (exact, prefix, letter case, last part), the search's
// ranking and shown-text rule, the refresh after a change, and a damaged
// index rebuilt; the parsers of the two name indexes on odd input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/docs_commands.h"
#include "app/docs_index.h"
#include "app/docs_library.h"
#include "app/settings.h"
#include "app/symbol_index.h"
#include "platform/regular_file.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

// An objects.inv of lines: the four header lines, then the lines deflated.
std::string Inventory(const std::string& lines) {
    // compressBound gives the largest size the packed bytes can reach, so compress cannot run out
    // of room. It takes size as the room available and sets it to the length really written. The
    // resize below then cuts the unused tail, which would otherwise follow the stream as zero
    // bytes.
    uLongf size = compressBound(uLong(lines.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(lines.data()),
             uLong(lines.size()));
    packed.resize(size);
    return "# Sphinx inventory version 2\n# Project: Snake\n# Version: 1\n"
           "# The remainder of this file is compressed using zlib.\n" +
           packed;
}

// Title and body go in as they are, without escaping, so a caller writes entities itself, as the
// "Snake &amp; Co" page does.
std::string Page(const std::string& title, const std::string& body) {
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>\n";
}

// The tree: snake-doc/html (Sphinx), timers (devhelp), plain-doc (headings).
class DocsTree : public testing::Test {
protected:
    // Googletest builds a new fixture for each test, so a test may change or remove files without
    // disturbing the next. The totals the tests expect come from this tree: four manuals and nine
    // pages, being two in plain-doc, two in sdl-doc, three in snake-doc and two in timers. A page
    // added here changes them.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.Made());
        m_root = m_tmp.PathOf("doc").string();
        m_index = m_tmp.PathOf("cache/docs-index.sqlite").string();
        // The cache folder is made but no index in it, so the first Update of a test starts from
        // nothing. Two tests also list this folder to see what a run leaves behind.
        fs::create_directories(m_tmp.PathOf("cache"));
        Write("snake-doc/html/index.html", Page("Snake &amp; Co 1.0", "<p>Welcome to the snake manual.</p>"));
        Write("snake-doc/html/library/os.path.html",
              Page("os.path",
                   "<dl><dt id=\"os.path.join\">os.path.join(a, *p)</dt>"
                   "<dd>Join one or more path segments. Join joins paths near segments.</dd></dl>"));
        // Holds both search words of the os.path page, but only once, so that it ranks second. The
        // word in the title attribute is there to be missed by the search.
        Write("snake-doc/html/library/os.html",
              Page("os", "<p>Operating system interfaces. segments join</p><p title=\"hiddenword\">x</p>"));
        // In a location a closing "$" stands for the entry's own name, so the first line leads to
        // library/os.path.html#os.path.join. A "-" at the end of a line means that the shown name
        // is the name itself. The name "quick start" has a blank in it, so a line cannot simply be
        // cut at its first blank.
        Write("snake-doc/html/objects.inv",
              Inventory("os.path.join py:function 1 library/os.path.html#$ -\n"
                        "os.path py:module 0 library/os.path.html#module-$ -\n"
                        "os py:module 0 library/os.html#module-os -\n"
                        "quick start std:label -1 library/os.html#quick Quick start\n"
                        "intro-label std:label 2 library/os.html#intro The Snake Intro\n"));
        // The function names carry their "()" after a blank, in one case a no-break space (the
        // bytes C2 A0). Both have to be dropped for g_timer_new to match exactly.
        Write(
            "timers/timers.devhelp2",
            "<?xml version=\"1.0\"?>\n<book xmlns=\"http://www.devhelp.net/book\" title=\"Timer Reference\" "
            "link=\"index.html\" name=\"timers\">\n<chapters/>\n<functions>\n"
            "<keyword type=\"function\" name=\"g_timer_new\xC2\xA0()\" "
            "link=\"timers-Timers.html#g-timer-new\"/>\n"
            "<keyword type=\"function\" name=\"g_timer_new_full ()\" "
            "link=\"timers-Timers.html#g-timer-new-full\"/>\n"
            "<keyword type=\"struct\" name=\"GTimer\" link=\"timers-Timers.html#GTimer\"/>\n"
            "</functions>\n</book>\n");
        Write("timers/index.html", Page("Timers (ignored: the book names it)", "<p>Timers.</p>"));
        // The heading repeats a name the book already lists, which shows whether pages are scanned
        // for names although the manual has an index of its own.
        Write("timers/timers-Timers.html",
              Page("Timers",
                   "<h2 id=\"g-timer-new\">g_timer_new ()</h2><p>Creates a timer; timers segments.</p>"));
        Write("plain-doc/index.htm", Page("Plain Guide", "<p>A guide.</p>"));
        // An index.html deep inside an examples folder does not make a manual: FindManuals still
        // has to report four.
        Write("sample-doc/examples/site/index.html", Page("My Home Page", "<p>A sample, not a manual.</p>"));
        // Two ways of giving a heading its target: the h2 has no id and takes that of the empty
        // anchor before it, while the h3 carries its own. The diamond, the "()" and the pilcrow
        // are marks around the names and not part of them.
        Write("plain-doc/setup.html",
              Page("Setting up",
                   "<a id=\"a91f\"></a><h2>\xE2\x97\x86 Widget_Setup()</h2><p>Set the widget.</p>"
                   "<h3 id=\"later\">Later Steps \xC2\xB6</h3>"));
        Write("sdl-doc/html/index.html", Page("SDL: Main Page", "<p>SDL.</p>"));
        Write("sdl-doc/html/video.html",
              Page("SDL_video.h", "<a id=\"a8b\"></a><h2>SDL_CreateWindow()</h2>"));
        // The compound's filename is "video" without an extension, while the member's anchorfile
        // is written in full. Both have to lead to video.html.
        Write("sdl-doc/html/SDL.tag",
              "<?xml version='1.0'?>\n<tagfile><compound kind=\"file\"><name>SDL_video.h</name>"
              "<filename>video</filename><member kind=\"function\"><type>SDL_Window *</type>"
              "<name>SDL_CreateWindow</name><anchorfile>video.html</anchorfile><anchor>a8b</anchor>"
              "<arglist>(const char *title)</arglist></member></compound></tagfile>\n");
        // A loop of links and a FIFO are passed over.
        fs::create_directory_symlink(m_root, m_root + "/plain-doc/loop");
        // Opening a FIFO for reading blocks until a writer comes, and none does here, so a walk
        // that opened it like a plain file would hang the test.
        ASSERT_EQ(::mkfifo((m_root + "/snake-doc/html/pipe.html").c_str(), 0600), 0);
    }

    // The name is relative to the documentation root. Missing parent folders are made first, so
    // SetUp can write its files in any order.
    void Write(const std::string& name, const std::string& bytes) {
        fs::create_directories(fs::path(m_root + "/" + name).parent_path());
        test_support::WriteFile(m_root + "/" + name, bytes);
    }

    // The plain refresh over the one root. The tests that stop a run call DocsIndex::Update
    // themselves, because they pass a progress object as well.
    DocsIndexReport Update(DocsIndex& index) { return index.Update({m_root}, 2); }

    TempFolder m_tmp{"pellix-docs"};
    std::string m_root, m_index;
};

std::vector<std::string> NamesOf(const std::vector<SymbolMatch>& matches) {
    std::vector<std::string> names;
    for (const SymbolMatch& match : matches) names.push_back(match.name);
    return names;
}

TEST_F(DocsTree, FindsEachManualOnceWithItsTitleAndPages) {
    // The second folder is the link that leads back to the root, so the same manuals are offered
    // by two paths. Four must come out, not eight.
    std::vector<DocsManual> manuals = FindManuals({m_root, m_root + "/plain-doc/loop"});
    ASSERT_EQ(manuals.size(), 4u);
    // The page counts are filled in here from a walk of each manual, and DocsLibraryPage below
    // prints them, as in "(3 pages)".
    for (DocsManual& manual : manuals) manual.pages = ManualPages(manual).size();
    // The fixed positions rest on the order plain-doc, sdl-doc, snake-doc, timers, which is by
    // folder name and not the order in which SetUp writes them.
    EXPECT_EQ(manuals[0].package, "plain-doc");
    EXPECT_EQ(manuals[0].title, "Plain Guide");
    EXPECT_EQ(manuals[0].pages, 2u);  // the loop is walked once
    EXPECT_EQ(manuals[1].tagFile, m_root + "/sdl-doc/html/SDL.tag");
    EXPECT_EQ(manuals[2].package, "snake-doc");
    // The title is held as plain text, with the entity decoded. The library page further down has
    // to escape it again.
    EXPECT_EQ(manuals[2].title, "Snake & Co 1.0");
    EXPECT_EQ(manuals[2].inventory, m_root + "/snake-doc/html/objects.inv");
    EXPECT_EQ(manuals[2].pages, 3u);  // the FIFO is no page
    // The book's title wins over the <title> of the manual's index.html.
    EXPECT_EQ(manuals[3].title, "Timer Reference");
    EXPECT_EQ(manuals[3].indexPage, m_root + "/timers/index.html");

    const std::string page = DocsLibraryPage(manuals, {m_root});
    EXPECT_NE(page.find("<h3>snake-doc</h3>"), std::string::npos);
    EXPECT_NE(page.find(">Snake &amp; Co 1.0</a> (3 pages)"), std::string::npos);
    EXPECT_NE(page.find(">Timer Reference</a> (2 pages)"), std::string::npos);
    // A missing "plain-doc" would give npos, the largest value, and fail here. A missing
    // "snake-doc" would pass this comparison, but the search for its <h3> above catches that.
    EXPECT_LT(page.find("plain-doc"), page.find("snake-doc"));
}

TEST_F(DocsTree, GoToSymbolMatchesExactPrefixCaseAndLastPart) {
    DocsIndex index(m_index);
    const DocsIndexReport report = Update(index);
    ASSERT_TRUE(report.error.empty()) << report.error;
    // No index file exists yet, so the first run counts as a rebuild.
    EXPECT_TRUE(report.rebuilt);
    EXPECT_EQ(report.manuals, 4u);
    struct Case {
        const char* typed;
        std::vector<std::string> first;  // the leading names, in order
    };
    const Case cases[] = {
        {"os.path.join", {"os.path.join"}},
        {"OS.PATH.JOIN", {"os.path.join"}},
        {"os.pa", {"os.path", "os.path.join"}},
        {"g_timer_new", {"g_timer_new", "g_timer_new_full"}},  // the book's names (its pages are not scanned)
        {"gtimer", {"GTimer"}},
        {"sdl_createw", {"SDL_CreateWindow"}},  // from the tag file, its page not scanned
        {"SDL_video", {"SDL_video.h"}},
        {"join", {"os.path.join"}},          // the last part of a name
        {"the snake", {"The Snake Intro"}},  // a label by its shown name
        {"quick", {}},                       // priority -1 stays out
        {"widget_setup", {"Widget_Setup"}},  // a heading, its marks dropped
        {"later", {"Later Steps"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names = NamesOf(index.LookUpSymbol(c.typed));
        // The smaller of the two sizes keeps resize from padding a short result with empty names.
        // For "os.pa" the two leading names are compared and later matches are left open.
        names.resize(std::min(names.size(), c.first.size()));
        EXPECT_EQ(names, c.first) << c.typed;
    }
    const std::vector<SymbolMatch> join = index.LookUpSymbol("os.path.join");
    ASSERT_FALSE(join.empty());
    // The inventory's location is relative to the folder of objects.inv, so library/os.path.html
    // becomes a path under snake-doc/html. The "$" after its "#" has turned into the whole name in
    // the fragment.
    EXPECT_EQ(join[0].path, m_root + "/snake-doc/html/library/os.path.html");
    EXPECT_EQ(join[0].fragment, "os.path.join");
    EXPECT_EQ(join[0].manual, "Snake & Co 1.0");
    const std::vector<SymbolMatch> widget = index.LookUpSymbol("Widget_Setup");
    ASSERT_FALSE(widget.empty());
    EXPECT_EQ(widget[0].fragment, "a91f");  // the anchor before the heading
    EXPECT_EQ(index.LookUpSymbol("later")[0].fragment, "later");
    const std::vector<SymbolMatch> sdl = index.LookUpSymbol("SDL_CreateWindow");
    // The name stands both in the tag file and as a heading in video.html, and must come back
    // once.
    ASSERT_EQ(sdl.size(), 1u);
    EXPECT_EQ(sdl[0].path, m_root + "/sdl-doc/html/video.html");
    EXPECT_EQ(sdl[0].fragment, "a8b");
    EXPECT_EQ(index.LookUpSymbol("SDL_video.h")[0].path, m_root + "/sdl-doc/html/video.html");
}

TEST_F(DocsTree, SearchRanksAsFindInPagesOverShownTextAndFollowsChanges) {
    DocsIndex index(m_index);
    ASSERT_TRUE(Update(index).error.empty());
    // Runs a new search at each call, so it sees the index as the latest Update left it. The order
    // of the hits is kept, as it is the ranking under test, and the "+ 1" drops the slash after
    // the root.
    const auto paths = [&](std::vector<std::string> words) {
        std::vector<std::string> out;
        for (const SearchHit& hit : index.Search(words)) out.push_back(hit.path.substr(m_root.size() + 1));
        return out;
    };
    // os.path.html has "join" and "segments" near each other twice; os.html once.
    EXPECT_EQ(paths({"join", "segments"}), (std::vector<std::string>{"snake-doc/html/library/os.path.html",
                                                                     "snake-doc/html/library/os.html"}));
    // The three are os.path.html, os.html and timers-Timers.html, each with the word "segments".
    // The last was not among the hits for "join" and "segments" because it lacks "join": a page
    // needs both words.
    EXPECT_EQ(paths({"seg"}).size(), 3u);           // word prefixes
    EXPECT_TRUE(paths({"hiddenword"}).empty());     // attribute values are no shown text
    EXPECT_TRUE(paths({"title"}).empty());          // nor are tag names
    EXPECT_EQ(paths({"os.path.join"}).size(), 1u);  // a word with dots

    // A changed page is read again, and only it; a removed one goes.
    const std::string changed = m_root + "/plain-doc/setup.html";
    test_support::WriteFile(changed, Page("Setting up", "<p>Now about marmots.</p>"));
    struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    times[1].tv_sec = 2000000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, changed.c_str(), times, 0), 0);
    fs::remove(m_root + "/snake-doc/html/library/os.html");
    const DocsIndexReport refresh = Update(index);
    // The index is brought up to date in place. A rebuild would read all the remaining pages again
    // and make the count of one below meaningless.
    EXPECT_FALSE(refresh.rebuilt);
    EXPECT_EQ(refresh.pagesRead, 1u);
    EXPECT_EQ(refresh.pagesRemoved, 1u);
    EXPECT_EQ(paths({"marmots"}), std::vector<std::string>{"plain-doc/setup.html"});
    // The new text of setup.html has neither the word nor the heading, so the page's old words and
    // its old names must both be gone, not just added to.
    EXPECT_TRUE(paths({"widget"}).empty());
    EXPECT_TRUE(index.LookUpSymbol("widget_setup").empty());
    EXPECT_EQ(paths({"operating"}).size(), 0u);
    // With nothing changed since the last run, no page is opened again.
    EXPECT_EQ(Update(index).pagesRead, 0u);
}

TEST_F(DocsTree, DamagedOrForeignIndexIsRebuilt) {
    // The first case fails at the very start of the file. The second opens with the true 16-byte
    // SQLite signature, 15 characters and a zero byte, so looking at the signature alone would
    // accept it. The zero byte is added as a string of its own because a character literal would
    // end at it.
    const std::string cases[] = {
        std::string("not a database at all"),
        std::string("SQLite format 3") + std::string(1, '\0') + std::string(4096, 'x'),
    };
    for (const std::string& bytes : cases) {
        // On the second pass this overwrites the good index which the first pass has just rebuilt.
        test_support::WriteFile(m_index, bytes);
        DocsIndex index(m_index);
        const DocsIndexReport report = Update(index);
        EXPECT_TRUE(report.rebuilt);
        EXPECT_TRUE(report.error.empty()) << report.error;
        EXPECT_FALSE(index.LookUpSymbol("os.path.join").empty());
    }
    // An index of another version.
    {
        // Works on the sound index left by the loop above, so the number in user_version is the
        // only thing wrong with it. The raw connection is closed before DocsIndex opens the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_index.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        DocsIndex index(m_index);
        const DocsIndexReport report = Update(index);
        EXPECT_TRUE(report.rebuilt);
        EXPECT_EQ(report.rebuildReason, "index of another version");
    }
    // A good index with a page of it overwritten fails the integrity check.
    {
        // Starts from the index the block above rebuilt. Bytes 8192 to 12287 are overwritten, the
        // third block of 4096. The database header at the start of the file, user_version
        // included, stays whole, so neither the signature nor the version gives the damage away.
        std::string bytes = test_support::ReadFile(m_index);
        ASSERT_GT(bytes.size(), 3 * 4096u);
        for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = char(0xA5);
        test_support::WriteFile(m_index, bytes);
        DocsIndex index(m_index);
        const DocsIndexReport report = Update(index);
        EXPECT_TRUE(report.rebuilt);
        EXPECT_FALSE(index.LookUpSymbol("g_timer_new").empty());
    }
    // Nothing under the cache folder but the index and its log.
    for (const auto& entry : fs::directory_iterator(m_tmp.PathOf("cache")))
        EXPECT_TRUE(entry.path().filename() == "docs-index.sqlite" ||
                    entry.path().filename() == "docs-index.log")
            << entry.path();
}

TEST_F(DocsTree, ToolAnswersSymbolAndSearch) {
    // No index is built before the tool runs, so its first call has to make one from the folder.
    // The paths are quoted because RunTool is given its arguments as one string.
    const std::string common = "docs --folder " + test_support::ShellQuoted(m_root) + " --index " +
                               test_support::ShellQuoted(m_index);
    const auto symbol = test_support::RunTool({}, common + " symbol g_timer_new");
    EXPECT_EQ(symbol.status, 0) << symbol.err;
    // Only the first line is compared, since g_timer_new_full also begins with the typed name and
    // may follow. The fields, parted by tabs, are name, kind, path with fragment, and manual
    // title.
    EXPECT_EQ(symbol.out.substr(0, symbol.out.find('\n')),
              "g_timer_new\tfunction\t" + m_root + "/timers/timers-Timers.html#g-timer-new\tTimer Reference");
    const auto search = test_support::RunTool({}, common + " search marmots");
    // No page of this tree has the word, and a search without a hit ends with status 1. Status 2,
    // below, is for a symbol command that lacks its name.
    EXPECT_EQ(search.status, 1);
    const auto usage = test_support::RunTool({}, common + " symbol");
    EXPECT_EQ(usage.status, 2);
}

TEST_F(DocsTree, TheIndexIsBuiltOnItsOwnThreadWithItsProgressInTheStatusLine) {
    DocsCommands commands({m_root}, m_index);
    EXPECT_EQ(commands.StatusText(), "");  // nothing before first use
    commands.StartIndex();
    std::vector<std::string> lines;
    // Asks up to 500 times with 5 ms between, so it gives up after some 2.5 seconds instead of
    // hanging. rfind with position 0 looks at the start of the line only, which makes it a prefix
    // test.
    for (int i = 0; i < 500 && (lines.empty() || lines.back().rfind("Documentation index ready", 0) != 0);
         ++i) {
        const std::string line = commands.StatusText();
        // An empty answer means there is nothing to say at the moment and is passed over. Each
        // other one is kept, because the ready line is given once and could not be asked for
        // again.
        if (!line.empty()) lines.push_back(line);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Documentation index ready: 4 manuals, 9 pages, 13 names");
    // Each line before the last has to be a progress line. Writing i + 1 < size avoids subtracting
    // from an unsigned size.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind("Indexing the documentation: ", 0), 0u) << lines[i];
    EXPECT_TRUE(commands.Ready());
    EXPECT_EQ(commands.StatusText(), "");  // said once
    EXPECT_FALSE(commands.Index().LookUpSymbol("gtimer").empty());
}

TEST_F(DocsTree, AStoppedRunLeavesTheIndexAsItWas) {
    DocsIndexProgress stop;
    // Set before the run begins, so the outcome does not depend on timing. The same object stops
    // the second run further down.
    stop.stop = true;
    DocsIndex index(m_index);
    EXPECT_EQ(index.Update({m_root}, 2, &stop).error, "stopped");
    EXPECT_FALSE(fs::exists(m_index));
    // Counts the entries of the cache folder: a stopped first run leaves no index, no log and no
    // temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_tmp.PathOf("cache")), fs::directory_iterator()), 0);
    ASSERT_TRUE(Update(index).error.empty());
    // A stopped refresh keeps what the index held.
    test_support::WriteFile(m_root + "/plain-doc/new.html", Page("New", "<p>zebras</p>"));
    EXPECT_EQ(index.Update({m_root}, 2, &stop).error, "stopped");
    DocsIndex again(m_index);
    const DocsIndexReport report = Update(again);
    EXPECT_FALSE(report.rebuilt);
    // Only new.html is read. The stopped run therefore neither lost the pages already held nor
    // recorded the new one as done.
    EXPECT_EQ(report.pagesRead, 1u);
    EXPECT_EQ(again.Search({"zebras"}).size(), 1u);
}

TEST_F(DocsTree, APageThatCannotBeReadIsSkippedWithALogLine) {
    // Past the largest page the viewer reads, and sparse: nothing is written.
    const std::string huge = m_root + "/plain-doc/huge.html";
    test_support::WriteFile(huge, "");
    // One byte over the limit is the smallest size that is refused.
    fs::resize_file(huge, kPageFileLimit + 1);
    DocsIndex index(m_index);
    const DocsIndexReport report = Update(index);
    EXPECT_EQ(report.pagesSkipped, 1u);
    // The page that was skipped is not counted among the nine, and it does not make the run fail
    // either.
    EXPECT_EQ(report.pages, 9u);
    const std::string log = test_support::ReadFile(m_tmp.PathOf("cache/docs-index.log"));
    EXPECT_NE(log.find("skipped the page " + huge), std::string::npos) << log;
}

TEST_F(DocsTree, AnIndexHeldByAnotherWriterIsReadAsItStands) {
    DocsIndex index(m_index);
    ASSERT_TRUE(Update(index).error.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_index.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, where a plain BEGIN would wait for the
    // first write. Nothing is changed, so the index stays readable and complete while it is held.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    DocsIndex second(m_index);
    const DocsIndexReport report = Update(second);
    EXPECT_EQ(report.error, "the index is being written by another program");
    // A lock is not damage: the run reports it and leaves the file, and the names found below come
    // from the earlier run.
    EXPECT_FALSE(report.rebuilt);
    EXPECT_TRUE(second.Ready());
    EXPECT_FALSE(second.LookUpSymbol("os.path.join").empty());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST(SymbolParsers, InventoryLines) {
    std::vector<DocSymbol> symbols;
    // Five lines, of which three give a symbol. "bad line" has too few fields, and c has priority
    // -1.
    const std::string good = Inventory(
        "a.b py:method 1 x.html#$ -\n"
        "two words std:label 1 y.html#two Two Words\n"
        "bad line\n"
        "c py:data -1 z.html#c -\n"
        "d py:data 1 w.html -\n");
    ASSERT_TRUE(ParseObjectsInventory(good, symbols));
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_EQ(symbols[0].name, "a.b");
    EXPECT_EQ(symbols[0].page, "x.html");
    EXPECT_EQ(symbols[0].fragment, "a.b");
    // A label goes by its shown name and not by "two words", the name it has in the inventory.
    EXPECT_EQ(symbols[1].name, "Two Words");
    // The location w.html has no "#", so the symbol leads to the page as a whole.
    EXPECT_EQ(symbols[2].fragment, "");

    symbols.clear();
    EXPECT_FALSE(ParseObjectsInventory("# Sphinx inventory version 1\n", symbols));
    // Forty bytes end within the second header line, just after "# Project: ", so there is no
    // packed data at all.
    EXPECT_FALSE(ParseObjectsInventory(good.substr(0, 40), symbols));
    // A stream cut short keeps nothing it cannot finish, and reads no further.
    std::string cut = good.substr(0, good.size() - 6);
    // A zlib stream ends in a checksum of four bytes. Cutting six takes that and the last two
    // bytes of the packed data. The result of the call is left open, and only the number of
    // symbols is bounded.
    ParseObjectsInventory(cut, symbols);
    EXPECT_LE(symbols.size(), 3u);
}

TEST(SymbolParsers, DevhelpBooks) {
    DevhelpBook book;
    ASSERT_TRUE(
        ParseDevhelpBook("<?xml version=\"1.0\"?><book title=\"T &amp; U\" link=\"i.html\"><functions>"
                         "<keyword type=\"macro\" name=\"M  ()\" link=\"a.html#m\"/>"
                         "<keyword name=\"nolink\" link=\"\"/></functions>",
                         book));
    EXPECT_EQ(book.title, "T & U");
    EXPECT_EQ(book.link, "i.html");
    // The keyword with the empty link leads nowhere and is dropped. The other loses its "()" and
    // both blanks before it.
    ASSERT_EQ(book.symbols.size(), 1u);
    EXPECT_EQ(book.symbols[0].name, "M");
    EXPECT_EQ(book.symbols[0].page, "a.html");
    EXPECT_EQ(book.symbols[0].fragment, "m");
    // An entity naming a file is never read into a name.
    DevhelpBook hostile;
    ParseDevhelpBook(
        "<?xml version=\"1.0\"?><!DOCTYPE book [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<book title=\"T\" link=\"i.html\"><functions><keyword name=\"&x;\" link=\"a.html#b\"/>"
        "</functions></book>",
        hostile);
    // The text of that file would bring the account name "root" into the symbol. Whether the
    // keyword itself is kept is left open.
    for (const DocSymbol& symbol : hostile.symbols) EXPECT_EQ(symbol.name.find("root"), std::string::npos);
    DevhelpBook none;
    // Well-formed, but its outer element is not a book. The two calls below give empty and broken
    // XML.
    EXPECT_FALSE(ParseDevhelpBook("<html><keyword name=\"x\" link=\"y\"/></html>", none));
    EXPECT_FALSE(ParseDevhelpBook("", none));
    EXPECT_FALSE(ParseDevhelpBook("<book", none));
}

TEST(DocsFolders, DefaultsDataDirsAndSettings) {
    // The three folders under /usr/share come first and are not repeated, although the list names
    // /usr/share too. The relative and the empty entry are dropped, /opt/share adds three, and the
    // settings add only /home/u/manuals, as /usr/share/doc is already there.
    EXPECT_EQ(DocsFolders("/opt/share/:relative::/usr/share", {"/home/u/manuals", "/usr/share/doc"}),
              (std::vector<std::string>{
                  "/usr/share/doc", "/usr/share/gtk-doc/html", "/usr/share/devhelp/books", "/opt/share/doc",
                  "/opt/share/gtk-doc/html", "/opt/share/devhelp/books", "/home/u/manuals"}));
    // The section's name matches in any letter case and CR LF line ends are taken off. The note
    // and the relative "rel" are left out, and the next section's heading ends the list, so
    // /not/this is not taken.
    EXPECT_EQ(DocsFoldersInSettings("[homepage]\nhome.htm\n[Documentation Folders]\r\n/a/b\r\n; note\n\nrel\n"
                                    "[hot list]\n/not/this\n"),
              std::vector<std::string>{"/a/b"});
    // The settings' own rewrite keeps the section, whose lines it takes nothing from.
    AppSettings settings;
    const std::string file = "[homepage]\nhome.htm\n[documentation folders]\n/srv/manuals\n";
    // The settings are read from the file before one is changed, so the new home page is the one
    // difference that MergeSettings has to write into the old text.
    ReadSettingsText(settings, file);
    settings.homePage = "other.htm";
    const std::string merged = MergeSettings(settings, file);
    EXPECT_NE(merged.find("other.htm"), std::string::npos);
    EXPECT_EQ(DocsFoldersInSettings(merged), std::vector<std::string>{"/srv/manuals"});
}

}  // namespace
