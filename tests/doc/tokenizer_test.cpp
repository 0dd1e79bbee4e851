// The tokenizer's five modes and how it cuts text into runs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "doc/tag_attributes.h"
#include "doc/tokenizer.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

using doc_test::ParseAndDescribe;

namespace {

// One table row: the input and the complete element list expected from it, in page order. "B+"
// stands for a start tag, "B-" for its end tag, text in single quotes for a text run, and UNKNOWN
// carries the tag's body.
struct TokenCase {
    const char* name;
    std::string html;
    std::vector<std::string> elements;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TokenCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Holds no state. The single TEST_P body below runs for the rows of four tables, one per
// INSTANTIATE_TEST_SUITE_P that names this fixture.
class TokenizerTest : public ::testing::TestWithParam<TokenCase> {};

// Compares the whole list, so an extra, missing or reordered element fails the row. The input is
// added to the message because PrintTo shows only the name.
TEST_P(TokenizerTest, ElementList) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(ParseAndDescribe(c.html), c.elements) << "input: " << c.html;
}

// Several rows pin how line ends fold. One before a tag becomes a trailing space ("foo\n<b>" gives
// 'foo '), two LFs there give none, and one between words moves to the front of the next run
// ("foo\nbar" gives 'foo', ' bar'). CR LF and LF CR count like a single line end, not like two.
const TokenCase kOrdinaryRuns[] = {
    {"TagWordsIgnoreCase", "<B>x</b>", {"B+", "'x'", "B-"}},
    {"NoTagsGivesOnlyText", "just words", {"'just words'"}},
    {"LessThanBlankIsText", "< b>", {"'< b>'"}},
    {"LessThanDigitIsText", "a<3", {"'a<3'"}},
    {"OpenerAtEndOfFileIsText", "x<b", {"'x<b'"}},
    {"BangOpensATag", "<!-- x -->", {"UNKNOWN+ '!-- x --'"}},
    {"SlashLetterOpensEndTag", "</a>", {"ANCHOR-"}},
    {"SlashAloneIsText", "</ x", {"'</ x'"}},
    {"LineEndBeforeTagBecomesSpace", "foo\n<b>bar", {"'foo '", "B+", "'bar'"}},
    {"TwoLineEndsBeforeTagGiveNoSpace", "foo\n\n<b>bar", {"'foo'", "B+", "'bar'"}},
    {"LineEndBetweenWordsLeadsNextRun", "foo\nbar", {"'foo'", "' bar'"}},
    {"CrLfBeforeTagTakesOnlyCr", "foo\r\n<b>", {"'foo '", "B+"}},
    {"LfCrBeforeTagTakesOnlyLf", "foo\n\r<b>", {"'foo '", "B+"}},
    {"TabsInFrontBecomeOneSpace", "<b>\t\tx", {"B+", "' x'"}},
    {"SpacesInFrontStay", "<b>   x", {"B+", "'   x'"}},
    {"TabsInsideRunStay", "a\tb  c", {"'a\tb  c'"}},
    {"OnlyLineEndsGiveNoRun", "<p>\n\r\n<p>", {"P+", "P+"}},
    {"WhitespaceLineBeforeTag", "<p>\n   <p>", {"P+", "'    '", "P+"}},
    {"UnterminatedTagEndsParse", "<a href=x", {"ANCHOR+"}},
    {"TitleRunsAreOrdinaryRuns", "<title>A</title>", {"TITLE+", "'A'", "TITLE-"}},
};
// The row names become part of the test names, so within a table they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ordinary, TokenizerTest, ::testing::ValuesIn(kOrdinaryRuns),
                         doc_test::CaseName<TokenCase>);

// Inside PRE a line end or tab starts a new run and stays in it as written: "a\n  b\tc" gives 'a',
// '\n  b' and '\tc'. The last row has no start tag, so its line end folds to a space as in
// ordinary text.
const TokenCase kPreformatted[] = {
    {"CutAtLineEndsAndTabs", "<pre>a\n  b\tc</pre>", {"PRE+", "'a'", "'\n  b'", "'\tc'", "PRE-"}},
    {"WhitespaceOnlyBeforeEndTag", "<pre>x\n  </pre>", {"PRE+", "'x'", "'\n  '", "PRE-"}},
    {"EntitiesDecoded", "<pre>&lt;b&gt;</pre>", {"PRE+", "'<b>'", "PRE-"}},
    {"TagsStillTags", "<pre>a<b>c</b></pre>", {"PRE+", "'a'", "B+", "'c'", "B-", "PRE-"}},
    {"EndTagWithoutStartClears", "</pre>a\nb", {"PRE-", "'a'", "' b'"}},
};
INSTANTIATE_TEST_SUITE_P(Pre, TokenizerTest, ::testing::ValuesIn(kPreformatted),
                         doc_test::CaseName<TokenCase>);

