// The page as a reader of the screen gets it, on the headless platform
// (every byte 6 pixels wide, lines 18 pixels apart, 12 pixels of margin):
// the text in reading order, the tree of headings, lists, tables, links,
// pictures and controls with their boxes, and the walk by characters,
// words and lines.
#include "view/page_text_model.h"

#include <gtest/gtest.h>

#include <string>

#include <filesystem>
#include <fstream>

#include "support/open_page.h"
#include "support/temp_folder.h"
#include "view/page_caret.h"

namespace {

// The page painted in full, as the window shows it first.
PageTextModel ModelOf(OpenPage& page) {
    page.View().OnPaint(page.Screen(), nullptr);
    std::optional<PageTextModel> model = BuildPageTextModel(page.View());
    EXPECT_TRUE(model.has_value());
    return model ? *model : PageTextModel{};
}

const char kPage[] =
    "<title>T</title><h1>Welcome</h1>\n"
    "<p>Read <a href=\"b.htm#part\">the guide</a> first.\n"
    "<ul><li>one<li>two <a href=\"c.htm\">c</a></ul>\n"
    "<table><tr><td>a1<td>a2<tr><th>b1</table>\n"
    "<p><img src=\"none.gif\" alt=\"A cat\"> after\n"
    "<form action=\"go.cgi\">Your name <input name=n> <input type=submit value=Send></form>\n";

TEST(PageTextModel, ReadsTheShownTextWithTheTreeOfThePage) {
    OpenPage page(kPage);
    ASSERT_TRUE(page.Opened());
    const PageTextModel model = ModelOf(page);
    EXPECT_EQ(model.Utf8(), "Welcome\n\nRead the guide first.\none\ntwo c\n\na1a2\nb1\n\nafter\nYour name");
    // A picture that did not load shows its alt text but is read by its name.
    EXPECT_EQ(model.Dump(),
              "document [0,66) (12,48 296x253)\n"
              "  heading 1 [0,7) (12,48 91x35)\n"
              "  paragraph [9,30) (12,119 126x18)\n"
              "    link \"the guide\" -> b.htm#part [14,23) (42,119 54x18)\n"
              "  list [31,40) (50,137 30x36)\n"
              "    list item [31,34) (50,137 18x18)\n"
              "    list item [35,40) (50,155 30x18)\n"
              "      link \"c\" -> c.htm [39,40) (74,155 6x18)\n"
              "  table [42,49) (15,176 28x40)\n"
              "    row [42,46) (15,176 28x18)\n"
              "      cell [42,44) (15,176 12x18)\n"
              "      cell [44,46) (31,176 12x18)\n"
              "    row [47,49) (15,198 12x18)\n"
              "      cell [47,49) (15,198 12x18)\n"
              "  paragraph [51,56) (48,255 30x18)\n"
              "    picture \"A cat\" [49,49)\n"
              "  control \"Your name\" [66,66) (70,277 190x23)\n"
              "  control \"Send\" [66,66) (264,277 44x23)\n");
}

TEST(PageTextModel, BoxesStayInDocumentPlacesWhileThePageScrolls) {
    std::string html = "<p><a href=\"x.htm\">top</a>";
    for (int i = 0; i < 60; ++i) html += "<p>line " + std::to_string(i);
    html += "<p><a href=\"y.htm\">bottom</a>";
    OpenPageOptions options;
    options.width = 400;
    options.height = 200;
    OpenPage page(html, options);
    ASSERT_TRUE(page.Opened());
    const PageTextModel top = ModelOf(page);
    page.View().OnVScroll(7 /* bottom */, 0);
    page.View().OnPaint(page.Screen(), nullptr);
    std::optional<PageTextModel> scrolled = BuildPageTextModel(page.View());
    ASSERT_TRUE(scrolled.has_value());
    ASSERT_GT(scrolled->scrollY, 0);
    EXPECT_EQ(scrolled->Utf8(), top.Utf8());
    EXPECT_EQ(scrolled->Dump(), top.Dump());
    // On the screen the last link is now inside the window.
    const PageNode& last = scrolled->nodes[size_t(scrolled->nodes.size() - 1)];
    ASSERT_EQ(last.role, PageRole::Link);
    const ViewRect seen = scrolled->ScreenBox(last.box, scrolled->scrollX, scrolled->scrollY);
    EXPECT_GT(seen.top, 0);
    EXPECT_LT(seen.bottom, 200);
}

struct BoundaryCase {
    const char* name;
    int offset;
    TextUnit unit;
    const char* expected;
};

// "Read the guide first." is the second paragraph of kPage, from offset 9;
// "one" is its first list item, on a line of its own.
const BoundaryCase kBoundaries[] = {
    {"Character", 9, TextUnit::Character, "R"},
    {"WordTakesItsBlank", 10, TextUnit::Word, "Read "},
    {"WordBeforeAFullStop", 26, TextUnit::Word, "first"},
    {"FullStopBelongsToTheWordBefore", 29, TextUnit::Word, "first.\n"},
    {"LineWithItsBreak", 32, TextUnit::Line, "one\n"},
    {"BreakEndsItsLine", 34, TextUnit::Line, "one\n"},
    {"ParagraphUpToItsBreak", 12, TextUnit::Paragraph, "Read the guide first.\n"},
};

class TextBoundaries : public testing::TestWithParam<BoundaryCase> {};

TEST_P(TextBoundaries, AreThoseOfTheShownText) {
    OpenPage page(kPage);
    ASSERT_TRUE(page.Opened());
    const PageTextModel model = ModelOf(page);
    int start = -1, end = -1;
    ASSERT_TRUE(model.Boundary(GetParam().offset, GetParam().unit, &start, &end));
    EXPECT_EQ(model.Utf8(start, end), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Units, TextBoundaries, testing::ValuesIn(kBoundaries),
                         [](const testing::TestParamInfo<BoundaryCase>& row) { return row.param.name; });

TEST(PageTextModel, PositionsAndOffsetsMapBothWays) {
    OpenPage page(kPage);
    ASSERT_TRUE(page.Opened());
    const PageTextModel model = ModelOf(page);
    for (int offset : {0, 9, 14, 39, 60}) {
        EXPECT_EQ(model.OffsetOf(model.PositionOf(offset)), offset) << offset;
    }
    const ModelChar& g = model.chars[14];  // the "t" of "the guide"
    EXPECT_EQ(model.OffsetAt(g.x + 1, g.top + 1), 14);
}

}  // namespace

namespace {

// Caret browsing over kPage: "Welcome" is line 0 (offsets 0-7), "Read the
// guide first." starts at offset 9, "one" at 31, "two c" at 35.
struct CaretCase {
    const char* name;
    std::vector<std::pair<CaretKey, int>> keys;  // key, and 1 with Ctrl, 2 with Shift
    int offset;
    const char* selected;
};

const CaretCase kCaretCases[] = {
    {"RightByCharacters", {{CaretKey::Right, 0}, {CaretKey::Right, 0}}, 2, ""},
    {"EndOfTheLine", {{CaretKey::End, 0}}, 7, ""},
    // The heading's letters are wider: x 38 is above the fifth byte below.
    {"DownKeepsTheColumnOnTheNextLine",
     {{CaretKey::Right, 0}, {CaretKey::Right, 0}, {CaretKey::Down, 0}},
     13,
     ""},
    {"CtrlRightByWords", {{CaretKey::Down, 0}, {CaretKey::Right, 1}, {CaretKey::Right, 1}}, 18, ""},
    {"UpSkipsTheBlankLine", {{CaretKey::Down, 0}, {CaretKey::Right, 0}, {CaretKey::Up, 0}}, 0, ""},
    {"ShiftSelectsFromWhereItBegan",
     {{CaretKey::Down, 0}, {CaretKey::Right, 3}, {CaretKey::Right, 3}},
     18,
     "Read the "},
    {"UpFromTheFirstLineStays", {{CaretKey::Up, 0}}, 0, ""},
};

class CaretKeys : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretKeys, MoveThroughTheShownText) {
    OpenPage page(kPage);
    ASSERT_TRUE(page.Opened());
    const PageTextModel model = ModelOf(page);
    PageCaret caret;
    caret.Toggle(page.View());
    ASSERT_TRUE(caret.On());
    EXPECT_EQ(caret.Offset(), 0);
    for (const auto& [key, mods] : GetParam().keys)
        ASSERT_TRUE(caret.Key(page.View(), key, (mods & 2) != 0, (mods & 1) != 0));
    EXPECT_EQ(caret.Offset(), GetParam().offset);
    EXPECT_EQ(page.View().Selection().TextOf(page.View().Selection().Range()), GetParam().selected);
    const std::optional<ViewRect> box = caret.Box(page.View());
    ASSERT_TRUE(box.has_value());
    if (GetParam().offset < model.Length()) {
        EXPECT_EQ(box->left, model.chars[size_t(GetParam().offset)].x);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, CaretKeys, testing::ValuesIn(kCaretCases),
                         [](const testing::TestParamInfo<CaretCase>& row) { return row.param.name; });

}  // namespace

namespace {

// An ismap picture is named by its alt text and leads to its map file's
// targets, in the file's order, the default last.
TEST(PageTextModel, AMapPictureNamesItsRegionsTargets) {
    test_support::TempFolder folder("pellix-model");
    ASSERT_TRUE(folder.Made());
    std::filesystem::copy_file(std::filesystem::path(PELLIX_SOURCE_DIR) / "examples/site/pictures/shapes.gif",
                               folder.Path() / "shapes.gif");
    std::ofstream(folder.Path() / "shapes.map")
        << "rect a.htm 10,20 70,80\ncircle b.htm 120,50 150,50\ndefault c.htm\n";
    OpenPageOptions options;
    options.folder = folder.Path().string();
    options.url = "file://" + folder.Path().string() + "/page.htm";
    OpenPage page("<p><a href=\"shapes.map\"><img src=\"shapes.gif\" alt=\"Shapes\" ismap></a>", options);
    ASSERT_TRUE(page.Opened());
    const PageTextModel model = ModelOf(page);
    EXPECT_EQ(model.Dump(),
              "document [0,0) (12,48 240x100)\n"
              "  paragraph [0,0) (12,48 240x100)\n"
              "    link \"Shapes\" -> shapes.map [0,0) (12,48 240x100)\n"
              "      picture \"Shapes\" -> a.htm b.htm c.htm [0,0) (12,48 240x100)\n");
}

}  // namespace
