// pellix-tool layout and render, run as processes in a fresh directory
// (no pellix.ini there, so the default fonts apply).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

class ToolLayout : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }

    // Runs the tool in the directory; returns its exit status, output in *out.
    int Run(const std::string& html, const std::string& args, std::string* out) {
        test_support::WriteFile(m_dir / "page.htm", html);
        const test_support::ProcessRun run = test_support::RunTool(m_dir, args);
        *out = run.out;
        return run.status;
    }

    test_support::TempFolder m_folder{"pellix-layout"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

TEST_F(ToolLayout, PrintsTheChosenFields) {
    std::string out;
    ASSERT_EQ(Run("a <a href=x>\xe9</a>", "layout page.htm --fields maxScrollY,anchors,draws", &out), 0);
    // The blank before the link is drawn as the text before it.
    EXPECT_EQ(out,
              "{\"maxScrollY\":1,\"anchors\":[[24,9,30,30,0]],\"draws\":[[\"text\",12,12,\"a\",-12,400,0,0,"
              "\"#000000\"],"
              "[\"text\",18,12,\" "
              "\",-12,400,0,0,\"#000000\"],[\"text\",24,12,\"\\u00e9\",-12,400,0,1,\"#0000ff\"]]}\n");
}

TEST_F(ToolLayout, ElementsAreDocumentCoordinates) {
    std::string out;
    ASSERT_EQ(Run("a<br>b", "layout page.htm --scroll 10 --width 300 --fields elements", &out), 0);
    EXPECT_EQ(out, "{\"elements\":[[12,0,12,12,12],[18,0,12,12,30],[12,0,30,30,30]]}\n");
}

TEST_F(ToolLayout, BadUsageAndMissingFile) {
    std::string out;
    EXPECT_EQ(Run("a", "layout missing.htm", &out), 2);
    EXPECT_EQ(Run("a", "layout page.htm --metrics exact", &out), 2);
    EXPECT_EQ(Run("a", "layout page.htm --fields nothing", &out), 2);
}

}  // namespace

TEST_F(ToolLayout, FragmentScrollsWhereFollowingItPutsThePage) {
    // Twenty paragraphs (36 pixels each) before the heading: its id target
    // sits on the heading's line, and the page scrolls to bring that line 12
    // pixels below the top. A named anchor and an id both count; the first
    // target of that name in page order wins.
    std::string page;
    for (int i = 0; i < 20; ++i) page += "<p>x";
    page += "<h2 id=\"sec\">Section</h2><a name=\"sec\">later</a>";
    for (int i = 0; i < 20; ++i) page += "<p>y";
    std::string out;
    ASSERT_EQ(Run(page, "layout page.htm --fragment sec --fields scrollY", &out), 0);
    // Pen at 12 + 20 * 36 = 732, heading start 2 * 18 below: 768, its line
    // height 30 (24-pixel font + 6): y1 = 768 - 30 / 5 = 762; 762 - 12.
    EXPECT_EQ(out, "{\"scrollY\":750}\n");
    ASSERT_EQ(Run(page, "layout page.htm --fragment missing --fields scrollY", &out), 0);
    EXPECT_EQ(out, "{\"scrollY\":0}\n");
    // Without --fragment there is no scrollY member.
    ASSERT_EQ(Run(page, "layout page.htm --fields scrollY", &out), 0);
    EXPECT_EQ(out, "{}\n");
}

TEST_F(ToolLayout, TargetsGetEmptyBoxesLinksTheirOwn) {
    std::string out;
    ASSERT_EQ(Run("<a name=n>place</a> <a href=x>link</a>", "layout page.htm --fields anchors", &out), 0);
    EXPECT_EQ(out, "{\"anchors\":[[12,9,12,9,0],[48,9,72,30,0]]}\n");
}
