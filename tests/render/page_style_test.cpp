// What the page's styles hide, as the view lays it out: display: none takes
// no room and makes nothing (text, link boxes, grid cells), visibility:
// hidden keeps its room without ink, width rules follow the window, repaints
// draw what the full pass drew, and No Style shows the page as a page
// without style sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "headless/headless_device_context.h"
#include "headless/headless_form_controls.h"
#include "styled_page.h"
#include "support/open_page.h"
#include "view/find_in_page.h"
#include "view/page_view.h"

namespace {

// Opens small pages through StyledPage and compares what the view draws with a twin page that
// should look the same, or with the colours, weights and bits listed in a table. Page() joins a
// sheet and a body into one document, with an empty sheet for the unstyled twin. Several tests
// change the width, the zoom or the pageStyle setting of an open page and draw it again, so a
// place or style kept from the earlier layout would show. Others open the same page under No
// Style, to show that the difference comes from the sheet.
std::string Page(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}

// Each styled page is laid out exactly as the plain page that lacks what it
// hides.
struct HiddenCase {
    const char* name;
    std::string styled;
    std::string plain;
};

TEST(PageStyle, DisplayNoneLaysOutAsThoughTheContentWereNotThere) {
    // In "phrase" the span leaves a space on both sides, yet the plain page has one, so the spaces
    // must collapse across the hidden run. In "table cell" the third cell must move into the
    // second column. In "print only" P is hidden for print and so stays on screen, while S goes,
    // which leaves AP.
    const std::vector<HiddenCase> cases = {
        {"phrase",
         Page(".x{display:none}", "<p>Alpha <span class=x>Secret words</span> Beta</p><p>After</p>"),
         Page("", "<p>Alpha Beta</p><p>After</p>")},
        {"block with heading",
         Page("#nav{display:none}", "<p>One</p><div id=nav><h1>Menu</h1><ul><li>a<li>b</ul></div><p>Two</p>"),
         Page("", "<p>One</p><p>Two</p>")},
        {"style attribute", Page("", "<p>One</p><p style=\"display: none\">Gone</p><p>Two</p>"),
         Page("", "<p>One</p><p>Two</p>")},
        {"descendant selector",
         Page("div.menu a{display:none}", "<div class=menu>Go <a href=x.htm>there</a> now</div>"),
         Page("", "<div class=menu>Go now</div>")},
        {"table cell",
         Page("td.t{display:none}", "<table border=1><tr><td>one<td class=t>two<td>three</table><p>x</p>"),
         Page("", "<table border=1><tr><td>one<td>three</table><p>x</p>")},
        {"table row",
         Page("tr.t{display:none}",
              "<table border=1><tr><td>a<td>b<tr class=t><td>c<td>d<tr><td>e<td>f</table>"),
         Page("", "<table border=1><tr><td>a<td>b<tr><td>e<td>f</table>")},
        {"whole table", Page("table{display:none}", "<p>a</p><table><tr><td>in</table><p>b</p>"),
         Page("", "<p>a</p><p>b</p>")},
        {"print only",
         Page("@media print{.p{display:none}} @media screen{.s{display:none}}",
              "<p>A<span class=p>P</span><span class=s>S</span></p>"),
         Page("", "<p>AP</p>")},
    };
    for (const HiddenCase& c : cases) {
        StyledPage styled(c.styled);
        StyledPage plain(c.plain);
        EXPECT_EQ(styled.Texts(), plain.Texts()) << c.name;
        // Room left below the last line moves no text, so the scroll range is compared as well.
        EXPECT_EQ(styled.page.View().Layout().maxScrollY, plain.page.View().Layout().maxScrollY) << c.name;
    }
}

// Expects the hidden page to draw what the shown page draws, less the five letters of Ghost, so
// Delta must stand where it stood. The class keeps an empty rule in the shown page, and the two
// sheets differ in that rule alone.
TEST(PageStyle, VisibilityHiddenKeepsItsRoomWithoutInk) {
    StyledPage hidden(Page(".g{visibility:hidden}", "<p>Gamma <span class=g>Ghost</span> Delta</p>"));
    StyledPage shown(Page(".g{}", "<p>Gamma <span class=g>Ghost</span> Delta</p>"));
    std::vector<std::string> expected;
    for (const std::string& t : shown.Texts()) {
        // "Ghost" is drawn from x = 12 + 6 * 6 to before Delta.
        const int x = std::stoi(t);
        // An entry starts with its x, which stoi reads up to the first character that is not a
        // digit. With cells 6 pixels wide Ghost covers 48 to 77, so entries at 48, 54, 60, 66 and
        // 72 are dropped and one at 78 is kept.
        if (x < 48 || x >= 48 + 5 * 6) expected.push_back(t);
    }
    // Checks the filter itself before its result is used: one entry for each letter of Ghost must
    // have gone, no more and no fewer.
    ASSERT_EQ(expected.size(), shown.Texts().size() - 5);
    EXPECT_EQ(hidden.Texts(), expected);
    EXPECT_EQ(hidden.Copied().find("Ghost"), std::string::npos);
}

TEST(PageStyle, HiddenTextIsNeitherFoundNorCopiedAndMakesNoLink) {
    StyledPage page(Page(".x{display:none}",
                         "<p>Seen <span class=x>needle <a href=\"y.htm\">hidden link</a></span> end</p>"
                         "<p><a href=\"z.htm\">shown link</a></p>"));
    // The layout has to run first, since the search reads its memo and the loop below reads the
    // boxes it gives to links.
    page.Full();
    const DocumentContent& document = page.page.Document();
    const LayoutMemo& memo = page.page.View().Layout().layoutMemo;
    EXPECT_FALSE(FindText(document, memo, "needle", false, TextPosition{0, 0}, true));
    // The same arguments find a shown word, so the miss above is due to the hiding and not to the
    // start position or the flags.
    EXPECT_TRUE(FindText(document, memo, "Seen", false, TextPosition{0, 0}, true));
    const std::string copied = page.Copied();
    // Seen must be in the copy, or an empty copy would pass the check for needle.
    EXPECT_NE(copied.find("Seen"), std::string::npos);
    EXPECT_EQ(copied.find("needle"), std::string::npos);
    // The hidden link has no box; the shown one has.
    int boxes = 0, hiddenBoxes = 0;
    for (const HtmlAnchor* a = document.anchorHead; a; a = a->next) {
        // Anchors without an href are not links and are left out of both counts.
        if (a->href.empty()) continue;
        const bool hasBox = a->x2 > a->x1;  // an unplaced link keeps 999..0
        // Adds 0 or 1. For an unplaced link the comparison is 0 > 999, which is false.
        boxes += hasBox;
        if (a->href.view() == "y.htm") hiddenBoxes += hasBox;
    }
    // The total alone would also be 1 if the wrong link had been placed; with none for y.htm the
    // box must be that of z.htm.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(hiddenBoxes, 0);
}

TEST(PageStyle, WidthRulesFollowTheWindow) {
    const std::string html =
        Page("@media (max-width: 600px){.wide{display:none}}", "<p>Base</p><p class=wide>Wide only</p>");
    // Calls Texts() anew each time, so a change made to the layout's fields between two calls is
    // taken up by the next. The check of the last character relies on an entry ending in the text
    // it draws.
    auto hasWide = [](StyledPage& p) {
        for (const std::string& t : p.Texts())
            if (t.back() == 'W') return true;  // only "Wide only" has a W
        return false;
    };
    StyledPage page(html, true, 800);
    EXPECT_TRUE(hasWide(page));
    // 500 is within the rule's 600, so the paragraph must go although the page was not opened
    // again.
    page.page.View().Layout().layoutRect.right = 500;
    EXPECT_FALSE(hasWide(page));
    // The way back matters too: a paragraph hidden by the narrow layout has to return once the
    // rule no longer holds.
    page.page.View().Layout().layoutRect.right = 800;
    EXPECT_TRUE(hasWide(page));
    // Zoomed to 200 %, the 800 pixels of the window are 400 of the page's.
    page.page.View().Layout().zoomPercent = 200;
    EXPECT_FALSE(hasWide(page));
    page.page.View().Layout().zoomPercent = 100;
    EXPECT_TRUE(hasWide(page));
}

TEST(PageStyle, NoStyleShowsThePageAsWithoutItsSheet) {
    const std::string body =
        "<p>Alpha <span class=x>Secret</span> Beta</p><div class=x><h2>Gone</h2></div><p>Gamma <span "
        "class=g>Ghost</span></p>";
    StyledPage noStyle(Page(".x{display:none} .g{visibility:hidden}", body), false);
    // This page has no style element at all, unlike those made by Page() with an empty sheet.
    StyledPage plain("<html><head></head><body>" + body + "</body></html>");
    EXPECT_EQ(noStyle.Texts(), plain.Texts());
    // The hidden ranges are kept in the document, so No Style must leave none there, besides
    // drawing the text.
    EXPECT_TRUE(noStyle.page.Document().hidden.empty());
    // The same page with its styles hides both.
    StyledPage styled(Page(".x{display:none} .g{visibility:hidden}", body));
    // Without this the test would also pass if the sheet never hid anything.
    EXPECT_NE(styled.Texts(), plain.Texts());
}

// A hidden control is never shown, and one shown under No Style is hidden
// again when the page's styles come back; a link's box goes with it.
TEST(PageStyle, HiddenFormControlsAndLinksLoseTheirPlaces) {
    // Declared before the page, which is given a pointer to it, so that it is destroyed after the
    // page.
    HeadlessFormControls host;
    OpenPageOptions options;
    options.controls = &host;
    // Starts under No Style so that both controls are shown and the link gets a box, which gives
    // the later switch something to take away.
    options.settings = [](AppSettings& s) { s.pageStyle = 0; };
    OpenPage page(Page(".x{display:none}",
                       "<form action=f><input name=a><span class=x><input name=b></span></form>"
                       "<p class=x><a href=\"y.htm\">link</a></p>"),
                  options);
    // Forces a new layout and paints, then returns the shown flag of each control in the host's
    // order. Setting relayoutPending makes the changed setting count in that same paint.
    auto shown = [&] {
        page.View().Layout().relayoutPending = true;
        page.View().OnPaint(page.Context(), nullptr);
        std::vector<bool> out;
        for (const HeadlessControl& c : host.Windows().All()) out.push_back(c.shown);
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true}));
    // A reference to the page's one link, held across the switch, so the same anchor is read
    // before and after.
    const HtmlAnchor& link = *page.Document().anchorHead;
    // 999 is the x1 of an unplaced link, so another value shows that this layout placed it.
    EXPECT_NE(link.x1, 999);
    page.View().Settings().pageStyle = 1;
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    // The hidden link's box of the earlier layout is gone.
    EXPECT_EQ(link.x1, 999);
    // 999 and 0 together are the empty box again, with its right edge left of its left one.
    EXPECT_EQ(link.x2, 0);
}

