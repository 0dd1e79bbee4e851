// The element model: the shared slot of text and records reads as separate
// fields, new records start as described, and Free content empties a page.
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
