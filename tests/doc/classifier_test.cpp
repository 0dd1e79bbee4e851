// The tag classifier: whole names of today's elements, then prefix matching
// in table order, ignoring letter case.
#include <gtest/gtest.h>

#include <ostream>

#include "doc/tag_table.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

// Checks which ElementKind a tag gets by putting each word between angle brackets, parsing that as
// a whole document and looking at the one element that results. Both tables run through the same
// parameterised test: the first holds the tag words themselves, the second longer names that begin
// with a word, whole-name tags and names that match nothing. The plain tests at the end cover end
// tags and the length limit of the kept text. A new tag word can change the kind of longer names
// that begin with it, so such a change must hold against both tables.
struct ClassifyCase {
    const char* name;
    const char* tag;  // the text between "<" and ">"
    ElementKind kind;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const ClassifyCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ClassifierTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifierTest, Kind) {
    const ClassifyCase& c = GetParam();
    DocumentContent doc;
    std::string html = std::string("<") + c.tag + ">";
    doc_test::Parse(doc, html);
    ASSERT_NE(doc.elementHead, nullptr);
    EXPECT_EQ(ElementKindName(doc.elementHead->kind), std::string(ElementKindName(c.kind))) << html;
    EXPECT_EQ(doc.elementHead->next, nullptr);
    // Unrecognised tags keep their body as text, and so do the grid's tags
    // that carry attributes (their widths, spans and spacing).
    const bool gridAttributes =
        (c.kind == ELEM_TD || c.kind == ELEM_TH || c.kind == ELEM_TR || c.kind == ELEM_TABLE) &&
        std::string_view(c.tag).find_first_of(" \t\n") != std::string_view::npos;
    if (c.kind == ELEM_UNKNOWN || gridAttributes) {
        EXPECT_EQ(doc.elementHead->text.view(), c.tag);
    } else {
        EXPECT_TRUE(doc.elementHead->text.IsNull());
    }
}

const ClassifyCase kEveryWord[] = {
    {"address", "address", ELEM_ADDRESS},
    {"align", "align", ELEM_ALIGN},
    {"a", "a", ELEM_ANCHOR},
    {"html", "html", ELEM_HTML},
    {"title", "title", ELEM_TITLE},
    {"head", "head", ELEM_HEAD},
    {"body", "body", ELEM_BODY},
    {"link", "link", ELEM_LINK},
    {"tt", "tt", ELEM_TT},
    {"img", "img", ELEM_IMG},
    {"input", "input", ELEM_INPUT},
    {"isindex", "isindex", ELEM_ISINDEX},
    {"i", "i", ELEM_I},
    {"em", "em", ELEM_EM},
    {"strong", "strong", ELEM_STRONG},
    {"code", "code", ELEM_CODE},
    {"samp", "samp", ELEM_SAMP},
    {"kbd", "kbd", ELEM_KBD},
    {"var", "var", ELEM_VAR},
    {"cite", "cite", ELEM_CITE},
    {"strike", "strike", ELEM_STRIKE},
    {"h1", "h1", ELEM_H1},
    {"h2", "h2", ELEM_H2},
    {"h3", "h3", ELEM_H3},
    {"h4", "h4", ELEM_H4},
    {"h5", "h5", ELEM_H5},
    {"h6", "h6", ELEM_H6},
    {"xmp", "xmp", ELEM_XMP},
    {"listing", "listing", ELEM_LISTING},
    {"plaintext", "plaintext", ELEM_PLAINTEXT},
    {"pre", "pre", ELEM_PRE},
    {"p", "p", ELEM_P},
    {"center", "center", ELEM_CENTER},
    {"ul", "ul", ELEM_UL},
    {"ol", "ol", ELEM_OL},
    {"menu", "menu", ELEM_MENU},
    {"dir", "dir", ELEM_DIR},
    {"li", "li", ELEM_LI},
    {"dl", "dl", ELEM_DL},
    {"dt", "dt", ELEM_DT},
    {"dd", "dd", ELEM_DD},
    {"blockquote", "blockquote", ELEM_BLOCKQUOTE},
    {"br", "br", ELEM_BR},
    {"font", "font", ELEM_FONT},
    {"base", "base", ELEM_BASE},
    {"b", "b", ELEM_B},
    {"hr", "hr", ELEM_HR},
    {"select", "select", ELEM_SELECT},
    {"option", "option", ELEM_OPTION},
    {"textarea", "textarea", ELEM_TEXTAREA},
    {"form", "form", ELEM_FORM},
};
INSTANTIATE_TEST_SUITE_P(EveryWord, ClassifierTest, ::testing::ValuesIn(kEveryWord),
                         doc_test::CaseName<ClassifyCase>);

