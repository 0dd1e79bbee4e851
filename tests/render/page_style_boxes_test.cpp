// The boxes the page's styles give blocks, as the view lays them out:
// margins and padding narrow the lines and space them, adjoining margins
// collapse, borders and backgrounds are drawn under the block's lines, a
// width narrows the block (centred by auto margins), text-indent moves the
// first line, and repaints draw what the full pass drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "layout_harness.h"
#include "support/open_page.h"

namespace {

std::string Page(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}

// Full passes at several scroll positions, each compared with repaints of
// bands at that position (made after a full pass elsewhere).
void ExpectExactRepaints(LayoutHarness& page, int width, int height) {
    page.Full(0);
    const int32_t range = page.View().Layout().maxScrollY;
    for (int scrollY : {0, range / 3 + 7, range / 2, range}) {
        const std::vector<DrawRecord> reference = page.Full(scrollY);
        page.Full(scrollY == 0 ? range : 0);
        for (const ViewRect& band : {ViewRect{0, 0, width, height}, ViewRect{0, 100, width, 260},
                                     ViewRect{0, height - 40, width, height}}) {
            const std::vector<std::string> want = Within(reference, band);
            const std::vector<std::string> got = Within(page.Repaint(band, scrollY), band);
            std::size_t k = 0;
            while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
            ASSERT_EQ(got.size(), want.size())
                << "scroll " << scrollY << " band " << band.top << "-" << band.bottom
                << " first difference at " << k << ": " << (k < got.size() ? got[k] : "-") << " / "
                << (k < want.size() ? want[k] : "-");
            ASSERT_EQ(got, want) << "scroll " << scrollY << " band " << band.top << "-" << band.bottom
                                 << " first difference at " << k << ": " << got[k] << " / " << want[k];
        }
    }
}

// "x,y:text" for text, "fill x,y wxh #rrggbb" for a fill.
std::vector<std::string> Drawn(const std::vector<DrawRecord>& records) {
    std::vector<std::string> out;
    for (const DrawRecord& r : records) {
        if (r.kind == DrawRecord::Kind::Text && r.text != " ")
            out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text);
        if (r.kind == DrawRecord::Kind::Fill)
            out.push_back("fill " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                          std::to_string(r.width) + "x" + std::to_string(r.height) + " " +
                          ColourHex(r.colour));
    }
    return out;
}

// One row per property and value: a small page and draws of its full pass
// (the fixed metrics: lines 18 high, every byte 6 wide, the page's lines
// from x 12 to 788, the first at y 12).
TEST(PageStyleBoxes, PropertiesOfBlocks) {
    struct Case {
        const char* name;
        std::string style;
        std::string body;
        std::vector<std::string> drawn;  // each among the draws
    };
    const std::vector<Case> cases = {
        {"margin narrows the lines from both sides",
         "div{margin:0 100px}",
         "<div>" + std::string(40, 'a') + " " + std::string(80, 'b') + "</div>",
         {"112,12:" + std::string(40, 'a') + " ", "112,30:" + std::string(80, 'b')}},
        {"padding moves the first line down and in",
         "div{padding:10px 20px}",
         "<div>text</div>",
         {"32,22:text"}},
        {"a page margin replaces the blank line of a paragraph",
         "p{margin:0}",
         "<p>one</p><p>two</p>",
         {"12,12:one", "12,30:two"}},
        {"adjoining margins collapse to the larger",
         "p{margin:10px 0}",
         "<p>one</p><p>two</p>",
         {"12,22:one", "12,50:two"}},
        {"a bottom margin goes below the line the next item breaks to",
         "li{margin-bottom:8px}",
         "<ul><li>one<li>two</ul>",
         {"32,30:* ", "50,30:one", "50,56:two"}},
        {"a term after a nested list's margin takes the line the margin ends on",
         "dl dl{margin-bottom:15px}",
         "<dl><dt>a<dd><dl><dt>b<dd>c</dl><dl><dt>d<dd>e</dl></dl>",
         {"52,66:c", "32,99:d"}},
        {"auto margins centre a block of a width",
         "div{width:200px;margin:0 auto}",
         "<div>mid</div>",
         {"300,12:mid"}},
        {"max-width narrows the wrap limit",
         "div{max-width:120px}",
         "<div>aaaa bbbb cccc dddd eeee</div>",
         {"12,12:aaaa bbbb cccc dddd ", "12,30:eeee"}},
        {"a narrow width is kept", "div{width:30px}", "<div>aaaa bbbb</div>", {"12,12:aaaa ", "12,30:bbbb"}},
        {"nested margins leave the lines some room",
         "div{margin-left:150px}",
         "<div><div><div><div><div><div>deep</div></div></div></div></div></div>",
         {"692,12:deep"}},
        {"a percentage is of the containing block's width",
         "div{margin-left:50%}",
         "<div>half</div>",
         {"400,12:half"}},
        {"a negative margin goes no further than the page",
         "div{margin-left:-50px}",
         "<div>edge</div>",
         {"12,12:edge"}},
        {"a background fills the block under its lines",
         "div{background-color:#ff0000}",
         "<div>red<br>two</div>",
         {"fill 12,12 776x36 #ff0000", "12,12:red", "12,30:two"}},
        {"a solid border is drawn on each side, the lines inside it",
         "div{border:3px solid #00ff00}",
         "<div>in</div>",
         {"fill 12,12 776x3 #00ff00", "fill 785,12 3x24 #00ff00", "fill 12,33 776x3 #00ff00",
          "fill 12,12 3x24 #00ff00", "15,15:in"}},
        {"a dashed border is drawn in dashes",
         "div{border-top:2px dashed #0000ff}",
         "<div>x</div>",
         {"fill 12,12 6x2 #0000ff", "fill 22,12 6x2 #0000ff"}},
        {"a dotted border is drawn in dots",
         "div{border-top:2px dotted #0000ff}",
         "<div>x</div>",
         {"fill 12,12 2x2 #0000ff", "fill 16,12 2x2 #0000ff"}},
        {"text-indent moves the first line only",
         "p{text-indent:30px;margin:0}",
         "<p>" + std::string(60, 'a') + " " + std::string(120, 'b') + "</p>",
         {"42,12:" + std::string(60, 'a') + " ", "12,30:" + std::string(120, 'b')}},
        {"a table cell keeps its background and border inside its box",
         "td{background-color:#ffff00;border:1px solid #000080}",
         "<table><tr><td>cell</table>",
         {"fill 14,14 26x20 #ffff00", "fill 14,14 26x1 #000080"}},
    };
    for (const Case& c : cases) {
        LayoutHarness page(Page(c.style, c.body));
        const std::vector<std::string> drawn = Drawn(page.Full());
        for (const std::string& want : c.drawn)
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), want), drawn.end())
                << c.name << ": no " << want << " among\n"
                << testing::PrintToString(drawn);
    }
}