TEST(PageStyle, RepaintsDrawWhatTheFullPassDrew) {
    // Hidden ranges across many snapshot intervals, in and out of tables.
    std::string body;
    for (int i = 0; i < 120; ++i) {
        body += std::string(i % 7 == 0 ? "<p class=r>" : "<p>") + "Line " + std::to_string(i) +
                " <span class=x>hidden " + std::to_string(i) +
                "</span> <b class=g>ghost</b> <i class=c>tinted</i> tail</p>";
        if (i % 10 == 0) body += "<div class=x><p>block</p><p>more</p></div>";
        if (i % 25 == 0) body += "<table border=1><tr><td>a<td class=x>b<td>c<tr class=x><td>d</table>";
    }
    StyledPage page(Page(
        ".x{display:none} .g{visibility:hidden} .c{color:#c00000;background:#ffff00} .r{text-align:center}",
        body));
    // maxScrollY is read after a full pass, since the layout sets it; the scroll positions below
    // are parts of it.
    page.Full();
    const int32_t range = page.page.View().Layout().maxScrollY;
    for (int scrollY : {0, range / 3, range / 2, range}) {
        // Taken at the same scroll position as the repaints, as the positions compared are those
        // on the screen.
        std::vector<DrawRecord> reference = page.Full(scrollY);
        // The first band is the whole window; the second, 160 pixels high, begins part way down,
        // so the repaint has to pick up the styles in force there.
        for (const ViewRect& band : {ViewRect{0, 0, 800, 600}, ViewRect{0, 100, 800, 260}}) {
            std::vector<DrawRecord> repaint = page.Repaint(band, scrollY);
            // Keeps the texts whose y lies in the band, for both passes alike. A line that starts
            // above the band and reaches into it is left out of both lists.
            auto within = [&](const std::vector<DrawRecord>& records) {
                std::vector<std::string> out;
                for (const DrawRecord& r : records)
                    if (r.kind == DrawRecord::Kind::Text && r.y >= band.top && r.y < band.bottom)
                        out.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text + " " +
                                      std::to_string(r.colour) + "/" + std::to_string(r.background));
                return out;
            };
            EXPECT_EQ(within(repaint), within(reference)) << scrollY << " " << band.top;
            // Comparing two passes cannot show a fault they share, so the word from the hidden
            // spans is looked for on its own.
            for (const std::string& t : within(repaint)) EXPECT_EQ(t.find("hidden"), std::string::npos);
        }
    }
}

