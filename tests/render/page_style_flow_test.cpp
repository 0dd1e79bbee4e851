// How the page's styles change the flow, as the view lays it out and as
// Save as text writes it: display turns inline kinds into blocks and block
// kinds into inline flow, list-style-type picks the list markers, and
// repaints draw what the full pass drew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "doc/save_ascii.h"
#include "headless/headless_device_context.h"
#include "styled_page.h"
#include "support/open_page.h"
#include "view/page_view.h"

namespace {

using FlowPage = StyledPage;

std::string Styled(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}
std::string Plain(const std::string& body) {
    return "<html><head></head><body>" + body + "</body></html>";
}

// Each styled page lays out as the plain page written with the kinds its
// display stands for, and saves as the same text.
struct DisplayCase {
    const char* name;
    std::string styled;
    std::string plain;
    const char* saved;
};

TEST(PageStyleFlow, DisplayGivesTheBreaksOfTheKindItNames) {
    const std::vector<DisplayCase> cases = {
        {"span as block", Styled("span{display:block}", "one <span>two</span> three"),
         Plain("one <div>two</div> three"), "one\ntwo\nthree"},
        {"link as block", Styled("a{display:block}", "x <a href=a.htm>go</a><a href=b.htm>on</a> y"),
         Plain("x <div><a href=a.htm>go</a></div><div><a href=b.htm>on</a></div> y"), "x\ngo\non\ny"},
        {"flex and table values are blocks",
         Styled(".f{display:flex} .t{display:table-cell}", "a <b class=f>b</b> <i class=t>c</i> d"),
         Plain("a <div><b>b</b></div> <div><i>c</i></div> d"), "a\nb\nc\nd"},
        {"picture as block", Styled("img{display:block}", "left <img src=none.png alt=pic> right"),
         Plain("left <div><img src=none.png alt=pic></div> right"), "left\nright"},
        {"paragraphs inline", Styled("p{display:inline}", "<p>one</p> <p>two</p> three"),
         Plain("one two three"), "one two three"},
        {"inline paragraph after a block",
         Styled("p.i{display:inline}", "<p>title</p><p class=i>body</p> more"),
         Plain("<p>title</p><div></div>body more"), "title\n\nbody more"},
        {"divs inline-block", Styled("div{display:inline-block}", "<div>one</div> <div>two</div>"),
         Plain("one two"), "one two"},
        {"heading inline", Styled("h2{display:inline}", "<h2>Title</h2> text"), Plain("Title text"),
         "Title text"},
        {"menu of inline items", Styled("li{display:inline}", "x<ul><li>a</li> <li>b</li></ul>y"),
         Plain("x<div><ul>a b</ul></div>y"), "x\na b\ny"},
        {"items of block links",
         Styled("a{display:block}", "<ul><li><a href=a.htm>a</a><li><a href=b.htm>b</a></ul>"),
         Plain("<ul><li><a href=a.htm>a</a><li><a href=b.htm>b</a></ul>"), "a\n\nb"},
        {"list item kind",
         Styled(".m{display:list-item}", "<ul><div class=m>a</div><div class=m>b</div></ul>"),
         Plain("<ul><li>a</li><li>b</li></ul>"), "a\n\nb"},
        {"definitions inline", Styled("dt,dd{display:inline}", "<dl><dt>term</dt> <dd>meaning</dd></dl>z"),
         Plain("<dl>term meaning</dl>z"), "term meaning\nz"},
    };
    for (const DisplayCase& c : cases) {
        FlowPage styled(c.styled);
        FlowPage plain(c.plain);
        EXPECT_EQ(styled.Texts(), plain.Texts()) << c.name;
        EXPECT_EQ(styled.page.View().Layout().maxScrollY, plain.page.View().Layout().maxScrollY) << c.name;
        std::string saved = styled.Saved();
        while (!saved.empty() && (saved.back() == '\n' || saved.back() == ' ')) saved.pop_back();
        while (!saved.empty() && (saved.front() == '\n' || saved.front() == ' ')) saved.erase(saved.begin());
        EXPECT_EQ(saved, c.saved) << c.name;
    }
}

// Under No Style the page's display changes nothing.
TEST(PageStyleFlow, NoStyleKeepsTheKindsBreaks) {
    const std::string body = "<p>one</p> <p>two</p> <span>three</span>";
    FlowPage unstyled(Styled("p{display:inline} span{display:block}", body), false);
    FlowPage plain(Plain(body));
    EXPECT_EQ(unstyled.Texts(), plain.Texts());
    EXPECT_TRUE(unstyled.page.Document().flowStyles.Empty());
}

// The markers each list-style-type draws, item by item ("" for none).
struct MarkerCase {
    const char* style;
    const char* list;
    std::vector<std::string> markers;
};

// The bullets of a UTF-8 page (an ASCII page reads as one).
constexpr const char* kDisc = "\xe2\x80\xa2 ";
constexpr const char* kCircle = "\xe2\x97\xa6 ";
constexpr const char* kSquare = "\xe2\x96\xaa ";

TEST(PageStyleFlow, ListStyleTypeDrawsTheMarker) {
    const std::vector<MarkerCase> cases = {
        {"", "ul", {"* ", "* ", "* ", "* "}},
        {"", "ol", {"1. ", "2. ", "3. ", "4. "}},
        {"list-style-type:none", "ul", {}},
        {"list-style-type:none", "ol", {}},
        {"list-style-type:disc", "ol", {kDisc, kDisc, kDisc, kDisc}},
        {"list-style-type:circle", "ul", {kCircle, kCircle, kCircle, kCircle}},
        {"list-style-type:square", "ul", {kSquare, kSquare, kSquare, kSquare}},
        {"list-style-type:decimal", "ul", {"1. ", "2. ", "3. ", "4. "}},
        {"list-style-type:decimal-leading-zero", "ol", {"01. ", "02. ", "03. ", "04. "}},
        {"list-style-type:lower-roman", "ol", {"i. ", "ii. ", "iii. ", "iv. "}},
        {"list-style-type:upper-roman", "ol", {"I. ", "II. ", "III. ", "IV. "}},
        {"list-style-type:lower-alpha", "ol", {"a. ", "b. ", "c. ", "d. "}},
        {"list-style-type:upper-alpha", "ol", {"A. ", "B. ", "C. ", "D. "}},
    };
    for (const MarkerCase& c : cases) {
        const std::string list = c.list;
        FlowPage page(
            Styled(list + "{" + c.style + "}", "<" + list + "><li>w<li>w<li>w<li>w</" + list + ">"));
        std::vector<std::string> markers;
        for (const DrawRecord& r : page.Full())
            if (r.kind == DrawRecord::Kind::Text && r.text != "w" && r.text != " ") markers.push_back(r.text);
        EXPECT_EQ(markers, c.markers) << c.style << " on " << list;
    }
}

// An item's own type wins over its list's; a nested list of a listed type
// numbers by its own level only; an item shown as a plain block has none.
TEST(PageStyleFlow, ItemMarkersFollowTheItem) {
    FlowPage page(
        Styled("ol{list-style-type:lower-alpha} li.r{list-style-type:upper-roman} li.b{display:block}",
               "<ol><li>w<li class=r>w<li>w<ol><li>w<li>w</ol><li class=b>w</ol>"));
    std::vector<std::string> markers;
    for (const DrawRecord& r : page.Full())
        if (r.kind == DrawRecord::Kind::Text && r.text != "w" && r.text != " ") markers.push_back(r.text);
    EXPECT_EQ(markers, (std::vector<std::string>{"a. ", "II. ", "c. ", "a. ", "b. "}));
}

// white-space on elements other than PRE, and justified lines, at a width
// of 120 (16 bytes of 6 pixels a line): the ink of each run and the saved
// text.
struct WhiteCase {
    const char* style;
    std::string body;
    std::vector<std::string> ink;
    const char* saved;
};

TEST(PageStyleFlow, WhiteSpaceAndJustifyPlaceTheRuns) {
    const std::vector<WhiteCase> cases = {
        {"white-space:pre", "a   b\n    c", {"12,12:a", "36,12:b", "36,30:c"}, "a   b\n    c"},
        {"white-space:pre",
         "a long line that never wraps",
         {"12,12:a",  "24,12:l",  "30,12:o",  "36,12:n",  "42,12:g",  "54,12:l",  "60,12:i",  "66,12:n",
          "72,12:e",  "84,12:t",  "90,12:h",  "96,12:a",  "102,12:t", "114,12:n", "120,12:e", "126,12:v",
          "132,12:e", "138,12:r", "150,12:w", "156,12:r", "162,12:a", "168,12:p", "174,12:s"},
         "a long line that never wraps"},
        {"white-space:pre-wrap",
         "ab   cd ef gh ij kl",
         {"12,12:a", "18,12:b", "42,12:c", "48,12:d", "60,12:e", "66,12:f", "78,12:g", "84,12:h", "12,30:i",
          "18,30:j", "30,30:k", "36,30:l"},
         "ab   cd ef gh ij kl"},
        {"white-space:pre-line", "x   y\n  z", {"12,12:x", "24,12:y", "12,30:z"}, "x   y\nz"},
        {"white-space:nowrap",
         "lead <span>aaa bbb ccc dd</span>",
         {"12,12:l", "18,12:e", "24,12:a", "30,12:d", "12,30:a", "18,30:a", "24,30:a", "36,30:b", "42,30:b",
          "48,30:b", "60,30:c", "66,30:c", "72,30:c", "84,30:d", "90,30:d"},
         "lead aaa bbb ccc dd"},
        // 12 pixels of room over the first line's four blanks; the last line as laid out.
        {"text-align:justify",
         "aa bb cc dd ee ff gg",
         {"12,12:a", "18,12:a", "33,12:b", "39,12:b", "54,12:c", "60,12:c", "75,12:d", "81,12:d", "96,12:e",
          "102,12:e", "12,30:f", "18,30:f", "30,30:g", "36,30:g"},
         "aa bb cc dd ee ff gg"},
    };
    for (const WhiteCase& c : cases) {
        FlowPage page(Styled(std::string("div{") + c.style + "}", "<div>" + c.body + "</div>"), true, 120);
        EXPECT_EQ(page.Texts(), c.ink) << c.style << ": " << c.body;
        std::string saved = page.Saved();
        while (!saved.empty() && (saved.back() == '\n' || saved.back() == ' ')) saved.pop_back();
        while (!saved.empty() && (saved.front() == '\n' || saved.front() == ' ')) saved.erase(saved.begin());
        EXPECT_EQ(saved, c.saved) << c.style << ": " << c.body;
    }
}

// Positioned boxes are drawn where they stand in the flow, and what a
// scroll container holds is drawn in full: the page lays out as without
// these rules.
TEST(PageStyleFlow, PositionAndOverflowKeepTheFlow) {
    const std::string body =
        "<div class=a>head <span class=a>mark</span></div><p>text <b class=a>bold</b> more</p>"
        "<pre class=a>one\ntwo\nthree</pre>";
    for (const char* rule : {"position:fixed", "position:sticky", "position:absolute", "position:relative",
                             "overflow:auto", "overflow:scroll", "overflow:hidden"}) {
        FlowPage styled(Styled(std::string(".a{") + rule + "}", body));
        FlowPage plain(Plain(body));
        EXPECT_EQ(styled.Texts(), plain.Texts()) << rule;
        EXPECT_EQ(styled.page.View().Layout().maxScrollY, plain.page.View().Layout().maxScrollY) << rule;
    }
}

}  // namespace
