// HitTestLink and HitTestMapPicture on anchor and picture boxes set by hand:
// strict edges of straight boxes, the two halves of a wrapped link and the
// line between them, the first hit ending the walk, and the inclusive edges
// of ismap pictures.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "doc/parser.h"
#include "view/link_hit_test.h"

namespace {

// The tests parse a scrap of HTML, write box coordinates straight into the parsed anchors or
// images and ask about single points, so no layout runs and the results depend on the numbers set
// here. Page owns the content and finds its elements by position. Boxes have to be set after
// parsing and before the first query. The link queries share this 640-wide rectangle, which bounds
// the first half of a wrapped link.
constexpr ViewRect kRect{0, 0, 640, 480};

struct Page {
    explicit Page(const std::string& html) { ParseDocument(content, html.data(), html.size()); }
    // Index 0 is the head of the list. Past the end the result is null, which Box would
    // dereference, so the HTML must hold enough anchors.
    HtmlAnchor* Anchor(int index) {
        HtmlAnchor* a = content.anchorHead;
        while (a && index-- > 0) a = a->next;
        return a;
    }
    HtmlImage* Image(int index) {
        HtmlImage* i = content.imageHead;
        while (i && index-- > 0) i = i->next;
        return i;
    }
    // "(null)" keeps a miss apart from a link with empty text. Coordinates must fit in 16 bits.
    std::string Hit(int x, int y) {
        HtmlText t = HitTestLink(content, kRect, int16_t(x), int16_t(y));
        return t.IsNull() ? "(null)" : t.str();
    }
    DocumentContent content;
};

// With spans set, (x1, y1) starts the link on one line and (x2, y2) ends it on the next, so x2 may
// be less than x1.
void Box(HtmlAnchor* a, int x1, int y1, int x2, int y2, int spans = 0) {
    a->x1 = x1;
    a->y1 = y1;
    a->x2 = x2;
    a->y2 = y2;
    a->spansLines = int16_t(spans);
}

struct PointCase {
    const char* name;
    int x;
    int y;
    const char* expected;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const PointCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// One straight link 100..200 x 40..60 and one wrapped link from (500, 100)
// to the next line's x2 = 80, y2 = 140 (mid = 120).
class HitTest : public testing::TestWithParam<PointCase> {};

TEST_P(HitTest, FindsTheLinkUnderThePoint) {
    Page page("<a href=\"one.htm\">one</a> <a href=\"two.htm\">two</a>");
    Box(page.Anchor(0), 100, 40, 200, 60);
    Box(page.Anchor(1), 500, 100, 80, 140, 1);
    EXPECT_EQ(page.Hit(GetParam().x, GetParam().y), GetParam().expected) << GetParam().name;
}

// For the wrapped link, y = 110 lies above mid 120 and needs x between 500 and 640; y = 130 lies
// below and needs x between 12 and 80.
const PointCase kPoints[] = {
    {"inside the straight box", 150, 50, "one.htm"},
    {"on its left edge", 100, 50, "(null)"},
    {"on its right edge", 200, 50, "(null)"},
    {"on its top edge", 150, 40, "(null)"},
    {"on its bottom edge", 150, 60, "(null)"},
    {"end of the first line", 600, 110, "two.htm"},
    {"first line at the layout width", 640, 110, "(null)"},
    {"first line left of x1", 400, 110, "(null)"},
    {"start of the second line", 40, 130, "two.htm"},
    {"second line within the 12-pixel indent", 12, 130, "(null)"},
    {"second line right of x2", 90, 130, "(null)"},
    {"on the middle line inside x1..layout", 600, 120, "(null)"},
    {"on the middle line left of x2", 40, 120, "(null)"},
    {"nowhere", 300, 300, "(null)"},
};
// Test names may hold only letters, digits and underscores, so case names must still differ once
// other characters are replaced.
INSTANTIATE_TEST_SUITE_P(Boxes, HitTest, testing::ValuesIn(kPoints), [](const auto& row) {
    std::string n = row.param.name;
    for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(HitTestLink, ANamedTargetOverALinkHidesIt) {
    Page page("<a name=\"here\">target</a><a href=\"x.htm\">link</a>");
    // The point (50, 30) lies in both boxes, but the earlier anchor has no href and its null is
    // the answer.
    Box(page.Anchor(0), 0, 0, 300, 100);
    Box(page.Anchor(1), 10, 10, 200, 50);
    EXPECT_EQ(page.Hit(50, 30), "(null)");
}

TEST(HitTestLink, HrefWinsOverTheAnchorsOwnName) {
    Page page("<a name=\"n\" href=\"x.htm\">link</a>");
    Box(page.Anchor(0), 0, 0, 100, 100);
    EXPECT_EQ(page.Hit(50, 50), "x.htm");
}

TEST(HitTestLink, AFragmentOnlyLinkYieldsItsFragment) {
    Page page("<a href=\"#part\">go</a>");
    Box(page.Anchor(0), 0, 0, 100, 100);
    EXPECT_EQ(page.Hit(50, 50), "#part");
}

TEST(HitTestLink, FarOffBoxesDoNotOverflow) {
    Page page("<a href=\"x.htm\">link</a>");
    // mid = INT32_MIN + (INT32_MAX - INT32_MIN) / 2 = -1 without overflow.
    Box(page.Anchor(0), 0, INT32_MIN, 40, INT32_MAX, 1);
    // Here y = 50 is below mid, so the second half decides: x = 30 lies between 12 and x2 = 40, x
    // = 50 does not.
    EXPECT_EQ(page.Hit(30, 50), "x.htm");
    EXPECT_EQ(page.Hit(50, 50), "(null)");
}

TEST(HitTestMapPicture, EdgesAreInsideAndOnlyLoadedIsmapPicturesCount) {
    Page page("<img src=\"plain.gif\"><img src=\"empty.gif\" ismap><img src=\"map.gif\" ismap>");
    for (int i = 0; i < 3; ++i) {
        HtmlImage* image = page.Image(i);
        ASSERT_NE(image, nullptr);
        image->x = 10;
        image->y = 20;
        image->width = 100;
        image->height = 50;
    }
    // All three pictures share one box. The first is loaded but no ismap, the second ismap but not
    // loaded, so only the third can answer.
    page.Image(0)->bitmap = std::make_unique<DibFile>();
    page.Image(2)->bitmap = std::make_unique<DibFile>();

    auto hit = HitTestMapPicture(page.content, 10, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->dx, 0);
    EXPECT_EQ(hit->dy, 0);
    // 110 = 10 + 100 and 70 = 20 + 50, so an offset can equal the full width or height.
    hit = HitTestMapPicture(page.content, 110, 70);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->dx, 100);
    EXPECT_EQ(hit->dy, 50);
    EXPECT_FALSE(HitTestMapPicture(page.content, 111, 70));
    EXPECT_FALSE(HitTestMapPicture(page.content, 9, 20));
    page.Image(2)->isMap = 0;
    EXPECT_FALSE(HitTestMapPicture(page.content, 50, 50));
}

}  // namespace
