// Table grids: cell positions with the fixed metrics (every byte 6 wide,
// lines 18 high), repaints that agree with full passes inside and around
// tables, print, and hostile tables in bounded time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless/headless_clipboard.h"
#include "layout_harness.h"
#include "platform/command_ids.h"
#include "view/selection.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every band of every scroll position draws what a full pass draws there.
void ExpectRepaintsAgree(const std::string& html, int width = 800) {
    const int height = 600;
    LayoutHarness harness(html, width, height);
    harness.Full(0);
    const int32_t range = harness.View().Layout().maxScrollY;
    int previous = 0;
    for (int i = 0; i <= 40; ++i) {
        const int scrollY = int(int64_t(range) * i / 40);
        const int scrollX = i % 3 == 2 ? 36 : 0;
        const std::vector<DrawRecord> reference = harness.Full(scrollY, scrollX);
        harness.Full(previous);
        const int uncovered = std::clamp(scrollY - previous, 1, height);
        const ViewRect bands[] = {{0, height - uncovered, width, height},
                                  {0, height / 3, width, height / 3 + 90},
                                  {0, 0, width, height}};
        for (const ViewRect& band : bands) {
            const std::vector<std::string> want = Within(reference, band);
            const std::vector<std::string> got = Within(harness.Repaint(band, scrollY, scrollX), band);
            size_t k = 0;
            while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
            ASSERT_EQ(got.size(), want.size())
                << "scroll " << scrollY << " band " << band.top << " first difference " << k << ": "
                << (k < got.size() ? got[k] : "-") << " vs " << (k < want.size() ? want[k] : "-");
            ASSERT_EQ(got, want) << "scroll " << scrollY << " band " << band.top << " first difference " << k
                                 << ": " << got[k] << " vs " << want[k];
        }
        previous = scrollY;
    }
}

struct GridCase {
    const char* name;
    const char* html;
    std::vector<std::string> texts;  // "x,y:text" of every text drawn
};
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

std::vector<std::string> Texts(const std::vector<DrawRecord>& records) {
    std::vector<std::string> out;
    for (const DrawRecord& r : records)
        if (r.kind == DrawRecord::Kind::Text) out.push_back(Brief(r));
    return out;
}

class Grid : public testing::TestWithParam<GridCase> {};
TEST_P(Grid, PlacesCells) {
    LayoutHarness page(GetParam().html);
    EXPECT_EQ(Texts(page.Full()), GetParam().texts);
}

// With the defaults (cellspacing 2, cellpadding 1, no border) a table at
// (12, 12) has its first cell's content at (15, 15); a cell is its widest
// content plus 2 wide, a row its tallest cell plus 2 high.
const GridCase kGrids[] = {
    {"ColumnsLineUp",
     "<table><tr><td>a<td>bbb<tr><td>cccc<td>d</table>x",
     {"15,15:a", "43,15:bbb", "15,37:cccc", "43,37:d", "12,58:x"}},
    {"SpanWidensItsColumnsEvenly",
     "<table><tr><td colspan=2>wide wide<tr><td>a<td>b</table>",
     {"15,15:wide wide", "15,37:a", "44,37:b"}},
    {"RowSpanCentresDown",
     "<table><tr><td rowspan=2>r<td>a<tr><td>b</table>",
     {"15,26:r", "25,15:a", "25,37:b"}},
    {"VAlignTopAndBottom",
     "<table><tr><td>a<br>b<td valign=top>t<td valign=bottom>u<td>m</table>",
     {"15,15:a", "15,33:b", "25,15:t", "35,33:u", "45,24:m"}},
    {"TableWidthInPixels", "<table width=200><tr><td>a<td>b</table>", {"15,15:a", "114,15:b"}},
    {"TableWidthInPercent", "<table width=50%><tr><td>a<td>b</table>", {"15,15:a", "208,15:b"}},
    {"CellWidthKeepsItsColumn", "<table><tr><td width=100>a<td>b</table>", {"15,15:a", "119,15:b"}},
    {"PaddingAndSpacing",
     "<table cellpadding=5 cellspacing=0><tr><td>a<td>b</table>",
     {"17,17:a", "33,17:b"}},
    {"CellAlignment",
     "<table width=100><tr><td align=right>ab<tr><td align=center>c</table>",
     {"97,15:ab", "59,37:c"}},
    {"RowAlignmentGoesToItsCells", "<table width=100><tr align=right><td>ab</table>", {"97,15:ab"}},
    {"HeaderCellsBoldAndCentred",
     "<table><tr><th>h<td>wide<tr><td>wide<th>h</table>",
     {"24,15:h", "43,15:wide", "15,37:wide", "52,37:h"}},
    {"CaptionAbove", "<table><caption>cap</caption><tr><td>a</table>", {"12,12:cap", "15,33:a"}},
    {"CaptionCentred", "<table><caption>c</caption><tr><td>abcdef</table>", {"30,12:c", "15,33:abcdef"}},
    {"WordsWrapInTheirCell",
     "<table width=100><tr><td>one two three four<td>x</table>",
     {"15,15:one two three ", "15,33:four", "103,24:x"}},
    // A block that starts a cell adds no break before it.
    {"ListInACell",
     "<table><tr><td><ul><li>item</ul><td>b</table>",
     {"35,15:* ", "47,15: ", "53,15:item", "81,15:b"}},
    {"PreInACell",
     "<table><tr><td><pre>a\n  bb</pre><td>c</table>",
     {"15,15:a", "15,33: ", "21,33: ", "27,33:bb", "43,24:c"}},
    {"NestedTableInItsCell",
     "<table><tr><td><table><tr><td>a<td>b</table><td>c</table>",
     {"18,18:a", "28,18:b", "41,18:c"}},
    {"ParagraphsInACell", "<table><tr><td><p>one<p>two<td>b</table>", {"15,15:one", "15,51:two", "37,33:b"}},
    {"CentredTable", "<table align=center><tr><td>ab</table>", {"394,15:ab"}},
    // Outside a table a cell's gap stands for the blank before its first
    // run only: what follows a picture or a line break keeps its blank.
    {"GapGoesToTheFirstRunOnly",
     "x<td><img src=nope.gif alt=P>y",
     {"12,12:x", "30,12:P", "36,12: ", "42,12:y"}},
    {"GapEndsWithTheLine", "q<th><br><ol>z</ol>", {"12,12:q", "12,30: ", "18,30:z"}},
};
INSTANTIATE_TEST_SUITE_P(Tables, Grid, testing::ValuesIn(kGrids));

