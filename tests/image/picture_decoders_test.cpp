// The PNG and JPEG decoders: every colour type of PNG (RGB, RGBA, a palette
// with a transparent entry, 16-bit grey, interlaced) and the JPEG colour
// spaces (RGB, progressive, grey, CMYK) give the BMP image the picture class
// takes over, with rows in order and transparency blended with the page
// grey; a damaged or truncated file and pictures whose headers claim more
// than the draw limit give nothing; the probe reads PNG and JPEG sizes. What
// a decode costs is bounded: text chunks are never inflated, a JPEG past the
// scan cap is refused, and a decode that would hold more than its memory
// limit is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/dib_file.h"
#include "image/dib_pixels.h"
#include "image/picture_decoders.h"
#include "image/picture_header.h"
#include "support/files.h"

namespace {

const std::string kFixtures = std::string(PELLIX_SOURCE_DIR) + "/tests/image/fixtures/";

std::string ReadFixture(const std::string& name) {
    return test_support::ReadFile(kFixtures + name);
}

DecodedBmpImage Decode(const std::string& name, const std::string& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return name.ends_with(".png") ? DecodePngToBmp(data, bytes.size()) : DecodeJpegToBmp(data, bytes.size());
}

// The decoded picture as the picture class holds and draws it.
struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t At(int x, int y) const {
        return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

std::optional<Drawn> DecodeAndDraw(const std::string& name, const std::string& bytes) {
    DecodedBmpImage decoded = Decode(name, bytes);
    if (!decoded.image) return std::nullopt;
    DibFile bitmap;
    if (!bitmap.LoadFromMemoryImage(decoded.image, decoded.size)) return std::nullopt;
    std::optional<DibPixels> pixels = DecodeDibPixels(bitmap.Dib().data(), bitmap.Dib().size(), 40);
    if (!pixels) return std::nullopt;
    return Drawn{pixels->width, pixels->height, std::move(pixels->argb)};
}

bool Near(std::uint32_t got, std::uint32_t want, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((got >> shift) & 0xFF), b = int((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

struct DecodeCase {
    const char* file;
    int width, height;
    std::uint32_t topLeft, topRight, bottomLeft, bottomRight;  // 0xRRGGBB
    int tolerance;                                             // JPEG is lossy
};

const DecodeCase kDecodeCases[] = {
    {"rgb.png", 6, 4, 0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0},
    // Transparent blue shows the grey; white at alpha 128 is halfway to it.
    {"rgba.png", 6, 4, 0xC0C0C0, 0xE0E0E0, 0xC0C0C0, 0xE0E0E0, 0},
    {"palette_trns.png", 6, 4, 0xC0C0C0, 0x000000, 0xC0C0C0, 0x000000, 0},
    {"grey16.png", 6, 4, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0},
    // Its top row is black: the rows are not upside down.
    {"interlaced.png", 6, 4, 0x000000, 0x000000, 0x0000FF, 0xFFFF00, 0},
    // 16-bit RGBA, opaque (128, 0, 64) all along.
    {"wide_rgba16.png", 65536, 1, 0x800040, 0x800040, 0x800040, 0x800040, 0},
    {"rgb.jpg", 16, 8, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 8},
    {"progressive.jpg", 16, 8, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 8},
    {"grey.jpg", 16, 8, 0x282828, 0xDCDCDC, 0x282828, 0xDCDCDC, 8},
    {"cmyk.jpg", 16, 8, 0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF, 8},
};

TEST(PictureDecoders, EveryKindGivesItsPixelsOnThePageGrey) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        const PictureHeader header = ProbePictureBytes(bytes);
        EXPECT_EQ(header.kind, std::string(c.file).ends_with(".png") ? PictureKind::Png : PictureKind::Jpeg);
        EXPECT_EQ(header.width, std::uint32_t(c.width));
        EXPECT_EQ(header.height, std::uint32_t(c.height));
        const std::optional<Drawn> drawn = DecodeAndDraw(c.file, bytes);
        ASSERT_TRUE(drawn);
        ASSERT_EQ(drawn->width, c.width);
        ASSERT_EQ(drawn->height, c.height);
        const int w = c.width - 1, h = c.height - 1;
        EXPECT_TRUE(Near(drawn->At(0, 0), c.topLeft, c.tolerance)) << std::hex << drawn->At(0, 0);
        EXPECT_TRUE(Near(drawn->At(w, 0), c.topRight, c.tolerance)) << std::hex << drawn->At(w, 0);
        EXPECT_TRUE(Near(drawn->At(0, h), c.bottomLeft, c.tolerance)) << std::hex << drawn->At(0, h);
        EXPECT_TRUE(Near(drawn->At(w, h), c.bottomRight, c.tolerance)) << std::hex << drawn->At(w, h);
        // Opaque everywhere: transparency was settled at decode time.
        for (std::uint32_t p : drawn->argb) ASSERT_EQ(p >> 24, 0xFFu);
    }
}

TEST(PictureDecoders, ABlendUsesTheBackgroundGiven) {
    const std::string bytes = ReadFixture("rgba.png");
    DecodedBmpImage decoded = DecodePngToBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size(), PictureRgb{0, 0, 0});
    ASSERT_NE(decoded.image, nullptr);
    DibFile bitmap;
    ASSERT_EQ(bitmap.LoadFromMemoryImage(decoded.image, decoded.size), 1);
    std::optional<DibPixels> pixels = DecodeDibPixels(bitmap.Dib().data(), bitmap.Dib().size(), 40);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->argb[0] & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(pixels->argb[5] & 0xFFFFFF, 0x808080u);
}

// Damaged data, a file cut short anywhere, and no file at all give nothing
// (and never read past what they are given: the sanitizer build checks).
TEST(PictureDecoders, BrokenFilesGiveNothing) {
    EXPECT_EQ(Decode("idat_crc_mismatch.png", ReadFixture("idat_crc_mismatch.png")).image, nullptr);
    for (const char* name : {"rgb.png", "interlaced.png", "rgb.jpg", "progressive.jpg"}) {
        const std::string whole = ReadFixture(name);
        // A PNG without its closing IEND chunk (12 bytes) has all its pixels.
        const bool png = std::string(name).ends_with(".png");
        const std::size_t end = png ? whole.size() - 12 : whole.size();
        for (std::size_t cut = 0; cut < end; cut += png ? 1 : 7) {
            DecodedBmpImage decoded = Decode(name, whole.substr(0, cut));
            // A JPEG cut in its scan still decodes (the library fills the
            // rest); what matters is that a result is a whole picture.
            if (decoded.image) {
                EXPECT_TRUE(std::string(name).ends_with(".jpg")) << name << " cut at " << cut;
                std::free(decoded.image);
            }
        }
    }
    EXPECT_EQ(DecodePngToBmp(nullptr, 0).image, nullptr);
    EXPECT_EQ(DecodeJpegToBmp(nullptr, 0).image, nullptr);
}

std::string Be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG head whose IHDR says width x height (with its CRC right, so the
// library reads it), and a JPEG head whose SOF0 says so.
std::string PngHead(std::uint32_t width, std::uint32_t height) {
    std::string body = "IHDR" + Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char c : body) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + body + Be32(~crc);
}
std::string JpegHead(std::uint16_t width, std::uint16_t height) {
    std::string s("\xFF\xD8", 2);
    s += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    s += std::string("\xFF\xC0\x00\x11\x08", 5) + char(height >> 8) + char(height) + char(width >> 8) +
         char(width);
    s += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return s;
}

TEST(PictureDecoders, HeadersAboveTheDrawLimitAreRefusedBeforeDecoding) {
    const std::string png = PngHead(100000, 100000) + std::string(64, '\0');
    const PictureHeader pngHeader = ProbePictureBytes(png);
    EXPECT_EQ(pngHeader.kind, PictureKind::Png);
    EXPECT_EQ(pngHeader.Pixels(), 10000000000u);
    EXPECT_FALSE(IsWithinPictureLimit(pngHeader));
    // The decoder refuses it too (it would otherwise ask for 30 GB).
    EXPECT_EQ(DecodePngToBmp(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()).image, nullptr);

    const std::string jpeg = JpegHead(65000, 65000);
    const PictureHeader jpegHeader = ProbePictureBytes(jpeg);
    EXPECT_EQ(jpegHeader.kind, PictureKind::Jpeg);
    EXPECT_EQ(jpegHeader.width, 65000u);
    EXPECT_FALSE(IsWithinPictureLimit(jpegHeader));
    EXPECT_EQ(DecodeJpegToBmp(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size()).image,
              nullptr);

    // Just inside the limit the header is accepted.
    EXPECT_TRUE(IsWithinPictureLimit(ProbePictureBytes(PngHead(8192, 8192))));
}

TEST(PictureDecoders, TheProbeFindsTheFrameHeaderBehindOtherSegments) {
    struct Case {
        std::string bytes;
        PictureKind kind;
        std::uint32_t width, height;
    };
    const std::string sof = std::string("\xFF\xC2\x00\x11\x08\x00\x20\x00\x30", 9) + std::string(12, '\x01');
    const Case cases[] = {
        // An APP1 segment, fill bytes and a DHT (C4, no frame) before SOF2.
        {std::string("\xFF\xD8\xFF\xE1\x00\x04xx\xFF\xFF\xFF\xC4\x00\x02", 14) + sof, PictureKind::Jpeg, 48,
         32},
        // A scan before any frame: no size.
        {std::string("\xFF\xD8\xFF\xDA\x00\x02", 6) + sof, PictureKind::None, 0, 0},
        // A segment running past the end.
        {std::string("\xFF\xD8\xFF\xE0\x7F\xFF", 6) + sof, PictureKind::None, 0, 0},
        // A PNG whose first chunk is not IHDR.
        {std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IDAT" + std::string(13 + 4, '\0'),
         PictureKind::None, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureHeader header = ProbePictureBytes(c.bytes);
        EXPECT_EQ(header.kind, c.kind);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
}

// A PNG's text chunks are skipped unread: a 6 x 4 picture with one that
// inflates to 4 MB decodes holding less than 1 MB.
TEST(PictureDecoders, TextChunksAreNotInflated) {
    for (const char* name : {"ztxt_inflating_to_4mb.png", "itxt_inflating_to_4mb.png"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFixture(name);
        ASSERT_FALSE(bytes.empty());
        const DecodedBmpImage decoded = DecodePngToBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                       bytes.size(), kPictureBackground, 1u << 20);
        ASSERT_NE(decoded.image, nullptr);
        EXPECT_LT(decoded.peakBytes, 1u << 20);
        EXPECT_FALSE(decoded.overMemoryLimit);
        std::free(decoded.image);
    }
}

// The JPEG as it is with its last scan (from its SOS marker to the EOI)
// repeated until it has scans scans.
std::string WithScans(const std::string& jpeg, int scans) {
    int have = 0;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
        ++have;
    const std::size_t last = jpeg.rfind("\xFF\xDA"), end = jpeg.size() - 2;
    std::string out = jpeg.substr(0, end);
    for (int i = have; i < scans; ++i) out += jpeg.substr(last, end - last);
    return out + "\xFF\xD9";
}

TEST(PictureDecoders, AJpegPastTheScanCapIsRefused) {
    const std::string jpeg = ReadFixture("progressive.jpg");
    ASSERT_FALSE(jpeg.empty());
    const struct {
        int scans;
        bool decodes;
    } cases[] = {{kJpegMaxScans, true}, {kJpegMaxScans + 1, false}, {20 * kJpegMaxScans, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scans);
        const std::string bytes = WithScans(jpeg, c.scans);
        const DecodedBmpImage decoded =
            DecodeJpegToBmp(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_EQ(decoded.image != nullptr, c.decodes);
        std::free(decoded.image);
    }
}

// What a decode holds at once is more than its result: the 16-bit PNG's
// rows in the library, the progressive JPEG's coefficients. With a limit of
// that peak the picture decodes; one byte less, though the result would
// fit, refuses it.
TEST(PictureDecoders, ADecodeWhosePeakPassesItsLimitIsRefused) {
    for (const char* name : {"wide_rgba16.png", "progressive.jpg"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFixture(name);
        ASSERT_FALSE(bytes.empty());
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const bool png = std::string(name).ends_with(".png");
        auto decode = [&](std::uint64_t limit) {
            return png ? DecodePngToBmp(data, bytes.size(), kPictureBackground, limit)
                       : DecodeJpegToBmp(data, bytes.size(), limit);
        };
        const DecodedBmpImage whole = decode(kNoDecodeMemoryLimit);
        ASSERT_NE(whole.image, nullptr);
        std::free(whole.image);
        EXPECT_GT(whole.peakBytes, whole.size) << "the peak counts more than the result";
        if (png) {
            EXPECT_GT(whole.peakBytes, 4 * whole.size) << "the library's two 512 KB rows";
        }

        const DecodedBmpImage atPeak = decode(whole.peakBytes);
        EXPECT_NE(atPeak.image, nullptr);
        std::free(atPeak.image);
        const DecodedBmpImage below = decode(whole.peakBytes - 1);
        EXPECT_EQ(below.image, nullptr);
        EXPECT_TRUE(below.overMemoryLimit);
    }
}

}  // namespace
