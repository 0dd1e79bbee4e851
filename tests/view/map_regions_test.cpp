// Image maps made visible, without a window: the regions a map file holds
// as the outlines read them, the outlines drawn over an ismap picture (kept
// inside it, in both pens, the default named in its corner, whatever
// numbers the file holds), and the files live reload watches for a page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "image/dib_file.h"
#include "support/temp_folder.h"
#include "view/live_reload.h"
#include "view/map_hover.h"

namespace {

namespace fs = std::filesystem;

// The fixture gives each test a temporary folder for map files and a parsed page whose pictures
// get their sizes and bitmaps by hand. Write puts a map on disk, Page fills content, and PageUrl
// supplies the base from which relative links are resolved. The tests then read the regions, draw
// them into a device context that records each call, or list the watched files. A map has to be
// written before the call that reads it.
class MapFolder : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }
    void TearDown() override { FreeContent(content); }
    void Write(const std::string& name, const std::string& text) { m_folder.Write(name, text); }
    // Parses page (as dir/page.htm) and lays its first picture out at
    // (x, y) with the given size and a bitmap.
    void Page(const std::string& page, int x = 100, int y = 50, int w = 240, int h = 100) {
        // The assertion leaves only this helper; the calling test goes on after a failed parse.
        ASSERT_GT(ParseDocument(content, page.data(), page.size()), -1);
        if (HtmlImage* image = content.imageHead) {
            // An empty DibFile is enough for the picture to count as loaded.
            image->bitmap = std::make_shared<DibFile>();
            image->x = x;
            image->y = y;
            image->width = int16_t(w);
            image->height = int16_t(h);
        }
    }
    // No page.htm is written to the folder; the URL only places the page beside its maps.
    std::string PageUrl() const { return "file://" + (dir / "page.htm").string(); }

    test_support::TempFolder m_folder{"pellix-map"};
    // This refers into m_folder, so it has to be declared after it: members are initialised in
    // order of declaration.
    const fs::path& dir = m_folder.Path();
    DocumentContent content;
};

TEST_F(MapFolder, RegionsAreReadAsTheLookupReadsThem) {
    Write("a.map",
          "# comment\n\nrect r.htm 10,20 70,80\ncircle c.htm 120,50 150,50\npoly p.htm 1,2 3,4 5,6\n"
          "default d.htm\npoint q.htm 7,8\ndefault ignored.htm\nRECT upper.htm 1,1 2,2\nlast.htm 1,1\n");
    const MapRegions regions = ReadMapRegions((dir / "a.map").string());
    EXPECT_EQ(regions.error, "");
    EXPECT_EQ(regions.defaultTarget, "d.htm");  // a default after a point line counts for nothing
    ASSERT_EQ(regions.regions.size(), 4u);      // "RECT" is no type; the last line has no line feed
    const MapRegionKind kinds[] = {MapRegionKind::Rect, MapRegionKind::Circle, MapRegionKind::Poly,
                                   MapRegionKind::Point};
    const size_t counts[] = {2, 2, 3, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(regions.regions[i].kind, kinds[i]) << i;
        EXPECT_EQ(regions.regions[i].points.size(), counts[i]) << i;
    }
    EXPECT_EQ(regions.regions[2].url, "p.htm");
    EXPECT_EQ(regions.regions[2].points[2].x, 5);

    // The 7 on the second line has no y. Reading ends there: the region before it is kept, and the
    // well-formed third line adds nothing, which leaves one.
    Write("bad.map", "rect a.htm 1,1 2,2\nrect b.htm 5,5 7\nrect c.htm 1,1 2,2\n");
    const MapRegions bad = ReadMapRegions((dir / "bad.map").string());
    EXPECT_EQ(bad.error, kMapMissingY);
    EXPECT_EQ(bad.regions.size(), 1u);
    // A file that can't be opened is reported through the same error field, with its path in the
    // message.
    EXPECT_EQ(ReadMapRegions((dir / "none.map").string()).error,
              "Couldn't open configuration file: " + (dir / "none.map").string());
}

struct OutlineRow {
    const char* name;
    std::string map;
};
void PrintTo(const OutlineRow& row, std::ostream* os) {
    *os << row.name;
}

class Outlines : public MapFolder, public ::testing::WithParamInterface<OutlineRow> {};

TEST_P(Outlines, StayInsideThePictureInBothPens) {
    Write("m.map", GetParam().map);
    Page("<a href=\"m.map\"><img src=\"p.gif\" ismap></a>");
    HeadlessDeviceContext dc;
    DrawMapRegions(dc, content, PageUrl());
    int black = 0, white = 0;
    for (const DrawRecord& r : dc.Records()) {
        if (r.kind != DrawRecord::Kind::Line) continue;
        (r.pen == PenMode::Black ? black : white)++;
        // Both ends of a line are checked. With Page's default box the last pixels inside are x =
        // 100 + 239 = 339 and y = 50 + 99 = 149.
        for (const auto& [x, y] : {std::pair{r.x, r.y}, std::pair{r.x2, r.y2}}) {
            EXPECT_GE(x, 100);
            EXPECT_LE(x, 100 + 239);
            EXPECT_GE(y, 50);
            EXPECT_LE(y, 50 + 99);
        }
    }
    // Without these two checks a map that drew no lines at all would pass the edge tests above.
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
    // At most a few thousand pieces, whatever the numbers.
    EXPECT_LT(black + white, 20000);
}

