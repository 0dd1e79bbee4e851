// Links to a place in another page ("b.htm#part"): the anchor keeps its
// fragment, the status line shows it, and a link, an image-map region and a
// hot-list entry each open the page (its URL and history entry without the
// fragment) scrolled so that the first target of that name lands 12 pixels
// below the top. The view's own part: a page opened before its first full
// layout keeps the name and the first full pass scrolls there.
#include <gtest/gtest.h>

#include <cstring>

#include "app/hot_list_file.h"
#include "headless/headless_device_context.h"
#include "support/open_page.h"
#include "view/link_fixture.h"
#include "view/link_hit_test.h"
#include "view/page_view.h"
#include "view/page_view_adapter.h"

namespace links_test {
namespace {

TEST(LinkFragment, TheAnchorKeepsTheFragmentOfALinkToAnotherPage) {
    struct Case {
        const char* html;
        const char* target;  // HitTestLinkTarget
        const char* href;    // HitTestLink
        int hrefFragment;
    };
    const Case cases[] = {
        {"<a href=\"b.htm#part\">x</a>", "b.htm#part", "b.htm", 1},
        {"<a href=b.htm#>x</a>", "b.htm#", "b.htm", 1},
        {"<a href=\"#part\">x</a>", "#part", "#part", 0},
        {"<a href=\"b.htm\">x</a>", "b.htm", "b.htm", 0},
        // A name attribute that happens to begin with "#" is no fragment.
        {"<a name=\"#n\" href=\"b.htm\">x</a>", "b.htm", "b.htm", 0},
    };
    for (const Case& c : cases) {
        DocumentContent content;
        ParseDocument(content, c.html, std::strlen(c.html));
        HtmlAnchor* anchor = content.anchorHead;
        ASSERT_NE(anchor, nullptr) << c.html;
        EXPECT_EQ(anchor->hrefFragment, c.hrefFragment) << c.html;
        SetBox(anchor, 0, 0, 100, 20);
        std::optional<std::string> target = HitTestLinkTarget(content, ViewRect{0, 0, 800, 600}, 50, 10);
        ASSERT_TRUE(target) << c.html;
        EXPECT_EQ(*target, c.target) << c.html;
        // The plain hit test still gives the href alone.
        EXPECT_EQ(HitTestLink(content, ViewRect{0, 0, 800, 600}, 50, 10).view(), c.href) << c.html;
    }
}

// b.htm as laid out by the stage: its anchors in page order get boxes, the
// first "part" at y 500, another "part" (an id target) at 300.
class FragmentOpens : public LinkStage {
protected:
    void SetUp() override {
        LinkStage::SetUp();
        WritePage("a.htm", "A", "<a href=\"b.htm#part\">b</a>");
        WritePage("b.htm", "B", "<a href=\"c.htm\">c</a><a name=\"part\">here</a><p id=\"part\">again</p>");
        host.onOpened = [](FakeHost::Page& page) {
            if (page.path.find("b.htm") == std::string::npos) return;
            FakeView& view = page.view;
            view.maxScrollY = 1000;
            int y = 100;
            for (HtmlAnchor* anchor = view.content.anchorHead; anchor; anchor = anchor->next, y += 400)
                SetBox(anchor, 0, y, 100, y + 20);
        };
    }
    void ExpectBOpenedAtPart() {
        ASSERT_EQ(host.opens.back(), PathOf("b.htm"));
        FakeHost::Page* shown = host.ShownFakePage();
        ASSERT_NE(shown, nullptr);
        // The page's URL and history entry are the page, not the place.
        EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
        EXPECT_EQ(std::string(history.paths[history.current]), PathOf("b.htm"));
        EXPECT_EQ(std::string(history.urls[history.current]), UrlOf("b.htm"));
        // "part" first in page order is the <a name> at 500: 500 - 12.
        EXPECT_EQ(shown->view.scrollY, 488);
        const HtmlAnchor* target = shown->view.content.anchorHead->next;
        EXPECT_EQ(target->y1, 12);
        EXPECT_EQ(ui.busy, 0);
    }
};

TEST_F(FragmentOpens, ALinkOpensItsPageAtTheFragment) {
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 10);
    EXPECT_EQ(frameHost.message, "Click here to go to: " + UrlOf("b.htm#part"));
    FollowLink(page->view, Services(), 50, 10);
    ExpectBOpenedAtPart();
}

TEST_F(FragmentOpens, AnImageMapRegionOpensItsPageAtTheFragment) {
    WritePage("m.htm", "M", "<a href=\"shapes.map\"><img src=\"pic.gif\" ismap></a>");
    WriteFile("shapes.map", "rect b.htm#part 0,0 50,50\ndefault c.htm\n");
    FakeHost::Page* page = OpenFirst("m.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 300, 300);
    HtmlImage* image = page->view.content.imageHead;
    image->x = 10;
    image->y = 10;
    image->width = 100;
    image->height = 100;
    image->bitmap = std::make_unique<DibFile>();
    FollowLink(page->view, Services(), 30, 40);
    ExpectBOpenedAtPart();
}

TEST_F(FragmentOpens, AHotListEntryOpensItsPageAtTheFragment) {
    OpenFirst("a.htm");
    WriteFile("hot.lst", UrlOf("b.htm#part") + " B at part\n");
    HotList list(PathOf("hot.lst"));
    const std::optional<std::string> url = list.GotoUrl(0);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, UrlOf("b.htm#part"));
    OpenUrlByType(*url, false, Services());
    ExpectBOpenedAtPart();
}

TEST_F(FragmentOpens, AMissingTargetOpensThePageAtItsTop) {
    WritePage("a.htm", "A", "<a href=\"b.htm#nowhere\">b</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    FollowLink(page->view, Services(), 50, 10);
    ASSERT_EQ(host.opens.back(), PathOf("b.htm"));
    EXPECT_EQ(host.ShownFakePage()->view.scrollY, 0);
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
}

// The real view: the page before its first full layout keeps the name; the
// full pass places the targets and scrolls, exactly where the tool's
// --fragment (a pass at the top, then the fragment) puts it.
TEST(OpenedFragment, TheFirstFullPassScrollsToTheTarget) {
    std::string html = "<title>t</title>";
    for (int i = 0; i < 40; ++i) html += "<p>line " + std::to_string(i);
    html += "<h2 id=\"part\">Part</h2><p>after<a name=\"part\">later</a>";
    for (int i = 0; i < 40; ++i) html += "<p>more " + std::to_string(i);

    OpenPage page(html);
    PageView& view = page.View();
    HeadlessDeviceContext& dc = page.Context();
    DocumentContent& document = page.Document();

    PageViewAdapter link(view);
    link.ScrollToOpenedFragment("part");
    ASSERT_TRUE(view.FragmentPending());
    EXPECT_EQ(view.Layout().scrollY, 0);
    view.OnPaint(dc, nullptr);
    EXPECT_FALSE(view.FragmentPending());
    const HtmlAnchor* target = FindFragmentTarget(document, "part");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->y1, 12);
    // What `pellix-tool layout --fragment part` gives for this page.
    EXPECT_EQ(view.Layout().scrollY, 1470);

    // Once laid out, the view scrolls at once.
    view.Layout().scrollY = 0;
    view.Layout().relayoutPending = true;
    view.OnPaint(dc, nullptr);
    link.ScrollToOpenedFragment("part");
    EXPECT_FALSE(view.FragmentPending());
    EXPECT_EQ(view.Layout().scrollY, 1470);
}

}  // namespace
}  // namespace links_test
