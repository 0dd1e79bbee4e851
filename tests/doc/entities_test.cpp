// Character references: the decoder, the page's encoding, and where they apply.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "doc/entities.h"
#include "doc/entity_table.h"
#include "doc/parser.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

// Decodes character references in small inputs, once as a UTF-8 page and once as a Windows-1252
// page, and compares the bytes that come out. Further tests check the sorted name table used for
// lookups and how a page's bytes choose its encoding. The last group goes through the real parser,
// where the encoding follows from the page itself and not from an argument. It shows which parts
// of a document have their references decoded.
struct EntityCase {
    const char* name;
    const char* in;
    const char* utf8;    // the result in a UTF-8 page
    const char* cp1252;  // the result in a Windows-1252 page
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const EntityCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class DecodeEntitiesTest : public ::testing::TestWithParam<EntityCase> {};

TEST_P(DecodeEntitiesTest, WritesTheCharacterInThePagesEncoding) {
    std::string run = GetParam().in;
    DecodeEntities(run, TextEncoding::Utf8);
    EXPECT_EQ(run, GetParam().utf8);
    // DecodeEntities rewrites the string in place, so the input is loaded afresh. Without this,
    // "&amp;lt;" would enter the second pass as "&lt;" and come out as "<".
    run = GetParam().in;
    DecodeEntities(run, TextEncoding::Windows1252);
    EXPECT_EQ(run, GetParam().cp1252);
}

// Where a character has no Windows-1252 byte, the last column repeats the reference unchanged.
// Some results are split into two literals because a hex escape takes in every hex digit after it:
// "\xA0b" would be read as one escape, not as a byte and a letter.
const EntityCase kEntities[] = {
    {"LessAndGreater", "&lt;b&gt;", "<b>", "<b>"},
    {"Ampersand", "a &amp; b", "a & b", "a & b"},
    {"Quote", "&quot;x&quot;", "\"x\"", "\"x\""},
    {"LetterCaseAsTheTableHasIt", "&LT;&AMP;&Amp;", "<&&Amp;", "<&&Amp;"},
    {"SemicolonRequired", "&lt &amp &eacute x", "&lt &amp &eacute x", "&lt &amp &eacute x"},
    {"UnknownNameStays", "&bogus; &x;", "&bogus; &x;", "&bogus; &x;"},
    {"NotScannedAgain", "&amp;lt;", "&lt;", "&lt;"},
    {"Latin1Letter", "caf&eacute;", "caf\xC3\xA9", "caf\xE9"},
    {"NoBreakSpace", "a&nbsp;b",
     "a\xC2\xA0"
     "b",
     "a\xA0"
     "b"},
    {"CopyrightSign", "&copy;", "\xC2\xA9", "\xA9"},
    // The arrow is not in Windows-1252: there the reference stays as written.
    {"ArrowOutsideTheCodePage", "&rarr;", "\xE2\x86\x92", "&rarr;"},
    {"EuroSignInTheCodePagesHighRange", "&euro;", "\xE2\x82\xAC", "\x80"},
    {"TwoCharacterReference", "&nGt;", "\xE2\x89\xAB\xE2\x83\x92", "&nGt;"},
    {"LongestName", "&CounterClockwiseContourIntegral;", "\xE2\x88\xB3", "&CounterClockwiseContourIntegral;"},
    {"Decimal", "&#233;&#65;",
     "\xC3\xA9"
     "A",
     "\xE9"
     "A"},
    {"Hexadecimal", "&#xE9;&#XE9;&#x41;",
     "\xC3\xA9\xC3\xA9"
     "A",
     "\xE9\xE9"
     "A"},
    {"FourByteCharacter", "&#x1F600;", "\xF0\x9F\x98\x80", "&#x1F600;"},
    {"ZeroIsReplaced", "&#0;", "\xEF\xBF\xBD", "&#0;"},
    {"SurrogateIsReplaced", "&#xD800;", "\xEF\xBF\xBD", "&#xD800;"},
    {"AboveUnicodeIsReplaced", "&#x110000;", "\xEF\xBF\xBD", "&#x110000;"},
    {"HugeNumberIsReplaced", "&#999999999999999999999999;", "\xEF\xBF\xBD", "&#999999999999999999999999;"},
    {"C1RangeReadAsWindows1252", "&#x80;&#150;", "\xE2\x82\xAC\xE2\x80\x93", "\x80\x96"},
    {"NumericWithoutDigitsOrSemicolonStays", "&#; &#x; &#65 &#xZ;", "&#; &#x; &#65 &#xZ;",
     "&#; &#x; &#65 &#xZ;"},
    {"LoneAmpersandAtEnd", "x&", "x&", "x&"},
    {"TruncatedAtEnd", "x&am", "x&am", "x&am"},
    {"Adjacent", "&lt;&lt;&gt;", "<<>", "<<>"},
};
INSTANTIATE_TEST_SUITE_P(Table, DecodeEntitiesTest, ::testing::ValuesIn(kEntities),
                         doc_test::CaseName<EntityCase>);

TEST(NamedReferenceTable, IsSortedAndEveryNameIsFound) {
    ASSERT_GT(kNamedReferenceCount, 2000u);
    // Strictly less also rules out duplicate names. The string_view wrappers make this a
    // comparison of characters, not of pointers.
    for (std::size_t i = 1; i < kNamedReferenceCount; ++i)
        ASSERT_LT(std::string_view(kNamedReferences[i - 1].name), std::string_view(kNamedReferences[i].name))
            << i;
    // Two slots, since one name can stand for two characters, as &nGt; does in the table above.
    char32_t chars[2];
    for (std::size_t i = 0; i < kNamedReferenceCount; ++i)
        ASSERT_GT(LookUpNamedReference(kNamedReferences[i].name, chars), 0) << kNamedReferences[i].name;
    // The beginning of a known name must not match: "eacut" is "eacute" without its last letter.
    // Zero means not found.
    EXPECT_EQ(LookUpNamedReference("eacut", chars), 0);
    EXPECT_EQ(LookUpNamedReference("", chars), 0);
}

// The length is passed in bytes, so the two-byte é makes 5 and the one-byte é makes 4. A lone 0xE9
// would open a three-byte UTF-8 sequence that never follows, which makes the text invalid as
// UTF-8.
TEST(PageEncoding, ValidUtf8AndPureAsciiAreUtf8PagesAnythingElseWindows1252) {
    EXPECT_EQ(PageEncoding("plain", 5), TextEncoding::Utf8);
    EXPECT_EQ(PageEncoding("caf\xC3\xA9", 5), TextEncoding::Utf8);
    EXPECT_EQ(PageEncoding("caf\xE9", 4), TextEncoding::Windows1252);
}

// The expected lists hold a text run in single quotes, a start tag as its name with "+" and an end
// tag as its name with "-".
TEST(EntitiesInRuns, DecodedInThePagesEncoding) {
    // A pure-ASCII page is a UTF-8 page.
    EXPECT_EQ(doc_test::ParseAndDescribe("caf&eacute; &rarr;"),
              (std::vector<std::string>{"'caf\xC3\xA9 \xE2\x86\x92'"}));
    // One byte that is not UTF-8 makes the whole page Windows-1252: the
    // arrow, which that code page lacks, stays as written.
    EXPECT_EQ(doc_test::ParseAndDescribe("\xE9 caf&eacute; &rarr;"),
              (std::vector<std::string>{"'\xE9 caf\xE9 &rarr;'"}));
    // "&lt" alone is 3 bytes, too short to be looked at.
    EXPECT_EQ(doc_test::ParseAndDescribe("&lt"), (std::vector<std::string>{"'&lt'"}));
    // In preformatted runs too; not in plain text.
    EXPECT_EQ(doc_test::ParseAndDescribe("<pre>a&amp;b</pre>"),
              (std::vector<std::string>{"PRE+", "'a&b'", "PRE-"}));
    EXPECT_EQ(doc_test::ParseAndDescribe("<plaintext>a&amp;b"),
              (std::vector<std::string>{"PLAINTEXT+", "'a&amp;b'"}));
}

TEST(EntitiesInRuns, DecodedInTheTitleAttributesTextAreasAndOptionLabels) {
    DocumentContent doc;
    // The page is pure ASCII, so it counts as UTF-8 and every decoded letter below is expected as
    // UTF-8 bytes.
    doc_test::Parse(
        doc,
        "<title>A &amp; B</title><a href=\"a&amp;b.htm\" name=\"n&lt;\">x</a>"
        "<img src=p.gif alt=\"&eacute;t&eacute;\"><form action=f><textarea name=t>&lt;tag&gt;</textarea>"
        "<select name=s><option value=&amp;>&gt; &copy;</select><input name=i "
        "value=\"&quot;q&quot;\"></form>");
    EXPECT_EQ(doc.title, "A & B");
    ASSERT_NE(doc.anchorHead, nullptr);
    EXPECT_EQ(doc.anchorHead->href.view(), "a&b.htm");
    EXPECT_EQ(doc.anchorHead->name.view(), "n<");
    ASSERT_NE(doc.imageHead, nullptr);
    EXPECT_EQ(doc.imageHead->alt, "\xC3\xA9t\xC3\xA9");
    // The decoded "<tag>" is plain text of the area: decoding does not turn it into markup.
    EXPECT_EQ(doc.formHead->firstTextArea->defaultText, "<tag>");
    // The value is unquoted in the page, so it runs up to the ">" and includes the semicolon of
    // its reference.
    EXPECT_EQ(doc.formHead->firstSelect->firstOption->value, "&");
    EXPECT_EQ(doc.formHead->firstSelect->firstOption->text, "> \xC2\xA9");
    EXPECT_EQ(doc.formHead->firstInput->value, "\"q\"");
}

TEST(EntitiesInRuns, ACharacterLongerThanItsReferenceFitsTheRun) {
    // "&nGt;" (5 bytes) gives 6 bytes; a run of many of them grows whole.
    std::string page;
    // The page is 40 x 5 = 200 bytes and its text 40 x 6 = 240, so the decoded run is longer than
    // the whole input.
    for (int i = 0; i < 40; ++i) page += "&nGt;";
    std::string expected;
    for (int i = 0; i < 40; ++i) expected += "\xE2\x89\xAB\xE2\x83\x92";
    EXPECT_EQ(doc_test::ParseAndDescribe(page), (std::vector<std::string>{"'" + expected + "'"}));
}

}  // namespace
