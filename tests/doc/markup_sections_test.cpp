// Pieces of today's pages that the parser reads whole: comments to their
// own close, inline SVG pictures (no text of their content), frames as
// links, and that each is read within the page's bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doc/inline_svg.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

// One row of the page tests: html goes through the parser and elements is the whole expected
// result in document order. In the rows, "NAME+" marks a start, "NAME-" an end and quoted text a
// run of text, while UNKNOWN is followed by the tag's own source in quotes.
struct SectionCase {
    const char* name;
    const char* html;
    std::vector<std::string> elements;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SectionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SectionCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MarkupSectionTest : public ::testing::TestWithParam<SectionCase> {};

// Both tables below run through this one body. The vectors are compared whole, so an extra,
// missing or misplaced element fails the case.
TEST_P(MarkupSectionTest, Elements) {
    EXPECT_EQ(doc_test::ParseAndDescribe(GetParam().html), GetParam().elements);
}

// The expected text is all that stands between "<" and the ">" that closes. In "<!-- a --->x" the
// closing "-->" starts at the second of three dashes, so the first stays and the text is '!-- a
// ---'. In "<!-->" the opening dashes serve as the closing ones too.
const SectionCase kComments[] = {
    // The gettext pages' header comment: an address in angle brackets.
    {"GreaterThanInsideEndsNothing",
     "<!-- Karl Berry <karl@example.org> send bugs -->x",
     {"UNKNOWN+ '!-- Karl Berry <karl@example.org> send bugs --'", "'x'"}},
    {"BangClose", "<!-- a > b --!>x", {"UNKNOWN+ '!-- a > b --!'", "'x'"}},
    {"EmptyClosedAtOnce", "<!-->x", {"UNKNOWN+ '!--'", "'x'"}},
    {"EmptyWithDashClosedAtOnce", "<!--->x", {"UNKNOWN+ '!---'", "'x'"}},
    {"ThreeDashesClose", "<!-- a --->x", {"UNKNOWN+ '!-- a ---'", "'x'"}},
    {"DashesNotBeforeCloseEndNothing", "<!-- a -- b > c -->x", {"UNKNOWN+ '!-- a -- b > c --'", "'x'"}},
    {"UnterminatedRunsToTheEnd", "a<!-- b > <p>c", {"'a'", "UNKNOWN+ '!-- b > <p>c'"}},
    {"TagsInsideMakeNoElements", "<!-- <b>x</b> -->y", {"UNKNOWN+ '!-- <b>x</b> --'", "'y'"}},
    // Other declarations still end at the first ">".
    {"DoctypeEndsAtGreaterThan", "<!DOCTYPE html>x", {"UNKNOWN+ '!DOCTYPE html'", "'x'"}},
    {"BangDashAloneIsADeclaration", "<!-x>y", {"UNKNOWN+ '!-x'", "'y'"}},
};
// gtest makes the generated names part of the test names, so they must be unique within the table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Comments, MarkupSectionTest, ::testing::ValuesIn(kComments),
                         doc_test::CaseName<SectionCase>);

