// The zoom and the keyboard focus ring on the headless platform, where the
// numbers are exact: the zoom steps, the layout at 100 % exactly as an
// unzoomed one, every font height and the layout scaled at other zooms, the
// text at the top of the window kept there, and the focus ring's order,
// rectangle and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout_harness.h"
#include "render/style_fonts.h"
#include "view/focus_ring.h"
#include "view/link_hit_test.h"
#include "view/zoom.h"

namespace {

// Runs small pages, built as strings, through a headless harness and compares view state or
// recorded draw calls with exact numbers. The zoom tests set a percentage and then run a layout or
// paint pass, because the new positions are read only after that pass. The focus tests send Tab or
// Space through OnReaderKey and then look at the focused element, its ring rectangle or the scroll
// position. Expected values come mostly from the page's own elements after layout, so they follow
// the fonts and the window in use.
const char* const kStyledPage =
    "<title>t</title><h1>Heading one</h1><p>Plain text with <b>bold</b>, <i>italic</i>, <tt>fixed</tt>, "
    "<font size=+2>larger</font> and <a href=\"x.htm\">a link</a> that runs on long enough to wrap at the "
    "edge of the window once or twice, word after word after word.<h3>Third</h3><ul><li>item<li>item</ul>"
    "<pre>pre  text</pre><hr>";

// The paragraphs hold no inline tags, which lets TextTop take the n-th text element as paragraph
// n.
std::string LongPage(int paragraphs) {
    std::string page;
    for (int i = 0; i < paragraphs; ++i)
        page += "<p>Paragraph " + std::to_string(i) + " says something about the layout of a long page.\n";
    return page;
}

// direction is 1 for in, -1 for out and 0 for the reset to 100. name becomes the suffix of the
// test's name, so it must be unique and hold only characters googletest accepts there.
struct StepCase {
    const char* name;
    int16_t from;
    int direction;
    int16_t to;
};

class ZoomStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(ZoomStepTest, MovesToTheNeighbouringStep) {
    const StepCase& c = GetParam();
    EXPECT_EQ(NextZoomStep(c.from, c.direction), c.to);
}

// The ends clamp: 300 stays 300 going in and 50 stays 50 going out. A value between steps, such as
// 130, goes to the nearest step in the given direction, 150 or 125, and does not snap to a step
// first.
INSTANTIATE_TEST_SUITE_P(
    Steps, ZoomStepTest,
    testing::Values(StepCase{"InFrom100", 100, 1, 110}, StepCase{"OutFrom100", 100, -1, 90},
                    StepCase{"InFrom67", 67, 1, 80}, StepCase{"OutFrom67", 67, -1, 50},
                    StepCase{"InAtTheTop", 300, 1, 300}, StepCase{"OutAtTheBottom", 50, -1, 50},
                    StepCase{"BetweenStepsIn", 130, 1, 150}, StepCase{"BetweenStepsOut", 130, -1, 125},
                    StepCase{"ResetFrom250", 250, 0, 100}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ZoomSteps, AreTheTwelveOfTheReader) {
    const std::vector<int16_t> steps(ZoomSteps().begin(), ZoomSteps().end());
    EXPECT_EQ(steps, (std::vector<int16_t>{50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300}));
    EXPECT_EQ(ZoomStatusText(150), "Zoom: 150 %");
}

TEST(Zoom, BackAtActualSizeTheLayoutIsExactlyAFreshOne) {
    LayoutHarness fresh(kStyledPage);
    const std::vector<std::string> today = BriefAll(fresh.Full());
    const int32_t todayRange = fresh.View().Layout().maxScrollY;

    LayoutHarness zoomed(kStyledPage);
    // Laying out at 100 first means the later return to 100 starts from a view that has been
    // through two other layouts.
    zoomed.Full();
    ASSERT_TRUE(zoomed.View().Zoom().Set(150));
    // Without this check, a zoom that changed nothing would also pass the comparisons below.
    EXPECT_NE(BriefAll(zoomed.Full()), today);
    ASSERT_TRUE(zoomed.View().Zoom().Set(100));
    EXPECT_EQ(BriefAll(zoomed.Full()), today);
    EXPECT_EQ(zoomed.View().Layout().maxScrollY, todayRange);
}

// The font height of every text call, in order.
std::vector<int> FontHeights(const std::vector<DrawRecord>& records) {
    std::vector<int> heights;
    for (const DrawRecord& r : records)
        if (r.kind == DrawRecord::Kind::Text) heights.push_back(r.fontHeight);
    return heights;
}

TEST(Zoom, EveryFontHeightScalesTowardZero) {
    LayoutHarness page(kStyledPage, 8000);
    const std::vector<int> actual = FontHeights(page.Full());
    for (int16_t percent : {int16_t(50), int16_t(67), int16_t(150), int16_t(300)}) {
        SCOPED_TRACE(percent);
        // Each percentage is set on top of the previous one while the expected heights still start
        // from the 100 % ones, so scaling must not compound. A height of 16 at 67 gives 10, even
        // straight after 50.
        page.View().Zoom().Set(percent);
        const std::vector<int> zoomed = FontHeights(page.Full());
        // The wide window keeps the lines whole, so the text calls pair up.
        ASSERT_EQ(zoomed.size(), actual.size());
        // Integer division drops the fraction toward zero for either sign: 16 * 67 / 100 is 10,
        // and -16 gives -10, not -11.
        for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(zoomed[i], actual[i] * percent / 100) << i;
    }
    page.View().Zoom().Set(100);
}

TEST(Zoom, ThePageGrowsAndShrinksWithTheZoom) {
    LayoutHarness page(LongPage(200));
    page.Full();
    const int32_t actual = page.View().Layout().maxScrollY;
    page.View().Zoom().Set(200);
    page.Full();
    // The bounds are loose on purpose of exactness elsewhere: rounded font heights and changed
    // line breaks need not scale the range by the exact percentage. A range of 6000 must pass 9000
    // at 200 % and fall below 4000 at 50 %.
    EXPECT_GT(page.View().Layout().maxScrollY, actual * 3 / 2);
    page.View().Zoom().Set(50);
    page.Full();
    EXPECT_LT(page.View().Layout().maxScrollY, actual * 2 / 3);
    page.View().Zoom().Set(100);
}

// The top of paragraph n's text, in document coordinates.
int32_t TextTop(const DocumentContent& content, int n) {
    int seen = 0;
    for (const HtmlElement* e = content.elementHead; e; e = e->next)
        if (e->kind == ELEM_TEXT && seen++ == n) return e->startLineTop;
    return -1;
}

TEST(Zoom, TheTextAtTheTopOfTheWindowStaysThere) {
    LayoutHarness page(LongPage(300));
    page.Full();
    PageView& view = page.View();
    // Paragraph 120's first line at the top of the window.
    view.Layout().scrollY = TextTop(page.Document(), 120) - view.Layout().layoutRect.top;
    // The scroll position is not reset between rounds, so an error in one zoom would carry into
    // the next.
    for (int16_t percent : {int16_t(200), int16_t(67), int16_t(300), int16_t(100)}) {
        SCOPED_TRACE(percent);
        view.Zoom().Set(percent);
        view.OnPaint(page.Context(), nullptr);  // the paint after the zoom
        EXPECT_FALSE(view.Layout().relayoutPending);
        // The expected value is worked out again from the new layout. With a text top of 5000 and
        // a window top of 10, scrollY must be 4990.
        EXPECT_EQ(view.Layout().scrollY, TextTop(page.Document(), 120) - view.Layout().layoutRect.top);
    }
}

// With scrollY already 0, keeping the text in place must not add an offset.
TEST(Zoom, AtTheTopOfThePageTheViewStaysAtTheTop) {
    LayoutHarness page(LongPage(50));
    page.Full();
    page.View().Zoom().Set(175);
    page.View().OnPaint(page.Context(), nullptr);
    EXPECT_EQ(page.View().Layout().scrollY, 0);
    page.View().Zoom().Set(100);
}

TEST(Zoom, IsmapOffsetsAreThePicturesOwnPixels) {
    DocumentContent content;
    HtmlImage image;
    image.isMap = 1;
    image.bitmap = std::make_shared<DibFile>();
    image.x = 100;
    image.y = 50;
    image.width = 80;
    image.height = 60;
    content.imageHead = &image;
    // At 200 % the point is (140 - 100, 70 - 50) = (40, 20) inside the picture on screen, which is
    // (20, 10) in its own pixels.
    const std::optional<MapPictureHit> hit = HitTestMapPicture(content, 140, 70, 200);
    // image is a local declared after content and is destroyed first, so it is unlinked here. This
    // comes before the ASSERT, which can leave the test early.
    content.imageHead = nullptr;
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->dx, 20);
    EXPECT_EQ(hit->dy, 10);
}

// Focus ring ------------------------------------------------------------------

const char* const kLinksAndForm =
    "<p><a href=\"one.htm\">one</a> text <a name=\"target\">named</a> <a href=\"two.htm\">two</a>"
    "<form action=\"x.cgi\"><input name=a> <input type=hidden name=h value=v> <select "
    "name=s><option>x</select>"
    "<textarea name=t rows=2 cols=10></textarea></form><p><a href=\"three.htm\">three</a>";

// Links are told apart by their href, controls only by kind; a kind that is none of the first
// three reads as "textarea".
std::vector<std::string> Describe(const std::vector<const HtmlElement*>& targets) {
    std::vector<std::string> out;
    for (const HtmlElement* e : targets) {
        if (e->kind == ELEM_ANCHOR)
            out.push_back("link " + e->anchor->href.str());
        else
            out.push_back(std::string(e->kind == ELEM_INPUT    ? "input"
                                      : e->kind == ELEM_SELECT ? "select"
                                                               : "textarea"));
    }
    return out;
}

TEST(FocusRing, LinksAndControlsInPageOrder) {
    LayoutHarness page(kLinksAndForm);
    // The named anchor without an href and the hidden input are in the page but must not be in the
    // list.
    EXPECT_EQ(Describe(FocusTargets(page.Document())),
              (std::vector<std::string>{"link one.htm", "link two.htm", "input", "select", "textarea",
                                        "link three.htm"}));
}

TEST(FocusRing, TabAndShiftTabWalkTheTargetsAndWrap) {
    LayoutHarness page(kLinksAndForm);
    page.Full();
    PageView& view = page.View();
    const std::vector<const HtmlElement*> targets = FocusTargets(page.Document());
    EXPECT_EQ(view.Focus().Focused(), nullptr);
    // From no focus, the first Tab lands on targets[0]. The elements are compared by address, so
    // the ring must point into the same element list that FocusTargets walks.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        ASSERT_TRUE(view.OnReaderKey(VK_TAB, false));
        EXPECT_EQ(view.Focus().Focused(), targets[i]) << i;
    }
    // One Tab past the last target wraps to the first, and Shift+Tab from there wraps back to the
    // last.
    view.OnReaderKey(VK_TAB, false);
    EXPECT_EQ(view.Focus().Focused(), targets.front());
    view.OnReaderKey(VK_TAB, true);
    EXPECT_EQ(view.Focus().Focused(), targets.back());
}

