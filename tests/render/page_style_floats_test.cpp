// Side bars: blocks the page's styles float to the left or right with a
// width are laid out in a column at that side, the lines after them are
// narrowed while they are beside them, clear moves below them, and the
// page's length counts the lowest of them. The fixed metrics give every
// byte 6 pixels and a normal line 18; the page is 800 wide, its lines run
// from 12 to 788.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "headless/headless_device_context.h"
#include "styled_page.h"
#include "support/open_page.h"
#include "view/page_view.h"

namespace {

using FloatPage = StyledPage;

std::string Page(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}

// Enough words after a float to run beside it and on below it.
const std::string kFlow =
    "<p>alpha words words words words words words words words words words words words words words words "
    "words words words words words words words words words words words words words words words words words "
    "words words words words words words words words words words words words words words words words words "
    "words words words words words words words words words words words words omega";

struct FloatCase {
    const char* name;
    std::string style;
    std::string body;
    // word -> where it is drawn ("x,y").
    std::vector<std::pair<std::string, std::string>> at;
};

TEST(PageStyleFloats, BlocksFloatBesideTheText) {
    const std::vector<FloatCase> cases = {
        // The column takes the width; the paragraph's lines start beside
        // it while they are beside it (its bottom is 12 + 3 lines) and at
        // the margin below it.
        {"left px",
         ".s{float:left;width:100px}",
         "<div class=s>side bar words wrap in the column</div>" + kFlow,
         {{"side", "12,12"},
          {"wrap", "12,30"},
          {"column", "12,48"},
          {"alpha", "112,48"},
          {"omega", "12,102"}}},
        // 25 % of the 776 between the margins: 194, at the right edge.
        {"right percent",
         ".s{float:right;width:25%}",
         "<div class=s>side</div>" + kFlow,
         {{"side", "594,12"}, {"alpha", "12,48"}}},
        {"right em",
         ".s{float:right;width:10em}",
         "<div class=s>side</div><div>alpha</div>",
         {{"side", "628,12"}, {"alpha", "12,12"}}},
        // Two left floats stand side by side; a left and a right leave the
        // text between them.
        {"two left",
         ".a{float:left;width:100px}.b{float:left;width:50px}",
         "<div class=a>first</div><div class=b>second</div><div>alpha</div>",
         {{"first", "12,12"}, {"second", "112,12"}, {"alpha", "162,12"}}},
        {"left and right",
         ".a{float:left;width:100px}.b{float:right;width:100px}",
         "<div class=a>first</div><div class=b>second</div><div>alpha words</div>",
         {{"first", "12,12"}, {"second", "688,12"}, {"alpha", "112,12"}}},
        // A float that does not fit beside the ones before it goes below
        // the one that ends first.
        {"no room beside",
         ".a{float:left;width:500px}.b{float:left;width:400px}",
         "<div class=a>first</div><div class=b>second</div><div>alpha</div>",
         {{"first", "12,12"}, {"second", "12,30"}, {"alpha", "512,12"}}},
        // Margins: the column starts inside them, the lines beside start
        // after the right one.
        {"margins",
         ".s{float:left;width:100px;margin:6px 10px 0 4px}",
         "<div class=s>side</div><div>alpha</div>",
         {{"side", "16,18"}, {"alpha", "126,12"}}},
        // A float inside a float narrows the lines of its own column.
        {"nested",
         ".o{float:left;width:300px}.i{float:right;width:100px}",
         "<div class=o><div class=i>inner</div>outer words</div><div>alpha</div>",
         {{"inner", "212,12"}, {"outer", "12,12"}, {"alpha", "312,12"}}},
        // The side bar trick of the Sphinx themes: a float of the whole
        // width whose text keeps a left margin, and a side bar that a
        // negative margin brings back to the left beside that text.
        {"negative margin side bar",
         ".w{float:left;width:100%}.m{margin:0 0 0 230px}.bar{float:left;width:230px;margin-left:-100%}"
         ".c{clear:both}",
         "<div class=w><div class=m>body text</div></div><div class=bar>side bar</div>"
         "<div class=c>footer</div>",
         {{"body", "242,12"}, {"side", "12,12"}, {"footer", "12,30"}}},
        // The items of a flex row with widths stand side by side.
        {"flex row",
         ".f{display:flex}.a{width:200px}.b{width:300px}",
         "<div class=f><div class=a>first</div><div class=b>second</div></div><div>after</div>",
         {{"first", "12,12"}, {"second", "212,12"}, {"after", "12,30"}}},
        // Without a width a float stays in the flow.
        {"no width",
         ".s{float:left}",
         "<div class=s>side</div><div>alpha</div>",
         {{"side", "12,12"}, {"alpha", "12,30"}}},
        // Clear goes below the floats of the sides it names only.
        {"clear left",
         ".a{float:left;width:100px}.b{float:right;width:100px}.c{clear:left}",
         "<div class=a>one<br>two<br>three</div><div class=b>four</div><div class=c>cleared</div>",
         {{"cleared", "12,66"}}},
        {"clear right",
         ".a{float:left;width:100px}.b{float:right;width:100px}.c{clear:right}",
         "<div class=a>one<br>two<br>three</div><div class=b>four</div><div class=c>cleared</div>",
         {{"cleared", "112,30"}}},
        {"clear both",
         ".a{float:left;width:100px}.b{float:right;width:100px}.c{clear:both}",
         "<div class=a>one</div><div class=b>four<br>five</div><div class=c>cleared</div>",
         {{"cleared", "12,48"}}},
    };
    for (const FloatCase& c : cases) {
        FloatPage page(Page(c.style, c.body));
        for (const auto& [word, where] : c.at) EXPECT_EQ(page.At(word), where) << c.name << ": " << word;
    }
}

// A rule in a float's column keeps to the column, and one beside a float to
// the room beside it; without floats it spans the page.
TEST(PageStyleFloats, RulesKeepToTheLinesRoom) {
    auto rules = [](const std::string& html) {
        FloatPage page(html);
        std::vector<std::string> out;
        for (const DrawRecord& r : page.Full())
            if (r.kind == DrawRecord::Kind::Line && r.y == r.y2)
                out.push_back(std::to_string(r.x) + "-" + std::to_string(r.x2));
        return out;
    };
    const std::string style = ".s{float:left;width:200px}";
    EXPECT_EQ(rules(Page(style, "<div class=s>side<hr>bar</div>")),
              (std::vector<std::string>{"12-212", "12-212"}));
    EXPECT_EQ(rules(Page(style, "<div class=s>side<br>bar</div><hr>")),
              (std::vector<std::string>{"212-788", "212-788"}));
    EXPECT_EQ(rules(Page("", "<div>side<hr>bar</div>")), (std::vector<std::string>{"12-788", "12-788"}));
}

// The page is as long as the lowest float or line; under No Style the
// floats are gone.
TEST(PageStyleFloats, PageLengthCountsTheLowestFloat) {
    std::string tall;
    for (int i = 0; i < 60; ++i) tall += "item " + std::to_string(i) + "<br>";
    const std::string style = ".s{float:left;width:100px}";
    const std::string body = "<div class=s>" + tall + "</div><div>short text</div>";
    FloatPage floated(Page(style, body));
    FloatPage plain(Page("", body));
    floated.Full();
    plain.Full();
    EXPECT_EQ(floated.page.View().Layout().maxScrollY, plain.page.View().Layout().maxScrollY - 18);
    EXPECT_EQ(floated.At("short"), "112,12");

    FloatPage noStyle(Page(style, body), false);
    EXPECT_EQ(noStyle.At("short"), plain.At("short"));
}

// A repaint band beside a float draws the float's part and the lines beside
// it as the full pass drew them, also when the band starts inside it and
// the text after it goes back up beside it.
TEST(PageStyleFloats, RepaintsBesideFloatsDrawWhatTheFullPassDrew) {
    std::string body;
    for (int i = 0; i < 30; ++i) {
        body += "<div class=w><div class=m>";
        for (int k = 0; k < 8; ++k) body += "<p>body " + std::to_string(i) + " " + std::to_string(k) + kFlow;
        body += "</div></div><div class=bar><h3>side " + std::to_string(i) + "</h3>" + kFlow + "</div>";
        body += "<div class=r>right " + std::to_string(i) + "</div><div class=c>footer</div>";
    }
    FloatPage page(
        Page(".w{float:left;width:100%}.m{margin-left:230px}.bar{float:left;width:220px;"
             "margin-left:-100%}.r{float:right;width:30%}.c{clear:both}",
             body));
    page.Full();
    const int32_t range = page.page.View().Layout().maxScrollY;
    ASSERT_GT(range, 5000);
    // Also with a side bar's heading just below the band's top: a band that
    // ends above the heading's line.
    std::vector<int> scrolls = {0, 700, range / 3, range / 2, range};
    for (const HtmlElement* e = page.page.Document().elementHead; e; e = e->next)
        if (e->kind == ELEM_TEXT && e->text.view().starts_with("side ") && scrolls.size() < 10)
            scrolls.push_back(e->startLineTop - 4);
    for (int scrollY : scrolls) {
        const std::vector<DrawRecord> reference = page.Full(scrollY);
        for (const ViewRect& band : {ViewRect{0, 0, 800, 600}, ViewRect{0, 150, 800, 170},
                                     ViewRect{0, 400, 800, 600}, ViewRect{0, 0, 800, 30}}) {
            const std::vector<DrawRecord> repaint = page.Repaint(band, scrollY);
            auto within = [&](const std::vector<DrawRecord>& records) {
                std::vector<std::string> out;
                for (const DrawRecord& r : records)
                    if (r.kind == DrawRecord::Kind::Text && r.y >= band.top && r.y < band.bottom)
                        out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text);
                return out;
            };
            EXPECT_EQ(within(repaint), within(reference)) << scrollY << " " << band.top;
            if (band.bottom - band.top > 100) {
                EXPECT_FALSE(within(reference).empty()) << scrollY << " " << band.top;
            }
        }
    }
}

}  // namespace
