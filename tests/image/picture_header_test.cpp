// The picture probe: kind and size from the headers alone, and the limit.
#include <gtest/gtest.h>

#include <string>

#include "image/picture_header.h"

namespace {

std::string Le16(unsigned v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// A GIF's head: signature, screen (no global table), optional extensions,
// then the first image descriptor of w x h.
std::string GifHead(unsigned w, unsigned h, const std::string& extensions = "") {
    return "GIF89a" + Le16(10) + Le16(10) + std::string("\0\0\0", 3) + extensions + "\x2C" + Le16(0) + Le16(0) +
           Le16(w) + Le16(h) + std::string(1, '\0');
}

std::string BmpHead(std::int32_t w, std::int32_t h) {
    return "BM" + Le32(0) + Le32(0) + Le32(54) + Le32(40) + Le32(std::uint32_t(w)) + Le32(std::uint32_t(h)) +
           Le16(1) + Le16(8);
}

TEST(PictureHeaderTest, KindAndSizeFromTheHeaders) {
    std::string comment = std::string("\x21\xFE\x03", 3) + "abc" + std::string(1, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        PictureKind kind;
        std::uint32_t width, height;
        bool withinLimit;
    } cases[] = {
        {"small gif", GifHead(16, 8), PictureKind::Gif, 16, 8, true},
        {"gif after a comment", GifHead(3, 4, comment), PictureKind::Gif, 3, 4, true},
        {"huge gif", GifHead(32767, 32767), PictureKind::Gif, 32767, 32767, false},
        {"empty gif", GifHead(0, 5), PictureKind::Gif, 0, 5, false},
        {"gif cut before its image", GifHead(16, 8).substr(0, 14), PictureKind::None, 0, 0, false},
        {"bmp", BmpHead(64, 64), PictureKind::Bmp, 64, 64, true},
        {"top-down bmp", BmpHead(64, -32), PictureKind::Bmp, 64, 32, true},
        {"bmp of 8192 squared", BmpHead(8192, 8192), PictureKind::Bmp, 8192, 8192, true},
        {"bmp past the limit", BmpHead(8193, 8192), PictureKind::Bmp, 8193, 8192, false},
        {"core bmp", "BM" + Le32(0) + Le32(0) + Le32(26) + Le32(12) + Le16(7) + Le16(9) + Le16(1) + Le16(24),
         PictureKind::Bmp, 7, 9, true},
        {"text", "<html>hello</html>", PictureKind::None, 0, 0, false},
        {"ssh key", "-----BEGIN OPENSSH PRIVATE KEY-----", PictureKind::None, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureHeader header = ProbePictureBytes(c.bytes);
        EXPECT_EQ(header.kind, c.kind);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(IsWithinPictureLimit(header), c.withinLimit);
    }
}

TEST(PictureHeaderTest, ProbesTheStandardPicturesOnDisk) {
    PictureHeader header;
    ASSERT_TRUE(ProbePictureFile(PELLIX_SOURCE_DIR "/examples/site/pictures/logo.gif", header));
    EXPECT_EQ(header.kind, PictureKind::Gif);
    EXPECT_GT(header.Pixels(), 0u);
    EXPECT_FALSE(ProbePictureFile("/dev/zero", header));
    EXPECT_EQ(header.kind, PictureKind::None);
}

}  // namespace
