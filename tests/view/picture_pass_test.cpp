// The picture pass (LoadPagePictures): local BMP pictures still without a
// bitmap are loaded, remote ones and other formats are not, the pass ends
// with "Document Done.", a raised stopRequest ends it early without the
// message, and it is dropped while busy.
#include <gtest/gtest.h>

#include "image/bmp_builder.h"
#include "view/link_fixture.h"
#include "view/picture_pass.h"

namespace links_test {
namespace {

class PicturePass : public LinkStage {
protected:
    void WriteBmp(const std::string& name) {
        image_test::BmpSpec spec;
        spec.width = 2;
        spec.height = 2;
        spec.bits = 8;
        spec.colours = {0x000000, 0xFFFFFF};
        spec.pixelData = image_test::PackRows({0, 1, 1, 0}, 2, 2, 8, false);
        const image_test::Bytes bytes = image_test::BuildBmp(spec);
        WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::string> StatusTexts() const { return host.status; }
};

TEST_F(PicturePass, LoadsTheLocalPicturesLeftWithoutABitmap) {
    WriteBmp("pics/one.bmp");
    WritePage("a.htm", "A",
              "<img src=\"pics/one.bmp\"><img src=\"http://example.org/r.gif\"><img src=\"x.png\">"
              "<img src=\"pics/missing.BMP\">");
    FakeHost::Page* page = OpenFirst("a.htm");
    page->view.window.ClearEvents();
    LoadPagePictures(page->view, host);
    HtmlImage* one = page->view.content.imageHead;
    ASSERT_TRUE(one->bitmap);
    EXPECT_EQ(one->localFile, PathOf("pics/one.bmp"));
    EXPECT_FALSE(one->next->bitmap);
    EXPECT_FALSE(one->next->localFile);  // a remote picture is not tried
    EXPECT_FALSE(one->next->next->bitmap);
    EXPECT_FALSE(one->next->next->next->bitmap);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{"Document Done."});
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
    EXPECT_EQ(page->view.relayouts, 1);
    EXPECT_EQ(ui.busy, 0);
    EXPECT_EQ(host.busyAtIdle.front(), 1);
    EXPECT_EQ(host.busyAtIdle.back(), 0);
}

TEST_F(PicturePass, APageWithoutPicturesStillSaysDocumentDone) {
    WritePage("a.htm", "A", "<p>text only");
    FakeHost::Page* page = OpenFirst("a.htm");
    page->view.window.ClearEvents();
    LoadPagePictures(page->view, host);
    EXPECT_EQ(StatusTexts(), std::vector<std::string>{"Document Done."});
    EXPECT_EQ(frameHost.message, "Document Done.");
    // Nothing loaded: no repaint, and no layout left pending that would
    // make the next paint a full pass.
    EXPECT_EQ(page->view.window.Log(), "");
    EXPECT_EQ(page->view.relayouts, 0);
}

TEST_F(PicturePass, APictureThatAlreadyHasItsBitmapIsLeftAlone) {
    WriteBmp("one.bmp");
    WritePage("a.htm", "A", "<img src=\"one.bmp\">");
    FakeHost::Page* page = OpenFirst("a.htm");
    auto existing = std::make_unique<DibFile>();
    DibFile* kept = existing.get();
    page->view.content.imageHead->bitmap = std::move(existing);
    page->view.window.ClearEvents();
    LoadPagePictures(page->view, host);
    EXPECT_EQ(page->view.content.imageHead->bitmap.get(), kept);
    EXPECT_EQ(page->view.window.Log(), "");
}

TEST_F(PicturePass, AStopRequestEndsThePassWithoutTheMessage) {
    WriteBmp("one.bmp");
    WritePage("a.htm", "A", "<img src=\"one.bmp\">");
    FakeHost::Page* page = OpenFirst("a.htm");
    page->view.window.ClearEvents();
    ui.stopRequest = 1;
    LoadPagePictures(page->view, host);
    EXPECT_FALSE(page->view.content.imageHead->bitmap);
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_EQ(ui.stopRequest, 0);
    EXPECT_EQ(ui.busy, 0);
    EXPECT_EQ(page->view.relayouts, 1);
    EXPECT_EQ(page->view.window.Log(), "INVALIDATE_ALL erase\n");
}

TEST_F(PicturePass, SaysWhyPicturesPastThePageBudgetAreNotShown) {
    // Four files of 64 Mpx each (a header and a colour table on disk): their
    // device bitmaps alone take the page past 1 GiB at the fourth.
    image_test::BmpSpec spec;
    spec.width = 8192;
    spec.height = 8192;
    spec.bits = 1;
    spec.colours = {0x000000, 0xFFFFFF};
    const image_test::Bytes bytes = image_test::BuildBmp(spec);
    std::string html;
    for (int i = 0; i < 4; ++i) {
        WriteFile("p" + std::to_string(i) + ".bmp", std::string(bytes.begin(), bytes.end()));
        html += "<img src=p" + std::to_string(i) + ".bmp alt=P" + std::to_string(i) + ">";
    }
    WritePage("a.htm", "A", html);
    FakeHost::Page* page = OpenFirst("a.htm");
    LoadPagePictures(page->view, host);
    HtmlImage* fourth = page->view.content.imageHead->next->next->next;
    EXPECT_TRUE(page->view.content.imageHead->bitmap);
    EXPECT_FALSE(fourth->bitmap);
    EXPECT_EQ(StatusTexts(),
              std::vector<std::string>{
                  "Document Done. Some pictures were not shown: the page's pictures exceed 1024 MB."});
}

TEST_F(PicturePass, IsDroppedWhileBusy) {
    WriteBmp("one.bmp");
    WritePage("a.htm", "A", "<img src=\"one.bmp\">");
    FakeHost::Page* page = OpenFirst("a.htm");
    ui.busy = 1;
    LoadPagePictures(page->view, host);
    EXPECT_FALSE(page->view.content.imageHead->bitmap);
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_EQ(ui.busy, 1);
}

}  // namespace
}  // namespace links_test
