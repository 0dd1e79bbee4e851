// DecodeEntities and where it applies.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "doc/entities.h"
#include "doc_test_names.h"
#include "parse_helpers.h"

namespace {

struct EntityCase {
    const char* name;
    const char* in;
    const char* out;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const EntityCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class DecodeEntitiesTest : public ::testing::TestWithParam<EntityCase> {};

TEST_P(DecodeEntitiesTest, Rewrites) {
    std::string run = GetParam().in;
    DecodeEntities(run);
    EXPECT_EQ(run, GetParam().out);
}

const EntityCase kEntities[] = {
    {"LessAndGreater", "&lt;b&gt;", "<b>"},
    {"Ampersand", "a &amp; b", "a & b"},
    {"Quote", "&quot;x&quot;", "\"x\""},
    {"CaseSensitive", "&LT;&Amp;", "&LT;&Amp;"},
    {"SemicolonRequired", "&lt &amp", "&lt &amp"},
    {"NotScannedAgain", "&amp;lt;", "&lt;"},
    {"OtherEntitiesKept", "&nbsp;&#8212;", "&nbsp;&#8212;"},
    {"LoneAmpersandAtEnd", "x&", "x&"},
    {"TruncatedAtEnd", "x&am", "x&am"},
    {"Adjacent", "&lt;&lt;&gt;", "<<>"},
};
INSTANTIATE_TEST_SUITE_P(Table, DecodeEntitiesTest, ::testing::ValuesIn(kEntities), doc_test::CaseName<EntityCase>);

TEST(EntitiesInRuns, OrdinaryRunsLongerThanThreeBytesAreDecoded) {
    EXPECT_EQ(doc_test::ParseAndDescribe("&lt;b&gt;"), (std::vector<std::string>{"'<b>'"}));
    // "&lt" alone is 3 bytes, too short to be looked at.
    EXPECT_EQ(doc_test::ParseAndDescribe("&lt"), (std::vector<std::string>{"'&lt'"}));
}

TEST(EntitiesInRuns, NotDecodedInAttributesTextAreasOrOptionLabels) {
    DocumentContent doc;
    doc_test::Parse(doc,
                    "<a href=\"a&amp;b\">x</a><form action=f><textarea name=t>&lt;</textarea>"
                    "<select name=s><option value=&amp;>&gt;</select>");
    ASSERT_NE(doc.anchorHead, nullptr);
    EXPECT_EQ(doc.anchorHead->href.view(), "a&amp;b");
    EXPECT_EQ(doc.formHead->firstTextArea->defaultText, "&lt;");
    EXPECT_EQ(doc.formHead->firstSelect->firstOption->value, "&amp;");
    EXPECT_EQ(doc.formHead->firstSelect->firstOption->text, "&gt;");
}

}  // namespace