// In NestedSvgCounts two pictures are open, so the first "</svg>" closes only the inner one and
// "t" still yields no text. A frame link's label is the title, or else the name, followed by the
// file in brackets; with neither, as in the iframe row, it is the file alone. A frame without src
// gets no ANCHOR at all.
const SectionCase kSvgAndFrames[] = {
    // The sqlite syntax diagrams: labels and shapes of the picture are no
    // text, no paragraphs and no list items.
    {"InlineSvgMakesNoText",
     "a<svg width=10 height=5><path d='M0 0'/><line x1=0 /><text>label</text></svg>b",
     {"'a'", "SVG+", "SVG-", "'b'"}},
    {"NestedSvgCounts", "<svg><svg></svg><text>t</text></svg>b", {"SVG+", "SVG-", "'b'"}},
    {"SelfClosedInnerSvgOpensNothing", "<svg><svg/>t</svg>b", {"SVG+", "SVG-", "'b'"}},
    {"EndTagInCommentIsPassedOver", "<svg><!-- </svg> --></svg>b", {"SVG+", "SVG-", "'b'"}},
    {"SelfClosedSvgHoldsNothing",
     "<svg width=\"4\" height=\"4\"/>b<i>c</i></svg>",
     {"SVG+", "'b'", "I+", "'c'", "I-", "SVG-"}},
    {"UnclosedSvgTakesTheRest", "a<svg><text>t</text><p>x", {"'a'", "SVG+"}},
    {"FramesBecomeLinks",
     "<frameset><frame src=toc.htm name=toc><frame src=main.htm title=\"Main page\"><frame name=empty>"
     "<noframes>n</noframes></frameset>",
     {"FRAMESET+", "FRAME+", "ANCHOR+", "'toc (toc.htm)'", "ANCHOR-", "FRAME+", "ANCHOR+",
      "'Main page (main.htm)'", "ANCHOR-", "FRAME+", "NOFRAMES+", "'n'", "NOFRAMES-", "FRAMESET-"}},
    // Hidden content stays hidden: no picture, no frame link from inside it.
    {"SvgInsideScriptIsScript",
     "<script>'<svg>'</script>b",
     {"UNKNOWN+ 'script'", "UNKNOWN- 'script'", "'b'"}},
    {"FrameInsideTemplateIsHidden",
     "<template><frame src=x><svg></svg></template>b",
     {"UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'b'"}},
    {"SvgInsideCommentIsComment", "<!-- <svg> --><frame>b", {"UNKNOWN+ '!-- <svg> --'", "FRAME+", "'b'"}},
    {"InlineFrameContentIsPassedOver",
     "<iframe src=x.htm>fallback <b>text</b></iframe>y",
     {"FRAME+", "ANCHOR+", "'x.htm'", "ANCHOR-", "FRAME-", "'y'"}},
};
INSTANTIATE_TEST_SUITE_P(SvgAndFrames, MarkupSectionTest, ::testing::ValuesIn(kSvgAndFrames),
                         doc_test::CaseName<SectionCase>);

TEST(InlineSvg, PictureHoldsTheElementsSourceAsXml) {
    DocumentContent doc;
    doc_test::Parse(doc, "x <svg viewBox='0 0 4 2'><rect width=4 height=2 /></svg> y");
    ASSERT_NE(doc.imageHead, nullptr);
    // The two namespaces follow the root's own attributes, and all values end up in double quotes,
    // so that the fragment can stand alone as XML.
    EXPECT_EQ(doc.imageHead->inlineSvg,
              "<svg viewBox=\"0 0 4 2\" xmlns=\"http://www.w3.org/2000/svg\" "
              "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><rect width=\"4\" height=\"2\"/></svg>");
    // The picture travels in inlineSvg, so there is no file to name in src.
    EXPECT_TRUE(doc.imageHead->src.empty());
    EXPECT_EQ(doc.imageHead->next, nullptr);
}

// An inline picture's first <title> is its alt text, its words folded.
TEST(InlineSvg, TitleIsTheAltText) {
    // The rows also fix the edges: "<titles>" is not a title, since the whole tag name must match;
    // a missing or self-closed title gives a single space, not an empty string; an unclosed one
    // runs to the end of the input.
    struct Case {
        const char* html;
        const char* alt;
    };
    for (const Case c :
         {Case{"<svg><title>Python\n  logo &amp; mark</title><g/></svg>", "Python logo & mark"},
          Case{"<svg><TITLE lang=en>T</TITLE><g><title>inner</title></g></svg>", "T"},
          Case{"<svg><titles>x</titles></svg>", " "}, Case{"<svg><title/>x</svg>", " "},
          Case{"<svg><rect/></svg>", " "}, Case{"<svg><title>unclosed", "unclosed"}}) {
        SCOPED_TRACE(c.html);
        DocumentContent doc;
        doc_test::Parse(doc, c.html);
        // An ASSERT leaves the test at once, which keeps the next line from dereferencing null but
        // also skips the remaining rows.
        ASSERT_NE(doc.imageHead, nullptr);
        EXPECT_EQ(doc.imageHead->alt, c.alt);
    }
}

