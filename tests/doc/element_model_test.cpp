// The element model: the shared slot of text and records reads as separate
// fields, new records start with their documented defaults, and Free content
// empties a page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "parse_helpers.h"

namespace {

TEST(ElementSlot, EachMemberIsNullUnlessTheElementCarriesIt) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "text<a href=x><img src=p.gif><font size=2><u><form action=f><input name=i>"
                    "<textarea name=t></textarea><select name=s></select>");
    int checked = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        const bool hasText = e->kind == ELEM_TEXT || e->kind == ELEM_UNKNOWN || e->kind == ELEM_FONT;
        EXPECT_EQ(!e->text.IsNull(), hasText) << ElementKindName(e->kind);
        EXPECT_EQ(e->anchor != nullptr, e->kind == ELEM_ANCHOR) << ElementKindName(e->kind);
        EXPECT_EQ(e->image != nullptr, e->kind == ELEM_IMG) << ElementKindName(e->kind);
        EXPECT_EQ(e->input != nullptr, e->kind == ELEM_INPUT) << ElementKindName(e->kind);
        EXPECT_EQ(e->textArea != nullptr, e->kind == ELEM_TEXTAREA && e->isStart) << ElementKindName(e->kind);
        EXPECT_EQ(e->select != nullptr, e->kind == ELEM_SELECT && e->isStart) << ElementKindName(e->kind);
        EXPECT_EQ(e->startX, 0);
        EXPECT_EQ(e->startIndent, 0);
        EXPECT_EQ(e->startLineTop, 0);
        EXPECT_EQ(e->startY, 0);
        EXPECT_EQ(e->endY, 0);
        ++checked;
    }
    EXPECT_EQ(checked, 11);
}

TEST(ElementSlot, RecordMembersWriteAndReadThroughTheSameSlot) {
    HtmlElement e{};
    HtmlAnchor anchor;
    e.anchor = &anchor;
    EXPECT_EQ(e.anchor.Get(), &anchor);
    EXPECT_EQ(e.image, nullptr);
    EXPECT_EQ(e.input, nullptr);
    EXPECT_TRUE(e.text.IsNull());
    e.anchor->x1 = 5;
    EXPECT_EQ(anchor.x1, 5);
    e.anchor = nullptr;
    EXPECT_EQ(e.anchor, nullptr);
}

TEST(ElementModel, PageWithoutTagsGivesOnlyTextRuns) {
    DocumentContent doc;
    doc_test::Parse(doc, "one line\nand another\n");
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) EXPECT_EQ(e->kind, ELEM_TEXT);
    EXPECT_EQ(doc_test::CountElements(doc), 2);
}

TEST(ElementModel, CursorIsTheTailAfterAParse) {
    DocumentContent doc;
    doc_test::Parse(doc, "<p>a<b>c");
    const HtmlElement* last = doc.elementHead;
    while (last->next) last = last->next;
    EXPECT_EQ(doc.elementCursor, last);
}

// A page of n elements: "<b>" start tags, each but maybe the last followed by
// a text run with its number ("<b>0<b>1<b>2...").
// From element `from` on: the rest of a longer page.
std::string NumberedPage(int n, int from = 0) {
    std::string html;
    for (int k = from; k < n; ++k) html += k % 2 == 0 ? "<b>" : std::to_string(k / 2);
    return html;
}

// Walks the list of a NumberedPage(n): every element in order with zero
// layout fields, the last one the cursor. Returns the count of elements that
// broke the pattern.
int CheckNumberedList(const DocumentContent& doc, int n) {
    int bad = 0;
    int k = 0;
    const HtmlElement* last = nullptr;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next, ++k) {
        const bool tag = k % 2 == 0;
        if (tag ? (e->kind != ELEM_B || !e->isStart)
                : (e->kind != ELEM_TEXT || e->text.view() != std::to_string(k / 2)))
            ++bad;
        if (e->startX || e->startIndent || e->startLineTop || e->startY || e->endY) ++bad;
        last = e;
    }
    if (k != n) ++bad;
    if (last != doc.elementCursor) ++bad;
    return bad;
}

// Elements fill blocks of their own and link into the next block through its
// header; released blocks are kept and handed to the next page. 40,000
// elements fill several full blocks.
TEST(ElementLinks, ListRunsThroughEveryBlockInOrder) {
    constexpr int kElements = 40000;
    const std::string html = NumberedPage(kElements);
    DocumentContent first;
    doc_test::Parse(first, html);
    EXPECT_EQ(CheckNumberedList(first, kElements), 0);
    // The layout writes its checkpoints into the elements; blocks used again
    // for another page must come back zeroed.
    for (HtmlElement* e = first.elementHead; e; e = e->next) e->startX = e->startY = e->endY = 7;
    FreeContent(first);

    // Two pages parsed at the same time, their blocks coming from the kept
    // ones and from new mappings, interleaved.
    DocumentContent a, b;
    doc_test::Parse(a, html);
    doc_test::Parse(b, NumberedPage(kElements / 2 + 1));
    EXPECT_EQ(CheckNumberedList(a, kElements), 0);
    EXPECT_EQ(CheckNumberedList(b, kElements / 2 + 1), 0);
    FreeContent(a);
    doc_test::Parse(first, html);
    EXPECT_EQ(CheckNumberedList(first, kElements), 0);
    EXPECT_EQ(CheckNumberedList(b, kElements / 2 + 1), 0);
}

// The last element of a block, the first of the next, and a list that ends
// exactly at a block's end: pages of every length around the first block's
// capacity (16 KB less its header: 511 elements).
TEST(ElementLinks, BlockEdgesKeepTheList) {
    for (int n = 505; n <= 518; ++n) {
        DocumentContent doc;
        doc_test::Parse(doc, NumberedPage(n));
        EXPECT_EQ(CheckNumberedList(doc, n), 0) << n << " elements";
    }
}

