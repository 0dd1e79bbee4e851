// The files live reload watches for a page of many pictures, each listed
// once in the order the page names them.
//
// No timing: at this size the list is made in a fraction of a second, while
// a search of the list so far for each picture, as before, took two minutes and
// so meets this executable's short time-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "view/live_reload.h"

namespace {

TEST(LiveReloadFiles, HalfAMillionPicturesAreListedEachOnceWithoutSearchingTheList) {
    constexpr int kPictures = 500'000;
    std::string html = "<title>Pictures</title>\n";
    for (int i = 0; i < kPictures; ++i) html += "<img src=\"p" + std::to_string(i) + ".gif\">";
    html += "<img src=\"p7.gif\"><img src=\"p0.gif\">";  // named again: listed once
    DocumentContent content;
    ASSERT_EQ(ParseDocument(content, html.data(), html.size()), 1);
    const std::vector<std::string> files = PageFiles(content, "/site/page.htm", "file:///site/page.htm");
    ASSERT_EQ(files.size(), size_t(kPictures) + 1);
    EXPECT_EQ(files[0], "/site/page.htm");
    EXPECT_EQ(files[1], "/site/p0.gif");
    EXPECT_EQ(files[8], "/site/p7.gif");
    EXPECT_EQ(files.back(), "/site/p" + std::to_string(kPictures - 1) + ".gif");
}

}  // namespace
