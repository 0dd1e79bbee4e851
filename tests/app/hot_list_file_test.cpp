// The hot list file: where it lives, reading it, Add, Delete and Goto, and
// how a rewrite treats the user's file (FIFO, read-only, symlink, full disk,
// stale temporaries, memory for many lines).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <fstream>

#include "app/hot_list_dialog.h"
#include "app/hot_list_file.h"
#include "app/settings.h"
#include "app/user_file_checks.h"
#include "platform/atomic_file.h"
#include "support/temp_folder.h"
#include "view/recording_message_box.h"

namespace {

using HotListFile = TempDirTest;

std::vector<std::string> Lines(const HotList& list) {
    return list.Entries().ToVector();
}

TEST(HotListPathRule, BareNameIsInTheProgramDirectory) {
    AppSettings s;
    s.programDir = "/home/ann/pellix";
    s.hotListFile = "hotlist.lst";
    EXPECT_EQ(HotListPath(s), "/home/ann/pellix/hotlist.lst");
    s.hotListFile = "lists/hot.lst";
    EXPECT_EQ(HotListPath(s), "lists/hot.lst");
    s.hotListFile = "c:\\hot.lst";
    EXPECT_EQ(HotListPath(s), "c:\\hot.lst");
}

TEST(HotListReading, EveryLineIsAnEntry) {
    HotListEntries entries =
        HotListEntries::Parse("file:///a.htm Page A\r\n\nnoblank\nfile:///b.htm Title with  blanks");
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], "file:///a.htm Page A");
    EXPECT_EQ(entries[1], "");
    EXPECT_EQ(HotListEntryTitle(entries[3]), "Title with  blanks");
    EXPECT_EQ(HotListEntryUrl(entries[3]), "file:///b.htm");
    // A line without a blank: URL and row text are the whole line.
    EXPECT_EQ(HotListEntryUrl(entries[2]), "noblank");
    EXPECT_EQ(HotListEntryTitle(entries[2]), "noblank");
}

TEST(HotListReading, LongLinesStayWhole) {
    std::string line = "file:///x.htm " + std::string(10000, 't');
    HotListEntries entries = HotListEntries::Parse(line + "\n");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], line);
}

// The compact list: erasing from the front, the middle and the end, and
// appending after, keep every other entry exactly.
TEST(HotListReading, EraseAndAppendKeepTheOtherEntries) {
    HotListEntries entries = HotListEntries::Parse("a 1\n\nbb 22\nccc 333\n\ndddd\n");
    entries.Erase(0);
    entries.Erase(2);
    entries.Erase(entries.size() - 1);
    EXPECT_TRUE(entries.Append("e 5"));
    EXPECT_TRUE(entries.Append(""));
    EXPECT_EQ(entries.ToVector(), (std::vector<std::string>{"", "bb 22", "", "e 5", ""}));
    EXPECT_EQ(entries.FileText(), "\nbb 22\n\ne 5\n\n");
}

TEST_F(HotListFile, MissingFileIsEmpty) {
    HotList list(PathOf("none.lst"));
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_EQ(list.GotoUrl(0), std::nullopt);
}

TEST_F(HotListFile, AddingAListedPageOnlySelectsIt) {
    WriteFile("h.lst", "file:///a.htm A\nfile:///b.htm B\n");
    HotList list(PathOf("h.lst"));
    EXPECT_EQ(list.Add("file:///b.htm", "Other title"), 1u);
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\nfile:///b.htm B\n");
}