// The mode acts on a text run once it has begun: "x <b>y</b>" stays one run up to the closing tag,
// while a "<b>" directly after the start tag is still read as a tag. Entities stay undecoded.
const TokenCase kPlaintext[] = {
    {"SwallowsTagsToClosingTag",
     "<plaintext>x <b>y</b></PLAINtext>",
     {"PLAINTEXT+", "'x <b>y</b>'", "PLAINTEXT-"}},
    {"RunsToEndWithoutClosingTag", "<plaintext>a\n<b>b", {"PLAINTEXT+", "'a\n<b>b'"}},
    {"TagRightAfterStartIsATag", "<plaintext><b>x", {"PLAINTEXT+", "B+", "'x'"}},
    {"NoEntityDecoding", "<plaintext>&lt;&amp;", {"PLAINTEXT+", "'&lt;&amp;'"}},
    {"ShortPlainEndTagStopsTheRun", "<plaintext>a</plain>b", {"PLAINTEXT+", "'a'", "P-", "'b'"}},
};
INSTANTIATE_TEST_SUITE_P(Plaintext, TokenizerTest, ::testing::ValuesIn(kPlaintext),
                         doc_test::CaseName<TokenCase>);

// The first two rows check only that the text is absent from the element list; the option label
// and text area tests further down check where it goes. In the last row no form surrounds the
// select, and text shows again after its end tag.
const TokenCase kFormModes[] = {
    // Text-area content and option labels make no elements.
    {"TextAreaContentMakesNoElement",
     "<form action=x><textarea name=t>hi there</textarea>",
     {"FORM+", "TEXTAREA+", "TEXTAREA-"}},
    {"OptionLabelsMakeNoElement",
     "<form action=x><select name=s><option>A<option>B</select>",
     {"FORM+", "SELECT+", "OPTION+", "OPTION+", "SELECT-"}},
    {"SelectModeWithoutListDropsText", "<select>lost</select>after", {"SELECT+", "SELECT-", "'after'"}},
};
INSTANTIATE_TEST_SUITE_P(FormModes, TokenizerTest, ::testing::ValuesIn(kFormModes),
                         doc_test::CaseName<TokenCase>);

// Spaces stand at bytes 4, 9, 14 and so on. The first at or after byte 81 is 84, so run one has 84
// bytes. Run two starts with that space and is cut at its own byte 85, which leaves 31 bytes for
// run three.
TEST(TokenizerRuns, LongLineIsCutBeforeTheFirstSpaceAfter81Bytes) {
    std::string line;
    for (int i = 0; i < 40; ++i) line += "word ";  // 200 bytes
    DocumentContent doc;
    doc_test::Parse(doc, line);
    std::string joined;
    int runs = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        ASSERT_EQ(e->kind, ELEM_TEXT);
        std::string t = e->text.str();
        if (runs > 0) {
            EXPECT_EQ(t[0], ' ') << "a later run begins with the space it was cut at";
        }
        // The last run is only the remainder, so the minimum length does not apply to it.
        if (e->next) {
            EXPECT_GT(t.size(), 81u);
            EXPECT_EQ(t.find(' ', 81), std::string::npos) << "no space after the first 81 bytes: " << t;
        }
        joined += t;
        ++runs;
    }
    // The runs joined together must give back the input, which shows that no cut loses or doubles
    // a byte.
    EXPECT_EQ(joined, line);
    EXPECT_EQ(runs, 3);
}

// The title collects its runs with entities already decoded, and the text after the end tag must
// not reach it.
TEST(TokenizerTitle, RunsAreAlsoAppendedToTheTitle) {
    DocumentContent doc;
    doc_test::Parse(doc, "<title>Hello\n world &amp; more</title>body");
    EXPECT_EQ(doc.title, "Hello  world & more");  // the line end became a space before the blank
}

