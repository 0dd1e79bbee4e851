// The carried state a full pass keeps for the repaints: every element's state
// reads back as it was stored, however the states repeat, and a long page's
// memo costs a fraction of an entry per element.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "layout_harness.h"
#include "render/layout_memo.h"

namespace {

CarriedState StateNumber(int n) {
    CarriedState s;
    s.joinX = n;
    s.joinLineTop = n * 18;
    s.lineExtent = int16_t(n % 40);
    s.markedLevel = int16_t(n % 3);
    s.markedCount = int16_t(n % 7);
    s.whiteSeen = n % 2;
    s.cellStart = (n >> 1) % 2;
    s.markerDone = (n >> 2) % 2;
    s.linkStartPending = (n >> 3) % 2;
    return s;
}

// Sequences of states by the number of the state each element gets: runs
// that end on either side of the 64-element words the marks are counted in,
// and more entries than one block holds.
struct Sequence {
    const char* name;
    int length;
    std::function<int(int)> stateOf;
};

TEST(CarriedStates, EveryElementReadsBackItsState) {
    const Sequence sequences[] = {
        {"one state throughout", 9000, [](int) { return 5; }},
        {"a new state at every element", 9000, [](int i) { return i; }},
        {"runs of 63", 9000, [](int i) { return i / 63; }},
        {"runs of 64", 9000, [](int i) { return i / 64; }},
        {"runs of 65", 9000, [](int i) { return i / 65; }},
        {"runs of 1 to 130", 9000, [](int i) { return int(std::sqrt(2.0 * i / 65.0) * 10); }},
        {"two states taking turns", 9000, [](int i) { return i % 2; }},
        {"a change only in one flag", 300, [](int i) { return (i / 10 % 2) << 3; }},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        CarriedStates states;
        std::vector<CarriedState> expected;
        std::size_t changes = 0;
        for (int i = 0; i < sequence.length; ++i) {
            expected.push_back(StateNumber(sequence.stateOf(i)));
            if (i == 0 || !(expected[i] == expected[i - 1])) ++changes;
            states.push_back(expected.back());
        }
        ASSERT_EQ(states.size(), expected.size());
        EXPECT_EQ(states.StoredCount(), changes);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_TRUE(states[i] == expected[i]) << "element " << i;
        }
        // A walk's reader, stepping as a repaint does: element by element,
        // over a few skipped ones, past its counting step, and back.
        for (const std::size_t step : {1, 2, 7, 8, 9, 64, 1000}) {
            CarriedStates::Reader reader(states);
            for (std::size_t i = step % 5; i < expected.size(); i += step)
                ASSERT_TRUE(reader.At(i) == expected[i]) << "step " << step << ", element " << i;
            for (const std::size_t i : {std::size_t(5), std::size_t(4), std::size_t(0), expected.size() - 1})
                ASSERT_TRUE(reader.At(i) == expected[i]) << "step " << step << ", back to element " << i;
        }
        states.clear();
        EXPECT_EQ(states.size(), 0u);
        EXPECT_EQ(states.BytesHeld(), 0u);
        states.push_back(StateNumber(77));
        EXPECT_TRUE(states[0] == StateNumber(77));
    }
}

// A page of a hundred thousand elements, a text run at every other one,
// keeps its carried state in fewer bytes per element than one entry takes
// (an entry for each element, at 16 bytes or more, would not fit), and a repaint at the page's end
// (which reads the entries of its last elements) draws what the full pass drew.
TEST(CarriedStates, ALongPagesMemoIsSmallAndServesTheRepaints) {
    std::string html;
    for (int i = 0; i < 8000; ++i) {
        html +=
            "<p>paragraph " + std::to_string(i) + " <b>bold</b> <i>and</i> <a href=\"x.htm\">a link</a>\n";
    }
    const int width = 640, height = 480;
    LayoutHarness page(html, width, height);
    page.Full(0);
    const LayoutMemo& memo = page.View().Layout().layoutMemo;
    ASSERT_TRUE(memo.Valid(page.Document().elementHead));
    std::size_t elements = 0;
    for (const HtmlElement* e = page.Document().elementHead; e; e = e->next) ++elements;
    ASSERT_GT(elements, 100000u);
    EXPECT_EQ(memo.carried.size(), elements);
    EXPECT_LT(memo.carried.BytesHeld(), elements * 12);

    const int32_t end = page.View().Layout().maxScrollY;
    const std::vector<DrawRecord> reference = page.Full(end);
    const ViewRect band{0, 100, width, 300};
    page.Full(0);
    EXPECT_EQ(Within(page.Repaint(band, end), band), Within(reference, band));
    EXPECT_FALSE(Within(reference, band).empty());
}

}  // namespace
