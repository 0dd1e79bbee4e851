// The headless view window and child controls: what view tests read back
// after scrolling and painting.
#include <gtest/gtest.h>

#include <vector>

#include "headless/headless_child_controls.h"
#include "headless/headless_view_window.h"

namespace {

// Exercises a window that keeps its state in memory and logs what is done to it. Invalidate
// gathers a pending rectangle, and Update passes it to the paint handler and clears it.
// ScrollWindow also shifts the child controls given to the constructor, so the window and the
// control set are tested together.
TEST(HeadlessViewWindow, RecordsInvalidationsScrollsAndUpdates) {
    HeadlessChildControls controls;
    HeadlessViewWindow view(800, 600, &controls);
    std::vector<ViewRect> painted;
    view.SetPaintHandler([&](const ViewRect& band) { painted.push_back(band); });

    // Scrolling logs no invalidation of its own; the caller marks the strip to repaint.
    view.ScrollWindow(0, -20);
    view.Invalidate(ViewRect{0, 578, 800, 600}, true);
    view.Update();
    view.Update();  // nothing left to paint
    view.SetScrollPos(ScrollBar::Vertical, 25, true);
    view.SetCursor(ViewCursor::Link);

    EXPECT_EQ(view.Log(),
              "SCROLL 0,-20\n"
              "INVALIDATE 0,578 800,600 erase\n"
              "UPDATE 0,578 800,600\n"
              "SCROLLPOS v 25\n"
              "CURSOR link\n");
    // The second Update found nothing pending, so it neither called the handler nor logged a line.
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (ViewRect{0, 578, 800, 600}));
    EXPECT_EQ(view.Cursor(), ViewCursor::Link);
}

TEST(HeadlessViewWindow, InvalidPartsJoinIntoOneClippedBand) {
    HeadlessViewWindow view(800, 600);
    view.Invalidate(ViewRect{0, -50, 800, 10}, false);
    view.Invalidate(ViewRect{100, 500, 900, 700}, false);
    view.Invalidate(ViewRect{5, 5, 5, 50}, false);  // empty: adds nothing
    // The first part is clipped to 0,0 800,10 and the second to 100,500 800,600. Their bounding
    // box is the whole window, so rows 10 to 500 are repainted although no part covered them.
    EXPECT_EQ(view.InvalidRect(), (ViewRect{0, 0, 800, 600}));
    view.Update();
    EXPECT_TRUE(view.InvalidRect().IsEmpty());
    view.InvalidateAll(true);
    EXPECT_EQ(view.InvalidRect(), (ViewRect{0, 0, 800, 600}));
}

TEST(HeadlessViewWindow, ScrollBarsStartAt0To100AndKeepThePositionInRange) {
    HeadlessViewWindow view(800, 600);
    int minimum = -1;
    int maximum = -1;
    view.GetScrollRange(ScrollBar::Horizontal, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    view.SetScrollPos(ScrollBar::Vertical, 140, true);
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Vertical), 100);
    view.SetScrollPos(ScrollBar::Vertical, -3, true);
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Vertical), 0);
    view.SetScrollPos(ScrollBar::Horizontal, 60, true);
    view.SetScrollRange(ScrollBar::Horizontal, 10, 40, false);
    // Narrowing the range to 10..40 pulls the position from 60 down to 40. The vertical bar stays
    // at 0, below that minimum, because each bar has its own range.
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Horizontal), 40);
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Vertical), 0);
}

TEST(HeadlessChildControls, MoveShowHideByIdAndScrollMovesThem) {
    HeadlessChildControls controls;
    HeadlessViewWindow view(800, 600, &controls);
    ASSERT_TRUE(controls.Add(10080, -100, -100, 60, 35, true));
    ASSERT_TRUE(controls.Add(10000, -100, -100, 200, 35, true));
    EXPECT_FALSE(controls.Add(10000, 0, 0, 1, 1, false));  // the id is taken

    EXPECT_TRUE(controls.Move(10000, 12, 40, 150, 24));
    EXPECT_TRUE(controls.Hide(10080));
    view.ScrollWindow(0, -20);
    // Hidden controls scroll too: 10080 goes from -100 to -120. The log lists 10000 first although
    // it was added second.
    EXPECT_EQ(controls.Log(),
              "CONTROL 10000 x=12 y=20 150x24 shown\n"
              "CONTROL 10080 x=-100 y=-120 60x35 hidden\n");
    EXPECT_TRUE(controls.Show(10080));
    EXPECT_TRUE(controls.Find(10080)->shown);
}

TEST(HeadlessChildControls, AnIdWithoutAControlIsNotFound) {
    HeadlessChildControls controls;
    EXPECT_FALSE(controls.Exists(10205));
    EXPECT_FALSE(controls.Move(10205, 1, 2, 3, 4));
    EXPECT_FALSE(controls.Show(10205));
    EXPECT_FALSE(controls.Hide(10205));
    EXPECT_EQ(controls.Find(10205), nullptr);
    EXPECT_FALSE(controls.Remove(10205));
    // The failed calls above must not have created a control as a side effect.
    EXPECT_TRUE(controls.All().empty());
}

}  // namespace
