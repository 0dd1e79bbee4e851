// The page view's scroll model on both axes: what each scroll code does to
// the offset, the bar, the window contents and the band repainted, and the
// link and picture boxes moved with the page. The two bars share one model;
// their differences (offset widths, the vertical bar in percent with its
// position as 16 unsigned bits, the pending-thumb code 10 on the vertical
// bar only, the vertical band held to the rectangle and its repaint of the
// whole window for long jumps) are what these cases tell apart.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "headless/headless_view_window.h"
#include "render/layout_harness.h"

namespace {

enum class Bar { V, H };

struct ScrollRow {
    const char* name;
    Bar bar;
    int start;                               // offset before the codes
    int range;                               // maxScrollY or maxScrollX
    std::vector<std::pair<int, int>> codes;  // code, position; the log is that of the last
    int expected;                            // offset after them
    const char* log;                         // the window's calls for the last code
};

// The line step is 15 pixels (a quarter more than a 9-point line at 96
// pixels per inch); the window is 800 x 600 and the page steps are 200
// before a resize.
const ScrollRow kRows[] = {
    {"DownALineRepaintsTheBottomBand",
     Bar::V,
     0,
     1000,
     {{SB_LINEDOWN, 0}},
     15,
     "SCROLLPOS v 1\nSCROLL 0,-15\nINVALIDATE 0,583 800,600 erase\nUPDATE 0,583 800,600\n"},
    {"UpALineRepaintsTheTopBand",
     Bar::V,
     100,
     1000,
     {{SB_LINEUP, 0}},
     85,
     "SCROLLPOS v 8\nSCROLL 0,15\nINVALIDATE 0,0 800,17 erase\nUPDATE 0,0 800,17\n"},
    {"UpAtTheTopDoesNothing", Bar::V, 0, 1000, {{SB_LINEUP, 0}}, 0, ""},
    {"PageDownStopsAtTheRange",
     Bar::V,
     900,
     1000,
     {{SB_PAGEDOWN, 0}},
     1000,
     "SCROLLPOS v 100\nSCROLL 0,-100\nINVALIDATE 0,498 800,600 erase\nUPDATE 0,498 800,600\n"},
    {"AJumpOf32000RepaintsTheWholeWindow",
     Bar::V,
     0,
     100000,
     {{SB_BOTTOM, 0}},
     100000,
     "SCROLLPOS v 100\nINVALIDATE_ALL erase\nUPDATE 0,0 800,600\n"},
    {"TheBandUpIsHeldToTheWindow",
     Bar::V,
     1000,
     1000,
     {{SB_THUMBTRACK, 0}},
     0,
     "SCROLL 0,1000\nINVALIDATE 0,0 800,600 erase\nUPDATE 0,0 800,600\n"},
    {"AThumbPositionIsOnlyRemembered", Bar::V, 0, 1000, {{SB_THUMBPOSITION, 50}}, 0, ""},
    {"TheEndOfTheDragAppliesIt",
     Bar::V,
     0,
     1000,
     {{SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}},
     500,
     "SCROLLPOS v 50\nSCROLL 0,-500\nINVALIDATE 0,98 800,600 erase\nUPDATE 0,98 800,600\n"},
    {"CodeTenAppliesItWithoutUpdating",
     Bar::V,
     0,
     1000,
     {{SB_THUMBPOSITION, 50}, {SB_APPLYPENDING, 0}},
     500,
     "SCROLLPOS v 50\nSCROLL 0,-500\nINVALIDATE 0,98 800,600 erase\n"},
    // A dragged thumb leaves the bar alone; its band is found with the
    // far edge held to the rectangle's top (600 + min(-1002, 0)).
    {"TheThumbIsSixteenUnsignedBits",
     Bar::V,
     0,
     1000,
     {{SB_THUMBTRACK, -1}},
     1000,
     "SCROLL 0,-1000\nINVALIDATE 0,-402 800,600 erase\nUPDATE 0,0 800,600\n"},
    {"RightALineRepaintsTheRightBand",
     Bar::H,
     0,
     50,
     {{SB_LINEDOWN, 0}},
     15,
     "SCROLLPOS h 30\nSCROLL -15,0\nINVALIDATE 783,0 800,600 erase\nUPDATE 783,0 800,600\n"},
    {"LeftALineRepaintsTheLeftBand",
     Bar::H,
     30,
     50,
     {{SB_LINEUP, 0}},
     15,
     "SCROLLPOS h 30\nSCROLL 15,0\nINVALIDATE 0,0 17,600 erase\nUPDATE 0,0 17,600\n"},
    {"SidewaysPageRight",
     Bar::H,
     0,
     5000,
     {{SB_PAGEDOWN, 0}},
     200,
     "SCROLLPOS h 4\nSCROLL -200,0\nINVALIDATE 598,0 800,600 erase\nUPDATE 598,0 800,600\n"},
    {"SidewaysTheBandIsNotHeldToTheWindow",
     Bar::H,
     5000,
     5000,
     {{SB_THUMBTRACK, 0}},
     0,
     "SCROLL 5000,0\nINVALIDATE 0,0 5002,600 erase\nUPDATE 0,0 800,600\n"},
    {"SidewaysTheEndOfTheDragAppliesIt",
     Bar::H,
     0,
     50,
     {{SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}},
     25,
     "SCROLLPOS h 50\nSCROLL -25,0\nINVALIDATE 773,0 800,600 erase\nUPDATE 773,0 800,600\n"},
    // Code 10 is the vertical bar's own: sideways it applies nothing, and
    // the bar and the edge band are still shown again.
    {"SidewaysCodeTenIsNoCode",
     Bar::H,
     0,
     50,
     {{SB_THUMBPOSITION, 50}, {SB_APPLYPENDING, 0}},
     0,
     "SCROLLPOS h 0\nSCROLL 0,0\nINVALIDATE 798,0 800,600 erase\nUPDATE 798,0 800,600\n"},
    // Taken as it comes, -1 is before the bar's start: the left end, where
    // the page already is.
    {"SidewaysTheThumbIsNotMasked", Bar::H, 0, 50, {{SB_THUMBTRACK, -1}}, 0, ""},
};

void PrintTo(const ScrollRow& row, std::ostream* os) {
    *os << row.name;
}

class ScrollCodes : public testing::TestWithParam<ScrollRow> {};

TEST_P(ScrollCodes, MoveTheOffsetTheBarAndTheBand) {
    const ScrollRow& row = GetParam();
    LayoutHarness page("<p>text");
    page.Full();
    PageView& view = page.View();
    HeadlessViewWindow& window = page.Window();
    window.ClearEvents();
    auto scroll = [&](int code, int position) {
        if (row.bar == Bar::V)
            view.OnVScroll(code, position);
        else
            view.OnHScroll(code, position);
    };
    if (row.bar == Bar::V) {
        view.Layout().maxScrollY = row.range;
        view.Layout().scrollY = row.start;
    } else {
        view.Layout().maxScrollX = static_cast<int16_t>(row.range);
        view.Layout().scrollX = static_cast<int16_t>(row.start);
    }
    for (const auto& [code, position] : row.codes) {
        window.ClearEvents();
        scroll(code, position);
    }
    EXPECT_EQ(row.bar == Bar::V ? view.Layout().scrollY : view.Layout().scrollX, row.expected);
    EXPECT_EQ(window.Log(), row.log);
}

INSTANTIATE_TEST_SUITE_P(BothBars, ScrollCodes, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The horizontal thumb maps onto the range the window gives its bar; a bar
// without extent puts the page at its left end.
TEST(ScrollCodes, SidewaysTheThumbUsesTheWindowsRange) {
    LayoutHarness page("<p>text");
    page.Full();
    PageView& view = page.View();
    HeadlessViewWindow& window = page.Window();
    window.ClearEvents();
    view.Layout().maxScrollX = 50;
    window.SetScrollRange(ScrollBar::Horizontal, 0, 200, false);
    view.OnHScroll(SB_THUMBTRACK, 100);
    EXPECT_EQ(view.Layout().scrollX, 25);
    window.SetScrollRange(ScrollBar::Horizontal, 10, 10, false);
    view.OnHScroll(SB_THUMBTRACK, 70);
    EXPECT_EQ(view.Layout().scrollX, 0);
}

// Links move with the page along the axis scrolled; pictures only down it
// (sideways the repaint rewrites their x).
TEST(ScrollCodes, LinksMoveOnBothAxesPicturesOnlyDown) {
    LayoutHarness page("<a href=\"x.htm\">link</a> <img src=\"none.gif\" width=10 height=10>");
    page.Full();
    PageView& view = page.View();
    HtmlAnchor* link = page.Document().anchorHead;
    HtmlImage* picture = page.Document().imageHead;
    ASSERT_NE(link, nullptr);
    ASSERT_NE(picture, nullptr);
    view.Layout().maxScrollY = 1000;
    view.Layout().maxScrollX = 50;
    const HtmlAnchor before = *link;
    const int32_t pictureX = picture->x;
    const int32_t pictureY = picture->y;

    view.OnVScroll(SB_LINEDOWN, 0);
    const int32_t dy = view.Layout().scrollY;
    ASSERT_GT(dy, 0);
    EXPECT_EQ(link->y1, before.y1 - dy);
    EXPECT_EQ(link->y2, before.y2 - dy);
    EXPECT_EQ(link->x1, before.x1);
    EXPECT_EQ(picture->y, pictureY - dy);

    view.OnHScroll(SB_LINEDOWN, 0);
    const int32_t dx = view.Layout().scrollX;
    ASSERT_GT(dx, 0);
    EXPECT_EQ(link->x1, before.x1 - dx);
    EXPECT_EQ(link->x2, before.x2 - dx);
    EXPECT_EQ(link->y1, before.y1 - dy);
    EXPECT_EQ(picture->x, pictureX);
    EXPECT_EQ(picture->y, pictureY - dy);
}

}  // namespace
