// The page's font sizes, installed faces, line heights and sub and super,
// as the view lays them out on the fixed metrics (a font of height h has
// cells h + h / 4 high, ascent h, and lines one cell plus 3 pixels of
// leading; the normal style is 12 pixels, which 16 CSS pixels map onto).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "headless/headless_device_context.h"
#include "support/open_page.h"
#include "view/page_view.h"

namespace {

std::string Page(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}

OpenPageOptions Options(bool pageStyle, int16_t zoomPercent = 100) {
    OpenPageOptions options;
    options.zoomPercent = zoomPercent;
    options.settings = [pageStyle](AppSettings& s) { s.pageStyle = pageStyle ? 1 : 0; };
    return options;
}

// The text of a full pass as "word@x,y,h" (blank pieces left out), with
// ":italic" for italic text and "/face" when faces are asked for.
std::vector<std::string> Draws(OpenPage& page, bool faces = false) {
    page.View().Layout().relayoutPending = true;
    page.Context().ClearRecords();
    page.View().OnPaint(page.Context(), nullptr);
    std::vector<std::string> out;
    for (const DrawRecord& r : page.Context().Records()) {
        if (r.kind != DrawRecord::Kind::Text || r.text.find_first_not_of(' ') == std::string::npos) continue;
        std::string s = r.text + "@" + std::to_string(r.x) + "," + std::to_string(r.y) + "," +
                        std::to_string(r.fontHeight);
        if (r.italic) s += ":italic";
        if (faces) s += "/" + r.face;
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> Draws(const std::string& html, bool pageStyle = true, int16_t zoomPercent = 100) {
    OpenPage page(html, Options(pageStyle, zoomPercent));
    return Draws(page);
}

struct Case {
    const char* name;
    std::string style;
    std::string body;
    std::vector<std::string> draws;
};

TEST(PageStyleFonts, SizesLineHeightsAndBaselines) {
    const std::vector<Case> cases = {
        // 32 px is twice the normal style's 12 pixels; the line is its cell
        // and leading high (33), the gap before the next paragraph stays.
        {"font-size px", "p{font-size:32px}", "<p>Big</p><p>Next</p>", {"Big@12,48,-24", "Next@12,99,-24"}},
        {"font-size % of the body",
         "body{font-size:90%}",
         "<p>Small</p><p>Next</p>",
         {"Small@12,48,-11", "Next@12,82,-11"}},
        {"font-size em of the parent",
         "body{font-size:8px} span{font-size:3em}",
         "<p>a <span>Em</span></p>",
         {"a@12,60,-6", "Em@24,48,-18"}},
        {"font-size rem of the root",
         "html{font-size:8px} body{font-size:20px} span{font-size:3rem}",
         "<p>a <span>Rem</span></p>",
         {"a@12,51,-15", "Rem@28,48,-18"}},
        {"font-size keyword", "p{font-size:x-large}", "<p>Kw</p>", {"Kw@12,48,-18"}},
        {"font-size smaller",
         "p{font-size:20px} span{font-size:smaller}",
         "<p>a <span>Sm</span></p>",
         {"a@12,48,-15", "Sm@25,51,-12"}},
        {"font-size pt", "p{font-size:24pt}", "<p>Pt</p>", {"Pt@12,48,-24"}},
        // A heading keeps its style font (header 1: 26 pixels) when only
        // the body's size is set, and takes the page's size when set.
        {"heading keeps its style font",
         "body{font-size:90%}",
         "<h1>Head</h1><p>Text</p>",
         {"Head@12,48,-26", "Text@12,119,-11"}},
        {"heading takes the page's size",
         "h1{font-size:20px}",
         "<h1>Head</h1><p>Text</p>",
         {"Head@12,48,-15", "Text@12,105,-12"}},
        // The line is as high as its tallest run, every piece on one
        // baseline; the text after the tall run stands on the line's bottom.
        {"tallest run sets the line",
         ".b{font-size:32px}",
         "<p>a <span class=b>B</span> c</p><p>Next</p>",
         {"a@12,63,-12", "B@30,51,-24", "c@48,63,-12", "Next@12,99,-12"}},
        // line-height: the lines step by it, the viewer's 3 pixels of leading
        // below the 15-pixel cell and half of what it adds above; it never
        // takes the viewer's leading away.
        {"line-height number", "p{line-height:2}", "<p>one<br>two</p>", {"one@12,51,-12", "two@12,75,-12"}},
        {"line-height px", "p{line-height:30px}", "<p>one<br>two</p>", {"one@12,50,-12", "two@12,73,-12"}},
        {"line-height %", "p{line-height:175%}", "<p>one<br>two</p>", {"one@12,49,-12", "two@12,70,-12"}},
        {"line-height normal",
         "p{line-height:normal}",
         "<p>one<br>two</p>",
         {"one@12,48,-12", "two@12,66,-12"}},
        {"line-height below the viewer's leading",
         "p{font-size:32px;line-height:1}",
         "<p>one<br>two</p>",
         {"one@12,48,-24", "two@12,81,-24"}},
        // An inline element's own line height does not shrink the line it
        // opens, nor move its text off the line.
        {"inline line-height",
         ".z{line-height:0}",
         "<p><span class=z>x</span> y<br>two</p>",
         {"x@12,48,-12", "y@24,48,-12", "two@12,66,-12"}},
        // sub 3 pixels below the baseline, super 5 above (a fifth and a third
        // of the parent's 16 px, and one, in the normal style's pixels); the
        // line makes room for both.
        {"vertical-align sub and super",
         ".d{vertical-align:sub} .u{vertical-align:super;font-size:smaller}",
         "<p>H<span class=d>2</span>O x<span class=u>n</span></p><p>Next</p>",
         {"H@12,52,-12", "2@18,55,-12", "O x@24,52,-12", "n@42,49,-10", "Next@12,87,-12"}},
        // A run's font goes with it: the run after a styled one inside I
        // is upright once the I has ended.
        {"the run font ends with its run",
         ".s{font-weight:bold}",
         "<p><i class=s>x</i> y</p>",
         {"x@12,48,-12:italic", "y@24,48,-12"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Draws(Page(c.style, c.body)), c.draws) << c.name;
    // Under No Style each page is drawn as without its sheet.
    for (const Case& c : cases)
        EXPECT_EQ(Draws(Page(c.style, c.body), false), Draws(Page("", c.body))) << c.name;
}

// At 200 % a 32 px font is 48 pixels and a 50 px line 75 (the cell of 60,
// the leading of 3, and 6 more above).
TEST(PageStyleFonts, ZoomScalesThePagesSizes) {
    EXPECT_EQ(Draws(Page("p{font-size:32px;line-height:50px}", "<p>one<br>two</p>"), true, 200),
              (std::vector<std::string>{"one@12,84,-48", "two@12,159,-48"}));
}

// The first family of the list that is installed, else the generic family
// (an installed sans face for sans-serif, else the fixed-width or the normal
// style's face), else the style's own face.
TEST(PageStyleFonts, InstalledFacesThenGenericFamilies) {
    OpenPage page(Page(".m{font-family:'DejaVu Sans Mono',monospace} .n{font-family:Nowhere,serif}"
                       " .q{font-family:Nowhere} .l{font-family:Nowhere,'liberation serif'}"
                       " .g{font-family:monospace,'DejaVu Serif'} .s{font-family:Arial,Nowhere}"
                       " .t{font-family:sans-serif}",
                       "<p><span class=m>m</span> <span class=n>n</span> <span class=q>q</span>"
                       " <span class=l>l</span> <span class=g>g</span> <span class=s>s</span>"
                       " <span class=t>t</span></p>"),
                  Options(true));
    const std::vector<std::string> draws = Draws(page, true);
    const std::string normal = page.View().Settings().styleFonts[STYLE_NORMAL].faceName;
    const std::string fixed = page.View().Settings().styleFonts[STYLE_FIXEDWIDTH].faceName;
    ASSERT_NE(normal, fixed);
    ASSERT_EQ(draws.size(), 7u);
    EXPECT_EQ(draws[0], "m@12,48,-12/DejaVu Sans Mono");
    EXPECT_EQ(draws[1], "n@24,48,-12/" + normal);
    EXPECT_EQ(draws[2], "q@36,48,-12/" + normal);
    EXPECT_EQ(draws[3], "l@48,48,-12/liberation serif");
    EXPECT_EQ(draws[4], "g@60,48,-12/" + fixed);
    // Arial and sans-serif take an installed sans face.
    EXPECT_EQ(draws[5], "s@72,48,-12/Liberation Sans");
    EXPECT_EQ(draws[6], "t@84,48,-12/Liberation Sans");
}

}  // namespace