// The colours of the runs: the glyphs' colour and the background drawn
// behind them, by the word drawn, with what a page without styles draws
// (black on the grey page, links blue) wherever the page sets nothing.
TEST(PageStyle, ColoursOfRuns) {
    constexpr ColorRef kGrey = MakeRgb(192, 192, 192);
    constexpr ColorRef kBlack = MakeRgb(0, 0, 0);
    struct Case {
        const char* name;
        std::string html;
        const char* word;
        ColorRef colour;
        ColorRef background;
    };
    // The half transparent case mixes black with the page's grey: half of 192 is 96. In the
    // unreadable case the text would be 200 on 192, so the colour is dropped and black stays. A
    // colour set on body does not reach the link, while one set on the a element does.
    const std::vector<Case> cases = {
        {"colour of a class", Page(".r{color:#c00000}", "<p>a <span class=r>Red</span> b</p>"), "Red",
         MakeRgb(0xC0, 0, 0), kGrey},
        {"inherited colour", Page("div{color:green}", "<div><p>In <b>Bold</b></p></div>"), "Bold",
         MakeRgb(0, 0x80, 0), kGrey},
        {"unstyled neighbour", Page(".r{color:red}", "<p>Plain <span class=r>x</span></p>"), "Plain", kBlack,
         kGrey},
        {"link keeps its blue", Page("body{color:#222}", "<p>t <a href=x.htm>Link</a></p>"), "Link",
         MakeRgb(0, 0, 255), kGrey},
        {"link coloured by the page", Page("a{color:#800080}", "<p><a href=x.htm>Visit</a></p>"), "Visit",
         MakeRgb(0x80, 0, 0x80), kGrey},
        {"run background", Page("code{background-color:#f0f0f0}", "<p>x <code>Code</code></p>"), "Code",
         kBlack, MakeRgb(0xF0, 0xF0, 0xF0)},
        {"background of an inline ancestor",
         Page(".k{background:#ffff00}", "<p><span class=k>a <i>Nested</i></span></p>"), "Nested", kBlack,
         MakeRgb(0xFF, 0xFF, 0)},
        {"a block's background is under its runs", Page("pre{background:#ffffff}", "<pre>Block</pre>"),
         "Block", kBlack, MakeRgb(255, 255, 255)},
        {"half transparent background",
         Page(".h{background:rgba(0,0,0,0.5)}", "<p><span class=h>Half</span></p>"), "Half", kBlack,
         MakeRgb(96, 96, 96)},
        {"unreadable colour left out", Page(".w{color:#c8c8c8}", "<p><span class=w>Pale</span></p>"), "Pale",
         kBlack, kGrey},
        {"style attribute", Page("", "<p><span style=\"color:#ffffff;background:#000080\">Hi</span></p>"),
         "Hi", MakeRgb(0xFF, 0xFF, 0xFF), MakeRgb(0, 0, 0x80)},
    };
    for (const Case& c : cases) {
        StyledPage page(c.html);
        // A loop that meets no matching record checks nothing, so this flag makes a word that was
        // never drawn a failure.
        bool found = false;
        for (const DrawRecord& r : page.Full()) {
            if (r.kind != DrawRecord::Kind::Text || r.text.find(c.word) == std::string::npos) continue;
            found = true;
            EXPECT_EQ(r.colour, c.colour) << c.name;
            EXPECT_EQ(r.background, c.background) << c.name;
        }
        EXPECT_TRUE(found) << c.name;
        // Without the page's styles, the viewer's own colours.
        StyledPage noStyle(c.html, false);
        // The background alone is compared here, because the glyphs' own colour differs by case:
        // blue for links, black otherwise.
        for (const DrawRecord& r : noStyle.Full()) {
            if (r.kind != DrawRecord::Kind::Text || r.text.find(c.word) == std::string::npos) continue;
            EXPECT_EQ(r.background, kGrey) << c.name;
        }
        EXPECT_TRUE(noStyle.page.Document().textColours.empty()) << c.name;
    }
}