TEST_F(HotListFile, PrefixOfAListedUrlIsANewEntry) {
    WriteFile("h.lst", "file:///a.htm.bak A\n");
    HotList list(PathOf("h.lst"));
    WriteResult written;
    EXPECT_EQ(list.Add("file:///a.htm", "Page A", &written), 1u);
    EXPECT_EQ(written.outcome, WriteOutcome::Written);
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm.bak A\nfile:///a.htm Page A\n");
    EXPECT_EQ(Lines(HotList(PathOf("h.lst"))), Lines(list));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(HotListFile, AddStartsANewLineAndKeepsTitleOnOneLine) {
    WriteFile("h.lst", "file:///a.htm A");
    HotList list(PathOf("h.lst"));
    list.Add("file:///b.htm", "Two\nlines");
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\nfile:///b.htm Two lines\n");
}

// Add appends to the file as it stands on the disk, CR LF lines included.
TEST_F(HotListFile, AddKeepsTheFileAsItStands) {
    WriteFile("h.lst", "file:///a.htm A\r\n");
    HotList list(PathOf("h.lst"));
    WriteFile("h.lst", "file:///a.htm A\r\nfile:///z.htm Added elsewhere\r\n");
    list.Add("file:///b.htm", "B");
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\r\nfile:///z.htm Added elsewhere\r\nfile:///b.htm B\n");
}

TEST_F(HotListFile, TitleWithBlanksRoundTrips) {
    HotList list(PathOf("new.lst"));
    list.Add("file:///home/ann/x.htm", "  A title  with blanks ");
    HotList again(PathOf("new.lst"));
    ASSERT_EQ(again.Entries().size(), 1u);
    EXPECT_EQ(HotListEntryTitle(again.Entries()[0]), "  A title  with blanks ");
}

TEST_F(HotListFile, DeleteRewritesTheFileWhole) {
    WriteFile("h.lst", "file:///a.htm A\r\nfile:///b.htm B\r\nfile:///c.htm C\r\n");
    HotList list(PathOf("h.lst"));
    EXPECT_TRUE(list.Delete(2));
    EXPECT_TRUE(list.Delete(0));
    EXPECT_FALSE(list.Delete(5));
    EXPECT_EQ(ReadFile("h.lst"), "file:///b.htm B\n");
    EXPECT_EQ(Lines(HotList(PathOf("h.lst"))), std::vector<std::string>{"file:///b.htm B"});
    EXPECT_EQ(FileCount(), 1u);
}

ssize_t AlwaysFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// A write that fails part way, for Add and for Delete: the file stays as it
// was, the failure comes back, no temporary is left.
TEST_F(HotListFile, FailedWriteKeepsTheOldFile) {
    const std::string old = "file:///a.htm A\nfile:///b.htm B\n";
    WriteFile("h.lst", old);
    HotList list(PathOf("h.lst"));
    SetAtomicWriteFunctionForTesting(AlwaysFull);
    WriteResult deleted = list.Delete(0);
    WriteResult added;
    list.Add("file:///c.htm", "C", &added);
    SetAtomicWriteFunctionForTesting(nullptr);
    EXPECT_EQ(deleted.outcome, WriteOutcome::Failed);
    EXPECT_EQ(added.outcome, WriteOutcome::Failed);
    EXPECT_EQ(added.error, ENOSPC);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"file:///b.htm B", "file:///c.htm C"}));
    EXPECT_EQ(ReadFile("h.lst"), old);
    EXPECT_EQ(FileCount(), 1u);
}

// Add on a disk that is really full: the old append wrote what fitted in the
// file's last block (a truncated line) and reported nothing. Now the file is
// as it was and the dialog says the write failed.
TEST_F(HotListFile, FullDiskAddLeavesTheFileAsItWas) {
    SmallDisk disk(PathOf("small"));
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
    // Ten bytes short of a whole block: room for part of a new line.
    std::string old;
    while (old.size() < 4096 - 10 - 16) old += "file:///p.htm P\n";
    old += std::string(4096 - 10 - old.size() - 1, 'x') + "\n";
    {
        std::ofstream out(PathOf("small/h.lst"), std::ios::binary);
        out << old;
    }
    disk.Fill("filler");

    RecordingMessageBox messages;
    int16_t told = 0;
    HotListDialog dialog(PathOf("small/h.lst"), "file:///new/page.htm", "A new page with a long title");
    dialog.ReportWritesTo(messages, told);
    dialog.OnInitDialog();
    const size_t rows = dialog.RowCount();
    EXPECT_EQ(dialog.OnAdd(), int(rows));
    EXPECT_EQ(dialog.RowCount(), rows + 1);  // in the dialog only
    EXPECT_EQ(ReadFile("small/h.lst"), old);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find("could not be written (No space left on device)"), std::string::npos);
    EXPECT_EQ(LeftOver(PathOf("small"), {"h.lst", "filler"}), std::vector<std::string>{});
}