TEST(TokenizerTitle, TitleKeeps254BytesAndARunPastTheLimitReplacesIt) {
    DocumentContent doc;
    // Neither string holds a space, so the long-line cut cannot split them and each arrives as one
    // run. The line end between them becomes the leading space that makes the second run 101
    // bytes.
    std::string first(200, 'a');
    std::string second(100, 'b');
    doc_test::Parse(doc, "<title>" + first + "\n" + second + "</title>");
    // 200 + 101 >= 255: the second run (" bbb...") replaces the title.
    EXPECT_EQ(doc.title, " " + second);
    DocumentContent doc2;
    doc_test::Parse(doc2, "<title>" + std::string(300, 'c') + "</title>");
    // A single run that is too long by itself is cut, not dropped: 300 bytes become 254.
    EXPECT_EQ(doc2.title, std::string(254, 'c'));
}

TEST(TokenizerTitle, ParseClearsTitleAndModes) {
    DocumentContent doc;
    doc.title = "old";
    // Plants state as if an earlier page had ended inside PRE. If parsing kept it, the second run
    // would be '\nb' instead of ' b'.
    doc.parseState.preMode = true;
    doc_test::Parse(doc, "a\nb");
    EXPECT_EQ(doc.title, "");
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"'a'", "' b'"}));
}

// A "<" followed by a blank opens no tag, and inside an option it has to end up in the label like
// any other character.
TEST(TokenizerOptionLabel, LessThanThatStartsNoTagIsKept) {
    DocumentContent doc;
    doc_test::Parse(doc, "<form action=x><select name=s><option>1 < 2</select>");
    // Each link is asserted before the next is followed, so a missing record ends the test instead
    // of dereferencing null.
    ASSERT_NE(doc.formHead, nullptr);
    ASSERT_NE(doc.formHead->firstSelect, nullptr);
    ASSERT_NE(doc.formHead->firstSelect->firstOption, nullptr);
    EXPECT_EQ(doc.formHead->firstSelect->firstOption->text, "1 < 2");
}

TEST(TokenizerOptionLabel, LineEndsFoldToOneSpaceTrailingSpacesGoAndLabelKeeps127Bytes) {
    DocumentContent doc;
    doc_test::Parse(doc, "<form action=x><select name=s><option>  a \n\tb  \n<option>" +
                             std::string(300, 'z') + "</select>");
    const HtmlOption* o = doc.formHead->firstSelect->firstOption;
    ASSERT_NE(o, nullptr);
    // The leading blanks are gone, " \n\t" between the letters has become one space, and the
    // blanks and line end after "b" are dropped.
    EXPECT_EQ(o->text, "a b");
    ASSERT_NE(o->next, nullptr);
    EXPECT_EQ(o->next->text, std::string(127, 'z'));
}

// The content has 29 bytes and the buffer 24, of which 23 hold text, so the kept text ends in
// "line two i". The leading line end and the tab count as bytes like the rest.
TEST(TokenizerTextArea, ContentKeepsWhitespaceAndIsCutToTheBuffer) {
    DocumentContent doc;
    doc_test::Parse(
        doc, "<form action=x><textarea name=t rows=2 cols=10>\n  line one\n\tline two is long</textarea>");
    const HtmlTextArea* t = doc.formHead->firstTextArea;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->BufferSize(), 24u);
    EXPECT_EQ(t->defaultText, std::string("\n  line one\n\tline two is long").substr(0, 23));
    // Parsing fills only the default text; the current text is still empty afterwards.
    EXPECT_EQ(t->currentText, "");
}

}  // namespace

// ---- Text that is not page text ----

struct HiddenCase {
    const char* name;
    const char* html;
    // Hidden content shows up here only by its absence: the tags that bound it are listed with no
    // text run between them.
    std::vector<std::string> elements;
};
// HiddenCase is declared outside the unnamed namespace, so its overload has to be out here too for
// GoogleTest to find it.
void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// A fixture of its own, because the parameter type differs from that of TokenizerTest.
class HiddenContentTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenContentTest, MakesNoText) {
    EXPECT_EQ(doc_test::ParseAndDescribe(GetParam().html), GetParam().elements);
}