// The weight, the slant and the face of the runs: what the page sets wins
// over the tags' own, and the face follows the list's generic family.
TEST(PageStyle, FontsOfRuns) {
    struct Case {
        const char* name;
        std::string html;
        const char* word;
        int weight;
        int italic;
        // Checked against the document and not the drawn record, which lets a case test the choice
        // of face as well.
        std::uint8_t bits;
        // Last and 0 by default, so a case gives it just where a line under the text is expected.
        int underline = 0;  // DocumentContent::textFonts of the word's run
    };
    // A weight of 600 is drawn as 700. A list ending in monospace or sans-serif sets a face bit,
    // while Georgia alone, with no generic family, sets none. A text-decoration of none on the
    // paragraph does not take the line from a link inside it; it has to be set on the link.
    const std::vector<Case> cases = {
        {"bold by class", Page(".b{font-weight:bold}", "<p>a <span class=b>Heavy</span></p>"), "Heavy", 700,
         0, kFontBold},
        {"numeric weight", Page(".b{font-weight:600}", "<p><span class=b>Six</span></p>"), "Six", 700, 0,
         kFontBold},
        {"b made normal", Page("b{font-weight:normal}", "<p><b>Light</b></p>"), "Light", 400, 0,
         kFontNotBold},
        {"heading made normal", Page("h2{font-weight:400}", "<h2>Title</h2>"), "Title", 400, 0, kFontNotBold},
        {"italic", Page("p{font-style:italic}", "<p>Slanted</p>"), "Slanted", 400, 1, kFontItalic},
        {"em made upright", Page("em{font-style:normal}", "<p><em>Upright</em></p>"), "Upright", 700, 0,
         kFontUpright},  // EM is drawn bold in the viewer's look
        {"monospace", Page("div.c{font-family:'Menlo', Consolas, monospace}", "<div class=c>Code</div>"),
         "Code", 400, 0, kFontFixed},
        {"sans-serif code", Page("code{font-family:Arial, sans-serif}", "<p><code>Prop</code></p>"), "Prop",
         400, 0, kFontProportional},
        {"a named face alone", Page("p{font-family:Georgia}", "<p>Named</p>"), "Named", 400, 0, 0},
        {"link without its line", Page("a{text-decoration:none}", "<p><a href=x.htm>Bare</a></p>"), "Bare",
         400, 0, kFontNoUnderline},
        {"link keeps its line", Page("p{text-decoration:none}", "<p><a href=x.htm>Lined</a></p>"), "Lined",
         400, 0, 0, 1},
        {"underlined by class", Page(".u{text-decoration:underline}", "<p><span class=u>Under</span></p>"),
         "Under", 400, 0, kFontUnderline, 1},
    };
    for (const Case& c : cases) {
        StyledPage page(c.html);
        bool found = false;
        for (const DrawRecord& r : page.Full()) {
            if (r.kind != DrawRecord::Kind::Text || r.text.find(c.word) == std::string::npos) continue;
            found = true;
            EXPECT_EQ(r.weight, c.weight) << c.name;
            EXPECT_EQ(r.italic, c.italic) << c.name;
            EXPECT_EQ(r.underline, c.underline) << c.name;
        }
        EXPECT_TRUE(found) << c.name;
        const DocumentContent& document = page.page.Document();
        std::uint8_t bits = 0;
        std::size_t ordinal = 0;
        // The ordinal counts every element of the list, not just the texts, because TextFontAt()
        // is asked by place in the whole list. The kind and the null test come before c_str() is
        // read. The word must begin the element's text.
        for (const HtmlElement* e = document.elementHead; e; e = e->next, ++ordinal)
            if (e->kind == ELEM_TEXT && !e->text.IsNull() && std::string(e->text.c_str()).find(c.word) == 0)
                bits = document.TextFontAt(ordinal);
        EXPECT_EQ(bits, c.bits) << c.name;
        StyledPage noStyle(c.html, false);
        EXPECT_TRUE(noStyle.page.Document().textFonts.empty()) << c.name;
    }
}

