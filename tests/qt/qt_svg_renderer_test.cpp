// The SVG renderer on Qt SVG, offscreen: it draws the document scaled to
// the size it is given over the page's grey, keeps to its memory limit,
// and gives nothing for a document Qt cannot read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "qt/offscreen.h"
#include "qt/svg/qt_svg_renderer.h"

namespace {

// The blue, green and red bytes of pixel (x, y) (y from the top) of a
// 24-bit BMP file image.
std::string PixelOf(const DecodedBmpImage& bmp, std::uint32_t width, std::uint32_t height, std::uint32_t x,
                    std::uint32_t y) {
    const std::size_t stride = (width * 3 + 3) & ~std::size_t(3);
    const auto* p = static_cast<const unsigned char*>(bmp.image) + 54 + stride * (height - 1 - y) + 3 * x;
    return std::string(reinterpret_cast<const char*>(p), 3);
}

const std::string kHalfRed =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2 1\"><rect width=\"1\" height=\"1\" "
    "fill=\"#ff0000\"/></svg>";

TEST(QtSvgRenderer, DrawsScaledOverTheBackground) {
    const QtSvgRenderer renderer(EnsureQtApplication);
    DecodedBmpImage bmp = renderer.Render(kHalfRed, 8, 4, kPictureBackground, kNoDecodeMemoryLimit);
    ASSERT_NE(bmp.image, nullptr);
    EXPECT_EQ(bmp.size, 54u + 24u * 4u);
    EXPECT_EQ(PixelOf(bmp, 8, 4, 1, 1), std::string("\x00\x00\xff", 3));  // red, left half
    EXPECT_EQ(PixelOf(bmp, 8, 4, 6, 2), std::string("\xc0\xc0\xc0", 3));  // the page's grey
    std::free(bmp.image);
}

TEST(QtSvgRenderer, RefusesPastTheMemoryLimitAndUnreadableDocuments) {
    const QtSvgRenderer renderer(EnsureQtApplication);
    DecodedBmpImage over = renderer.Render(kHalfRed, 1000, 1000, kPictureBackground, 1000);
    EXPECT_EQ(over.image, nullptr);
    EXPECT_TRUE(over.overMemoryLimit);
    DecodedBmpImage broken = renderer.Render("<svg><rect", 10, 10, kPictureBackground, kNoDecodeMemoryLimit);
    EXPECT_EQ(broken.image, nullptr);
    EXPECT_FALSE(broken.overMemoryLimit);
}

}  // namespace