// A prefix test in table order: longer words are tried before their prefixes,
// and anything that merely begins with a word is that word's kind.
const ClassifyCase kPrefixOrder[] = {
    {"BlinkIsB", "blink", ELEM_B},
    {"StrongestIsStrong", "strongest", ELEM_STRONG},
    {"H1xIsH1", "h1x", ELEM_H1},
    {"AcronymIsAnchor", "acronym", ELEM_ANCHOR},
    {"AlignmentIsAlign", "alignment", ELEM_ALIGN},
    {"BasefontIsBase", "basefont", ELEM_BASE},
    {"BigIsB", "big", ELEM_B},
    {"HrxIsHr", "hrx", ELEM_HR},
    {"PlaintextBeforePre", "plaintextual", ELEM_PLAINTEXT},
    {"PreformattedIsPre", "preformatted", ELEM_PRE},
    {"PathIsP", "path d=x", ELEM_P},
    {"LineIsLi", "line", ELEM_LI},
    {"ImageIsI", "image", ELEM_I},
    {"EmbedderIsEm", "embedder", ELEM_EM},
    // Block and table tags of today's pages, by their whole name; the prefix
    // rules above still come first.
    {"Div", "div class=x", ELEM_DIV},
    {"Table", "table", ELEM_TABLE},
    {"Caption", "CAPTION", ELEM_CAPTION},
    {"Row", "tr", ELEM_TR},
    {"Cell", "td colspan=2", ELEM_TD},
    {"HeaderCell", "th\n", ELEM_TH},
    {"Section", "section", ELEM_SECTION},
    {"Nav", "nav", ELEM_NAV},
    {"Footer", "footer", ELEM_FOOTER},
    {"Main", "main", ELEM_MAIN},
    {"Figure", "figure", ELEM_FIGURE},
    {"Figcaption", "figcaption", ELEM_FIGCAPTION},
    {"Details", "details open", ELEM_DETAILS},
    {"Summary", "summary", ELEM_SUMMARY},
    {"SelfClosingDiv", "div/", ELEM_DIV},
    {"LongerNameIsUnknown", "tdx", ELEM_UNKNOWN},
    {"TbodyIsItsOwnKind", "tbody", ELEM_TBODY},
    {"UnnamedIsUnknown", "spot", ELEM_UNKNOWN},
    {"MixedCase", "BlockQuote", ELEM_BLOCKQUOTE},
    {"DeclarationIsUnknown", "!DOCTYPE html", ELEM_UNKNOWN},
    {"HighByteInNameIsUnknown", "x\xe9", ELEM_UNKNOWN},
};
INSTANTIATE_TEST_SUITE_P(PrefixOrder, ClassifierTest, ::testing::ValuesIn(kPrefixOrder),
                         doc_test::CaseName<ClassifyCase>);

// Elements of today's HTML by their whole names, before the first letters
// of the tag words: each of these went by a word it merely starts with.
const ClassifyCase kWholeNames[] = {
    {"ArticleIsNoAnchor", "article", ELEM_BLOCK},
    {"AsideIsNoAnchor", "aside class=x", ELEM_BLOCK},
    {"HeaderIsNoHead", "header", ELEM_BLOCK},
    {"LegendIsNoItem", "legend", ELEM_BLOCK},
    {"FieldsetBlock", "FIELDSET", ELEM_BLOCK},
    {"AbbrIsNoAnchor", "abbr title=x", ELEM_PHRASE},
    {"AreaIsNoAnchor", "area href=x", ELEM_PHRASE},
    {"AddressStaysAddress", "address", ELEM_ADDRESS},
    {"BdiIsNoBold", "bdi", ELEM_PHRASE},
    {"ButtonIsNoBold", "button type=submit", ELEM_PHRASE},
    {"EmbedIsNoEmphasis", "embed src=x", ELEM_PHRASE},
    {"InsIsNoItalic", "ins", ELEM_PHRASE},
    {"LabelIsNoItem", "label for=x", ELEM_PHRASE},
    {"PictureIsNoParagraph", "picture", ELEM_PHRASE},
    {"ParamIsNoParagraph", "param", ELEM_PHRASE},
    {"SpanPhrase", "span", ELEM_PHRASE},
    {"SmallPhrase", "small", ELEM_PHRASE},
    {"SelfClosingWbr", "wbr/", ELEM_PHRASE},
    {"UPhrase", "u", ELEM_PHRASE},
    {"MathRoot", "math display=block", ELEM_PHRASE},
    {"SvgRoot", "svg/", ELEM_SVG},
    {"Frameset", "frameset cols=x", ELEM_FRAMESET},
    {"FrameIsNoForm", "frame", ELEM_FRAME},
    {"IframeIsNoItalic", "iframe", ELEM_FRAME},
    {"Noframes", "noframes", ELEM_NOFRAMES},
    // Described words keep their kinds; names the standard does not give
    // keep going by first letters.
    {"BStaysB", "b", ELEM_B},
    {"PStaysP", "p", ELEM_P},
    {"LinkStaysLink", "link rel=x", ELEM_LINK},
    {"SpanishIsUnknown", "spanish", ELEM_UNKNOWN},
    {"LineupIsLi", "lineup", ELEM_LI},
    {"ScriptStaysUnknown", "scripts", ELEM_UNKNOWN},
};
INSTANTIATE_TEST_SUITE_P(WholeNames, ClassifierTest, ::testing::ValuesIn(kWholeNames),
                         doc_test::CaseName<ClassifyCase>);

TEST(Classifier, EndTagSetsIsStartZeroAndKeepsBodyWithoutSlash) {
    DocumentContent doc;
    doc_test::Parse(doc, "</spot></B>");
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"UNKNOWN- 'spot'", "B-"}));
}

TEST(Classifier, UnknownBodyKeepsLineEndsAndIsCutTo511Bytes) {
    DocumentContent doc;
    std::string body = "spot\nclass=" + std::string(1000, 'x');
    doc_test::Parse(doc, "<" + body + ">after");
    ASSERT_NE(doc.elementHead, nullptr);
    EXPECT_EQ(doc.elementHead->text.view(), body.substr(0, 511));
    ASSERT_NE(doc.elementHead->next, nullptr);
    EXPECT_EQ(doc.elementHead->next->text.view(), "after");
}

// The block-kind table answers for any code: codes that are no kind (unused,
// negative, past the last kind) have no block row rather than a read past
// the table.
TEST(BlockKinds, CodesThatAreNoKindAreNoBlock) {
    for (int code : {-32768, -1, 1, 52, ELEM_NOFRAMES + 1, 32767}) {
        const BlockKind block = BlockKindOf(code);
        EXPECT_EQ(block.layout, BlockLayout::None) << code;
        EXPECT_EQ(block.text, BlockText::None) << code;
    }
}

}  // namespace
