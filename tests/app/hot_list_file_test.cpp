// The hot list file: where it lives, reading it, Add, Delete and Goto.
#include <gtest/gtest.h>

#include <sstream>

#include "app/atomic_file.h"
#include "app/hot_list_file.h"
#include "app/settings.h"
#include "temp_dir.h"

namespace {

using HotListFile = TempDirTest;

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
    std::istringstream in("file:///a.htm Page A\r\n\nnoblank\nfile:///b.htm Title with  blanks");
    std::vector<std::string> entries = ReadHotListEntries(in);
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
    std::istringstream in(line + "\n");
    std::vector<std::string> entries = ReadHotListEntries(in);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], line);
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
    EXPECT_EQ(list.Add("file:///a.htm", "Page A"), 1u);
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm.bak A\nfile:///a.htm Page A\n");
    EXPECT_EQ(HotList(PathOf("h.lst")).Entries(), list.Entries());
}

TEST_F(HotListFile, AddStartsANewLineAndKeepsTitleOnOneLine) {
    WriteFile("h.lst", "file:///a.htm A");
    HotList list(PathOf("h.lst"));
    list.Add("file:///b.htm", "Two\nlines");
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\nfile:///b.htm Two lines\n");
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
    EXPECT_EQ(HotList(PathOf("h.lst")).Entries(), std::vector<std::string>{"file:///b.htm B"});
    EXPECT_EQ(FileCount(), 1u);
}

ssize_t AlwaysFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(HotListFile, FailedDeleteKeepsTheOldFile) {
    WriteFile("h.lst", "file:///a.htm A\nfile:///b.htm B\n");
    HotList list(PathOf("h.lst"));
    SetAtomicWriteFunctionForTesting(AlwaysFull);
    EXPECT_FALSE(list.Delete(0));
    SetAtomicWriteFunctionForTesting(nullptr);
    EXPECT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(ReadFile("h.lst"), "file:///a.htm A\nfile:///b.htm B\n");
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(HotListFile, GotoGivesTheNormalisedUrl) {
    WriteFile("h.lst", "file:///home/ann/web/../x.htm The X page\nnoblank\n");
    HotList list(PathOf("h.lst"));
    EXPECT_EQ(list.GotoUrl(0), "file:///home/ann/x.htm");
    EXPECT_EQ(list.GotoUrl(1), "noblank");
}

}  // namespace
