// The layout rules over small pages, with exact numbers from the fixed
// metrics: normal text is 6 pixels a byte on lines 18 high, starting at
// (12, 12); headings 1 are font -26 (cell 32).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "layout_harness.h"
#include "render/block_rules.h"
#include "render/style_fonts.h"

namespace {

struct DrawCase {
    const char* name;
    const char* html;
    int width;
    std::vector<std::string> draws;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class LayoutDraws : public testing::TestWithParam<DrawCase> {};

TEST_P(LayoutDraws, DrawsExactly) {
    const DrawCase& c = GetParam();
    LayoutHarness page(c.html, c.width);
    EXPECT_EQ(BriefAll(page.Full()), c.draws);
}

const DrawCase kTextRuns[] = {
    {"BlankRunAddsNoSeparator", "a<b> </b>c", 800, {"12,12:a", "18,12: ", "24,12:c"}},
    // Runs that meet mid-line get a blank exactly where the page has white space.
    {"RunsMeetWithoutBlankWhereThePageHasNone", "a<b>b</b>,", 800, {"12,12:a", "18,12:b", "24,12:,"}},
    {"RunsMeetWithOneBlankWhereThePageHasSome",
     "a <b>b</b>\n,",
     800,
     {"12,12:a", "18,12: ", "24,12:b", "30,12: ", "36,12:,"}},
    {"LineEndsThatMakeNoRunAreWhiteSpace",
     "a\n\n<i>b</i>\t\t<i>c</i>",
     800,
     {"12,12:a", "18,12: ", "24,12:b", "30,12: ", "36,12:c"}},
    {"BlankRunBetweenTagsIsWhiteSpace", "<b>a</b> <i>b</i>", 800, {"12,12:a", "18,12: ", "24,12:b"}},
    {"FontTagsFollowTheBlankRule",
     "a <font size=+1>b</font>c",
     800,
     {"12,13:a", "18,12: ", "24,12:b", "30,13:c"}},
    {"CodeTokensStayTogether",
     "<code>f</code><code>(</code><em>x</em><code>)</code>",
     800,
     {"12,12:f", "18,12:(", "24,12:x", "30,12:)"}},
    {"BlanksCollapse", "a  \t  b   c", 800, {"12,12:a b c"}},
    // wrapLimit 88, room 76: twelve bytes fit, the thirteenth goes with them.
    {"LongWordIsCutOneByteWider",
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
     100,
     {"12,12:xxxxxxxxxxxxx", "12,30:xxxxxxxxxxxxx", "12,48:xxxx"}},
    {"ExactFitStaysOnLine", "abc", 42, {"12,12:abc"}},
    {"WrapAtBlankCarriesTheBlank", "aaaa bbbb cccc", 82, {"12,12:aaaa ", "12,30:bbbb cccc"}},
    {"WordThatDoesNotFitGoesToNextLine",
     "aaaaaaaaaa bbbbbbbbbb",
     100,
     {"12,12:aaaaaaaaaa ", "12,30:bbbbbbbbbb"}},
    {"TitleTakesNoRoom", "<title>T</title>a", 800, {"12,12:a"}},
    {"PreTwoLineFeedsAdvanceTwoLines", "<pre>\n\nab</pre>", 800, {"12,66:ab"}},
    {"TabOnAStopMovesAFullTab", "<pre>abcdefgh\tX</pre>", 800, {"12,30:abcdefgh", "108,30:X"}},
    {"PreSpacesDrawnOneByOne", "<pre>  z</pre>", 800, {"12,30: ", "18,30: ", "24,30:z"}},
    {"PlainTextDoesNotWrap",
     "<plaintext>abcdefghij",
     60,
     {"12,12:a", "18,12:b", "24,12:c", "30,12:d", "36,12:e", "42,12:f", "48,12:g", "54,12:h", "60,12:i",
      "66,12:j"}},
    // Past the right edge a tab keeps the pen where it is (never to the left).
    {"TabPastRightEdgeKeepsPlace",
     "<plaintext>abcdefghij\tk",
     60,
     {"12,12:a", "18,12:b", "24,12:c", "30,12:d", "36,12:e", "42,12:f", "48,12:g", "54,12:h", "60,12:i",
      "66,12:j", "72,12:k"}},
    {"FontTagKeepsSpacing", "a<font>b</font>c", 800, {"12,12:a", "18,12:b", "24,12:c"}},
};
INSTANTIATE_TEST_SUITE_P(TextRuns, LayoutDraws, testing::ValuesIn(kTextRuns),
                         [](const auto& row) { return std::string(row.param.name); });

const DrawCase kBlocks[] = {
    {"HeadingLines", "<h1>H</h1>x", 800, {"12,48:H", "12,83:x"}},
    {"ParagraphsAdvanceTwoLinesEach", "a<p>b<p><p>c", 800, {"12,12:a", "12,48:b", "12,120:c"}},
    {"ParagraphEndDoesNothing", "a</p>b", 800, {"12,12:a", "18,12:b"}},
    // Tables: the cells of a column line up (cellspacing 2, cellpadding 1),
    // a header cell is bold and centred, the text after the table starts
    // below it, and a table keeps its narrowest width past the page's edge.
    {"TableRowsAndCells",
     "<table><tr><td> a </td><td>bb</td></tr><tr><th>c</th></tr></table>d",
     800,
     {"15,15:a", "25,15:bb", "15,37:c", "12,58:d"}},
    // A table is a grid of cells (2 px apart, 1 px of padding): the caption
    // comes above it on lines of its own, centred over it.
    {"CaptionBreaksTheParagraph",
     "x<table><caption>t</caption><tr><td>a",
     800,
     {"12,12:x", "15,30:t", "15,51:a"}},
    {"CellsKeepTheirWordsPastTheEdge",
     "<table><tr><td>aaaa</td><td>bbbb</td><td>cccc",
     100,
     {"15,15:aaaa", "43,15:bbbb", "71,15:cccc"}},
    {"NestedTableInItsCell",
     "<table><tr><td>a<table><tr><td>b</td><td>c</td></table>",
     800,
     {"15,15:a", "18,36:b", "28,36:c"}},
    // Block tags start a line when the pen is mid-line, never a blank one.
    {"BlocksStartALineMidLine",
     "a<div>b</div>c<section><p>d",
     800,
     {"12,12:a", "12,30:b", "12,48:c", "12,84:d"}},  // a paragraph after the break: one blank line
    {"NestedBlocksAddNoLines", "<div><nav><div>a</div></nav></div><footer>b", 800, {"12,12:a", "12,30:b"}},
    {"RuleFromThePen",
     "a<hr>b",
     800,
     {"12,12:a", "line 12,37-788,37 black", "line 12,39-788,39 white", "12,47:b"}},
    {"FormLeading", "<form action=x>a<br>b</form>c", 800, {"12,33:a", "12,58:b", "12,88:c"}},
    {"BulletHasTwoBlanksBeforeText", "<ul><li>one</ul>", 800, {"32,30:* ", "44,30: ", "50,30:one"}},
    {"NestedListsIndentSixty",
     "<ul><li>a<ul><li>b<ul><li>c</ul></ul></ul>d",
     800,
     // The inner lists' ends leave no blank lines; the outermost one's does.
     {"32,30:* ", "44,30: ", "50,30:a", "52,48:* ", "64,48: ", "70,48:b", "72,66:* ", "84,66: ", "90,66:c",
      "12,102:d"}},
    {"BulletsStayAfterInnerListCloses",
     "<ol><li>a<ul><li>b</ul><li>c</ol>",
     800,
     // The next item takes the line below the inner list, with no blank line.
     {"32,30:1. ", "50,30: ", "56,30:a", "52,48:* ", "64,48: ", "70,48:b", "32,66:* ", "44,66: ", "50,66:c"}},
    {"TextAfterInnerListGetsNoMarker",
     "<ul><li>a<ul><li>b</ul>tail<li>d</ul>",
     800,
     {"32,30:* ", "44,30: ", "50,30:a", "52,48:* ", "64,48: ", "70,48:b", "32,66:tail", "32,84:* ",
      "44,84: ", "50,84:d"}},
    // OL starts no line: the pen stands left of the new line start, so a separator comes first.
    {"ListWithoutItemHasNoMarker", "<ol>x</ol>", 800, {"12,12: ", "18,12:x"}},
    {"DefinitionList", "<dl><dt>t<dd>d</dl>x", 800, {"12,30:t", "32,48:d", "12,66:x"}},
    {"SurplusEndTagsAndStrayItem",
     "<li>x</ul></ul></ol><ul><li>y</ul>",
     800,
     {"12,30:x", "32,102:* ", "44,102: ", "50,102:y"}},
};
INSTANTIATE_TEST_SUITE_P(Blocks, LayoutDraws, testing::ValuesIn(kBlocks),
                         [](const auto& row) { return std::string(row.param.name); });

// Font fields of the drawn text: LOGFONT height, weight, italic, underline, colour.
struct FontCase {
    const char* name;
    const char* html;
    std::vector<std::string> draws;  // "text h w i u #colour" of every text record
};

std::string FontBrief(const DrawRecord& r) {
    return r.text + " " + std::to_string(r.fontHeight) + " " + std::to_string(r.weight) + " " +
           std::to_string(r.italic) + " " + std::to_string(r.underline) + " " + ColourHex(r.colour);
}

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class LayoutFonts : public testing::TestWithParam<FontCase> {};

TEST_P(LayoutFonts, UsesFonts) {
    const FontCase& c = GetParam();
    LayoutHarness page(c.html);
    std::vector<std::string> got;
    for (const DrawRecord& r : page.Full()) {
        if (r.kind == DrawRecord::Kind::Text && r.text != " ") got.push_back(FontBrief(r));
    }
    EXPECT_EQ(got, c.draws);
}

const FontCase kFonts[] = {
    {"InnerBoldEndKeepsTheOuterBold",
     "<b>x<b>y</b>z</b>w",
     {"x -12 700 0 0 #000000", "y -12 700 0 0 #000000", "z -12 700 0 0 #000000", "w -12 400 0 0 #000000"}},
    {"TeletypeInHeadingKeepsTheHeadingSize",
     "<h1><tt>a</tt>b</h1>c",
     {"a -26 400 0 0 #000000", "b -26 400 0 0 #000000", "c -12 400 0 0 #000000"}},
    {"HeadingFont",
     "<h1>a</h1><h5>b</h5><h6>c</h6>",
     {"a -26 400 0 0 #000000", "b -16 700 0 0 #000000", "c -14 400 1 0 #000000"}},
    {"LinkBlueAndUnderlined", "<a href=x>l</a>t", {"l -12 400 0 1 #0000ff", "t -12 400 0 0 #000000"}},
    // A place to jump to is no link: drawn as the text around it.
    {"NameOnlyAnchorIsNoLink", "<a name=n>l</a>", {"l -12 400 0 0 #000000"}},
    {"IdOnlyAnchorIsNoLink", "<a id=n>l</a>", {"l -12 400 0 0 #000000"}},
    {"HeaderCellIsBold",
     "<table><tr><th>h</th><td>d</td>",
     {"h -12 700 0 0 #000000", "d -12 400 0 0 #000000"}},
    {"TargetInsideALinkKeepsItBlue",
     "<a href=x>a<a name=n>b</a>",
     {"a -12 400 0 1 #0000ff", "b -12 400 0 1 #0000ff"}},
    {"HeadingInLinkIsBlack", "<a href=x><h2>h</h2>l</a>", {"h -24 400 0 1 #000000", "l -12 400 0 1 #000000"}},
    // -2 * 96 / 72 = -2: the font grows by 2 pixels.
    {"FontSizeTwoGrowsRunFont", "<font size=+2>b</font>", {"b -14 400 0 0 #000000"}},
    {"ItalicVar", "<i>a</i><var>b</var>", {"a -12 400 1 0 #000000", "b -12 400 1 0 #000000"}},
    {"MarkerInRunFont", "<ul><li><b>x</b></ul>", {"*  -12 700 0 0 #000000", "x -12 700 0 0 #000000"}},
};
INSTANTIATE_TEST_SUITE_P(Fonts, LayoutFonts, testing::ValuesIn(kFonts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutFontSize, LineGrowsByPointsToPixels) {
    // h = P(2) + 15 + 3 = 20: the line is 20 high, the text on its bottom;
    // the end tag moves the pen down by P(2) = 2 and the raised line height
    // stays. "a" moves down to the baseline of the larger "b" (12 + 14).
    LayoutHarness page("a<font size=2>b</font><br>c");
    EXPECT_EQ(BriefAll(page.Full()), (std::vector<std::string>{"12,14:a", "18,12:b", "12,34:c"}));
}

TEST(LayoutFontSize, AFontTallerThanSixteenBitsNeverRaisesTheTextAboveItsLine) {
    // size=+30000 asks for a line 40,000 pixels high; lineHeight holds 32767,
    // and the text after the tag still starts on or below the line's top.
    LayoutHarness page("<font size=+30000>b</font> c");
    for (const DrawRecord& r : page.Full()) {
        if (r.kind == DrawRecord::Kind::Text) {
            EXPECT_GE(r.y, 12) << DrawRecordLogLine(r);
        }
    }
}

TEST(LayoutFontSize, ParsesSignedDecimal) {
    EXPECT_EQ(ParseFontSize("+2"), 2);
    EXPECT_EQ(ParseFontSize("  -1x"), -1);
    EXPECT_EQ(ParseFontSize("x"), 0);
    EXPECT_EQ(ParseFontSize(nullptr), 0);
    EXPECT_EQ(ParseFontSize("99999999999999999999"), INT16_MAX);
    EXPECT_EQ(ParseFontSize("-99999999999999999999"), INT16_MIN);
}

TEST(LayoutLabels, NumberedLabels) {
    const int16_t three[] = {3};
    const int16_t nested[] = {4, 2};
    const int16_t twelve[] = {12};
    const int16_t hundred[] = {100};
    EXPECT_EQ(NumberedLabel(three, 0), "3. ");
    EXPECT_EQ(NumberedLabel(nested, 1), "4.2. ");
    EXPECT_EQ(NumberedLabel(twelve, 0), "12. ");
    EXPECT_EQ(NumberedLabel(hundred, 0), "100 ");
}

TEST(LayoutLists, DeepNestingUsesTenCounters) {
    std::string html;
    for (int i = 0; i < 14; ++i) html += "<ol><li>";
    html += "x";
    LayoutHarness page(html);
    std::vector<std::string> got = BriefAll(page.Full());
    ASSERT_FALSE(got.empty());
    // Ten levels of "1." and the space; the text is indented 14 levels.
    EXPECT_EQ(got[0], "292,264:1.1.1.1.1.1.1.1.1.1. ");
    EXPECT_EQ(got.back(), "424,264:x");
}

TEST(LayoutRuns, LongRunsArePlacedWhole) {
    std::string pre = "<pre>" + std::string(5000, 'a') + "</pre>b";
    LayoutHarness page(pre);
    const std::vector<DrawRecord>& draws = page.Full();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].text.size(), 5000u);
    // The pen stood at 12 + 5000 * 6 = 30012, past the edge: b goes to the next line.
    EXPECT_EQ(Brief(draws[1]), "12,48:b");
}

TEST(LayoutRuns, LongFlowingRunWrapsWhole) {
    std::string words;
    for (int i = 0; i < 1500; ++i) words += "word ";
    LayoutHarness page(words, 800, 100000);
    std::string drawn;
    for (const DrawRecord& r : page.Full()) drawn += r.text;
    // Every word is drawn once, in order; lines are at most 788 - 12 wide.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 'w'), 1500);
    EXPECT_EQ(drawn.find("ww"), std::string::npos);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), ' ') + 4 * 1500, std::ptrdiff_t(drawn.size()));
}

