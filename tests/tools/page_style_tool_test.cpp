// The page's styles through pellix-tool: what a local sheet, a style
// element or a style attribute hides is left out of text (and --no-style
// keeps it), the screen's width decides the width rules, and a page without
// styles gives the same output both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PageStyleTool : public TempDirTest {
protected:
    std::string Text(const std::string& args) {
        const test_support::ProcessRun run = test_support::RunTool(m_dir, "text " + args);
        EXPECT_EQ(run.status, 0) << args << ": " << run.err;
        return run.out;
    }
};

TEST_F(PageStyleTool, TextLeavesOutWhatTheSheetsHide) {
    WriteFile("look.css", "@import url(more.css);\n.nav { display: none }\n");
    WriteFile("more.css", "@media (max-width: 600px) { .wide { display: none } }\n");
    WriteFile("page.htm",
              "<html><head><link rel=stylesheet href=look.css><style>.g{visibility:hidden}</style></head>"
              "<body><div class=nav>Menu</div><p>Kept <span class=g>ghost</span> words</p>"
              "<p class=wide>Wide</p><p style='display:none'>Attr</p></body></html>");
    const std::string shown = Text("page.htm");
    EXPECT_NE(shown.find("Kept words"), std::string::npos) << shown;
    for (const char* word : {"Menu", "ghost", "Attr"}) EXPECT_EQ(shown.find(word), std::string::npos) << word;
    EXPECT_NE(shown.find("Wide"), std::string::npos);
    EXPECT_EQ(Text("--width 500 page.htm").find("Wide"), std::string::npos);
    const std::string all = Text("page.htm --no-style");
    for (const char* word : {"Menu", "ghost", "Attr", "Wide"})
        EXPECT_NE(all.find(word), std::string::npos) << word;
}

// Print reads the print rules: what only the screen shows is left off the
// paper, and what only the paper shows is printed.
TEST_F(PageStyleTool, PrintFollowsThePrintRules) {
    if (!fs::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    WriteFile("p.htm",
              "<style>@media print{.s{display:none}} @media screen{.p{display:none}}</style>"
              "<p>Both <span class=s>ScreenOnly</span> <span class=p>PaperOnly</span> end</p>");
    for (const bool noStyle : {false, true}) {
        const test_support::ProcessRun print =
            test_support::RunTool(m_dir, std::string("print p.htm p.pdf") + (noStyle ? " --no-style" : ""));
        ASSERT_EQ(print.status, 0) << print.err;
        const test_support::ProcessRun text =
            test_support::RunCommand("pdftotext " + test_support::ShellQuoted(PathOf("p.pdf")) + " -");
        EXPECT_NE(text.out.find("PaperOnly"), std::string::npos) << text.out;
        EXPECT_EQ(text.out.find("ScreenOnly") != std::string::npos, noStyle) << text.out;
    }
}

// A page without any style sheet is shown as before: both ways alike.
TEST_F(PageStyleTool, PagesWithoutStylesGiveTheSameOutputBothWays) {
    const fs::path site = fs::path(PELLIX_SOURCE_DIR) / "examples/site";
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(site)) {
        if (entry.path().extension() != ".htm") continue;
        const std::string page = test_support::ShellQuoted(entry.path().string());
        EXPECT_EQ(Text(page), Text(page + " --no-style")) << page;
        const test_support::ProcessRun a = test_support::RunTool(m_dir, "layout --metrics fixed " + page);
        const test_support::ProcessRun b =
            test_support::RunTool(m_dir, "layout --metrics fixed --no-style " + page);
        EXPECT_EQ(a.out, b.out) << page;
        ++pages;
    }
    EXPECT_GT(pages, 3);
}

// A styled documentation page with --no-style is the page with its style
// elements and sheet links taken out.
TEST_F(PageStyleTool, NoStyleIsThePageWithoutItsSheets) {
    const std::vector<std::string> pages = {"/usr/share/doc/python3.11/html/about.html",
                                            "/usr/share/doc/python3.11/html/library/os.path.html"};
    int compared = 0;
    for (const std::string& path : pages) {
        if (!fs::exists(path)) continue;
        std::string bytes = Slurp(path);
        bytes = std::regex_replace(bytes, std::regex("<style[^>]*>[^<]*</style>"), "");
        bytes = std::regex_replace(bytes, std::regex("<link rel=\"stylesheet\"[^>]*>"), "");
        WriteFile("bare.html", bytes);
        const std::string quoted = test_support::ShellQuoted(path);
        const std::string noStyle = Text(quoted + " --no-style");
        // The first line is the page's URL.
        auto body = [](const std::string& t) { return t.substr(t.find('\n')); };
        EXPECT_EQ(body(noStyle), body(Text("bare.html"))) << path;
        EXPECT_NE(body(Text(quoted)), body(noStyle)) << path;
        ++compared;
    }
    if (compared == 0) GTEST_SKIP() << "python3.11-doc is not installed";
}

}  // namespace
