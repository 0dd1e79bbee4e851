// The line and inline model over small pages, with the fixed metrics
// (normal text 6 pixels a byte on lines 18 high from (12, 12); headings 1
// font -26): nested inline styles, blocks that start list items and
// definitions, and what belongs to a link. The fixed-width font is made
// -10 high here, so that its runs can be told from normal text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "headless/headless_device_context.h"
#include "support/open_page.h"
#include "view/page_view.h"

namespace {

OpenPageOptions SmallFixedFont() {
    OpenPageOptions options;
    options.settings = [](AppSettings& settings) { settings.styleFonts[STYLE_FIXEDWIDTH].height = -10; };
    return options;
}

// Every text call of a full pass as "x,y:text h weight italic underline
// colour" (colour 0 black, 1 link blue).
std::vector<std::string> Draws(const std::string& html, int width) {
    OpenPageOptions options = SmallFixedFont();
    options.width = width;
    OpenPage page(html, options);
    page.View().Layout().relayoutPending = true;
    page.Context().ClearRecords();
    page.View().OnPaint(page.Context(), nullptr);
    std::vector<std::string> out;
    for (const DrawRecord& r : page.Context().Records()) {
        if (r.kind != DrawRecord::Kind::Text) continue;
        out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text + " " +
                      std::to_string(r.fontHeight) + " " + std::to_string(r.weight) + " " +
                      std::to_string(r.italic) + " " + std::to_string(r.underline) + " " +
                      (r.colour == MakeRgb(0, 0, 255) ? "1" : "0"));
    }
    return out;
}

