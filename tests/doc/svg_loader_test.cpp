// SVG pictures of a page through the loader, with a renderer of the test's
// own that records what it was asked to draw: inline and file pictures at
// their probed size, one drawing per file, the budget and the page's
// limit on drawings asked before the renderer runs, and no renderer no
// picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "image/dib_file.h"
#include "image/svg_picture.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace {

// Draws every document as a blank picture of the size asked, and counts.
class CountingRenderer final : public SvgRenderer {
public:
    DecodedBmpImage Render(std::string_view, std::uint32_t width, std::uint32_t height, PictureRgb background,
                           std::uint64_t) const noexcept override {
        ++calls;
        const std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 0);
        return BmpImageFromRgba(rgba.data(), std::size_t(width) * 4, width, height, background);
    }
    mutable int calls = 0;
};

class SvgLoader : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        InstallSvgRenderer(&m_renderer);
    }
    void TearDown() override { InstallSvgRenderer(nullptr); }

    // Parses html as the page page.htm of the folder and loads its pictures.
    int Load(const std::string& html, DocumentContent& doc) {
        ParseDocument(doc, html.data(), html.size());
        return LoadLocalPictures(doc, "file://" + (m_folder.Path() / "page.htm").string());
    }

    CountingRenderer m_renderer;
    test_support::TempFolder m_folder{"pellix-svg-loader"};
};

TEST_F(SvgLoader, InlineAndFilePicturesAtTheirSizeOneDrawingPerFile) {
    test_support::WriteFile(m_folder.Path() / "p.svg", "<svg width=\"30\" height=\"20\"></svg>");
    DocumentContent doc;
    EXPECT_EQ(Load("<svg viewBox=\"0 0 12 6\"></svg><img src=p.svg><img src=P.SVG><img src=./p.svg>", doc),
              3);
    const HtmlImage* inlinePicture = doc.imageHead;
    ASSERT_NE(inlinePicture, nullptr);
    ASSERT_TRUE(inlinePicture->bitmap);
    EXPECT_EQ(inlinePicture->bitmap->Width(), 12);
    EXPECT_EQ(inlinePicture->bitmap->Height(), 6);
    const HtmlImage* file = inlinePicture->next;
    ASSERT_TRUE(file->bitmap);
    EXPECT_EQ(file->bitmap->Width(), 30);
    EXPECT_FALSE(file->next->bitmap);  // P.SVG: no such file
    EXPECT_EQ(file->next->next->bitmap, file->bitmap);
    EXPECT_EQ(m_renderer.calls, 2);
}

// A picture's width and height attributes size an SVG file's drawing (one
// given: the other in the picture's proportions); each size is a drawing of
// its own, and the same size is drawn once.
TEST_F(SvgLoader, FileDrawnAtTheSizeItsTagAsksFor) {
    test_support::WriteFile(m_folder.Path() / "p.svg", "<svg width=\"30\" height=\"20\"></svg>");
    struct Case {
        const char* attributes;
        int width, height;
    };
    const Case cases[] = {
        {"width=60 height=10", 60, 10},
        {"width=\"60px\"", 60, 40},
        {"height=10", 15, 10},
        {"width=50%", 30, 20},
        {"width=x height=4", 6, 4},
        {"width=99999999 height=1", 16384, 1},
        {"", 30, 20},
    };
    std::string html;
    for (const Case& c : cases) html += std::string("<img src=p.svg ") + c.attributes + ">";
    html += "<img src=p.svg height=10>";
    DocumentContent doc;
    EXPECT_EQ(Load(html, doc), 8);
    const HtmlImage* image = doc.imageHead;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ASSERT_TRUE(image && image->bitmap);
        EXPECT_EQ(image->bitmap->Width(), c.width);
        EXPECT_EQ(image->bitmap->Height(), c.height);
        image = image->next;
    }
    EXPECT_EQ(image->bitmap, doc.imageHead->next->next->bitmap);
    EXPECT_EQ(m_renderer.calls, 6);  // "width=50%" and none are the picture's own size
}

TEST_F(SvgLoader, RefusedBeforeTheRendererRuns) {
    ASSERT_EQ(::mkfifo((m_folder.Path() / "f.svg").c_str(), 0600), 0);
    test_support::WriteFile(m_folder.Path() / "bomb.svg",
                            "<!DOCTYPE svg [<!ENTITY a \"aa\">]><svg width=\"3\" height=\"3\">&a;</svg>");
    DocumentContent doc;
    EXPECT_EQ(
        Load("<img src=f.svg><img src=bomb.svg><svg><g><g></svg>" + std::string("<svg width=\"1e9\" "
                                                                                "height=\"1e9\"></svg>"),
             doc),
        1);
    EXPECT_EQ(m_renderer.calls, 1);  // only the inline <svg><g><g>
}

TEST_F(SvgLoader, BudgetAndTheDrawingLimitOfThePage) {
    DocumentContent small;
    small.pictures = PagePictures(1000);
    EXPECT_EQ(Load("<svg width=\"100\" height=\"100\"></svg>", small), 0);
    EXPECT_TRUE(small.pictures.OverBudget());
    EXPECT_EQ(m_renderer.calls, 0);

    std::string many;
    for (std::uint32_t i = 0; i < kPageSvgDrawMax + 3; ++i) many += "<svg width=\"1\" height=\"1\"></svg>";
    DocumentContent doc;
    EXPECT_EQ(Load(many, doc), int(kPageSvgDrawMax));
    EXPECT_EQ(m_renderer.calls, int(kPageSvgDrawMax));
}

TEST_F(SvgLoader, WithoutARendererNoPicture) {
    InstallSvgRenderer(nullptr);
    DocumentContent doc;
    EXPECT_EQ(Load("<svg width=\"4\" height=\"4\"></svg>", doc), 0);
    ASSERT_NE(doc.imageHead, nullptr);
    EXPECT_FALSE(doc.imageHead->bitmap);
}

}  // namespace
