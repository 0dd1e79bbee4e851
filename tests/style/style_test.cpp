// The style engine on small pages: each row is a sheet, a body and what the
// element with id "t" (or the last element, where no id can be had) ends up
// with, as "property: value" in the computed style's description.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "style/css_tokenizer.h"
#include "style/page_styles.h"
#include "support/temp_folder.h"

namespace {

// Puts small pages through parsing, sheet collection and style computation, then compares what one
// element ends up with against an expected style. Open runs the three steps in that order and
// leaves their results in a Page, which Target walks again to find the element. The table-driven
// suites hand a Row to ExpectRow, which compares text descriptions. Other tests read computed
// styles, notes, file lists or tokens directly, and SheetFiles supplies linked and imported sheets
// from a temporary folder.
struct Page {
    DocumentContent doc;
    StyleSheetSet sheets;
    ComputedStyles styles;
};

// The order is fixed: the collector reads the parsed document, and the computation needs both
// document and sheets. The default address suits pages that carry their styles inline; a test with
// linked sheets passes the URL of a file it wrote, so that relative names lead to its own folder.
void Open(Page& page, const std::string& html, const MediaContext& media = {},
          const std::string& url = "file:///nowhere/page.htm", const StyleLimits& limits = {}) {
    ParseDocument(page.doc, html.data(), html.size());
    page.sheets = CollectPageStyles(page.doc, url, limits);
    page.styles = ComputeStyles(page.doc, page.sheets, media);
}

// The ordinal of the start tag with id t, or of the last start tag.
std::size_t Target(const Page& page) {
    // ordinal counts each entry of the list, text and end tags included, because the computed
    // styles are indexed that way. It must therefore advance even for the entries the loop skips,
    // which is why it sits in the loop header. A page without any start tag yields 0.
    std::size_t ordinal = 0, last = 0;
    std::string name;
    std::vector<TagAttribute> attributes;
    std::size_t next = 0;
    for (const HtmlElement* e = page.doc.elementHead; e; e = e->next, ++ordinal) {
        if (!e->isStart || e->kind == ELEM_TEXT) continue;
        last = ordinal;
        std::string_view body;
        // This walk relies on tagBodies being in rising order of element. next only moves forward,
        // so both lists are read once: with entries for elements 2, 5 and 9, ordinal 5 steps past
        // 2 and stops at 5, and ordinal 6 moves on to 9 and finds no match.
        const auto& bodies = page.doc.tagBodies;
        while (next < bodies.size() && bodies[next].element < ordinal) ++next;
        // Attributes come from the matching tagBodies entry where there is one. An unknown tag
        // without an entry has them in its text instead, and for other tags body stays empty, so
        // they cannot supply the id.
        if (next < bodies.size() && bodies[next].element == ordinal)
            body = bodies[next].body;
        else if (e->kind == ELEM_UNKNOWN && e->text)
            body = e->text.view();
        // The vector is shared by the whole walk to save allocations. Emptying it here keeps an id
        // read for an earlier tag from being taken for this one's.
        attributes.clear();
        ReadTagAttributes(body, name, attributes);
        for (const TagAttribute& a : attributes)
            if (a.name == "id" && a.value == "t") return ordinal;
    }
    return last;
}

// The style is looked up by the same ordinal Target counts, and page.styles goes along a second
// time because the description is made from the record together with the set it belongs to.
std::string DescribeTarget(const Page& page) {
    return DescribeStyle(page.styles.StyleOf(Target(page)), page.styles);
}

// One case of a table. The pairs in expect must be spelled as the description prints them, not as
// the sheet writes them: color:red is expected as "color: #ff0000" and bold as "font-weight: 700".
// Only media rows set width; the others take the default.
struct Row {
    const char* name;
    const char* css;
    const char* body;
    const char* expect;  // "; "-separated "property: value" pairs
    float width = 1024;
};

// googletest finds this overload through the argument's namespace and uses it wherever it prints a
// parameter. Without it a row would be shown as the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// googletest appends this to the test's name, so within one table a name must be unique and may
// hold only letters, digits and underscores.
std::string RowName(const testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

// The sheet goes into the head, ahead of the body, so a style element inside row.body comes later
// in the cascade. html and body are written out, which gives rules for html or :root an element to
// match.
std::string PageOf(const Row& row) {
    return std::string("<html><head><style>") + row.css + "</style></head><body>" + row.body +
           "</body></html>";
}

// Checks only the pairs the row lists; whatever else the description holds is ignored. An empty
// expect would check nothing and pass, so each row needs at least one pair.
void ExpectRow(const Row& row, MediaType medium = MediaType::Screen) {
    Page page;
    MediaContext media;
    media.widthPx = row.width;
    media.medium = medium;
    Open(page, PageOf(row), media);
    // The separators added at both ends let a pair be searched for together with the ones around
    // it, so that only whole entries match. "; color: #ff0000;" is then not found inside ";
    // background-color: #ff0000;", nor in a colour with alpha such as "#ff000080".
    const std::string described = "; " + DescribeTarget(page) + ";";
    std::string expect = row.expect;
    std::size_t start = 0;
    while (start < expect.size()) {
        std::size_t end = expect.find("; ", start);
        // The last pair has no separator after it and runs to the end of the string. For "color:
        // #ff0000; font-weight: 700" the first pass has end at 14 and goes on from 16; the second
        // sets end to the size, which puts start beyond it and ends the loop.
        if (end == std::string::npos) end = expect.size();
        const std::string pair = expect.substr(start, end - start);
        // A missing pair does not stop the loop, so one run reports each pair that is wrong, along
        // with the full description.
        EXPECT_NE(described.find("; " + pair + ";"), std::string::npos)
            << row.name << ": wants " << pair << "\n in " << described;
        start = end + 2;
    }
}

class Selectors : public testing::TestWithParam<Row> {};
// A single declaration serves as the probe: red means the selector matched, and the initial black
// means it did not. The two specificity rows set red against blue instead, because there both
// rules match and the question is which one wins.
TEST_P(Selectors, MatchAsTheyShould) {
    ExpectRow(GetParam());
}
// The counting rows can be checked by hand. 3n+1 gives 1, 4, 7, so the fourth item matches; -n+2
// gives 2 and 1, so the third does not. With "2n of .a" only items of class a are counted: the
// target is the sixth item but the fourth of them. "3 of .a" from the end passes over two such
// items before it reaches the target. Rows without end tags also depend on implied closing: a div
// ends an open p, and an li ends the li before it.
const Row kSelectorRows[] = {
    {"Type", "span{color:red}", "<span id=t>x</span>", "color: #ff0000"},
    {"TypeIgnoresCase", "SPAN{color:red}", "<SPAN id=t>x</SPAN>", "color: #ff0000"},
    {"Class", ".a{color:red}", "<span id=t class='b a'>x</span>", "color: #ff0000"},
    {"ClassIsCaseSensitive", ".A{color:red}", "<span id=t class=a>x</span>", "color: #000000"},
    {"Id", "#t{color:red}", "<span id=t>x</span>", "color: #ff0000"},
    {"Universal", "*{color:red}", "<span id=t>x</span>", "color: #ff0000"},
    {"AttributePresent", "[title]{color:red}", "<span id=t title=x>x</span>", "color: #ff0000"},
    {"AttributeAbsent", "[title]{color:red}", "<span id=t>x</span>", "color: #000000"},
    {"AttributeEquals", "[lang=en]{color:red}", "<span id=t lang=\"en\">x</span>", "color: #ff0000"},
    {"AttributeEqualsCaseFlag", "[lang=EN i]{color:red}", "<span id=t lang=en>x</span>", "color: #ff0000"},
    {"AttributeIncludes", "[data-x~=b]{color:red}", "<span id=t data-x='a b c'>x</span>", "color: #ff0000"},
    {"AttributeIncludesWholeWords", "[data-x~=b]{color:red}", "<span id=t data-x='abc'>x</span>",
     "color: #000000"},
    {"AttributeDash", "[lang|=en]{color:red}", "<span id=t lang=en-GB>x</span>", "color: #ff0000"},
    {"AttributePrefix", "[href^='http:']{color:red}", "<a id=t href='http://x/'>x</a>", "color: #ff0000"},
    {"AttributeSuffix", "a[href$=\".pdf\"]{color:red}", "<a id=t href='a/b.pdf'>x</a>", "color: #ff0000"},
    {"AttributeSubstring", "[href*=mid]{color:red}", "<a id=t href='amidst.htm'>x</a>", "color: #ff0000"},
    {"AttributeValueDecoded", "[title='a&b']{color:red}", "<span id=t title='a&amp;b'>x</span>",
     "color: #ff0000"},
    {"Descendant", "div span{color:red}", "<div><p><span id=t>x</span></div>", "color: #ff0000"},
    {"Child", "div > span{color:red}", "<div><span id=t>x</span></div>", "color: #ff0000"},
    {"ChildNotGrandchild", "div > span{color:red}", "<div><b><span id=t>x</span></b></div>",
     "color: #000000"},
    {"NextSibling", "i + span{color:red}", "<i>a</i> text <span id=t>x</span>", "color: #ff0000"},
    {"NextSiblingOnlyTheNext", "i + span{color:red}", "<i>a</i><b>b</b><span id=t>x</span>",
     "color: #000000"},
    {"SubsequentSibling", "i ~ span{color:red}", "<i>a</i><b>b</b><span id=t>x</span>", "color: #ff0000"},
    {"FirstChild", "span:first-child{color:red}", "<div><span id=t>x</span><span>y</span></div>",
     "color: #ff0000"},
    {"FirstChildNotSecond", "span:first-child{color:red}", "<div><span>x</span><span id=t>y</span></div>",
     "color: #000000"},
    {"LastChild", "span:last-child{color:red}", "<div><span>x</span><span id=t>y</span></div>",
     "color: #ff0000"},
    {"Not", "span:not(.x){color:red}", "<span id=t class=y>x</span>", "color: #ff0000"},
    {"NotExcludes", "span:not(.x){color:red}", "<span id=t class='y x'>x</span>", "color: #000000"},
    {"NotList", "span:not(.x, #t){color:red}", "<span id=t>x</span>", "color: #000000"},
    {"NotChain", "span:not(.a):not(.b):not([title]){color:red}", "<span id=t class=c>x</span>",
     "color: #ff0000"},
    {"Link", "a:link{color:red}", "<a id=t href='x.htm'>x</a>", "color: #ff0000"},
    {"VisitedReadsAsLink", "a:visited{color:red}", "<a id=t href='x.htm'>x</a>", "color: #ff0000"},
    {"NameOnlyAnchorIsNoLink", "a:link{color:red}", "<a id=t name=n>x</a>", "color: #000000"},
    {"HoverNeverHolds", "span:hover{color:red}", "<span id=t>x</span>", "color: #000000"},
    {"PseudoElementIsNoElement", "span::before{color:red}", "<span id=t>x</span>", "color: #000000"},
    {"UnknownPseudoDropsTheRule", "span, span:frobnicate{color:red}", "<span id=t>x</span>",
     "color: #000000"},
    {"WholeTagNameOfAPrefixWord", "abbr + span{color:red}", "<abbr>x</abbr><span id=t>y</span>",
     "color: #ff0000"},
    {"ParagraphClosedByBlock", "p span{color:red}", "<p>a<div><span id=t>x</span></div>", "color: #000000"},
    {"ListItemsAreSiblings", "li + li{color:red}", "<ul><li>a<li id=t>b</ul>", "color: #ff0000"},
    {"MisnestedEndTagCloses", "b span{color:red}", "<b><i>x</b><span id=t>y</span>", "color: #000000"},
    {"StrayEndTagIgnored", "div span{color:red}", "<div></p></li><span id=t>y</span></div>",
     "color: #ff0000"},
    {"CellsInRows", "tr > td:last-child{color:red}", "<table><tr><td>a<td id=t>b<tr><td>c</table>",
     "color: #ff0000"},
    {"NthChildOdd", "li:nth-child(odd){color:red}", "<ul><li>a<li>b<li id=t>c</ul>", "color: #ff0000"},
    {"NthChildEvenMisses", "li:nth-child(even){color:red}", "<ul><li>a<li>b<li id=t>c</ul>",
     "color: #000000"},
    {"NthChildAnPlusB", "li:nth-child(3n+1){color:red}", "<ul><li><li><li><li id=t></ul>", "color: #ff0000"},
    {"NthChildNegativeA", "li:nth-child(-n+2){color:red}", "<ul><li><li><li id=t></ul>", "color: #000000"},
    {"NthChildSpacedSigns", "li:nth-child( 2n - 1 ){color:red}", "<ul><li><li><li id=t></ul>",
     "color: #ff0000"},
    {"NthChildNumber", "li:nth-child(2){color:red}", "<ul><li><li id=t><li></ul>", "color: #ff0000"},
    {"NthChildOf", "li:nth-child(2 of .x){color:red}", "<ul><li class=x><li><li id=t class=x></ul>",
     "color: #ff0000"},
    {"NthChildOfCountsOnlyTheList", "li:nth-child(2n of .a){color:red}",
     "<ul><li class=a><li><li class=a><li class=a><li><li id=t class=a><li class=a></ul>", "color: #ff0000"},
    {"NthLastChildOfCountsOnlyTheList", "li:nth-last-child(3 of .a){color:red}",
     "<ul><li class=a><li id=t class=a><li><li class=a><li><li class=a><li></ul>", "color: #ff0000"},
    {"NthChildOfNeedsTheList", "li:nth-child(1 of .x){color:red}", "<ul><li><li id=t></ul>",
     "color: #000000"},
    {"NthLastChild", "li:nth-last-child(2){color:red}", "<ul><li><li id=t><li></ul>", "color: #ff0000"},
    {"NthLastChildOf", "li:nth-last-child(1 of .x){color:red}", "<ul><li id=t class=x><li></ul>",
     "color: #ff0000"},
    {"NthOfType", "p:nth-of-type(2){color:red}", "<div><p>a<span></span><p id=t>b</div>", "color: #ff0000"},
    {"NthLastOfType", "p:nth-last-of-type(1){color:red}", "<div><p id=t>a<span></span></div>",
     "color: #ff0000"},
    {"FirstOfType", "p:first-of-type{color:red}", "<div><span></span><p id=t>a<p>b</div>", "color: #ff0000"},
    {"LastOfTypeMisses", "p:last-of-type{color:red}", "<div><p id=t>a<p>b</div>", "color: #000000"},
    {"OnlyChild", "span:only-child{color:red}", "<div><span id=t>x</span></div>", "color: #ff0000"},
    {"OnlyChildMisses", "span:only-child{color:red}", "<div><span id=t>x</span><b></b></div>",
     "color: #000000"},
    {"NotOnlyChild", "span:not(:only-child){color:red}", "<div><span id=t>x</span><b></b></div>",
     "color: #ff0000"},
    {"OnlyOfType", "span:only-of-type{color:red}", "<div><b></b><span id=t>x</span><i></i></div>",
     "color: #ff0000"},
    {"OfTypeTellsUnnamedTags", "section:only-of-type{color:red}",
     "<div><aside></aside><section id=t></section></div>", "color: #ff0000"},
    {"Is", ":is(.a, .b) > span{color:red}", "<div class=b><span id=t>x</span></div>", "color: #ff0000"},
    {"IsOfComplexSelectors", "span:is(div .b *){color:red}", "<div><p class=b><span id=t>x</span></div>",
     "color: #ff0000"},
    {"IsSpecificityOfItsMost", "span:is(#t, .a){color:red} span.c.d{color:blue}",
     "<span id=t class='c d'>x</span>", "color: #ff0000"},
    {"WhereHasNoSpecificity", "span:where(#t){color:red} span{color:blue}", "<span id=t>x</span>",
     "color: #0000ff"},
    {"NotIs", "span:not(:is(.a, .b)){color:red}", "<span id=t class=c>x</span>", "color: #ff0000"},
    {"Root", ":root{color:red}", "<span id=t>x</span>", "color: #ff0000"},
    {"Empty", "span:empty{color:red}", "<p>x<span id=t></span></p>", "color: #ff0000"},
    {"EmptyCountsComments", "span:empty{color:red}", "<p>x<span id=t><!-- c --></span></p>",
     "color: #ff0000"},
    {"EmptyMissesText", "b:empty{color:red}", "<p><b id=t>x</b></p>", "color: #000000"},
    {"EmptyMissesElements", "p:empty{color:red}", "<p id=t><br></p>", "color: #000000"},
    {"BadAnPlusBDropsTheRule", "li:nth-child(2x+1){color:red}", "<ul><li id=t></ul>", "color: #000000"},
    // Phrases and blocks of many names: an end tag ends the open element of
    // its own name, not the nearest of its kind.
    {"PhraseEndTagEndsItsOwnName", "abbr span{color:red}", "<abbr><span>a</abbr><span id=t>x</span>",
     "color: #000000"},
    {"PhraseEndTagOfNoOpenNameIsStray", "abbr > span{color:red}", "<abbr></label><span id=t>x</span></abbr>",
     "color: #ff0000"},
    {"PhraseEndTagOfAnOuterName", "label span{color:red}", "<label><abbr>a</label><span id=t>x</span>",
     "color: #000000"},
    {"BlockEndTagEndsItsOwnName", "article aside{color:red}",
     "<article><aside>a</article><aside id=t>x</aside>", "color: #000000"},
};
// Each row becomes a test of its own, such as Table/Selectors.MatchAsTheyShould/Type, so a failing
// row does not hide the rest and can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Table, Selectors, testing::ValuesIn(kSelectorRows), RowName);

class Properties : public testing::TestWithParam<Row> {};
// A row with an empty css looks at the built-in sheet alone, for instance the list-item display of
// li or the circle marker of a nested ul. In the other rows a sheet rule for the target or its
// ancestors has to replace or add to that look.
TEST_P(Properties, ComputeAsTheyShould) {
    ExpectRow(GetParam());
}
// Lengths come out in pixels: 12pt is 12 * 96 / 72 = 16px, 1.5em under a 20px parent is 30px, and
// 2rem under a 10px html is 20px even though the div between them has 30px. With the default font
// size of 16px, 40em is 640px and an indent of 2em is 32px. A percentage width or padding stays a
// percentage, while a line-height of 150% at 10px is fixed at 15px and a plain 1.5 stays a number.
// A border without a style has width 0, whatever width was declared.
const Row kPropertyRows[] = {
    {"DisplayNone", "#t{display:none}", "<div id=t>x</div>", "display: none; hidden"},
    {"DisplayInlineBlock", "#t{display:inline-block}", "<div id=t>x</div>", "display: inline-block"},
    {"DisplayTableCell", "#t{display:table-cell}", "<span id=t>x</span>", "display: table-cell"},
    {"DisplayOfTheBuiltInSheet", "", "<ul><li id=t>x</ul>", "display: list-item"},
    {"Visibility", "#t{visibility:hidden}", "<span id=t>x</span>", "visibility: hidden"},
    {"FontFamilyList", "#t{font-family: \"DejaVu Sans\", Liberation  Serif, serif}", "<span id=t>x</span>",
     "font-family: DejaVu Sans, Liberation Serif, serif"},
    {"FontSizePx", "#t{font-size:13px}", "<span id=t>x</span>", "font-size: 13px"},
    {"FontSizePt", "#t{font-size:12pt}", "<span id=t>x</span>", "font-size: 16px"},
    {"FontSizeEm", "div{font-size:20px} #t{font-size:1.5em}", "<div><span id=t>x</span></div>",
     "font-size: 30px"},
    {"FontSizeRem", "html{font-size:10px} div{font-size:30px} #t{font-size:2rem}",
     "<div><span id=t>x</span></div>", "font-size: 20px"},
    {"FontSizePercent", "div{font-size:20px} #t{font-size:50%}", "<div><span id=t>x</span></div>",
     "font-size: 10px"},
    {"FontSizeKeyword", "#t{font-size:x-large}", "<span id=t>x</span>", "font-size: 24px"},
    {"FontSizeLarger", "div{font-size:10px} #t{font-size:larger}", "<div><span id=t>x</span></div>",
     "font-size: 12px"},
    {"FontShorthand", "#t{font: italic bold 12px/30px Georgia, serif}", "<span id=t>x</span>",
     "font-style: italic; font-weight: 700; font-size: 12px; line-height: 30px; font-family: Georgia, serif"},
    {"FontWeightBolder", "div{font-weight:400} #t{font-weight:bolder}", "<div><span id=t>x</span></div>",
     "font-weight: 700"},
    {"FontWeightNumber", "#t{font-weight:600}", "<span id=t>x</span>", "font-weight: 600"},
    {"FontStyle", "#t{font-style:oblique}", "<span id=t>x</span>", "font-style: oblique"},
    {"ColorShortHex", "#t{color:#0f8}", "<span id=t>x</span>", "color: #00ff88"},
    {"ColorHexAlpha", "#t{color:#11223380}", "<span id=t>x</span>", "color: #11223380"},
    {"ColorRgb", "#t{color:rgb(255 0 10)}", "<span id=t>x</span>", "color: #ff000a"},
    {"ColorRgbaPercent", "#t{color:rgba(100%, 0%, 0%, 0.5)}", "<span id=t>x</span>", "color: #ff000080"},
    {"ColorHsl", "#t{color:hsl(120, 100%, 25%)}", "<span id=t>x</span>", "color: #008000"},
    {"ColorNamed", "#t{color:RebeccaPurple}", "<span id=t>x</span>", "color: #663399"},
    {"BackgroundColor", "#t{background-color:#eee}", "<div id=t>x</div>", "background-color: #eeeeee"},
    {"BackgroundShorthand", "#t{background: url(x.png) no-repeat #f0f0f0}", "<div id=t>x</div>",
     "background-color: #f0f0f0"},
    {"TextAlign", "#t{text-align:center}", "<p id=t>x</p>", "text-align: center"},
    {"TextDecoration", "#t{text-decoration: underline overline dotted red}", "<span id=t>x</span>",
     "text-decoration: underline overline"},
    {"TextDecorationNoneOfALink", "a{text-decoration:none}", "<a id=t href=x>x</a>", "text-decoration: none"},
    {"TextIndent", "#t{text-indent:2em}", "<p id=t>x</p>", "text-indent: 32px"},
    {"WhiteSpace", "#t{white-space:pre-wrap}", "<p id=t>x</p>", "white-space: pre-wrap"},
    {"WhiteSpaceOfPre", "", "<pre id=t>x</pre>", "white-space: pre"},
    {"MarginOneValue", "#t{margin:4px}", "<p id=t>x</p>",
     "margin-top: 4px; margin-right: 4px; margin-bottom: 4px; margin-left: 4px"},
    {"MarginTwoValues", "#t{margin:0 auto}", "<p id=t>x</p>",
     "margin-top: 0px; margin-right: auto; margin-bottom: 0px; margin-left: auto"},
    {"MarginThreeValues", "#t{margin:1px 2px 3px}", "<p id=t>x</p>",
     "margin-top: 1px; margin-right: 2px; margin-bottom: 3px; margin-left: 2px"},
    {"MarginFourValuesNegative", "#t{margin:1px 2px 3px -4px}", "<p id=t>x</p>", "margin-left: -4px"},
    {"MarginLonghandAfterShorthand", "#t{margin:1px; margin-top:1em}", "<p id=t>x</p>",
     "margin-top: 16px; margin-bottom: 1px"},
    {"PaddingPercent", "#t{padding:5%}", "<p id=t>x</p>", "padding-left: 5%"},
    {"PaddingNegativeDropped", "#t{padding:3px; padding:-1px}", "<p id=t>x</p>", "padding-top: 3px"},
    {"BorderShorthand", "#t{border:2px solid #ccc}", "<div id=t>x</div>",
     "border-top-width: 2px; border-left-style: solid; border-bottom-color: #cccccc"},
    {"BorderSide", "#t{border-left:thick dashed}", "<div id=t>x</div>",
     "border-left-width: 5px; border-left-style: dashed; border-top-width: 0px"},
    {"BorderWithoutStyleIsNone", "#t{border-width:4px}", "<div id=t>x</div>", "border-top-width: 0px"},
    {"BorderColorIsCurrentColor", "#t{color:blue; border:1px solid}", "<div id=t>x</div>",
     "border-right-color: #0000ff"},
    {"Width", "#t{width:50%}", "<div id=t>x</div>", "width: 50%"},
    {"MaxWidth", "#t{max-width:40em}", "<div id=t>x</div>", "max-width: 640px"},
    {"FloatMakesABlock", "#t{float:right}", "<span id=t>x</span>", "float: right; display: block"},
    {"ListStyleType", "#t{list-style-type:upper-roman}", "<ol id=t><li>x</ol>",
     "list-style-type: upper-roman"},
    {"ListStyleShorthand", "#t{list-style: square inside}", "<ul id=t><li>x</ul>", "list-style-type: square"},
    {"ListStyleOfNestedLists", "", "<ul><li><ul id=t><li>x</ul></ul>", "list-style-type: circle"},
    {"LineHeightNumber", "#t{line-height:1.5}", "<p id=t>x</p>", "line-height: 1.5"},
    {"LineHeightPercent", "#t{font-size:10px; line-height:150%}", "<p id=t>x</p>", "line-height: 15px"},
    {"VerticalAlign", "#t{vertical-align:super}", "<span id=t>x</span>", "vertical-align: super"},
    {"VerticalAlignOfSub", "", "<sub id=t>x</sub>", "vertical-align: sub"},
    {"Position", "#t{position:sticky}", "<div id=t>x</div>", "position: sticky"},
    {"Overflow", "#t{overflow:auto hidden}", "<div id=t>x</div>", "overflow: auto"},
    {"UnknownPropertyIgnored", "#t{frobnicate: 3; color: red}", "<div id=t>x</div>", "color: #ff0000"},
};
INSTANTIATE_TEST_SUITE_P(Table, Properties, testing::ValuesIn(kPropertyRows), RowName);

class Cascade : public testing::TestWithParam<Row> {};
// In these rows several rules compete for one property, or the value has to come from the parent,
// so a selector that matches is not enough to pass.
TEST_P(Cascade, OrdersAsItShould) {
    ExpectRow(GetParam());
}
// Origin and importance are weighed before specificity, and specificity before order. So "*
// {font-weight: 300}" beats the built-in bold of b, and span.a beats a later .a because it adds a
// type to the class. The order of names in class='b a' plays no part; only the order of the rules
// does. The bare "hidden" is an entry of its own, apart from "visibility: hidden": display does
// not inherit, yet a span inside a div with display:none must still count as hidden.
const Row kCascadeRows[] = {
    {"IdOverClassOverType", "#t{color:red} .a{color:green} span{color:blue}", "<span id=t class=a>x</span>",
     "color: #ff0000"},
    {"SpecificityOverOrder", "span.a{color:red} .a{color:green}", "<span id=t class=a>x</span>",
     "color: #ff0000"},
    {"LaterWinsAtEqualSpecificity", ".a{color:red} .b{color:green}", "<span id=t class='b a'>x</span>",
     "color: #008000"},
    {"ImportantOverId", "span{color:red !important} #t{color:green}", "<span id=t>x</span>",
     "color: #ff0000"},
    {"StyleAttributeOverId", "#t{color:green}", "<span id=t style='color:red'>x</span>", "color: #ff0000"},
    {"ImportantRuleOverStyleAttribute", "span{color:green!important}",
     "<span id=t style='color:red'>x</span>", "color: #008000"},
    {"ImportantStyleAttributeOverAll", "#t{color:green!important}",
     "<span id=t style='color:red !important'>x</span>", "color: #ff0000"},
    {"PageOverBuiltInWhateverSpecificity", "* {font-weight: 300}", "<b id=t>x</b>", "font-weight: 300"},
    {"ColorInherits", "div{color:red}", "<div><span id=t>x</span></div>", "color: #ff0000"},
    {"BorderDoesNotInherit", "div{border:1px solid}", "<div><span id=t>x</span></div>",
     "border-top-width: 0px"},
    {"InheritKeyword", "div{padding:3px} #t{padding:inherit}", "<div><p id=t>x</p></div>",
     "padding-top: 3px"},
    {"InitialKeyword", "div{color:red} #t{color:initial}", "<div><span id=t>x</span></div>",
     "color: #000000"},
    {"EmOfMarginIsOwnFontSize", "#t{font-size:10px; margin-top:2em}", "<p id=t>x</p>", "margin-top: 20px"},
    {"HiddenUnderDisplayNone", "div{display:none}", "<div><span id=t>x</span></div>", "hidden"},
    {"VisibilityInherits", "div{visibility:hidden}", "<div><span id=t>x</span></div>", "visibility: hidden"},
};
INSTANTIATE_TEST_SUITE_P(Table, Cascade, testing::ValuesIn(kCascadeRows), RowName);

class SheetErrors : public testing::TestWithParam<Row> {};
// The rows pair a broken piece with a sound one, usually the bold rule or declaration, and expect
// the sound one to survive. This shows where the parser picks up again after an error.
TEST_P(SheetErrors, SkipOnlyTheBadPart) {
    ExpectRow(GetParam());
}
// How much is lost depends on where the error ends. Without its semicolon, "red margin:3px" is one
// value, so colour and margin both go. A stray semicolon before a rule becomes part of its
// selector, which loses that rule but not the next. In the escape row, \74 is the hex code of t
// and \31 that of 1; the space after the digits ends the escape and is swallowed, so the selectors
// read #t and .1a.
const Row kErrorRows[] = {
    {"BadDeclarationSkipped", "#t{color:red; margin: ; font-weight:bold}", "<p id=t>x</p>",
     "color: #ff0000; font-weight: 700"},
    {"MissingSemicolonLosesBoth", "#t{font-weight:bold; color:red margin:3px}", "<p id=t>x</p>",
     "font-weight: 700; color: #000000; margin-top: 0px"},
    {"BadSelectorRuleSkipped", "#t{color:red} #t..x{color:green} #t{font-weight:bold}", "<p id=t>x</p>",
     "color: #ff0000; font-weight: 700"},
    {"SemicolonJoinsTheNextPrelude", "; #t{color:red} #t{font-weight:bold}", "<p id=t>x</p>",
     "color: #000000; font-weight: 700"},
    {"StrayCloseBrace", "} #t{color:red} #t{font-weight:bold}", "<p id=t>x</p>", "font-weight: 700"},
    {"UnclosedBlockEndsWithTheSheet", "#t{color:red", "<p id=t>x</p>", "color: #ff0000"},
    {"BadStringDropsItsRule", "#t{font-family:\"abc\n; color:red} #t{font-weight:bold}", "<p id=t>x</p>",
     "font-weight: 700"},
    {"UnknownAtRuleSkippedWhole", "@frob x { #t {color:red} } #t{font-weight:bold}", "<p id=t>x</p>",
     "color: #000000; font-weight: 700"},
    {"LateImportIgnored", "#t{color:red} @import 'x.css'; #t{font-weight:bold}", "<p id=t>x</p>",
     "color: #ff0000; font-weight: 700"},
    {"HtmlCommentMarks", "<!-- #t{color:red} -->", "<p id=t>x</p>", "color: #ff0000"},
    {"Comments", "/* #t{color:green} */ #t{color:/*x*/red}", "<p id=t>x</p>", "color: #ff0000"},
    {"EscapesInNames", "#\\74 {color:red} .\\31 a{font-weight:bold}", "<p id=t class=1a>x</p>",
     "color: #ff0000; font-weight: 700"},
    {"NestedBlocksInAValue", "#t{color: red; x: {a;b}; font-weight:bold}", "<p id=t>x</p>",
     "color: #ff0000; font-weight: 700"},
};
INSTANTIATE_TEST_SUITE_P(Table, SheetErrors, testing::ValuesIn(kErrorRows), RowName);

class Media : public testing::TestWithParam<Row> {};
// width reaches the media context through ExpectRow, so the same sheet can be tried on both sides
// of a limit.
TEST_P(Media, HoldsForTheWidth) {
    ExpectRow(GetParam());
}
// min-width: 800px is tried at 1024 and at 600. 40em is 40 * 16 = 640px, and the row uses exactly
// that width, so max-width must include its limit. In the nested row the outer query holds and the
// inner one fails at 1024, which shows that both have to hold. The last row puts its sheet in the
// body, because PageOf writes the head's style element without attributes.
const Row kMediaRows[] = {
    {"MinWidthHolds", "@media (min-width: 800px){#t{color:red}}", "<p id=t>x</p>", "color: #ff0000", 1024},
    {"MinWidthFails", "@media (min-width: 800px){#t{color:red}}", "<p id=t>x</p>", "color: #000000", 600},
    {"MaxWidthInEm", "@media screen and (max-width: 40em){#t{display:none}}", "<p id=t>x</p>", "hidden", 640},
    {"PrintNotOnScreen", "@media print{#t{color:red}}", "<p id=t>x</p>", "color: #000000"},
    {"ListOfQueries", "@media print, screen{#t{color:red}}", "<p id=t>x</p>", "color: #ff0000"},
    {"NotPrint", "@media not print{#t{color:red}}", "<p id=t>x</p>", "color: #ff0000"},
    {"UnknownFeatureFails", "@media (hover: hover){#t{color:red}}", "<p id=t>x</p>", "color: #000000"},
    {"NestedMedia", "@media screen{@media (max-width:100px){#t{color:red}}}", "<p id=t>x</p>",
     "color: #000000"},
    {"StyleElementMediaAttribute", "", "<style media=print>#t{color:red}</style><p id=t>x</p>",
     "color: #000000"},
};
INSTANTIATE_TEST_SUITE_P(Table, Media, testing::ValuesIn(kMediaRows), RowName);

// The weight of 400 matters as much as the colour: it shows that screen rules drop out when
// printing, and not merely that print rules are added.
TEST(MediaPrint, PrintRulesHoldWhenPrinting) {
    ExpectRow({"Print", "@media print{#t{color:red}} @media screen{#t{font-weight:bold}}", "<p id=t>x</p>",
               "color: #ff0000; font-weight: 400"},
              MediaType::Print);
}

TEST(NoStyle, KeepsOnlyTheBuiltInLook) {
    Page page;
    MediaContext media;
    // This must shut out the style element and the style attribute alike. The page asks for weight
    // 300, red and display:none; the b must keep the built-in 700, stay black and not be hidden.
    media.pageStyles = false;
    Open(page, "<style>b{font-weight:300; color:red}</style><b id=t style='display:none'>x</b>", media);
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_EQ(s.fontWeight, 700);
    // Colours are held as alpha, red, green, blue from the top byte down, so this is opaque black.
    // Leaving out the leading FF would mean a fully transparent colour.
    EXPECT_EQ(s.color, 0xFF000000u);
    EXPECT_FALSE(page.styles.IsHidden(Target(page)));
    EXPECT_EQ(s.fromPage, 0u);
}

TEST(ElementsOfTheList, TextAndEndTagsTakeTheirElementsStyle) {
    Page page;
    Open(page, "<style>div{display:none}</style><p>a<div>hidden<b>deep</b></div>shown");
    std::vector<std::string> hidden;
    std::size_t ordinal = 0;
    // ordinal moves in step with e, because IsHidden takes the position in the element list and
    // text has positions of its own. The div ends the open p, so "a" lies outside it, while "deep"
    // is hidden through the b inside the div.
    for (const HtmlElement* e = page.doc.elementHead; e; e = e->next, ++ordinal)
        if (e->kind == ELEM_TEXT && page.styles.IsHidden(ordinal)) hidden.push_back(e->text.str());
    EXPECT_EQ(hidden, (std::vector<std::string>{"hidden", "deep"}));
    // The end tag of the div is hidden with it; the text after it is not.
    ordinal = 0;
    for (const HtmlElement* e = page.doc.elementHead; e; e = e->next, ++ordinal) {
        if (e->kind == ELEM_DIV && !e->isStart) {
            EXPECT_TRUE(page.styles.IsHidden(ordinal));
        }
    }
}

TEST(SharedRecords, IdenticalStylesShareOneRecord) {
    std::string html = "<style>.a{color:red} li{margin:1px}</style><ul>";
    // The items alternate between two looks, 500 of each. One record per element would give more
    // than a thousand, so the bound of 8 fails as soon as sharing breaks, yet leaves room for the
    // styles of the list and the elements around it.
    for (int i = 0; i < 1000; ++i) html += i % 2 ? "<li class=a>x" : "<li>y";
    Page page;
    Open(page, html);
    EXPECT_LE(page.styles.Records().size(), 8u);
}

TEST(FromPage, MarksWhatThePageSets) {
    Page page;
    Open(page, "<style>div{color:red}</style><div><b id=t>x</b></div>");
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_TRUE(s.FromPage(Property::Color));        // inherited from the page's rule
    EXPECT_FALSE(s.FromPage(Property::FontWeight));  // the built-in sheet's
}

TEST(Tokenizer, ReadsTheSyntaxStandardsTokens) {
    // The string packs in the awkward cases: a signed number with an exponent and a unit, an
    // unquoted url with spaces inside its brackets, an escaped quote within a string, and U+1,
    // which must come out as the name U followed by the number +1.
    const std::vector<CssToken> t = TokenizeCss("a:hover{x:-1.5e2px 50% url( b.png ) \"s\\\"q\" #id @m U+1}");
    std::vector<CssTokenType> types;
    // Whitespace is a token too, but it is left out here so that the expected list shows only the
    // tokens that carry meaning.
    for (const CssToken& token : t)
        if (token.type != CssTokenType::Whitespace) types.push_back(token.type);
    using T = CssTokenType;
    EXPECT_EQ(types, (std::vector<T>{T::Ident, T::Colon, T::Ident, T::OpenCurly, T::Ident, T::Colon,
                                     T::Dimension, T::Percentage, T::Url, T::String, T::Hash, T::AtKeyword,
                                     T::Ident, T::Number, T::CloseCurly, T::End}));
    // The index counts whitespace tokens as well, but none comes this early: a, colon, hover,
    // brace, x and colon take 0 to 5. -1.5e2 is -150, and the unit is kept apart as the token's
    // value.
    EXPECT_DOUBLE_EQ(t[6].number, -150);
    EXPECT_EQ(t[6].value, "px");
}

// Linked and imported files.
class SheetFiles : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to write
    // into a folder that was not made.
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }
    // Creating the parent folders first lets a test write a name such as css/main.css without
    // further setup. Callers use the returned string as the path of the file.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(m_folder.PathOf(name).parent_path());
        return m_folder.Write(name, text);
    }
    // The page is saved as page.htm and opened under that file's URL, so links in it resolve
    // against the test folder. The sheets have to be written before this call, because Open reads
    // them at once.
    void OpenPage(Page& page, const std::string& html, const StyleLimits& limits = {}) {
        const std::string path = Write("page.htm", html);
        Open(page, html, {}, FileUrlForPath(path), limits);
    }
    // Looks for part anywhere in a note, since a note may also hold a path that changes with the
    // temporary folder.
    bool HasNote(const Page& page, const std::string& part) {
        for (const std::string& n : page.sheets.notes)
            if (n.find(part) != std::string::npos) return true;
        return false;
    }
    test_support::TempFolder m_folder{"pellix-style"};
};

