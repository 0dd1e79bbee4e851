// The picture probe: kind and size from the headers alone, and the limit.
#include <gtest/gtest.h>

#include <string>

#include "image/picture_header.h"

namespace {

std::string Le16(unsigned v) {
    return {char(v & 0xFF), char(v >> 8)};
}
std::string Le32(std::uint32_t v) {
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

// A GIF's head: signature, screen (no global table), optional extensions,
// then the first image descriptor of w x h.
std::string GifHead(unsigned w, unsigned h, const std::string& extensions = "") {
    return "GIF89a" + Le16(10) + Le16(10) + std::string("\0\0\0", 3) + extensions + "\x2C" + Le16(0) +
           Le16(0) + Le16(w) + Le16(h) + std::string(1, '\0');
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

// A BMP head: file header (pixel rows at offset), a 40-byte header of
// w x h at bits with compression, image size and colours used.
std::string BmpInfo(std::uint32_t offset, std::int32_t w, std::int32_t h, unsigned bits,
                    std::uint32_t compression = 0, std::uint32_t imageSize = 0, std::uint32_t used = 0) {
    return "BM" + Le32(0) + Le32(0) + Le32(offset) + Le32(40) + Le32(std::uint32_t(w)) +
           Le32(std::uint32_t(h)) + Le16(1) + Le16(bits) + Le32(compression) + Le32(imageSize) + Le32(0) +
           Le32(0) + Le32(used) + Le32(0);
}

TEST(PictureHeaderTest, BmpFileExtentIsWhatTheHeadersSay) {
    struct Case {
        const char* name;
        std::string head;
        std::uint64_t extent;
    } cases[] = {
        {"8 bits, full table", BmpInfo(1078, 64, 64, 8), 1078 + 64 * 64},
        {"rows padded to 4 bytes", BmpInfo(1078, 3, 2, 8), 1078 + 4 * 2},
        {"top-down 24 bits", BmpInfo(54, 5, -3, 24), 54 + 16 * 3},
        {"colours used shorten the table", BmpInfo(62, 8, 1, 8, 0, 0, 2), 62 + 8},
        {"offset inside the table: rows follow it", BmpInfo(20, 4, 1, 4), 54 + 64 + 4},
        {"rows far past the table", BmpInfo(1u << 30, 1, 1, 32), (1u << 30) + 4},
        {"bit fields after a 40-byte header", BmpInfo(0, 2, 2, 16, 3), 54 + 12 + 4 * 2},
        {"RLE8 with its image size", BmpInfo(1078, 100, 100, 8, 1, 300), 1078 + 300},
        {"RLE8 without one", BmpInfo(1078, 10, 10, 8, 1), 1078 + 2 * 100 + 2 * 10 + 2},
        {"RLE8 claiming more than any stream", BmpInfo(1078, 1, 1, 8, 1, 4000000000u), 1078 + 2 + 2 + 2},
        {"largest sides", BmpInfo(54, INT32_MAX, INT32_MAX, 32),
         std::uint64_t(INT32_MAX) * 4 * INT32_MAX + 54},
        {"core header", "BM" + Le32(0) + Le32(0) + Le32(0) + Le32(12) + Le16(3) + Le16(2) + Le16(1) + Le16(1),
         26 + 6 + 4 * 2},
        {"no width: headers only", BmpInfo(1078, 0, 64, 8), 54},
        {"unknown bit count: headers only", BmpInfo(1078, 4, 4, 7), 54},
        {"cut in its header", BmpInfo(1078, 4, 4, 8).substr(0, 30), 30},
        {"no BMP", "GIF89a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BmpFileExtent(c.head), c.extent);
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