TEST(FocusRing, IsDrawnAroundTheLinkByEveryPass) {
    LayoutHarness page("<p>before <a href=\"x.htm\">the link</a> after");
    page.Full();
    page.View().OnReaderKey(VK_TAB, false);
    const HtmlAnchor& anchor = *page.Document().anchorHead;
    const std::optional<ViewRect> ring = page.View().Focus().RingRect();
    ASSERT_TRUE(ring);
    // The ring lies one pixel outside the link's left and right edges.
    EXPECT_EQ(ring->left, anchor.x1 - 1);
    EXPECT_EQ(ring->right, anchor.x2 + 1);
    // The ring's top edge in the text form BriefAll gives a line record; the match is exact, so
    // the coordinates and the colour both count.
    const std::string top = "line " + std::to_string(ring->left) + "," + std::to_string(ring->top) + "-" +
                            std::to_string(ring->right) + "," + std::to_string(ring->top) + " black";
    auto hasTop = [&](const std::vector<DrawRecord>& records) {
        const std::vector<std::string> lines = BriefAll(records);
        return std::find(lines.begin(), lines.end(), top) != lines.end();
    };
    EXPECT_TRUE(hasTop(page.Full()));
    // The band covers only the top 60 pixels at scroll 0, which is enough to hold the first line
    // and the ring's top edge.
    EXPECT_TRUE(hasTop(page.Repaint(ViewRect{0, 0, 800, 60}, 0)));
}