TEST_F(SheetFiles, LinkedSheetAndItsImportsApplyInOrder) {
    // The import says green and its parent sheet red at equal specificity; red must win because
    // imported rules count as earlier. The bold of more.css survives since no later rule sets the
    // weight. The link also carries a query, which must not keep the file main.css from being
    // found.
    Write("css/main.css", "@import 'more.css' screen; #t{color:red}");
    Write("css/more.css", "#t{color:green; font-weight:bold}");
    Page page;
    OpenPage(
        page,
        "<link rel='stylesheet' href='css/main.css?digest=3'><style>#t{font-style:italic}</style><p id=t>x");
    // The import comes before the rules of its sheet, the style element after both.
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_EQ(s.color, 0xFFFF0000u);
    EXPECT_EQ(s.fontWeight, 700);
    EXPECT_EQ(s.fontStyle, FontStyle::Italic);
    EXPECT_EQ(page.sheets.filesRead.size(), 2u);
}

TEST_F(SheetFiles, TheBaseElementGivesTheBaseOfLinksAndImports) {
    Write("theme/main.css", "#t{color:red}");
    Write("theme/more.css", "#t{font-weight:bold}");
    // A decoy beside the page, under the same name as the sheet in theme. If the base were
    // ignored, the link would find this file and the text would turn blue.
    Write("main.css", "#t{color:blue}");
    Page page;
    OpenPage(page,
             "<head><base href='theme/index.htm'><link rel=stylesheet href=main.css>"
             "<style>@import 'more.css';</style></head><p id=t>x");
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_EQ(s.color, 0xFFFF0000u);
    EXPECT_EQ(s.fontWeight, 700);
    EXPECT_EQ(page.sheets.filesRead.size(), 2u);
}

