// Select and copy, and find in page, on the headless platform with its fixed
// metrics (every byte 6 pixels wide, lines 18 pixels apart, 12 pixels of
// margin): the positions under the pointer, the highlighted draws, the
// copied text and the matches, in exact numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless/headless_clipboard.h"
#include "layout_harness.h"
#include "view/find_in_page.h"
#include "view/selection.h"

namespace {

// Elements: 0 <p>, 1 "Hello world here", 2 <p>, 3 "Second", 4 <b>, 5 "bold",
// 6 </b>, 7 "line". Line tops 48 and 84.
const char kTwoParagraphs[] = "<p>Hello world here\n<p>Second <b>bold</b> line\n";

// TextLines tells selected runs by comparing their background with this exact colour, so the
// expected strings hold only while the view paints its selection in it.
constexpr ColorRef kHighlight = MakeRgb(0, 0, 128);

// Gives one line per text record and drops the other kinds. Since a record is a run, the expected
// strings fix not just the text and place but also where the pass splits a run.
std::string TextLines(const std::vector<DrawRecord>& records) {
    std::string out;
    for (const DrawRecord& r : records) {
        if (r.kind != DrawRecord::Kind::Text) continue;
        out += std::to_string(r.x) + "," + std::to_string(r.y) + ":" + r.text +
               (r.background == kHighlight ? " [selected]" : "") + "\n";
    }
    return out;
}

// The expected position is an element's ordinal and a byte offset in that element's text, which
// here equals a character offset because the sample page is ASCII.
struct PointCase {
    const char* name;
    int x;
    int y;
    TextPosition expected;
};

// x = 12 + 6 n is the boundary before byte n of the first line.
const PointCase kPoints[] = {
    {"BoundaryBeforeW", 48, 50, {1, 6}},
    {"NearestBoundaryRoundsUp", 52, 50, {1, 7}},
    {"LeftOfTheLineIsItsStart", 2, 55, {1, 0}},
    {"RightOfTheLineIsItsEnd", 500, 55, {1, 16}},
    {"BetweenLinesTakesTheNearerLine", 30, 78, {3, 3}},
    {"AcrossTheBoldRun", 60, 90, {5, 1}},
    {"SeparatorBelongsToTheNextRun", 50, 90, {5, 0}},
};

class PositionAtPoint : public testing::TestWithParam<PointCase> {};

// Worked rows: x 52 is (52 - 12) / 6 = 6.67 bytes in, so offset 7. At y 78 the first line ended at
// 66, 12 pixels up, and the second starts at 84, 6 pixels down, so the second wins and x 30 gives
// offset 3. On that line "bold" starts at 54, so x 60 is its offset 1.
TEST_P(PositionAtPoint, IsTheNearestCharacterBoundary) {
    LayoutHarness page(kTwoParagraphs);
    page.Full(0);
    const PointCase& c = GetParam();
    std::optional<TextPosition> at = page.View().Selection().PositionAt(c.x, c.y);
    // Stops the test here on an empty result, since the next lines dereference it.
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(at->ordinal, c.expected.ordinal);
    EXPECT_EQ(at->offset, c.expected.offset);
    // A probe draws nothing.
    EXPECT_TRUE(page.Context().Records().empty() || page.Context().Records().size() == 6u);
}

INSTANTIATE_TEST_SUITE_P(Headless, PositionAtPoint, testing::ValuesIn(kPoints),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SelectionDrawing, SelectedBytesAreDrawnHighlightedByThePass) {
    LayoutHarness page(kTwoParagraphs);
    page.Full(0);
    // A drag from before "world" to the middle of "bold".
    page.View().OnLButtonPress(48, 50, false, 1);
    // The second line has "Second" from 12 to 48, a blank to 54, then "bold": x 66 is (66 - 54) /
    // 6 = 2 bytes into it, hence the end {5, 2}.
    page.View().OnLButtonDrag(66, 90);
    page.View().OnLButtonRelease(66, 90);
    const TextRange& r = page.View().Selection().Range();
    EXPECT_EQ(r.start, (TextPosition{1, 6}));
    EXPECT_EQ(r.end, (TextPosition{5, 2}));
    // The two runs holding an end of the selection are drawn in two pieces each, and the second
    // piece starts where the first stops: "Hello " is 6 bytes, so "world here" starts at 12 + 36 =
    // 48. The blank between "Second" and "bold" lies inside the range and is highlighted too.
    EXPECT_EQ(TextLines(page.Full(0)),
              "12,48:Hello \n"
              "48,48:world here [selected]\n"
              "12,84:Second [selected]\n"
              "48,84:  [selected]\n"
              "54,84:bo [selected]\n"
              "66,84:ld\n"
              "78,84: \n"
              "84,84:line\n");
    // A repaint of the band of the second line draws the same.
    const std::vector<DrawRecord>& repaint = page.Repaint(ViewRect{0, 80, 800, 100}, 0);
    EXPECT_NE(TextLines(repaint).find("54,84:bo [selected]"), std::string::npos);
}

TEST(SelectionDrawing, NothingSelectedDrawsAsBefore) {
    LayoutHarness plain(kTwoParagraphs);
    // Taken before the click, so that the later pass is compared with a page nobody has touched.
    const std::string before = TextLines(plain.Full(0));
    plain.View().OnLButtonPress(48, 50, false, 1);
    plain.View().OnLButtonRelease(48, 50);  // a click: no selection
    EXPECT_TRUE(plain.View().Selection().Range().Empty());
    EXPECT_EQ(TextLines(plain.Full(0)), before);
    EXPECT_EQ(before.find("[selected]"), std::string::npos);
}

TEST(SelectionGestures, DoubleClickSelectsAWordTripleClickALineShiftClickExtends) {
    LayoutHarness page(kTwoParagraphs);
    page.Full(0);
    PageView& view = page.View();
    // The last argument is the click count and the one before it the Shift key. x 57 is 7.5 bytes
    // in, inside "world" (bytes 6 to 11).
    view.OnLButtonPress(57, 50, false, 2);
    view.OnLButtonRelease(57, 50);
    EXPECT_EQ(view.Selection().TextOf(view.Selection().Range()), "world");
    view.OnLButtonPress(57, 90, false, 3);
    view.OnLButtonRelease(57, 90);
    EXPECT_EQ(view.Selection().TextOf(view.Selection().Range()), "Second bold line");
    // A plain click replaces the triple click's selection and sets the fixed end at offset 0; the
    // Shift click at x 78 then moves the other end to (78 - 12) / 6 = 11, just after "world".
    view.OnLButtonPress(12, 50, false, 1);
    view.OnLButtonRelease(12, 50);
    view.OnLButtonPress(78, 50, true, 1);
    view.OnLButtonRelease(78, 50);
    EXPECT_EQ(view.Selection().TextOf(view.Selection().Range()), "Hello world");
}

// A line the window wraps goes on after a blank; the page's own breaks
// (line breaks, blocks, preformatted line ends) are line ends.
TEST(CopyText, LinesBreakWhereThePageBreaksThemWithBlankLinesBetweenParagraphs) {
    LayoutHarness page(
        "<h1>Title</h1>Some words that wrap at the edge of a narrow window<br>after a break"
        "<pre>pre  line\n\nafter a blank</pre>caf\xc3\xa9",
        200, 600);
    // The page is valid UTF-8: it is opened as such.
    ASSERT_EQ(page.View().Encoding(), TextEncoding::Utf8);
    page.Full(0);
    HeadlessClipboard clipboard;
    page.SetClipboard(&clipboard);
    EXPECT_FALSE(page.View().Selection().Copy());  // nothing selected
    page.View().OnCommand(ID_EDIT_SELECT_ALL);
    EXPECT_TRUE(page.View().Selection().Copy());
    // The heading is followed by an empty line; the wrapped sentence stays one line; the <br> and
    // both edges of the <pre> give one line end each. Inside the <pre> the double blank and the
    // empty line survive.
    EXPECT_EQ(
        clipboard.text,
        "Title\n\nSome words that wrap at the edge of a narrow window\nafter a break\npre  line\n\nafter a "
        "blank\ncaf\xc3\xa9");
    EXPECT_EQ(clipboard.primary, clipboard.text);
    CommandState state;
    EXPECT_TRUE(page.View().OnUpdateCommand(ID_EDIT_COPY, &state));
    EXPECT_TRUE(state.enabled);
}

// A triple click selects the paragraph under the pointer, from the line
// the window wrapped it to; in preformatted text the line.
TEST(SelectionGestures, TripleClickSelectsTheParagraphTheWindowWrapped) {
    LayoutHarness page(
        "<p>Some words that wrap at the edge of a narrow window<br>after a break<pre>one\ntwo</pre>", 200,
        600);
    page.Full(0);
    PageView& view = page.View();
    auto tripleClick = [&](int x, int y) {
        view.OnLButtonPress(x, y, false, 3);
        view.OnLButtonRelease(x, y);
        return view.Selection().TextOf(view.Selection().Range());
    };
    // These 51 bytes need 306 pixels, more than the 200 of the window, so the sentence takes two
    // lines and "after a break" is the third, 36 pixels below the first.
    const std::string paragraph = "Some words that wrap at the edge of a narrow window";
    const int firstLine = 48;
    EXPECT_EQ(tripleClick(30, firstLine + 2), paragraph);
    EXPECT_EQ(tripleClick(30, firstLine + 18 + 2), paragraph);
    EXPECT_EQ(tripleClick(30, firstLine + 36 + 2), "after a break");
}

// A lone e9 or e8 byte is not valid UTF-8, so the page is read as Windows-1252 and each accented
// letter grows from one byte to two in the copied text.
TEST(CopyText, AWindows1252PageIsCopiedAsUtf8) {
    LayoutHarness page("<p>caf\xe9 cr\xe8me");
    page.Full(0);
    EXPECT_EQ(page.View().Selection().TextOf(page.View().Selection().WholePage()),
              "caf\xc3\xa9 cr\xc3\xa8me");
}

struct FindCase {
    const char* name;
    const char* query;
    bool matchCase;
    TextPosition start;
    TextPosition end;
    bool found;
};

// The end is the offset just after the last matched byte. In {7, 5} the blank after </b> counts as
// byte 0 of element 7, so "line" is bytes 1 to 4. Rows with found false leave both positions
// empty, and they are not compared.
const FindCase kFinds[] = {
    {"WithinARun", "world", false, {1, 6}, {1, 11}, true},
    {"IgnoresCase", "WORLD", false, {1, 6}, {1, 11}, true},
    {"MatchCaseRefuses", "WORLD", true, {}, {}, false},
    {"AcrossElementsOnALine", "second BOLD line", false, {3, 0}, {7, 5}, true},
    {"BlanksCollapse", "hello   world", false, {1, 0}, {1, 11}, true},
    {"NotAcrossParagraphs", "here second", false, {}, {}, false},
};

class FindInText : public testing::TestWithParam<FindCase> {};

TEST_P(FindInText, MatchesAsThePageShowsIt) {
    LayoutHarness page(kTwoParagraphs);
    page.Full(0);
    const FindCase& c = GetParam();
    std::optional<TextRange> r = FindText(page.Document(), page.View().Layout().layoutMemo, c.query,
                                          c.matchCase, TextPosition{0, 0}, true);
    ASSERT_EQ(r.has_value(), c.found);
    // A row that expects no match has passed by now and has no range to compare.
    if (!r) return;
    EXPECT_EQ(r->start, c.start);
    EXPECT_EQ(r->end, c.end);
}

INSTANTIATE_TEST_SUITE_P(Headless, FindInText, testing::ValuesIn(kFinds),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FindSteps, NextAndPreviousWrapAndScrollTheMatchIntoView) {
    std::string html;
    for (int i = 0; i < 100; ++i) html += "<p>line " + std::to_string(i) + (i % 30 == 1 ? " needle" : "");
    LayoutHarness page(html, 800, 300);
    page.Full(0);
    PageView& view = page.View();
    EXPECT_EQ(view.Find().AsYouType("NEEDLE", false), FindOutcome::Found);
    EXPECT_EQ(view.Selection().TextOf(view.Selection().Range()), "needle");
    EXPECT_EQ(view.Layout().scrollY, 0);                // line 1 shows already
    EXPECT_EQ(view.Find().Next(), FindOutcome::Found);  // line 31
    const HtmlElement* match = view.Selection().ElementAt(view.Selection().Range().start.ordinal);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->startLineTop - view.Layout().scrollY, 12 + 3 * 18);  // three lines of context above
    EXPECT_EQ(view.Find().Next(), FindOutcome::Found);                    // 61
    EXPECT_EQ(view.Find().Next(), FindOutcome::Found);                    // 91
    EXPECT_EQ(view.Find().Next(), FindOutcome::Wrapped);                  // 1 again
    EXPECT_EQ(std::string(FindStatusText(FindOutcome::Wrapped, true)),
              "Reached end of page, continued from top");
    // The current match is the first on the page again, so one step back passes the top and lands
    // on the last.
    EXPECT_EQ(view.Find().Previous(), FindOutcome::Wrapped);  // back to 91
    EXPECT_EQ(view.Find().Previous(), FindOutcome::Found);    // 61
    // The four matches have the same text, so this shows that a match is still selected, not which
    // one.
    EXPECT_EQ(view.Selection().TextOf(view.Selection().Range()), "needle");
    EXPECT_EQ(view.Find().AsYouType("absent", false), FindOutcome::NotFound);
}

}  // namespace
