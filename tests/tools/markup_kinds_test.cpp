// Today's markup through pellix-tool, as a reader sees it: elements of
// today's HTML by their whole names, comments to their own close, SVG
// pictures (inline and in files) at their own size, frameset pages as
// lists of links. A small page each, with the layout's fields or the saved
// text (its first line, the page's URL, left out); each row went otherwise
// before its rule. Fixed metrics: normal text -12, bytes 6 wide, lines 15.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

struct MarkupCase {
    const char* name;
    const char* html;
    const char* args;      // the tool's arguments; the page is page.htm
    const char* expected;  // its standard output (for text, without the URL line)
};
void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MarkupKinds : public testing::TestWithParam<MarkupCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        test_support::WriteFile(
            m_folder.Path() / "pic.svg",
            "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "width=\"24\" height=\"16\"><rect width=\"24\" height=\"16\" fill=\"#00f\"/></svg>\n");
    }
    test_support::TempFolder m_folder{"pellix-markup"};
};

TEST_P(MarkupKinds, ToolOutput) {
    const MarkupCase& c = GetParam();
    test_support::WriteFile(m_folder.Path() / "page.htm", c.html);
    const test_support::ProcessRun run = test_support::RunTool(m_folder.Path(), c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string out = run.out;
    if (std::string(c.args).rfind("text ", 0) == 0) out.erase(0, out.find('\n') + 1);
    EXPECT_EQ(out, c.expected);
}

const MarkupCase kCases[] = {
    {"HeaderIsABlockNotTheHead", "a<header>b</header>c", "text page.htm", " a\nb\nc"},
    {"ArticleBreaksLinesAsADiv", "a<article>b</article>c", "text page.htm", " a\nb\nc"},
    {"PictureMakesNoParagraph", "a<picture>b</picture>c", "text page.htm", " abc"},
    {"ButtonTextIsNotBold", "<button>Go</button>", "layout page.htm --fields draws",
     "{\"draws\":[[\"text\",12,12,\"Go\",-12,400,0,0,\"#000000\"]]}\n"},
    {"EmbedIsNotEmphasis", "<embed src=x.swf>t", "layout page.htm --fields draws",
     "{\"draws\":[[\"text\",12,12,\"t\",-12,400,0,0,\"#000000\"]]}\n"},
    {"InsIsNotItalic", "<ins>t</ins>", "layout page.htm --fields draws",
     "{\"draws\":[[\"text\",12,12,\"t\",-12,400,0,0,\"#000000\"]]}\n"},
    {"CommentWithAddressShowsNothing", "<!-- Karl <karl@x.org> -->x", "text page.htm", " x"},
    {"CommentEndsAtBangClose", "<!-- a > b --!>x", "text page.htm", " x"},
    {"UnterminatedCommentHidesTheRest", "x<!-- y > z", "text page.htm", " x"},
    {"InlineSvgAtItsWidthAndHeight", "<svg width=100 height=50><rect width=10 height=10 /></svg>",
     "layout page.htm --fields images", "{\"images\":[[12,12,100,50]]}\n"},
    {"InlineSvgFromItsViewBox", "<svg viewBox=\"0 0 40 30\"><rect width=10 height=10 /></svg>",
     "layout page.htm --fields images", "{\"images\":[[12,12,40,30]]}\n"},
    {"InlineSvgWidthAndViewBoxGiveHeight", "<svg width=80 viewBox=\"0 0 40 30\"></svg>",
     "layout page.htm --fields images", "{\"images\":[[12,12,80,60]]}\n"},
    {"InlineSvgInPointsAndNoSize", "<svg width=30pt height=15pt></svg><svg></svg>",
     "layout page.htm --fields images", "{\"images\":[[12,12,40,20],[52,12,300,150]]}\n"},
    {"InlineSvgLabelsAreNoText",
     "a <svg width=10 height=10><text>label</text><path d=\"M0 0\"/><line/></svg> b", "text page.htm",
     " a b"},
    {"SvgFileAtItsSize", "<img src=pic.svg alt=P>", "layout page.htm --fields images",
     "{\"images\":[[12,12,24,16]]}\n"},
    {"FramesetListsItsFrames",
     "<frameset cols=\"20%,80%\"><frame src=toc.htm name=toc><frame src=main.htm title=\"Main\"><noframes>No "
     "frames.</noframes></frameset>",
     "text page.htm", "\ntoc (toc.htm)\nMain (main.htm)\nNo frames.\n"},
    {"FrameLinksHaveBoxes", "<frameset><frame src=toc.htm name=toc><frame src=main.htm></frameset>",
     "layout page.htm --fields anchors", "{\"anchors\":[[12,9,90,30,0],[12,27,60,48,0]]}\n"},
};
INSTANTIATE_TEST_SUITE_P(Pages, MarkupKinds, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MarkupCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
