// Malformed and hostile input: every case gives the element list that the
// rules define, with no crash, hang or unbounded memory, and the parser's
// failure messages go to the document's diagnostics sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parse_helpers.h"

namespace {

TEST(BadInput, EmptyFileReportsAndBuildsNothing) {
    DocumentContent doc;
    std::vector<std::string> messages;
    doc.parseErrorSink = [&messages](std::string_view m) { messages.emplace_back(m); };
    EXPECT_EQ(ParseDocument(doc, "", 0), 0);
    EXPECT_EQ(doc.elementHead, nullptr);
    EXPECT_EQ(doc.title, "");
    EXPECT_EQ(messages, (std::vector<std::string>{"*ERROR* File is empty !"}));
}

TEST(BadInput, WithoutASinkReportsGoNowhere) {
    DocumentContent doc;
    EXPECT_EQ(ParseDocument(doc, "", 0), 0);
    ReportParseError(doc, "*ERROR* malloc() failed !");
    EXPECT_EQ(doc.elementHead, nullptr);
}

TEST(BadInput, NulEndsTheTextAndLeadingNulGivesNothing) {
    const std::string withNul("<b>one\0<i>two", 13);
    DocumentContent doc;
    EXPECT_EQ(ParseDocument(doc, withNul.data(), withNul.size()), 1);
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"B+", "'one'"}));

    const std::string leading("\0<b>x", 5);
    DocumentContent doc2;
    std::vector<std::string> messages;
    doc2.parseErrorSink = [&messages](std::string_view m) { messages.emplace_back(m); };
    EXPECT_EQ(ParseDocument(doc2, leading.data(), leading.size()), 0);
    EXPECT_EQ(doc2.elementHead, nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST(BadInput, NulRightAfterAnOpenerMakesItText) {
    const std::string html("x<b\0>", 5);
    DocumentContent doc;
    ParseDocument(doc, html.data(), html.size());
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"'x<b'"}));
}

TEST(BadInput, TagWithoutCloseTakesTheRestAsBody) {
    DocumentContent doc;
    std::string rest = "spot " + std::string(2000, 'q') + "\n<b more";
    doc_test::Parse(doc, "<" + rest);
    ASSERT_EQ(doc_test::CountElements(doc), 1);
    EXPECT_EQ(doc.elementHead->text.view(), rest.substr(0, 511));
}

TEST(BadInput, MegabyteTagBodyIsCutTo511Bytes) {
    std::string body = "spot " + std::string(1 << 20, 'm');
    DocumentContent doc;
    doc_test::Parse(doc, "<" + body + ">tail");
    ASSERT_EQ(doc_test::CountElements(doc), 2);
    EXPECT_EQ(doc.elementHead->text.size(), 511u);
    EXPECT_EQ(doc.elementHead->next->text.view(), "tail");
}

TEST(BadInput, MegabyteAnchorBodyKeepsAttributesWithinTheTagBuffer) {
    std::string html = "<a href=" + std::string(1 << 20, 'h') + ">x</a>";
    DocumentContent doc;
    doc_test::Parse(doc, html);
    ASSERT_NE(doc.anchorHead, nullptr);
    // Body cut to 511 bytes, "a " and "href=" leave 509 - 5 = 504.
    EXPECT_EQ(doc.anchorHead->href.size(), 511u - 2u - 5u);
}

TEST(BadInput, LongAttributeValuesInEveryParserStayBounded) {
    std::string big(5000, 'v');
    DocumentContent doc;
    doc_test::Parse(doc, "<img src=" + big + "><form action=" + big + "><input name=n value=" + big +
                             " size=300><textarea name=" + big +
                             "></textarea><select name=s><option value=" + big + ">" + big + "</select>");
    ASSERT_NE(doc.imageHead, nullptr);
    EXPECT_EQ(doc.imageHead->src.size(), 511u - 8u);  // body minus "img " and "src="
    ASSERT_NE(doc.formHead, nullptr);
    EXPECT_EQ(doc.formHead->action.size(), 511u - 5u - 7u);
    // The value of the input is cut to the input's own size.
    const HtmlElement* in = doc_test::NthOfKind(doc, ELEM_INPUT);
    ASSERT_NE(in->input, nullptr);
    EXPECT_LE(in->input->value.size(), 300u);
    const HtmlOption* o = doc.formHead->firstSelect->firstOption;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text->size(), 127u);
}

TEST(BadInput, LongLineWithoutBreaksIsLinear) {
    // 20 MB on one line without spaces is one run; with spaces it is cut
    // into runs of about 81 bytes. Both must finish quickly (no rescans).
    const std::size_t kSize = 20u << 20;
    std::string solid(kSize, 'x');
    DocumentContent doc;
    EXPECT_EQ(doc_test::Parse(doc, solid), 1);
    ASSERT_EQ(doc_test::CountElements(doc), 1);
    EXPECT_EQ(doc.elementHead->text.size(), kSize);
    FreeContent(doc);

    std::string spaced;
    spaced.reserve(kSize);
    while (spaced.size() + 10 <= kSize) spaced += "word word ";
    EXPECT_EQ(doc_test::Parse(doc, spaced), 1);
    std::size_t total = 0;
    int runs = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        total += e->text.size();
        ++runs;
    }
    EXPECT_EQ(total, spaced.size());
    EXPECT_GT(runs, static_cast<int>(kSize / 90));
}

