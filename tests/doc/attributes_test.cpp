// GetAttributeValue with its quirks, and the anchor, picture and font parsers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "doc/tag_attributes.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

// Table-driven tests of how tag attributes are read. Scanner rows hand raw tag text straight to
// GetAttributeValue, while the anchor, picture and font rows parse a piece of HTML and inspect the
// record hung on the resulting element. Each table pairs a case struct with a parameterised
// fixture, one TEST_P body and an instantiation that feeds it the rows. Single tests beside them
// cover what a row cannot show: edits to the input, the length limit, list order and tags that
// yield no record.
struct AttributeCase {
    const char* name;
    const char* tagText;
    const char* attribute;
    const char* value;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class GetAttributeValueTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(GetAttributeValueTest, Value) {
    const AttributeCase& c = GetParam();
    DocumentContent doc;
    // A copy, because the call edits the tag text it is given and the literal in the table cannot
    // be written to.
    std::string text = c.tagText;
    // Starts non-empty so that a row expecting "" fails if the call leaves the output untouched.
    std::string out = "stale";
    GetAttributeValue(text, c.attribute, out, doc);
    EXPECT_EQ(out, c.value) << "tag text: " << c.tagText;
}

// The results follow from taking the first place the name occurs, even inside another name or a
// quoted value, and then the value after the next equals sign. So "datasrc=x" answers src with
// "x", and in "checked name=c" the bare word checked yields "c". With no equals sign after it, as
// in "name=c checked", the result is empty.
const AttributeCase kScanner[] = {
    {"Plain", "src=pic.gif alt=Logo", "alt", "Logo"},
    {"NoEqualsAnywhere", "checked", "checked", ""},
    {"Absent", "src=x", "alt", ""},
    {"BlanksAroundEquals", "src = \"pic.gif\" alt  =  \"Logo\"", "alt", "Logo"},
    {"DoubleQuotesAllowSpaces", "alt=\"a b c\" src=x", "alt", "a b c"},
    {"UnclosedQuoteRunsToEnd", "alt=\"a b", "alt", "a b"},
    {"SingleQuotesDelimitAsDoubleOnesDo", "src='pic a.gif' alt=x", "src", "pic a.gif"},
    {"DoubleQuoteInsideSingleQuotes", "alt='say \"hi\"'", "alt", "say \"hi\""},
    {"NameIgnoresCase", "SRC=Pic.GIF", "src", "Pic.GIF"},
    {"NameFoundInsideAValue", "alt=\"a src\" src=b.gif", "src", "b.gif"},
    {"NameFoundInsideAnotherName", "datasrc=x", "src", "x"},
    {"BareWordTakesNextValue", "type=checkbox checked name=c", "checked", "c"},
    {"BareWordAtEndHasNone", "type=checkbox name=c checked", "checked", ""},
    {"TabAndLineEndArePartOfValue", "a=x\ty\nz b=1", "a", "x\ty\nz"},
    {"EmptyValueAtEnd", "value=", "value", ""},
    {"NoEntityDecoding", "href=a&amp;b", "href", "a&amp;b"},
};
// GoogleTest needs row names that are unique within the suite and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Scanner, GetAttributeValueTest, ::testing::ValuesIn(kScanner),
                         doc_test::CaseName<AttributeCase>);

// Blanks go around both equals signs, not just the one asked for, while the blank that separates x
// from name stays. Callers see their string shortened.
TEST(GetAttributeValue, RemovesBlanksAroundEqualsInPlace) {
    DocumentContent doc;
    std::string text = "href  =   x name = y";
    std::string out;
    GetAttributeValue(text, "href", out, doc);
    EXPECT_EQ(text, "href=x name=y");
    EXPECT_EQ(out, "x");
}

// A longer value is cut without any sign of it: 2000 bytes go in and the first 511 come out.
TEST(GetAttributeValue, ValueKeeps511Bytes) {
    DocumentContent doc;
    std::string text = "value=" + std::string(2000, 'v');
    std::string out;
    GetAttributeValue(text, "value", out, doc);
    EXPECT_EQ(out, std::string(511, 'v'));
}