// The letters around each section show that visible text resumes at the right byte. With nested
// templates the first end tag closes only the inner one, so "c" stays hidden and "d" shows. A
// CDATA body runs to "]]>", even one that belongs to a later section; if none follows, it ends at
// the first ">".
const HiddenCase kHidden[] = {
    {"ScriptContentIsRawText",
     "a<script>if (x<b) document.write('<b>y</b>')</script>c",
     {"'a'", "UNKNOWN+ 'script'", "UNKNOWN- 'script'", "'c'"}},
    {"StyleContentIsRawText",
     "<STYLE type=text/css>p > b { color: red }</style>t",
     {"UNKNOWN+ 'STYLE type=text/css'", "UNKNOWN- 'style'", "'t'"}},
    {"EndTagAnyCaseWithBlanks", "<script>x</SCRIPT >y", {"UNKNOWN+ 'script'", "UNKNOWN- 'SCRIPT '", "'y'"}},
    {"OtherEndTagInsideScriptIsText",
     "<script>'</scripts>'</script>z",
     {"UNKNOWN+ 'script'", "UNKNOWN- 'script'", "'z'"}},
    {"ScriptWithoutEndTagHidesTheRest", "a<script>var s = 1; <p>never shown", {"'a'", "UNKNOWN+ 'script'"}},
    {"SelfClosedScriptStillHasContent",
     "<script src=x />k</script>m",
     {"UNKNOWN+ 'script src=x /'", "UNKNOWN- 'script'", "'m'"}},
    {"LongerTagNameIsNotScript", "<scripted>s", {"UNKNOWN+ 'scripted'", "'s'"}},
    {"TemplateContentIsNotShown",
     "<template><p>hidden <a href=x>l</a></template>v",
     {"UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'v'"}},
    {"NestedTemplatesCount",
     "<template>a<template>b</template>c</template>d",
     {"UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'d'"}},
    {"ScriptInsideTemplateKeepsItsRawText",
     "<template><script>'</template>'</script>e</template>f",
     {"UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'f'"}},
    // Inside a template every tag runs to its own close, so an end tag in a
    // comment, a processing instruction, a CDATA section or another tag's
    // body ends nothing, and a script named in a tag's body starts nothing.
    {"TemplateEndInsideAComment",
     "a<template><!-- </template> -->b</template>c",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'c'"}},
    {"TemplateEndInsideAProcessingInstruction",
     "a<template><?p </template>?>b</template>c",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'c'"}},
    {"TemplateEndInsideAnotherEndTag",
     "a<template></style x</template>b</template>c",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'c'"}},
    {"TemplateEndInsideCdata",
     "a<template><![CDATA[ </template> ]]>b</template>c",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'c'"}},
    {"UnclosedCdataInsideTemplateEndsAtItsGreaterThan",
     "a<template><![CDATA[b > c</template>d",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'d'"}},
    {"ScriptInATagBodyInsideTemplate",
     "a<template><b title=<script/>>b</template>c",
     {"'a'", "UNKNOWN+ 'template'", "UNKNOWN- 'template'", "'c'"}},
    {"NoscriptIsShown", "<noscript>n</noscript>", {"PHRASE+", "'n'", "PHRASE-"}},
    {"ProcessingInstruction",
     "a<?xml version=\"1.0\"?>b",
     {"'a'", "UNKNOWN+ '?xml version=\"1.0\"?'", "'b'"}},
    {"CdataEndsAtItsOwnClose", "a<![CDATA[ x > y ]]>b", {"'a'", "UNKNOWN+ '![CDATA[ x > y '", "'b'"}},
    {"CommentAsToday", "a<!-- c -->b", {"'a'", "UNKNOWN+ '!-- c --'", "'b'"}},
    {"UnclosedCdataEndsAtItsGreaterThan",
     "<![CDATA[x>y<![CDATA[z>w",
     {"UNKNOWN+ '![CDATA[x'", "'y'", "UNKNOWN+ '![CDATA[z'", "'w'"}},
    {"UnclosedCdataReachesALaterClose",
     "<![CDATA[x>y<![CDATA[z]]>w",
     {"UNKNOWN+ '![CDATA[x>y<![CDATA[z'", "'w'"}},
    {"UnclosedCdataAfterAClosedOne",
     "<![CDATA[x]]>y<![CDATA[z>w",
     {"UNKNOWN+ '![CDATA[x'", "'y'", "UNKNOWN+ '![CDATA[z'", "'w'"}},
};
INSTANTIATE_TEST_SUITE_P(Table, HiddenContentTest, ::testing::ValuesIn(kHidden),
                         doc_test::CaseName<HiddenCase>);

TEST(HiddenContent, HiddenBytesAreReadInBounds) {
    // Every prefix of a page with hidden sections parses without reading
    // past its end (the sanitizer build checks the reads).
    const std::string page =
        "<template><script>x</template></script></template><style>y</style><?p?><![CDATA[z]]>";
    // Starts at one byte, so empty input is not covered here. The loop checks no result: it fails
    // only if a parse crashes or a sanitizer reports a read.
    for (std::size_t n = 1; n <= page.size(); ++n) {
        // Copies the prefix into its own allocation of exactly n bytes. Parsing inside the page
        // string would let an overrun land on the page's next bytes, where a sanitizer sees
        // nothing wrong.
        std::vector<char> bytes(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(n));
        DocumentContent doc;
        ParseDocument(doc, bytes.data(), bytes.size());
    }
}

// A CDATA section without its "]]>" is looked for once: the bytes a failed
// search read are never read again for the same marker. The planted marker
// shows it: the bytes after the first search are changed to hold one, and
// the second tag, which would reach it by searching, does not.
TEST(EndMarkers, UnclosedCdataIsLookedForOnce) {
    std::string page = "<![CDATA[a> <![CDATA[b> ...";
    const char* end = page.data() + page.size();
    // Both scans of the first part share this memo, which carries the failed search from one call
    // to the next.
    tokenizer::EndMarkerMemo memo;
    const tokenizer::Tag first = tokenizer::ScanTag(tokenizer::DefaultScanPath(), page.data(), end, memo);
    EXPECT_EQ(first.body, "![CDATA[a");
    // Three bytes replace three, so the page keeps its length and the end pointer taken above
    // still marks its end.
    page.replace(page.size() - 3, 3, "]]>");
    const char* second = page.data() + page.find("<![CDATA[b");
    EXPECT_EQ(tokenizer::ScanTag(tokenizer::DefaultScanPath(), second, end, memo).body, "![CDATA[b");
    // The control: with an empty memo the same tag does reach the planted marker, and its body
    // grows to "![CDATA[b> ". The shorter body above therefore comes from the memo.
    tokenizer::EndMarkerMemo fresh;
    EXPECT_EQ(tokenizer::ScanTag(tokenizer::DefaultScanPath(), second, end, fresh).body, "![CDATA[b> ");
}

// ---- Fragment targets: id attributes ----

TEST(IdTargets, AnyStartTagWithAnIdIsATargetInPageOrder) {
    DocumentContent doc;
    doc_test::Parse(
        doc,
        "<h2 id=\"top\">T</h2><a name=n id=other>x</a><span class=c ID='s p'>y</span>"
        "<a href=\"#f\" id=linked>z</a><p data-id=no hidden>w</p><div id=d></div><a name=same id=same>q</a>");
    std::vector<std::string> names;
    for (const HtmlAnchor* a = doc.anchorHead; a; a = a->next)
        names.push_back(std::string(a->name.view()) + (IsIdTarget(*a) ? " (id)" : ""));
    // A tag's name or href record comes before its id record, as in "n", "other (id)". When name
    // and id are equal only one record is made, without the id mark, and data-id adds none.
    EXPECT_EQ(names, (std::vector<std::string>{"top (id)", "n", "other (id)", "s p (id)", "#f", "linked (id)",
                                               "d (id)", "same"}));
    // The record hangs from no element: the heading keeps an empty slot and
    // the span its body.
    EXPECT_EQ(doc.anchorHead->element->kind, ELEM_H2);
    EXPECT_EQ(doc.anchorHead->element->anchor.Get(), nullptr);
}

TEST(IdTargets, IdIsReadAsAnAttributeNotAsASubstring) {
    std::string id;
    // The letters "id" occur inside "video" and "width", and neither may count.
    EXPECT_FALSE(FindIdAttribute("a href=\"video.htm\" width=3", id));
    EXPECT_FALSE(FindIdAttribute("p class=\"x id=y\"", id));
    // Blanks around "=" are allowed, and the quotes are not part of the value.
    EXPECT_TRUE(FindIdAttribute("p class=\"x\" id = \"y z\"", id));
    EXPECT_EQ(id, "y z");
    EXPECT_TRUE(FindIdAttribute("p\nid=last", id));
    EXPECT_EQ(id, "last");
    // An empty value and a lone opening quote both count as no id.
    EXPECT_FALSE(FindIdAttribute("p id=", id));
    EXPECT_FALSE(FindIdAttribute("p id=\"", id));
    // The first attribute of a name holds, even when it has no value.
    EXPECT_FALSE(FindIdAttribute("b id id=x", id));
    EXPECT_FALSE(FindIdAttribute("b ID title=t id=x", id));
}