// Runs longer than the room left in the arena's current block but short of
// a block of their own (a quarter of the largest block, 64 KB) take a new
// block big enough for them, at any point of the page; the sanitizers see a
// write past a block, the comparison a run cut or overwritten.
TEST(BadInput, LongRunsBetweenTheBlockSizesKeepEveryByte) {
    const std::size_t lengths[] = {8000, 16400, 20000, 33000, 40000, 65000, 65536, 66000, 100000, 270000};
    const int leads[] = {0, 1, 700};
    for (int lead : leads) {
        for (std::size_t n : lengths) {
            std::string run(n, 'x');
            for (std::size_t i = 0; i < n; i += 97) run[i] = static_cast<char>('a' + i % 26);
            std::string html;
            for (int k = 0; k < lead; ++k) html += "<b>";
            html += run + "<i>";
            DocumentContent doc;
            doc_test::Parse(doc, html);
            const HtmlElement* text = doc_test::NthOfKind(doc, ELEM_TEXT);
            ASSERT_NE(text, nullptr) << n;
            EXPECT_TRUE(text->text.view() == run) << n << " bytes after " << lead << " tags";
            EXPECT_EQ(doc_test::CountElements(doc), lead + 2) << n;
        }
    }
}

TEST(BadInput, PlaintextAndPreOverHugeInputAreLinear) {
    std::string many;
    for (int i = 0; i < 200000; ++i) many += "<<</ x</p";
    DocumentContent doc;
    doc_test::Parse(doc, "<plaintext>" + many);
    ASSERT_EQ(doc_test::CountElements(doc), 2);
    EXPECT_EQ(doc.elementHead->next->text.size(), many.size());

    DocumentContent pre;
    doc_test::Parse(pre, "<pre>" + std::string(1 << 20, '\t') + "x");
    EXPECT_EQ(doc_test::CountElements(pre), 2);
}

TEST(BadInput, TenThousandNestedListsAreJustElements) {
    std::string html;
    for (int i = 0; i < 10000; ++i) html += "<ul><li>item\n";
    for (int i = 0; i < 10000; ++i) html += "</ul>";
    DocumentContent doc;
    EXPECT_EQ(doc_test::Parse(doc, html), 1);
    EXPECT_EQ(doc_test::CountElements(doc), 40000);
}

TEST(BadInput, HighBytesAreNeverLetters) {
    std::string bytes;
    for (int b = 128; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    DocumentContent doc;
    doc_test::Parse(doc, "<" + bytes + "<\xc1x>" + bytes);
    // "<" followed by a high byte opens no tag: everything is text.
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) EXPECT_EQ(e->kind, ELEM_TEXT);
    std::string joined;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) joined += e->text.str();
    EXPECT_EQ(joined, "<" + bytes + "<\xc1x>" + bytes);
}

TEST(BadInput, HighBytesInsideTagsAndValuesAreKept) {
    DocumentContent doc;
    doc_test::Parse(doc, "<img src=\xe9t\xe9.gif alt=\"\xff\xfe\"><x\xe9>");
    ASSERT_NE(doc.imageHead, nullptr);
    EXPECT_EQ(doc.imageHead->src, "\xe9t\xe9.gif");
    EXPECT_EQ(doc.imageHead->alt, "\xff\xfe");
    EXPECT_EQ(doc_test::NthOfKind(doc, ELEM_UNKNOWN)->text.view(), "x\xe9");
}

TEST(BadInput, ManyFormsAndControlsStayBounded) {
    std::string html;
    for (int i = 0; i < 2000; ++i)
        html +=
            "<form action=a><input name=i size=511 value=x><textarea name=t rows=512 cols=511>y</textarea>"
            "<select name=s><option>o</select>";
    DocumentContent doc;
    EXPECT_EQ(doc_test::Parse(doc, html), 1);
    int forms = 0;
    for (const HtmlForm* f = doc.formHead; f; f = f->next) ++forms;
    EXPECT_EQ(forms, 2000);
    // The text-area buffers are limits, not allocations: memory follows the content.
    EXPECT_LT(doc.formHead->firstTextArea->defaultText.capacity(), 1000u);
}

TEST(BadInput, GarbageSoupEndsWithAConsistentList) {
    // A deterministic mix of every special byte, parsed, walked and freed.
    const char kAlphabet[] = "<>/!=\"' \t\r\n&;abpreltitlextarea-optionselectformplaintext\xe9";
    std::string soup;
    unsigned seed = 12345;
    for (int i = 0; i < 200000; ++i) {
        seed = seed * 1103515245u + 12345u;
        soup.push_back(kAlphabet[(seed >> 16) % (sizeof kAlphabet - 1)]);
    }
    DocumentContent doc;
    doc_test::Parse(doc, soup);
    int n = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        if (e->kind == ELEM_TEXT) {
            EXPECT_FALSE(e->text.empty());
        }
        ++n;
    }
    EXPECT_GT(n, 0);
}

}  // namespace
