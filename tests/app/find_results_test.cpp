// The results page of Find in Pages: each hit's link, followed as the link
// code follows it, opens the page it names whatever bytes its path holds,
// and the pages that could not be searched are named with why.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/find_in_pages.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "platform/regular_file.h"
#include "support/temp_folder.h"
#include "view/link_following.h"

namespace {

class FindResultsTemp : public TempDirTest {};

// Find in Pages offers the folder of the page shown, and for a folder
// listing the folder listed, not the one it lies in.
TEST_F(FindResultsTemp, TheOfferedFolderIsThePagesOrTheListedOne) {
    std::filesystem::create_directories(PathOf("site/sub"));
    EXPECT_EQ(OfferedFolder(PathOf("site/page.htm"), "/last"), PathOf("site"));
    EXPECT_EQ(OfferedFolder(PathOf("site/sub"), "/last"), PathOf("site/sub"));
    EXPECT_EQ(OfferedFolder(PathOf("site/sub/"), "/last"), PathOf("site/sub"));
    EXPECT_EQ(OfferedFolder("/", "/last"), "/");
    EXPECT_EQ(OfferedFolder("", "/last"), "/last");
}

TEST_F(FindResultsTemp, EachLinkOpensThePageItNamesWhateverBytesItsPathHolds) {
    const std::string names[] = {"x#frag.htm",      "sub#dir/in.htm",
                                 "back\\slash.htm", "cr\rand\nlf.htm",
                                 "100%.htm",        "50%41.htm",
                                 "q?x=1.htm",       "blank name.htm",
                                 "quo\"te.htm",     "<lt>&amp.htm",
                                 "\xe9t\xe9.htm",   "dot./in.htm",
                                 "$d!.htm",         std::string(200, 'n') + ".htm"};
    std::filesystem::create_directory(PathOf("sub#dir"));
    std::filesystem::create_directory(PathOf("dot."));
    std::vector<std::string> expected;
    for (const std::string& name : names) {
        WriteFile(name, "<title>" + name + "</title>the needle");
        expected.push_back(PathOf(name));
    }
    WriteFile("huge.htm", "needle");
    std::filesystem::resize_file(PathOf("huge.htm"), kPageFileLimit + 1);

    const FindInPagesRequest request{"needle", m_dir};
    std::vector<SearchFailure> unreadable;
    const std::vector<SearchHit> hits = SearchPages(m_dir, {"needle"}, nullptr, nullptr, 0, &unreadable);
    ASSERT_EQ(hits.size(), std::size(names));
    const std::string html = FindResultsPage(request, hits, "", unreadable);
    EXPECT_NE(html.find("1 page could not be searched"), std::string::npos);
    EXPECT_NE(html.find("huge.htm</i>: file too large"), std::string::npos);

    DocumentContent content;
    ParseDocument(content, html.data(), html.size());
    const std::string resultsUrl = FileUrlForPath("/home/ann/.cache/pellix/find-1.htm");
    std::vector<std::string> opened;
    for (const HtmlAnchor* a = content.anchorHead; a; a = a->next) {
        if (a->href.IsNull()) continue;
        // The link as the link code takes it: its href with its fragment.
        std::string whole = a->href.str();
        if (a->hrefFragment == 1 && !a->name.IsNull()) whole += a->name.view();
        const SplitLink split = SplitFragment(whole);
        EXPECT_EQ(split.fragment.value_or(""), ":~:text=needle") << whole;
        opened.push_back(LocalPathOfUrl(AbsoluteFileUrl(resultsUrl, split.page)));
    }
    FreeContent(content);
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected);
}

}  // namespace