TEST_F(HotListFile, GotoGivesTheNormalisedUrl) {
    WriteFile("h.lst", "file:///home/ann/web/../x.htm The X page\nnoblank\n");
    HotList list(PathOf("h.lst"));
    EXPECT_EQ(list.GotoUrl(0), "file:///home/ann/x.htm");
    EXPECT_EQ(list.GotoUrl(1), "noblank");
}

// An entry names a file: "!", '"' and "$" stay part of its name.
TEST_F(HotListFile, GotoKeepsTheNamesOfFiles) {
    WriteFile("h.lst", "file:///d/bang!.htm B\nfile:///d/a$b.htm D\nfile:///d/q\"uote.htm Q\n");
    HotList list(PathOf("h.lst"));
    EXPECT_EQ(list.GotoUrl(0), "file:///d/bang!.htm");
    EXPECT_EQ(list.GotoUrl(1), "file:///d/a$b.htm");
    EXPECT_EQ(list.GotoUrl(2), "file:///d/q\"uote.htm");
}

// A FIFO in the hot list's place reads as a missing file at once (it used to
// block the dialog forever), and is never replaced by a rewrite.
TEST_F(HotListFile, FifoHotListReadsAsMissing) {
    ASSERT_EQ(::mkfifo(PathOf("h.lst").c_str(), 0644), 0);
    BlockGuard guard(20);
    HotList list(PathOf("h.lst"));
    EXPECT_TRUE(list.Entries().empty());
    WriteResult added;
    list.Add("file:///a.htm", "A", &added);
    EXPECT_EQ(added.outcome, WriteOutcome::Failed);
    struct stat st;
    ASSERT_EQ(::lstat(PathOf("h.lst").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FileCount(), 1u);
}

// A hot list the user made read-only stays as it is, even for root; the
// dialog says so once, and keeps the change on screen.
TEST_F(HotListFile, ReadOnlyHotListIsLeftAlone) {
    const std::string old = "file:///a.htm A\nfile:///b.htm B\n";
    WriteFile("h.lst", old);
    ASSERT_EQ(::chmod(PathOf("h.lst").c_str(), 0444), 0);
    RecordingMessageBox messages;
    int16_t told = 0;
    for (const char* url : {"file:///c.htm", "file:///d.htm"}) {
        HotListDialog dialog(PathOf("h.lst"), url, "New");
        dialog.ReportWritesTo(messages, told);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.OnAdd(), 2);
        EXPECT_TRUE(dialog.OnDelete(0));
        EXPECT_EQ(dialog.RowCount(), 2u);
    }
    EXPECT_EQ(ReadFile("h.lst"), old);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"The hot list file " + PathOf("h.lst") +
                                                         " is read-only: it was left as it is."});
    EXPECT_EQ(told, 1);
    EXPECT_EQ(FileCount(), 1u);
}

// A symlinked hot list is written where the link points, in the target's
// folder; the link stays a link (chains and relative links too).
TEST_F(HotListFile, SymlinkedHotListIsWrittenWhereItPoints) {
    std::filesystem::create_directories(PathOf("real"));
    WriteFile("real/lists.lst", "file:///a.htm A\n");
    ASSERT_EQ(::symlink("real/lists.lst", PathOf("middle.lst").c_str()), 0);
    ASSERT_EQ(::symlink(PathOf("middle.lst").c_str(), PathOf("h.lst").c_str()), 0);
    HotList list(PathOf("h.lst"));
    ASSERT_EQ(list.Entries().size(), 1u);
    list.Add("file:///b.htm", "B");
    EXPECT_TRUE(list.Delete(0));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("h.lst")));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("middle.lst")));
    EXPECT_EQ(ReadFile("real/lists.lst"), "file:///b.htm B\n");
    EXPECT_EQ(LeftOver(m_dir, {"h.lst", "middle.lst", "real"}), std::vector<std::string>{});
    EXPECT_EQ(LeftOver(PathOf("real"), {"lists.lst"}), std::vector<std::string>{});

    // A dangling link: the file it names is made.
    ASSERT_EQ(::symlink("real/made.lst", PathOf("new.lst").c_str()), 0);
    HotList(PathOf("new.lst")).Add("file:///c.htm", "C");
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("new.lst")));
    EXPECT_EQ(ReadFile("real/made.lst"), "file:///c.htm C\n");
}