// Text inside a shaded block is drawn on the block's colour; without
// the page's styles the same page draws no box at all.
TEST(PageStyleBoxes, TextCellsTakeTheBlockBackgroundAndNoStyleDrawsNone) {
    const std::string html = Page("pre{background-color:#ffffff;padding:4px;border:1px solid #808080}",
                                  "<p>before<pre>code</pre>");
    LayoutHarness styled(html);
    bool found = false;
    for (const DrawRecord& r : styled.Full())
        if (r.kind == DrawRecord::Kind::Text && r.text == "code") {
            found = true;
            EXPECT_EQ(r.background, MakeRgb(255, 255, 255));
        }
    EXPECT_TRUE(found);
    const auto plainHtml = "<html><head></head><body><p>before<pre>code</pre></body></html>";
    LayoutHarness plain(plainHtml);
    OpenPageOptions options;
    options.settings = [](AppSettings& s) { s.pageStyle = 0; };
    OpenPage noStyle(html, options);
    noStyle.View().Layout().relayoutPending = true;
    noStyle.Context().ClearRecords();
    noStyle.View().OnPaint(noStyle.Context(), nullptr);
    EXPECT_EQ(DrawRecordsLog(noStyle.Context().Records()), DrawRecordsLog(plain.Full()));
}

TEST(PageStyleBoxes, RepaintsDrawWhatTheFullPassDrew) {
    // Boxes across many snapshot intervals and tile rows: a shaded block
    // that runs over several windows, nested boxes, dashed and dotted
    // borders, boxes in grid cells and blocks that close implicitly.
    std::string body = "<div class=long>";
    for (int i = 0; i < 90; ++i) {
        body += "<p class=" + std::string(i % 3 == 0 ? "n" : "m") + ">Line " + std::to_string(i) +
                " of words that wrap over the narrowed lines of the box they stand in, more or less";
        if (i % 9 == 0) body += "<pre class=code>code " + std::to_string(i) + "\nline two</pre>";
        if (i % 20 == 0)
            body += "<table border=1><tr><td><div class=cell>cell text " + std::to_string(i) +
                    "</div><td>plain<tr><td colspan=2><p class=n>row two</table>";
        if (i % 30 == 0) body += "</div><div class=long>";
    }
    body += "</div>";
    LayoutHarness page(Page(".long{background-color:#eef;margin:4px 20px;padding:3px;border:2px solid #00c}"
                            ".n{margin:0 0 6px;border-left:5px dotted red;padding-left:4px;text-indent:2em}"
                            ".m{max-width:300px;margin:2px auto;background:#ffd}"
                            ".code{background:#efc;border:1px dashed #888;padding:5px}"
                            ".cell{border:3px solid green;background:#cfc;margin:2px}",
                            body),
                       600, 400);
    ExpectExactRepaints(page, 600, 400);
}

TEST(PageStyleBoxes, DebugRealPage) {
    const char* path = std::getenv("PELLIX_BOX_PAGE");
    if (!path) GTEST_SKIP();
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    LayoutHarness page(s.str(), 1024, 710);
    ExpectExactRepaints(page, 1024, 710);
}

}  // namespace
