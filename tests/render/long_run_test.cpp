// Select All, Find Previous and a text fragment on a page whose text is one
// run of megabytes, on the headless platform: each is one pass over the run.
//
// These are no timings: the sizes are such that the fixed code takes a
// fraction of a second while a pass per line or per match, as before, takes
// minutes (each case ran past two minutes, the fragment 85 s), and so meets
// this executable's short time-out. The copy measured the whole run once per
// line of the page (83,000 lines of a 10 MB run here), Find Previous went
// through the run from its start again for each of its matches, and a
// fragment's text was compared afresh at every byte of the run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "headless/headless_clipboard.h"
#include "layout_harness.h"
#include "view/find_in_page.h"
#include "view/selection.h"

namespace {

std::string Repeated(std::string_view unit, size_t bytes) {
    std::string out;
    out.reserve(bytes + unit.size());
    while (out.size() < bytes) out += unit;
    return out;
}

TEST(LongRun, SelectAllCopiesAWordOfTenMegabytesWithoutMeasuringItPerLine) {
    const std::string word = Repeated("x", 10'000'000);
    LayoutHarness page("<p>" + word, 100, 300);
    page.Full(0);
    HeadlessClipboard clipboard;
    page.SetClipboard(&clipboard);
    page.View().OnCommand(ID_EDIT_SELECT_ALL);
    // The window cuts the word into lines; the copy is the word.
    EXPECT_EQ(clipboard.primary.size(), word.size());
    EXPECT_EQ(clipboard.primary, word);
}

struct LongRunFind {
    const char* name;
    std::string html;
    const char* query;
    TextPosition start;  // of the last match
    TextPosition end;
};
void PrintTo(const LongRunFind& c, std::ostream* os) {
    *os << c.name;
}

// Elements: 0 <p> or <pre>, 1 the run.
const LongRunFind kLongRunFinds[] = {
    {"OneWord", "<p>" + Repeated("x", 4'000'000), "x", {1, 3'999'999}, {1, 4'000'000}},
    {"Base64Blob", "<p>" + Repeated("QUJDRA", 4'000'002), "d", {1, 3'999'999}, {1, 4'000'000}},
    {"PreformattedLine", "<pre>" + Repeated("ab ", 3'000'000), "B a", {1, 2'999'995}, {1, 2'999'998}},
};

class LongRunFindPrevious : public testing::TestWithParam<LongRunFind> {};

TEST_P(LongRunFindPrevious, FindsTheLastMatchInOnePassOverTheRun) {
    const LongRunFind& c = GetParam();
    LayoutHarness page(c.html, 800, 300);
    page.Full(0);
    PageView& view = page.View();
    view.Find().SetQuery(c.query, false);
    // From the top, the previous match wraps to the page's last one, then
    // the one before it.
    ASSERT_EQ(view.Find().Previous(), FindOutcome::Wrapped);
    EXPECT_EQ(view.Selection().Range().start, c.start);
    EXPECT_EQ(view.Selection().Range().end, c.end);
    ASSERT_EQ(view.Find().Previous(), FindOutcome::Found);
    EXPECT_LT(view.Selection().Range().start, c.start);
}

INSTANTIATE_TEST_SUITE_P(Headless, LongRunFindPrevious, testing::ValuesIn(kLongRunFinds),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LongRun, ATextFragmentOfThousandsOfBytesIsFollowedInOnePassOverTheRun) {
    // Every byte of the run begins the fragment's first 4,999 bytes; only
    // the run's end holds the whole of it.
    const std::string word = Repeated("x", 20'000'000) + "y";
    LayoutHarness page("<p>" + word, 800, 300);
    page.Full(0);
    PageView& view = page.View();
    ASSERT_TRUE(view.Find().FollowTextFragment(":~:text=" + std::string(4'999, 'x') + "%79"));
    EXPECT_EQ(view.Selection().Range().start, (TextPosition{1, 20'000'000 - 4'999}));
    EXPECT_EQ(view.Selection().Range().end, (TextPosition{1, 20'000'001}));
}

}  // namespace