struct AnchorCase {
    const char* name;
    const char* html;
    const char* href;  // nullptr: null
    const char* anchorName;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// the struct.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class AnchorTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorTest, Record) {
    const AnchorCase& c = GetParam();
    DocumentContent doc;
    doc_test::Parse(doc, c.html);
    const HtmlElement* e = doc_test::NthOfKind(doc, ELEM_ANCHOR);
    // ASSERT rather than EXPECT, since the next line dereferences e.
    ASSERT_NE(e, nullptr);
    const HtmlAnchor* a = e->anchor;
    ASSERT_NE(a, nullptr) << c.html;
    // Null is checked apart from the text, so an empty string in place of null fails the row.
    EXPECT_EQ(a->href.IsNull(), c.href == nullptr);
    if (c.href) {
        EXPECT_EQ(a->href.view(), c.href);
    }
    EXPECT_EQ(a->name.IsNull(), c.anchorName == nullptr);
    if (c.anchorName) {
        EXPECT_EQ(a->name.view(), c.anchorName);
    }
    EXPECT_EQ(a->element, e);
    // Parsing alone leaves the corners inverted, 999 for the first and 0 for the second, so these
    // are starting values and not a position.
    EXPECT_EQ(a->x1, 999);
    EXPECT_EQ(a->y1, 999);
    EXPECT_EQ(a->x2, 0);
    EXPECT_EQ(a->y2, 0);
    EXPECT_EQ(a->spansLines, 0);
    // Holds only while the anchor examined is the first one with a record in the row's HTML.
    EXPECT_EQ(doc.anchorHead, a);
    EXPECT_TRUE(e->text.IsNull()) << "an anchor element carries no text";
    EXPECT_EQ(e->image, nullptr);
}

// A fragment is split off the href and stored in name with its "#", replacing any name given,
// whereas name=top is stored without one. In the last row the line ends vanish before the scan,
// leaving name=xhref=y: name takes everything up to the end, and href, found inside that value,
// takes "y".
const AnchorCase kAnchors[] = {
    {"FragmentMovesToName", "<a href=doc.htm#part2>", "doc.htm", "#part2"},
    {"FragmentInQuotes", "<a href=\"doc.htm#part2\">", "doc.htm", "#part2"},
    {"FragmentInSingleQuotes", "<a href='#x'>", nullptr, "#x"},
    {"FragmentOnlyGivesNullHref", "<a href=#top>", nullptr, "#top"},
    {"NameOnly", "<a name=top>", nullptr, "top"},
    {"FragmentReplacesName", "<a name=x href=y.htm#z>", "y.htm", "#z"},
    {"LineBreakGluesAttributes", "<a\nname=x\nhref=y>", "y", "xhref=y"},
};
INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTest, ::testing::ValuesIn(kAnchors), doc_test::CaseName<AnchorCase>);

// An empty href counts as none, so all three tags leave the anchor list empty.
TEST(Anchors, TagsWithoutNameOrHrefAttachNothing) {
    DocumentContent doc;
    doc_test::Parse(doc, "<a>x</a><a title=t>y</a><a href=\"\">z</a>");
    EXPECT_EQ(doc.anchorHead, nullptr);
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) EXPECT_EQ(e->anchor, nullptr);
}

// Links and named targets share one list, and new records go to its end.
TEST(Anchors, ListKeepsSourceOrder) {
    DocumentContent doc;
    doc_test::Parse(doc, "<a href=1>a</a><a name=2>b</a><a href=3>c</a>");
    std::string order;
    for (const HtmlAnchor* a = doc.anchorHead; a; a = a->next)
        order += a->href ? a->href.str() : a->name.str();
    EXPECT_EQ(order, "123");
}

struct PictureCase {
    const char* name;
    const char* html;
    const char* src;
    const char* alt;
    int align;
    int isMap;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, Record) {
    const PictureCase& c = GetParam();
    DocumentContent doc;
    doc_test::Parse(doc, c.html);
    const HtmlElement* e = doc_test::NthOfKind(doc, ELEM_IMG);
    ASSERT_NE(e, nullptr);
    const HtmlImage* im = e->image;
    ASSERT_NE(im, nullptr) << c.html;
    EXPECT_EQ(im->src, c.src);
    EXPECT_EQ(im->alt, c.alt);
    EXPECT_EQ(im->align, c.align);
    EXPECT_EQ(im->isMap, c.isMap);
    // Parsing records only what the tag says; file, bitmap, size and position are still unset.
    EXPECT_FALSE(im->localFile.has_value());
    EXPECT_EQ(im->bitmap, nullptr);
    EXPECT_EQ(im->width, 0);
    EXPECT_EQ(im->x, 0);
    EXPECT_EQ(doc.imageHead, im);
    EXPECT_EQ(e->anchor, nullptr);
}