// text-align moves the lines a block's runs begin, as the tags' ALIGN does.
TEST(PageStyle, AlignmentOfLines) {
    struct Case {
        const char* name;
        std::string styled;
        std::string plain;  // the same lines aligned by the tags
    };
    // The third case has the sheet work against a tag: the paragraph's left must win over the
    // surrounding centre.
    const std::vector<Case> cases = {
        {"centre", Page("p.c{text-align:center}", "<p class=c>Middle words</p>"),
         Page("", "<p align=center>Middle words</p>")},
        {"right, inherited", Page("div{text-align:right}", "<div><p>Right <b>side</b></p></div>"),
         Page("", "<div><p align=right>Right <b>side</b></p></div>")},
        {"left over a centre", Page("p{text-align:left}", "<center><p>Left</p></center>"),
         Page("", "<p>Left</p>")},
    };
    for (const Case& c : cases) {
        StyledPage styled(c.styled);
        StyledPage plain(c.plain);
        EXPECT_EQ(styled.Texts(), plain.Texts()) << c.name;
        // Under No Style the lines must stand elsewhere, which shows that the sheet moved them and
        // not the markup.
        EXPECT_NE(StyledPage(c.styled, false).Texts(), plain.Texts()) << c.name;
    }
}

// The alignment of a line is its block's: an inline element's text-align
// (a source listing's line-number span) does not move the line.
TEST(PageStyle, AnInlineElementsAlignmentLeavesItsLineAlone) {
    // The span opens the line, so its alignment would move the whole line if it were taken from
    // the first run instead of the block.
    StyledPage styled(Page("span.n{text-align:right}", "<div><span class=n>12</span> code here</div>"));
    StyledPage plain(Page("", "<div><span>12</span> code here</div>"));
    EXPECT_EQ(styled.Texts(), plain.Texts());
}

}  // namespace