TEST_F(SheetFiles, ImportLoopsEnd) {
    // The two files import each other, and b.css also imports itself. Reading goes from a.css to
    // b.css and must refuse both imports there, so each file is read once, the count is 2, and the
    // rules of both still apply.
    Write("a.css", "@import 'b.css'; #t{color:red}");
    Write("b.css", "@import 'a.css'; @import 'b.css'; #t{font-weight:bold}");
    Page page;
    OpenPage(page, "<link rel=stylesheet href=a.css><p id=t>x");
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_EQ(s.color, 0xFFFF0000u);
    EXPECT_EQ(s.fontWeight, 700);
    EXPECT_TRUE(HasNote(page, "import loop"));
    EXPECT_EQ(page.sheets.filesRead.size(), 2u);
}

TEST_F(SheetFiles, ImportDepthIsBounded) {
    // Each sheet imports the next and sets its own number as the margin: s0 gives 0px, s1 gives
    // 1px and so on. The margin that wins therefore tells which sheet came last in the cascade.
    for (int i = 0; i < 20; ++i)
        Write("s" + std::to_string(i) + ".css",
              "@import 's" + std::to_string(i + 1) + ".css'; #t{margin-top:" + std::to_string(i) + "px}");
    Page page;
    StyleLimits limits;
    // The linked sheet counts towards the limit: s0 to s4 are the five files read, and the import
    // of s5 is refused with a note. The chain is much longer than that, so it is the limit that
    // ends it and not a missing file.
    limits.importDepth = 5;
    OpenPage(page, "<link rel=stylesheet href=s0.css><p id=t>x", limits);
    EXPECT_EQ(page.sheets.filesRead.size(), 5u);
    EXPECT_TRUE(HasNote(page, "import too deep"));
    // The outermost sheet's rule comes last in the cascade.
    EXPECT_EQ(page.styles.StyleOf(Target(page)).margin[0].value, 0);
}