// As many pairs as a line of 255 characters holds.
std::string ManyPairs() {
    std::string line = "poly m";
    // Each pair adds four characters, a blank, a digit, a comma and a digit, because % 10 keeps
    // the numbers to one digit. From the six of "poly m" the loop adds 62 pairs and stops at 254,
    // where another would make 258.
    for (int i = 0; line.size() + 4 <= 255; ++i)
        line += " " + std::to_string(i * 7 % 10) + "," + std::to_string(i * 3 % 10);
    return line + "\n";
}

// HugeNumbers writes coordinates beyond 64-bit integers, and its 1 with 320 zeros is beyond the
// largest double too. PointsOnly checks that regions without any extent still leave lines in both
// pens.
INSTANTIATE_TEST_SUITE_P(
    Maps, Outlines,
    ::testing::Values(OutlineRow{"Shapes",
                                 "rect a 10,20 70,80\ncircle b 120,50 150,50\npoly c 170,80 200,20 230,80\n"},
                      OutlineRow{"BeyondThePicture", "rect a 200,50 900,700\ncircle b 0,0 300,300\n"},
                      OutlineRow{"HugeNumbers",
                                 "rect a 10,10 99999999999999999999999,99999999999999999999999\n"
                                 "circle b 50,50 " +
                                     std::string(200, '9') + ",1\npoly c 1,1 50,90 " + std::string(30, '9') +
                                     ",5\ncircle e 50,50 1" + std::string(320, '0') + ",1\n"},
                      OutlineRow{"AFullLineOfPairs", ManyPairs()},
                      OutlineRow{"PointsOnly", "point a 10,10\npoint b 230,90\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MapFolder, TheDefaultOrTheMessageIsNamedInTheCorner) {
    struct Row {
        std::string map;
        std::string label;
    };
    const std::vector<Row> rows{{"default home.htm\nrect a 1,1 5,5\n", "default: home.htm"},
                                {"rect a 1,1 5\n", kMapMissingY},
                                {"rect a 1,1 5,5\n", ""}};
    // The page is laid out once while m.map is rewritten for each row, so every draw has to see
    // the file's current text. The width of 2000 leaves ample room for either label to appear
    // whole.
    Page("<a href=\"m.map\"><img src=\"p.gif\" ismap></a>", 100, 50, 2000, 100);
    for (const Row& row : rows) {
        Write("m.map", row.map);
        // A fresh context for each row keeps the records of earlier rows out of the comparison.
        HeadlessDeviceContext dc;
        DrawMapRegions(dc, content, PageUrl());
        std::vector<std::string> texts;
        for (const DrawRecord& r : dc.Records())
            if (r.kind == DrawRecord::Kind::Text) {
                texts.push_back(r.text);
                // The label starts two pixels in from the picture's corner at (100, 50).
                EXPECT_EQ(r.x, 102);
                EXPECT_EQ(r.y, 52);
            }
        // An empty label stands for no text record at all, not for a record with empty text.
        EXPECT_EQ(texts, row.label.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.label})
            << row.map;
    }
}

TEST_F(MapFolder, NothingIsDrawnForPicturesThatAreNoMapsOrNotShown) {
    // The map exists and holds a valid region, so an empty record list is due to the pictures and
    // not to a missing file.
    Write("m.map", "rect a 1,1 50,50\n");
    // No ismap; ismap outside a link; a link off the disk; a picture not loaded.
    Page(
        "<img src=\"p.gif\"> <img src=\"q.gif\" ismap> <a href=\"http://x/m.map\"><img src=\"r.gif\" "
        "ismap></a>"
        " <a href=\"m.map\"><img src=\"s.gif\" ismap></a>");
    // Page prepares only the first picture, so the loop gives all four a size. The last one,
    // s.gif, meets every other condition and lacks only its bitmap.
    for (HtmlImage* image = content.imageHead; image; image = image->next) {
        image->width = 100;
        image->height = 100;
        image->bitmap = image->src == "s.gif" ? nullptr : std::make_shared<DibFile>();
    }
    HeadlessDeviceContext dc;
    DrawMapRegions(dc, content, PageUrl());
    EXPECT_TRUE(dc.Records().empty());
}

TEST_F(MapFolder, LiveReloadWatchesThePageItsLocalPicturesAndMapFilesOnce) {
    Page(
        "<img src=\"a.bmp\"> <img src=\"sub/b.gif\"> <img src=\"a.bmp\"> <img src=\"c.png\">"
        " <img src=\"http://far/d.gif\"> <a href=\"maps/m.map\"><img src=\"e.gif\" ismap></a>"
        " <a href=\"other.htm\"><img src=\"f.gif\"></a>");
    const std::string page = (dir / "page.htm").string();
    // The page comes first, then the pictures in page order, then the map, even though f.gif
    // follows the map's link in the HTML. The second a.bmp and the remote d.gif add nothing, and
    // other.htm is left out because its picture is no ismap.
    const std::vector<std::string> expected{page,
                                            (dir / "a.bmp").string(),
                                            (dir / "sub/b.gif").string(),
                                            (dir / "c.png").string(),
                                            (dir / "e.gif").string(),
                                            (dir / "f.gif").string(),
                                            (dir / "maps/m.map").string()};
    EXPECT_EQ(PageFiles(content, page, PageUrl()), expected);
}

}  // namespace