TEST(FocusRing, TabScrollsTheTargetIntoViewAndEnterClicksInsideIt) {
    // Text on both sides puts the link far below the first window and leaves room to scroll beyond
    // it.
    std::string html = LongPage(150) + "<p><a href=\"far.htm\">far away</a>" + LongPage(150);
    LayoutHarness page(html);
    page.Full();
    PageView& view = page.View();
    view.OnReaderKey(VK_TAB, false);
    EXPECT_GT(view.Layout().scrollY, 0);
    const HtmlAnchor& anchor = *page.Document().anchorHead;
    // y1 and y2 are compared with the window's rectangle without subtracting scrollY, so they must
    // already reflect the scroll that Tab made.
    EXPECT_GE(anchor.y1, view.Layout().layoutRect.top);
    EXPECT_LE(anchor.y2, view.Layout().layoutRect.bottom);
    // The point must hit the link in the same hit test that takes window coordinates, after the
    // scroll.
    const std::optional<FocusPoint> point = view.Focus().ClickPoint();
    ASSERT_TRUE(point);
    EXPECT_EQ(
        HitTestLink(page.Document(), view.Layout().layoutRect, int16_t(point->x), int16_t(point->y)).str(),
        "far.htm");
}

TEST(FocusRing, SpaceAndShiftSpacePageDownAndUp) {
    LayoutHarness page(LongPage(200));
    page.Full();
    PageView& view = page.View();
    ASSERT_TRUE(view.OnReaderKey(VK_SPACE, false));
    // The page must be longer than one page step, or the scroll would stop at the end of its range
    // instead.
    EXPECT_EQ(view.Layout().scrollY, view.ScrollState(ScrollAxis::Vertical).pageStep);
    ASSERT_TRUE(view.OnReaderKey(VK_SPACE, true));
    EXPECT_EQ(view.Layout().scrollY, 0);
}

TEST(FocusRing, ANewPageHasNoFocus) {
    OpenPage page(kLinksAndForm);
    // Marks the layout as due, so that OnPaint lays the page out before Tab is sent.
    page.View().Layout().relayoutPending = true;
    page.View().OnPaint(page.Context(), nullptr);
    page.View().OnReaderKey(VK_TAB, false);
    ASSERT_NE(page.View().Focus().Focused(), nullptr);
    // The same file opened again: another page, with its own element list.
    ASSERT_NE(page.Program().Open("file:///page.htm", page.Folder() + "/page.htm"), nullptr);
    PageView& opened = *page.Program().View();
    // Makes sure the checks below read the second view and not the one focused above.
    ASSERT_NE(&opened, &page.View());
    opened.Layout().relayoutPending = true;
    opened.OnPaint(page.Context(), nullptr);
    EXPECT_EQ(opened.Focus().Focused(), nullptr);
    EXPECT_FALSE(opened.Focus().RingRect());
}

}  // namespace