void SetAge(const std::string& path, time_t seconds) {
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::time(nullptr) - seconds;
    times[0].tv_nsec = times[1].tv_nsec = 0;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Temporaries a killed run left: the next rewrite there removes the ones of
// the program's own hidden pattern that are over an hour old, and nothing
// else.
TEST_F(HotListFile, StaleTemporariesAreRemovedAtTheNextWrite) {
    WriteFile("h.lst", "file:///a.htm A\n");
    const std::vector<std::pair<std::string, time_t>> files = {
        {".h.lst.pellix-Ab12Cd", 7200},       // stale: removed
        {".pellix.ini.pellix-zz99ZZ", 7200},  // stale, another file's: removed
        {".h.lst.pellix-Fresh1", 60},         // a write going on now: kept
        {".h.lst.pellix-Ab12C", 7200},        // not the pattern: kept
        {"h.lst.tmp.Ab12Cd", 7200},           // the user's own file: kept
        {".notes.pellix-", 7200},             // kept
    };
    for (const auto& [name, age] : files) {
        WriteFile(name, "x");
        SetAge(PathOf(name), age);
    }
    HotList list(PathOf("h.lst"));
    list.Add("file:///b.htm", "B");
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\nfile:///b.htm B\n");
    std::vector<std::string> left = LeftOver(m_dir, {"h.lst"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".h.lst.pellix-Ab12C", ".h.lst.pellix-Fresh1", ".notes.pellix-",
                                              "h.lst.tmp.Ab12Cd"}));
}

// The plain rewrite (a saved page, a converted source) hides its temporary
// the same way and sweeps the stale ones too.
TEST_F(HotListFile, PlainRewritesUseHiddenTemporariesAndSweepStaleOnes) {
    WriteFile(".page.htm.pellix-Old123", "x");
    SetAge(PathOf(".page.htm.pellix-Old123"), 7200);
    ASSERT_TRUE(ReplaceFileAtomically(PathOf("page.htm"), "<p>new", "page.htm"));
    EXPECT_EQ(ReadFile("page.htm"), "<p>new");
    EXPECT_EQ(LeftOver(m_dir, {"page.htm"}), std::vector<std::string>{});
}

TEST(UserFileTemporaries, TheHiddenPattern) {
    EXPECT_TRUE(IsUserFileTemporaryName(".hotlist.lst.pellix-a1B2c3"));
    EXPECT_FALSE(IsUserFileTemporaryName(".pellix-a1B2c3"));
    EXPECT_FALSE(IsUserFileTemporaryName("hotlist.lst.pellix-a1B2c3"));
    EXPECT_FALSE(IsUserFileTemporaryName(".hotlist.lst.pellix-a1B2c"));
    EXPECT_FALSE(IsUserFileTemporaryName(".hotlist.lst.pellix-a1B2c."));
    EXPECT_FALSE(IsUserFileTemporaryName(".hotlist.lst.tmp-a1B2c3"));
}

#if defined(__SANITIZE_ADDRESS__)
#define PELLIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIX_ADDRESS_SANITIZER 1
#endif
#endif

// Sixteen million empty lines (16 MB): every one is an entry, and the list
// needs a few bytes for each, not a string's 32 and more. Read in a child
// whose address space is held to 600 MB more than it has: a string per line
// needed more than 800 MB.
TEST_F(HotListFile, ManyEmptyLinesTakeLittleMemory) {
#ifdef PELLIX_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
#else
    constexpr size_t kLines = 16u << 20;
    WriteFile("h.lst", std::string(kLines, '\n'));
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(600) << 20);
        struct rlimit cap = {limit, limit};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &cap) != 0) _exit(3);
        try {
            HotList list(PathOf("h.lst"));
            _exit(list.Entries().size() == kLines && list.Entries()[kLines - 1].empty() ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