struct LineCase {
    const char* name;
    const char* html;
    std::vector<std::string> draws;
    int width = 800;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class LineModel : public testing::TestWithParam<LineCase> {};

TEST_P(LineModel, DrawsExactly) {
    const LineCase& c = GetParam();
    EXPECT_EQ(Draws(c.html, c.width), c.draws);
}

const LineCase kNestedStyles[] = {
    // The heading's size (and weight) in the fixed-width face, and its end
    // back to the heading, not to body text.
    {"FixedWidthInHeading",
     "<h1><code>os</code> x</h1>y",
     {"12,48:os -26 400 0 0 0", "38,48:  -26 400 0 0 0", "51,48:x -26 400 0 0 0", "12,83:y -12 400 0 0 0"}},
    {"BoldFixedWidthInBoldHeading",
     "<h5><tt>a</tt>b</h5>",
     {"12,48:a -16 700 0 0 0", "20,48:b -16 700 0 0 0"}},
    // The end of an inner fixed-width tag returns to the outer one's font.
    {"FixedInFixed",
     "<code>a<tt>b</tt>c</code>d",
     {"12,14:a -10 400 0 0 0", "17,14:b -10 400 0 0 0", "22,14:c -10 400 0 0 0", "27,12:d -12 400 0 0 0"}},
    {"FixedInPreformatted",
     "<pre>a<code>b</code>c</pre>d",
     {"12,29:a -10 400 0 0 0", "17,29:b -10 400 0 0 0", "22,29:c -10 400 0 0 0", "27,27:  -12 400 0 0 0",
      "33,27:d -12 400 0 0 0"}},
    {"ItalicInItalic",
     "<i>a<var>b</var>c</i>d",
     {"12,12:a -12 400 1 0 0", "18,12:b -12 400 1 0 0", "24,12:c -12 400 1 0 0", "30,12:d -12 400 0 0 0"}},
    {"BoldInsideItalicAddsToIt",
     "<i>a<b>b</b>c</i>",
     {"12,12:a -12 400 1 0 0", "18,12:b -12 700 1 0 0", "24,12:c -12 400 1 0 0"}},
};
INSTANTIATE_TEST_SUITE_P(Styles, LineModel, testing::ValuesIn(kNestedStyles),
                         [](const auto& row) { return std::string(row.param.name); });

const LineCase kItems[] = {
    // A paragraph that starts an item adds no break: the marker stays on the
    // line of its text.
    {"ParagraphStartsAnItem",
     "<ul><li>\n<p>a</p>\n<li>b</ul>",
     {"32,30:*  -12 400 0 0 0", "44,30:  -12 400 0 0 0", "50,30:a -12 400 0 0 0", "32,48:*  -12 400 0 0 0",
      "44,48:  -12 400 0 0 0", "50,48:b -12 400 0 0 0"}},
    {"HeadingStartsAnItem",
     "<ol><li><h5>a</h5></ol>",
     {"32,30:1.  -16 700 0 0 0", "56,30:  -16 700 0 0 0", "64,30:a -16 700 0 0 0"}},
    {"SecondParagraphInAnItemBreaks",
     "<ul><li><p>a<p>b</ul>",
     {"32,30:*  -12 400 0 0 0", "44,30:  -12 400 0 0 0", "50,30:a -12 400 0 0 0", "32,66:b -12 400 0 0 0"}},
    // A definition holding a paragraph: its text on the definition's line,
    // and the next term a paragraph below it, not glued under it.
    {"ParagraphInDefinition",
     "<dl><dt>t<dd><p>d</p><dt>u<dd>e</dl>",
     {"12,30:t -12 400 0 0 0", "32,48:d -12 400 0 0 0", "12,84:u -12 400 0 0 0", "32,102:e -12 400 0 0 0"}},
    // Paragraphs each in a DIV: one blank line between them, as between
    // paragraphs; after a line break a paragraph still leaves two.
    {"ParagraphsInDivisions",
     "x<div><p>a</p></div>\n<div><p>b</p></div><center><p>c</p></center>d<br><p>e",
     {"12,12:x -12 400 0 0 0", "12,48:a -12 400 0 0 0", "12,84:b -12 400 0 0 0", "397,120:c -12 400 0 0 0",
      "12,138:d -12 400 0 0 0", "12,192:e -12 400 0 0 0"}},
    // A table of contents of nested definition lists: each level one step
    // further in, no blank line where a nested list starts or ends.
    {"NestedDefinitionLists",
     "<dl><dt>a<dd><dl><dt>b<dd><dl><dt>c</dl><dt>d</dl><dt>e</dl>f",
     {"12,30:a -12 400 0 0 0", "32,48:b -12 400 0 0 0", "52,66:c -12 400 0 0 0", "32,84:d -12 400 0 0 0",
      "12,102:e -12 400 0 0 0", "12,120:f -12 400 0 0 0"}},
    {"TextAroundANestedDefinitionList",
     "<dl><dt>a<dd>x<dl><dt>b<dd>c</dl>y</dl>",
     {"12,30:a -12 400 0 0 0", "32,48:x -12 400 0 0 0", "32,66:b -12 400 0 0 0", "52,84:c -12 400 0 0 0",
      "32,102:y -12 400 0 0 0"}},
    // No stray marker where a nested list starts after the item's link, and
    // the next item goes on right below the nested list.
    {"NestedListAfterLink",
     "<ul><li><a href=x>p</a><ul>\n<li>n</ul>\n<li>q</ul>",
     {"32,30:*  -12 400 0 0 0", "44,30:  -12 400 0 0 0", "50,30:p -12 400 0 1 1", "52,48:*  -12 400 0 0 0",
      "64,48:  -12 400 0 0 0", "70,48:n -12 400 0 0 0", "32,66:*  -12 400 0 0 0", "44,66:  -12 400 0 0 0",
      "50,66:q -12 400 0 0 0"}},
    {"NestedListsEndingTogether",
     "<ul><li>a<ul><li>b<ul><li>c</ul></ul><li>d</ul>e",
     {"32,30:*  -12 400 0 0 0", "44,30:  -12 400 0 0 0", "50,30:a -12 400 0 0 0", "52,48:*  -12 400 0 0 0",
      "64,48:  -12 400 0 0 0", "70,48:b -12 400 0 0 0", "72,66:*  -12 400 0 0 0", "84,66:  -12 400 0 0 0",
      "90,66:c -12 400 0 0 0", "32,84:*  -12 400 0 0 0", "44,84:  -12 400 0 0 0", "50,84:d -12 400 0 0 0",
      "12,102:e -12 400 0 0 0"}},
};
INSTANTIATE_TEST_SUITE_P(Items, LineModel, testing::ValuesIn(kItems),
                         [](const auto& row) { return std::string(row.param.name); });

const LineCase kLinks[] = {
    // The blank before a link and an item's marker are drawn as the text
    // before the link: not blue, not underlined.
    {"BlankBeforeLink",
     "see <b><a href=x>the os</a></b>.",
     {"12,12:see -12 400 0 0 0", "30,12:  -12 700 0 0 0", "36,12:the os -12 700 0 1 1",
      "72,12:. -12 400 0 0 0"}},
    {"MarkerBeforeLink",
     "<ol><li><a href=x>a</a></ol>",
     {"32,30:1.  -12 400 0 0 0", "50,30:  -12 400 0 0 0", "56,30:a -12 400 0 1 1"}},
};
INSTANTIATE_TEST_SUITE_P(Links, LineModel, testing::ValuesIn(kLinks),
                         [](const auto& row) { return std::string(row.param.name); });

// Lines between x 12 and the wrap limit 788 (800 wide), 48 (60 wide).
const LineCase kAlignment[] = {
    {"Center", "<center>ab</center>c", {"394,12:ab -12 400 0 0 0", "12,30:c -12 400 0 0 0"}},
    {"RightParagraphEndsAtTheNextOne",
     "<p align=right>ab<p>c",
     {"776,48:ab -12 400 0 0 0", "12,84:c -12 400 0 0 0"}},
    // The end tag breaks no line: its line keeps the alignment it began
    // with, the next one has the alignment around the paragraph.
    {"RightParagraphEndsAtItsEndTag",
     "<p align=RIGHT>ab</p>c<br>d",
     {"770,48:ab -12 400 0 0 0", "782,48:c -12 400 0 0 0", "12,66:d -12 400 0 0 0"}},
    {"CentredHeading", "<h1 align=center>ab</h1>c", {"387,48:ab -26 400 0 0 0", "12,83:c -12 400 0 0 0"}},
    // Each end returns to the alignment around its start.
    {"NestedBlocks",
     "<div align=right><center>a</center>b</div>c",
     {"397,12:a -12 400 0 0 0", "782,30:b -12 400 0 0 0", "12,48:c -12 400 0 0 0"}},
    {"UnknownValueKeepsTheAlignmentAround", "<center><p align=top>a</center>", {"397,48:a -12 400 0 0 0"}},
    // Every line of a wrapped run is centred by its own width, its trailing
    // blank left out: "aaa" (18) in 36 pixels.
    {"WrappedLines", "<center>aaa bbb</center>", {"21,12:aaa  -12 400 0 0 0", "21,30:bbb -12 400 0 0 0"}, 60},
    // A list item's marker moves with its line.
    {"CentredItem",
     "<center><ul><li>a</ul></center>",
     {"398,30:*  -12 400 0 0 0", "410,30:  -12 400 0 0 0", "416,30:a -12 400 0 0 0"}},
};
INSTANTIATE_TEST_SUITE_P(Alignment, LineModel, testing::ValuesIn(kAlignment),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