// The ismap flag comes from a case-sensitive search of the whole tag, so src=ismaps.gif sets it
// and IsMap does not. Alignment ignores case and needs only a matching start: topmost counts as
// top. A missing alt becomes one blank, not an empty string. References are decoded here although
// GetAttributeValue leaves them alone.
const PictureCase kPictures[] = {
    {"Plain", "<img src=pic.gif alt=Logo>", "pic.gif", "Logo", IMG_ALIGN_NONE, 0},
    {"QuotesAndBlanks", "<img src = \"pic.gif\" alt = \"Logo\">", "pic.gif", "Logo", IMG_ALIGN_NONE, 0},
    {"SingleQuotes", "<img src='logo.png' alt='a b'>", "logo.png", "a b", IMG_ALIGN_NONE, 0},
    {"ReferenceDecoded", "<img src='a&amp;b.png'>", "a&b.png", " ", IMG_ALIGN_NONE, 0},
    {"NameInsideAlt", "<img alt=\"a src\" src=b.gif>", "b.gif", "a src", IMG_ALIGN_NONE, 0},
    {"NoAltGivesSpace", "<img src=x.gif>", "x.gif", " ", IMG_ALIGN_NONE, 0},
    {"IsmapUpper", "<img src=map.gif ISMAP>", "map.gif", " ", IMG_ALIGN_NONE, 1},
    {"IsmapInsideSrc", "<img src=ismaps.gif>", "ismaps.gif", " ", IMG_ALIGN_NONE, 1},
    {"IsmapCapitalised", "<img src=x.gif Ismap>", "x.gif", " ", IMG_ALIGN_NONE, 1},
    {"IsmapOtherCaseNotSeen", "<img src=x.gif IsMap>", "x.gif", " ", IMG_ALIGN_NONE, 0},
    {"AlignTopAnyCase", "<img src=x.gif align=TOP>", "x.gif", " ", IMG_ALIGN_TOP, 0},
    {"AlignMiddle", "<img src=x.gif align=middle>", "x.gif", " ", IMG_ALIGN_MIDDLE, 0},
    {"AlignPrefix", "<img src=x.gif align=topmost>", "x.gif", " ", IMG_ALIGN_TOP, 0},
    {"AlignBottomIsNone", "<img src=x.gif align=bottom>", "x.gif", " ", IMG_ALIGN_NONE, 0},
    {"SpacesAfterTagWord", "<img    src=x.gif>", "x.gif", " ", IMG_ALIGN_NONE, 0},
};
INSTANTIATE_TEST_SUITE_P(Pictures, PictureTest, ::testing::ValuesIn(kPictures),
                         doc_test::CaseName<PictureCase>);

// The elements stay in the page although no picture joins the list, and an empty src counts as
// none.
TEST(Pictures, WithoutSrcTheElementStaysWithoutRecord) {
    DocumentContent doc;
    doc_test::Parse(doc, "<img alt=x><img><img src=\"\">");
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"IMG+", "IMG+", "IMG+"}));
    EXPECT_EQ(doc.imageHead, nullptr);
}

struct FontCase {
    const char* name;
    const char* html;
    const char* text;  // nullptr: no text
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class FontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontTest, SizeText) {
    const FontCase& c = GetParam();
    DocumentContent doc;
    doc_test::Parse(doc, c.html);
    const HtmlElement* e = doc_test::NthOfKind(doc, ELEM_FONT);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text.IsNull(), c.text == nullptr);
    if (c.text) {
        EXPECT_EQ(e->text.view(), c.text);
    }
}

// The size is kept as text with its sign, so "+2" stays distinct from an absolute "5". Without a
// size the text is null, not empty.
const FontCase kFonts[] = {
    {"PlusTwo", "<font size=+2>", "+2"},         {"MinusOne", "<font size=-1>", "-1"},
    {"Absolute", "<FONT SIZE=\"5\">", "5"},      {"EndTag", "</font>", nullptr},
    {"ColourOnly", "<font color=red>", nullptr}, {"Bare", "<font>", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Fonts, FontTest, ::testing::ValuesIn(kFonts), doc_test::CaseName<FontCase>);

}  // namespace