// These rows go straight to XmlOfInlineSvg without the page parser, so html must be the svg
// element's source itself.
struct XmlCase {
    const char* name;
    const char* html;
    const char* xml;
};
void PrintTo(const XmlCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class InlineSvgXml : public ::testing::TestWithParam<XmlCase> {};
TEST_P(InlineSvgXml, Rewritten) {
    EXPECT_EQ(XmlOfInlineSvg(GetParam().html), GetParam().xml);
}
// Starts with a space because it is appended directly after "<svg".
constexpr const char* kNs =
    " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
// Each root here declares both xmlns and xmlns:xlink, so none is added and the expected strings
// stay short. "&nbsp;" has to become "&#160;" because XML predefines only amp, lt, gt, quot and
// apos.
const XmlCase kXmlCases[] = {
    {"DeclaredNamespacesKept", "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"x\"></svg>",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"x\"></svg>"},
    {"ValueWithoutQuotesAndAttributeWithoutValue",
     "<svg xmlns=a xmlns:xlink=b><text hidden x=1>t</text></svg>",
     "<svg xmlns=\"a\" xmlns:xlink=\"b\"><text hidden=\"\" x=\"1\">t</text></svg>"},
    {"QuoteInsideSingleQuotes", "<svg xmlns=a xmlns:xlink=b><g id='a\"b'/></svg>",
     "<svg xmlns=\"a\" xmlns:xlink=\"b\"><g id=\"a&quot;b\"/></svg>"},
    {"HtmlReferencesBecomeNumeric", "<svg xmlns=a xmlns:xlink=b>a&nbsp;b&amp;c&#65;&lt; & d</svg>",
     "<svg xmlns=\"a\" xmlns:xlink=\"b\">a&#160;b&amp;c&#65;&lt; &amp; d</svg>"},
    {"CommentsAndCdataAsTheyAre",
     "<svg xmlns=a xmlns:xlink=b><!-- <x --><style><![CDATA[a<b]]></style></svg>",
     "<svg xmlns=\"a\" xmlns:xlink=\"b\"><!-- <x --><style><![CDATA[a<b]]></style></svg>"},
    {"LessThanBeginningNoTagIsText", "<svg xmlns=a xmlns:xlink=b>1 < 2</svg>",
     "<svg xmlns=\"a\" xmlns:xlink=\"b\">1 &lt; 2</svg>"},
};
INSTANTIATE_TEST_SUITE_P(Cases, InlineSvgXml, ::testing::ValuesIn(kXmlCases), doc_test::CaseName<XmlCase>);

TEST(InlineSvgXml, RootGetsTheNamespacesAndACutTagIsClosed) {
    // The input stops inside the rect tag: its value is quoted and a ">" added, but no end tags
    // for rect or svg.
    EXPECT_EQ(XmlOfInlineSvg("<svg><rect x=1"), std::string("<svg") + kNs + "><rect x=\"1\">");
}

TEST(FrameLinks, LinkTargetIsTheFramesFile) {
    DocumentContent doc;
    doc_test::Parse(doc, "<frame src=\"part/a.htm#sec\" name=a>");
    ASSERT_NE(doc.anchorHead, nullptr);
    // The src is split at "#": the file goes to href, and name keeps the fragment with its "#".
    // The frame's own name=a does not end up there.
    EXPECT_EQ(doc.anchorHead->href.view(), "part/a.htm");
    EXPECT_EQ(doc.anchorHead->name.view(), "#sec");
}

// Every prefix of a page of comments, pictures and frames parses within its
// bytes (the sanitizer build reads past none).
TEST(MarkupSections, EveryPrefixParses) {
    const std::string page =
        "<!-- a > --!><!--><svg><svg/><!-- x --></svg><iframe src=f>z</iframe><frame src=g name=n>";
    // The bound is inclusive, so both the empty page and the full one are parsed.
    for (std::size_t n = 0; n <= page.size(); ++n) {
        // A string of its own ends at the cut. With a view into page, a read past the cut would
        // land on valid bytes and go unnoticed.
        const std::string prefix = page.substr(0, n);
        DocumentContent doc;
        doc_test::Parse(doc, prefix);
    }
}

}  // namespace