TEST_F(SheetFiles, FilesThatAreNoSheetsAreRefused) {
    const std::string fifo = m_folder.PathOf("fifo.css").string();
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here. A
    // loader that opened it like a plain file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = m_folder.PathOf("big.css").string();
    // 64 << 20 is 64 MiB. truncate extends the empty file without writing data, so the size check
    // is exercised at little cost in time or disk space.
    ASSERT_EQ(::truncate(Write("big.css", "").c_str(), 64 << 20), 0);
    // Writing a file below it makes dir.css a directory, so the link to it names something that
    // exists but cannot be read as a sheet.
    Write("dir.css/x", "");
    Page page;
    OpenPage(page,
             "<link rel=stylesheet href=fifo.css><link rel=stylesheet href=big.css>"
             "<link rel=stylesheet href=dir.css><link rel=stylesheet href='file:///dev/zero'>"
             "<link rel=stylesheet href='http://example.org/x.css'><link rel=stylesheet href=missing.css>"
             "<p id=t>x");
    // One refused link must not stop the ones after it: the notes checked below come from links
    // spread over the whole list, up to the last one.
    EXPECT_TRUE(page.sheets.filesRead.empty());
    EXPECT_TRUE(HasNote(page, "fifo.css: not a regular file"));
    EXPECT_TRUE(HasNote(page, "big.css: file too large"));
    EXPECT_TRUE(HasNote(page, "/dev/zero: not a regular file"));
    EXPECT_TRUE(HasNote(page, "not a local file: http://example.org/x.css"));
    EXPECT_TRUE(HasNote(page, "missing.css"));
    (void)big;
}