// A second parse into a page that was not freed goes on after its last
// element, in its last block and in new ones.
TEST(ElementLinks, ParseIntoAParsedPageAppends) {
    DocumentContent doc;
    doc_test::Parse(doc, NumberedPage(600));
    doc_test::Parse(doc, NumberedPage(2000, 600));
    EXPECT_EQ(CheckNumberedList(doc, 2000), 0);
}

TEST(FreeContent, ReleasesEverythingAndLeavesHeadsNull) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "<a href=x>l</a><img src=p.gif><form action=f><input name=i><textarea name=t>x</textarea>"
                    "<select name=s><option>o</select>");
    doc.imageHead->localFile = "/tmp/p.gif";
    doc.imageHead->bitmap = std::make_unique<DibFile>();
    doc.directory = "/tmp/";
    FreeContent(doc);
    EXPECT_EQ(doc.elementHead, nullptr);
    EXPECT_EQ(doc.elementCursor, nullptr);
    EXPECT_EQ(doc.anchorHead, nullptr);
    EXPECT_EQ(doc.anchorCursor, nullptr);
    EXPECT_EQ(doc.imageHead, nullptr);
    EXPECT_EQ(doc.imageCursor, nullptr);
    EXPECT_EQ(doc.formHead, nullptr);
    EXPECT_EQ(doc.formCursor, nullptr);
    EXPECT_EQ(doc.inputHead, nullptr);
    EXPECT_EQ(doc.inputCursor, nullptr);
    EXPECT_EQ(doc.textAreaHead, nullptr);
    EXPECT_EQ(doc.textAreaCursor, nullptr);
    EXPECT_EQ(doc.selectHead, nullptr);
    EXPECT_EQ(doc.selectCursor, nullptr);
    EXPECT_EQ(doc.optionHead, nullptr);
    EXPECT_EQ(doc.optionCursor, nullptr);
    EXPECT_EQ(doc.arena.BytesReserved(), 0u);
    // A second parse into the freed document works as on a new one.
    doc_test::Parse(doc, "<b>again");
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"B+", "'again'"}));
}

TEST(FreeContent, EmptyDocumentStaysEmpty) {
    DocumentContent doc;
    FreeContent(doc);
    FreeContent(doc);
    EXPECT_EQ(doc.elementHead, nullptr);
    EXPECT_EQ(doc.formHead, nullptr);
}

TEST(ParseDocumentFile, ReadsTheOpenFileToItsEnd) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string html = "<b>from a file</b>";
    std::fwrite(html.data(), 1, html.size(), f);
    std::rewind(f);
    DocumentContent doc;
    EXPECT_EQ(ParseDocument(doc, f), 1);
    std::fclose(f);
    EXPECT_EQ(doc_test::DescribeAll(doc), (std::vector<std::string>{"B+", "'from a file'", "B-"}));
}

}  // namespace

// The bodies the style engine reads are kept once: a table tag's grid text is
// its kept body, a body repeated for a kind is one string, and the list
// holds no room beyond its entries. Each body still reads as written.
TEST(TagBodies, EachBodyIsKeptOnceAndReadsAsWritten) {
    DocumentContent doc;
    const std::string long1 =
        "a class=\"reference internal\" href=\"library/functions.html#open\" title=\"open\"";
    const std::string html =
        "<table border=1 width=\"90%\" cellspacing=4 cellpadding=2 summary=\"a grid\"><tr><td class=x>a<td "
        "class=x>b<td class=\"x\">c</table>"
        "<" +
        long1 + ">o</a><" + long1 + ">p</a><span class=pre>q</span><code class=pre>r</code><p class=x>";
    ASSERT_EQ(doc_test::Parse(doc, html), 1);
    std::vector<const HtmlElement*> byOrdinal;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) byOrdinal.push_back(e);
    std::vector<std::string> bodies;
    for (const DocumentContent::TagBody& b : doc.tagBodies) {
        ASSERT_LT(b.element, byOrdinal.size());
        const HtmlElement* e = byOrdinal[b.element];
        bodies.push_back(b.body);
        // The grids read the same string.
        if (e->kind == ELEM_TABLE || e->kind == ELEM_TD) {
            EXPECT_EQ(e->text.c_str(), b.body) << b.body;
        }
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          "table border=1 width=\"90%\" cellspacing=4 cellpadding=2 summary=\"a grid\"",
                          "td class=x", "td class=x", "td class=\"x\"", long1, long1, "span class=pre",
                          "/span", "code class=pre", "p class=x"}));
    const auto& kept = doc.tagBodies;
    EXPECT_EQ(kept[1].body, kept[2].body);  // the same td body, one string
    EXPECT_NE(kept[2].body, kept[3].body);
    EXPECT_EQ(kept[4].body, kept[5].body);  // a long body too
    EXPECT_EQ(kept.capacity(), kept.size());
}

// The style engine looks bodies up by element: the start tags' bodies, an
// unknown tag's and the end words of the many-name kinds stay in list order.
TEST(TagBodies, StayInListOrderWhateverKeptThem) {
    DocumentContent doc;
    ASSERT_EQ(doc_test::Parse(doc, "<p class=a>x<my-tag class=b>y</my-tag><span class=c>z</span><p class=d>"),
              1);
    std::vector<std::string> bodies;
    for (std::size_t i = 0; i < doc.tagBodies.size(); ++i) {
        bodies.push_back(doc.tagBodies[i].body);
        if (i > 0) {
            EXPECT_LT(doc.tagBodies[i - 1].element, doc.tagBodies[i].element) << bodies.back();
        }
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"p class=a", "my-tag class=b", "span class=c", "/span",
                                                "p class=d"}));
}
