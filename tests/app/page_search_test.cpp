// The search across pages: which pages match (shown text only, whole words
// or prefixes, letter case aside), in which order, with which context line;
// the tool's lines and exit status; the text cache and its refresh.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/page_search.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

using test_support::ProcessRun;
using test_support::RunTool;

const std::string kSiteFixtures = PELLIX_SOURCE_DIR "/tests/app/fixtures";

std::vector<std::string> PathsOf(const std::vector<SearchHit>& hits) {
    std::vector<std::string> paths;
    for (const SearchHit& hit : hits) paths.push_back(hit.path);
    return paths;
}

const std::string kSearchDir = kSiteFixtures + "/search";

TEST(PageSearch, MatchesShownTextByWordStartsRankedByCountAndNearness) {
    struct Case {
        std::vector<std::string> query;
        std::vector<std::string> pages;  // relative, best first
    };
    const Case cases[] = {
        // c holds both words close together twice, b far apart once; a has
        // no "layout"; d has both only in tags and attribute values.
        {{"parser", "layout"}, {"c.htm", "b.htm"}},
        // Equal counts (a, c: two each) keep path order; prefixes match
        // ("parsing"), a word inside a word does not ("Reparsing").
        {{"PARS"}, {"a.htm", "c.htm", "b.htm", "deep/e.HTML"}},
        {{"parser"}, {"a.htm", "c.htm", "b.htm"}},
        // Entities decode before matching, so the bytes "&amp;" never do.
        {{"at&t"}, {"f.htm"}},
        {{"<tags>"}, {"f.htm"}},
        {{"amp"}, {}},
        // Blanks inside an argument separate words.
        {{"parser feeds"}, {"c.htm"}},
        {{"href"}, {}},
        {{"zzz"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& page : c.pages) expected.push_back(kSearchDir + "/" + page);
        const std::vector<std::string> words = SplitSearchWords(c.query);
        std::string error = "not cleared";
        EXPECT_EQ(PathsOf(SearchPages(kSearchDir, words, nullptr, &error)), expected) << c.query[0];
        EXPECT_EQ(error, "");
        PageTextCache cache;
        EXPECT_EQ(PathsOf(SearchPages(kSearchDir, words, &cache)), expected) << c.query[0] << " (cached)";
    }
}

TEST(PageSearch, ScoreCountsOccurrencesWithABonusForNearOnes) {
    long score = 0;
    std::size_t hit = 0;
    // Two words, each twice; only the pair at the end is within the window.
    const std::string far(kNearWindow + 10, 'x');
    const std::string text = "alpha " + far + " beta " + far + " alpha beta";
    ASSERT_TRUE(ScorePageText(text, {"alpha", "beta"}, score, hit));
    EXPECT_EQ(score, 4 + 2 * kNearBonus);
    EXPECT_EQ(hit, text.rfind("alpha"));  // the first occurrence with the other word near
    ASSERT_TRUE(ScorePageText("Alpha alphabet xalpha", {"alpha"}, score, hit));
    EXPECT_EQ(score, 2 + 2 * kNearBonus);
    EXPECT_EQ(hit, 0u);
    EXPECT_FALSE(ScorePageText("alpha", {"alpha", "beta"}, score, hit));
    EXPECT_FALSE(ScorePageText("alpha", {}, score, hit));
}

TEST(PageSearch, ContextIsTheHitsLineOnOneLineAndCutAroundIt) {
    EXPECT_EQ(ContextAround("first\r\n  the\tword  here \r\nlast", 11), "the word here");
    EXPECT_EQ(ContextAround("word", 0), "word");
    EXPECT_EQ(ContextAround("", 0), "");
    EXPECT_EQ(ContextAround("a\nb", 99), "b");
    // A long line: a window of kContextMax bytes holding the hit.
    std::string line(300, 'a');
    line.replace(200, 4, "WORD");
    const std::string window = ContextAround(line, 200);
    EXPECT_EQ(window.size(), kContextMax);
    EXPECT_NE(window.find("WORD"), std::string::npos);
    // Never cut inside a UTF-8 sequence ("é" is two bytes).
    std::string utf8;
    for (int i = 0; i < 200; ++i) utf8 += "\xc3\xa9";
    for (std::size_t at : {0u, 1u, 150u, 151u, 399u}) {
        const std::string w = ContextAround(utf8, at);
        ASSERT_FALSE(w.empty());
        EXPECT_LE(w.size(), kContextMax);
        EXPECT_EQ(static_cast<unsigned char>(w.front()), 0xc3u) << at;
        EXPECT_EQ(static_cast<unsigned char>(w.back()), 0xa9u) << at;
    }
}

TEST(PageSearchTool, PrintsPathTitleAndContextBestFirstWithItsExitStatus) {
    ProcessRun run = RunTool(kSiteFixtures, "search search parser layout");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(
        run.out,
        "search/c.htm\tGamma page\tThe parser feeds the layout. Parser, then layout.\n"
        "search/b.htm\tBeta page\tA parser stands here, at the start of a long paragraph that goes on and "
        "on about other things entirely, words and words\n");
    EXPECT_EQ(RunTool(kSiteFixtures, "search search nothing-like-this").status, 1);
    EXPECT_EQ(RunTool(kSiteFixtures, "search search").status, 2);
    EXPECT_EQ(RunTool(kSiteFixtures, "search search ' '").status, 2);
    EXPECT_EQ(RunTool(kSiteFixtures, "search no-such-dir parser").status, 2);
}

class PageTextCacheTest : public TempDirTest {};

TEST_F(PageTextCacheTest, KeepsTextsUntilTheFileChanges) {
    WriteFile("p.htm", "<title>T</title><p>old <b>words</b>");
    PageTextCache cache;
    auto first = cache.Get(PathOf("p.htm"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "T");
    EXPECT_NE(first->text.find("old"), std::string::npos);
    EXPECT_EQ(cache.Get(PathOf("p.htm")), first);  // the kept text, not a new one
    EXPECT_EQ(cache.Size(), 1u);

    // Same size, another modification time: read again.
    WriteFile("p.htm", "<title>T</title><p>new <b>words</b>");
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, PathOf("p.htm").c_str(), times, 0), 0);
    auto second = cache.Get(PathOf("p.htm"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->text.find("new"), std::string::npos);
    EXPECT_NE(first->text.find("old"), std::string::npos);  // a holder keeps its text

    // Another size: read again; a search through the cache sees it.
    WriteFile("p.htm", "<p>newer and longer words");
    EXPECT_EQ(PathsOf(SearchPages(m_dir, {"newer"}, &cache)), std::vector<std::string>{m_dir + "/p.htm"});
    EXPECT_EQ(cache.Get(PathOf("missing.htm")), nullptr);
    EXPECT_EQ(cache.Size(), 1u);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

TEST_F(PageTextCacheTest, KeepsAtMostItsBytesDroppingTheLeastRecentlyUsed) {
    // Three pages of 1000 bytes of text each; the cache holds two.
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm"}) WriteFile(name, std::string(1000, 'w'));
    WriteFile("big.htm", std::string(5000, 'w'));
    PageTextCache cache(2500);
    auto a = cache.Get(PathOf("a.htm"));
    auto b = cache.Get(PathOf("b.htm"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.Get(PathOf("a.htm")), a);  // a is now the most recently used
    cache.Get(PathOf("c.htm"));                // b goes
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_LE(cache.Bytes(), 2500u);
    EXPECT_EQ(cache.Get(PathOf("a.htm")), a);
    EXPECT_NE(cache.Get(PathOf("b.htm")), b);  // made again; c goes
    EXPECT_EQ(cache.Size(), 2u);
    // A text larger than the whole cache is handed out but not kept.
    auto big = cache.Get(PathOf("big.htm"));
    ASSERT_NE(big, nullptr);
    EXPECT_GE(big->text.size(), 5000u);
    EXPECT_NE(cache.Get(PathOf("big.htm")), big);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_LE(cache.Bytes(), 2500u);
}

}  // namespace