TEST(Grid, BorderDrawsTheFrameAndEveryCell) {
    LayoutHarness page("<table border=1 cellspacing=0><tr><td>a<td>b</table>");
    std::vector<std::string> lines;
    for (const DrawRecord& r : page.Full())
        if (r.kind == DrawRecord::Kind::Line) lines.push_back(Brief(r));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "line 12,12-33,12 black", "line 33,12-33,35 black", "line 33,35-12,35 black",
                         "line 12,35-12,12 black", "line 13,13-22,13 black", "line 22,13-22,34 black",
                         "line 22,34-13,34 black", "line 13,34-13,13 black", "line 23,13-32,13 black",
                         "line 32,13-32,34 black", "line 32,34-23,34 black", "line 23,34-23,13 black"}));
}

// A table wider than the window makes the page that wide (the horizontal
// scroll bar's range).
TEST(Grid, WideTableWidensThePage) {
    std::string html = "<table><tr>";
    for (int i = 0; i < 200; ++i) html += "<td>cell";
    LayoutHarness page(html + "</table>");
    page.Full();
    EXPECT_EQ(page.View().Layout().pageWidth, 12 + 2 + 200 * (26 + 2));
}

// Copy gives a table's cells with tabs between them and its rows on lines
// of their own (a cell of two lines keeps its line end).
TEST(Grid, CopyGivesTabsBetweenCells) {
    LayoutHarness page("x<table><tr><th>a<th>b<tr><td>one two<td>c<br>d<tr><td>e<td>f</table>y");
    page.Full(0);
    HeadlessClipboard clipboard;
    page.SetClipboard(&clipboard);
    page.View().OnCommand(ID_EDIT_SELECT_ALL);
    ASSERT_TRUE(page.View().Selection().Copy());
    EXPECT_EQ(clipboard.text, "x\n\na\tb\none two\tc\nd\ne\tf\n\ny");
}

// The measuring walks leave no trace in the page's records: a link of
// three words on one line of its cell has that line's box and does not
// span lines (the narrowest walk put each word on a line of its own).
TEST(Grid, LinkBoxesAreTheCellsOwn) {
    LayoutHarness page("<table><tr><td>a<td><a href=x.htm>one two three</a></table>");
    page.Full(0);
    const HtmlAnchor* link = page.Document().anchorHead;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->spansLines, 0);
    EXPECT_EQ(link->x1, 25);
    EXPECT_EQ(link->x2, 25 + 13 * 6);
}

// Pages of tables of every kind: repaints draw what full passes draw.
TEST(TableRepaints, AgreeWithFullPasses) {
    std::string html = "<h1>Tables</h1>";
    for (int t = 0; t < 12; ++t) {
        html += "<p>before table " + std::to_string(t);
        html += t % 2 ? "<table border=1 cellpadding=3>" : "<table width=90%>";
        if (t % 3 == 0) html += "<caption>caption of the table</caption>";
        for (int r = 0; r < 20; ++r) {
            html += "<tr" + std::string(r % 4 == 0 ? " valign=top" : "") + ">";
            html += r % 5 == 0 ? "<th>header" : "<td>row " + std::to_string(r);
            html += "<td" + std::string(r % 6 == 0 ? " rowspan=2" : "") + ">";
            for (int w = 0; w < (r * 7 + t) % 60; ++w) html += w % 9 ? "word " : "<b>bold</b> ";
            if (r % 7 == 3) html += "<ul><li>one<li>two</ul><pre>pre\n  text</pre>";
            if (r % 8 == 5) html += "<table border=1><tr><td>inner<td>cells<tr><td colspan=2>wide</table>";
            html += "<td align=right><a href=x.htm>link " + std::to_string(r) + "</a>";
        }
        html += "</table>after";
    }
    ExpectRepaintsAgree(html);
    ExpectRepaintsAgree(html, 300);
}

TEST(TableRepaints, DebugPage) {
    const char* path = std::getenv("TABLE_PAGE");
    if (!path) GTEST_SKIP();
    ExpectRepaintsAgree(ReadFile(path));
}

}  // namespace