struct AnchorCase {
    const char* name;
    const char* html;
    int width;
    std::vector<int> box;  // x1, y1, x2, y2, spansLines of the first anchor
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class LayoutAnchors : public testing::TestWithParam<AnchorCase> {};

TEST_P(LayoutAnchors, Box) {
    const AnchorCase& c = GetParam();
    LayoutHarness page(c.html, c.width);
    page.Full();
    const HtmlAnchor* a = page.Document().anchorHead;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ((std::vector<int>{a->x1, a->y1, a->x2, a->y2, a->spansLines}), c.box);
}

const AnchorCase kAnchors[] = {
    // The box starts at the first character, after the blank before it.
    {"OneLine", "a <a href=x>bb</a>", 800, {24, 9, 36, 30, 0}},
    {"FirstWordDoesNotFit", "aaaaaaaaaa <a href=x>bbbbbbbb</a>", 100, {12, 27, 60, 48, 0}},
    {"ListMarkerIsNotInTheBox", "<ul><li><a href=x>bb</a></ul>", 800, {50, 27, 62, 48, 0}},
    {"StartMovesPastBreak", "<a href=x><br>b</a>", 800, {12, 27, 18, 48, 0}},
    {"SecondStartReplacesFirst", "<a href=x>a<a href=y>b</a>", 800, {12, 9, 999 - 999, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Anchors, LayoutAnchors, testing::ValuesIn(kAnchors),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LayoutResults, ScrollRangeGoesToMatchingHistoryEntries) {
    std::string html;
    for (int i = 0; i < 100; ++i) html += "line<br>";
    LayoutHarness page(html);
    NavHistory& history = page.History();
    SetHistoryEntry(history, 1, "/other.htm", "o", "file:///other.htm");
    SetHistoryEntry(history, 2, "/page.htm", "page", "file:///page.htm");
    history.count = 3;
    history.current = 0;
    page.Full();
    // penY after the last BR: 12 + 100 * 18; F = 6 * 9 * 96 / 72 = 72.
    int32_t expected = 12 + 100 * 18 + 72 - 600;
    EXPECT_EQ(page.View().Layout().maxScrollY, expected);
    EXPECT_EQ(history.scrollRange[0], expected);
    EXPECT_EQ(history.scrollRange[1], 1);
    EXPECT_EQ(history.scrollRange[2], expected);
}

TEST(LayoutResults, CheckpointsAreDocumentCoordinates) {
    LayoutHarness page("a<br>b");
    page.Full(0);
    std::vector<int> atTop;
    for (const HtmlElement* e = page.Document().elementHead; e; e = e->next) atTop.push_back(e->startY);
    page.Full(50);
    std::vector<int> scrolled;
    for (const HtmlElement* e = page.Document().elementHead; e; e = e->next) scrolled.push_back(e->startY);
    EXPECT_EQ(atTop, scrolled);
    EXPECT_EQ(page.View().Layout().maxScrollY, 1);
}

TEST(LayoutFonts, SecondViewDoesNotConvertHeightsAgain) {
    OpenPage page("a");
    const AppSettings& settings = page.Settings();
    EXPECT_EQ(settings.styleFonts[STYLE_NORMAL].height, -12);
    // The page again: a second view made with the same settings.
    const PageView* first = &page.View();
    ASSERT_NE(page.Program().Open("file:///page.htm", page.Folder() + "/page.htm"), nullptr);
    ASSERT_NE(page.Program().View(), first);
    EXPECT_EQ(settings.styleFonts[STYLE_NORMAL].height, -12);
    EXPECT_EQ(settings.styleFonts[STYLE_HEADER1].height, -26);
}

TEST(LayoutFonts, FontThatCannotBeMadeStillLaysOut) {
    HeadlessDeviceContext dc;
    dc.SetFontCreationFails(true);
    OpenPageOptions options;
    options.screen = &dc;
    OpenPage page("<b>a</b> <h1>b</h1>", options);
    PageView& view = page.View();
    view.OnPaint(dc, nullptr);
    // The default font (h = 12) is used for everything.
    ASSERT_EQ(dc.Records().size(), 2u);
    EXPECT_EQ(dc.Records()[0].y, 12);
    EXPECT_EQ(view.Layout().runFontActive, 0);
}

}  // namespace