TEST_F(SheetFiles, AlternateAndOtherLinksAreNotRead) {
    Write("a.css", "#t{color:red}");
    Page page;
    // The first rel does contain the word stylesheet, so finding that word is not enough;
    // alternate beside it has to rule the link out. The second link names the same existing file,
    // so the empty list cannot be due to a missing sheet.
    OpenPage(page, "<link rel='alternate stylesheet' href=a.css><link rel=icon href=a.css><p id=t>x");
    EXPECT_TRUE(page.sheets.filesRead.empty());
}

// Big sheets and deep pages end, with the right answer.
TEST(Bounds, ManyRulesLongSelectorsAndDeepPages) {
    std::string css;
    // Only c0 to c4999 occur in the page, so 95000 of these rules can never match, while the other
    // 5000 all reach the span through one of its ancestors.
    for (int i = 0; i < 100000; ++i) css += ".c" + std::to_string(i) + ":not(.x):not(.y) span{color:red}\n";
    std::string chain;
    // The chain asks for 60 nested divs around the b, and the page has 5000, so there are a great
    // many ways to place it. The ~ then has to look past the i to find the b among the earlier
    // siblings of the span.
    for (int i = 0; i < 60; ++i) chain += "div ";
    css += chain + "> b ~ span:not(.q):not(.r):not(.s){font-weight:bold}";
    std::string html = "<style>" + css + "</style>";
    // The divs are never closed, so they nest 5000 deep and the three inline elements end up as
    // siblings inside the innermost one. Code that recursed once per level would have to bear that
    // depth.
    for (int i = 0; i < 5000; ++i) html += "<div class='c" + std::to_string(i) + "'>";
    html += "<b>a</b><i>b</i><span id=t>x</span>";
    Page page;
    Open(page, html);
    const ComputedStyle& s = page.styles.StyleOf(Target(page));
    EXPECT_EQ(s.color, 0xFFFF0000u);
    EXPECT_EQ(s.fontWeight, 700);
}

// A rule written again voids its earlier copy, and the later copy keeps the
// place that decides the cascade.
TEST(Bounds, RepeatedRulesCountOnce) {
    std::string html = "<style>";
    // Together with the final p this makes 2001 rules out of two distinct ones. The last p comes
    // after the last .a, so green can win only through specificity and not through order.
    for (int i = 0; i < 1000; ++i) html += "p{color:red} .a{color:green}";
    html += "p{color:red}</style><p id=t class=a>x";
    Page page;
    Open(page, html);
    std::size_t live = 0;
    // The comparison adds 1 or 0. A rule counts as live while it still has declarations, and the
    // origin test leaves out the rules of the built-in sheet, which would otherwise raise the
    // count above the page's two.
    for (const StyleRule& r : page.sheets.rules)
        live += r.origin == StyleOrigin::Page && r.declarationCount > 0;
    EXPECT_EQ(live, 2u);
    EXPECT_EQ(page.styles.StyleOf(Target(page)).color, 0xFF008000u);  // .a is more specific
    EXPECT_FALSE(page.styles.MatchingCut());
}

}  // namespace
