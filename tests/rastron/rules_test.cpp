// The conversion rules of RASTRON: the BMP image byte by byte, the palette
// reduction and bit count, the GIF block walk, the decoding rules for
// malformed LZW streams (the faults the decoder mends), and bad input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>

#include "gif_test_support.h"
#include "rastron/rastron.h"
#include "support/temp_folder.h"

namespace rastron_test {
namespace {

uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// A GIF of the given palette and pixels, written code by code (plain LZW).
Bytes GifOf(int w, int h, const std::vector<Rgb>& colours, const std::vector<uint8_t>& pixels,
            unsigned minCodeSize = 8) {
    RawGif g;
    g.width = w;
    g.height = h;
    g.colours = colours;
    g.minCodeSize = minCodeSize;
    g.data = PackCodes(minCodeSize, EncodeLzw(minCodeSize, pixels, false));
    return BuildGif(g);
}

struct Converted {
    std::optional<RgbImage> image;
    Bytes bmp;
};
Converted Convert(const Bytes& gif) {
    test_support::TempFolder dir("rastron-test");
    Converted c;
    c.image = DecodeWithRastron(dir.Write("in.gif", gif), &c.bmp);
    return c;
}

// --- The BMP image ---

TEST(BmpImage, HeaderIsByteExact) {
    // 3 x 2, three distinct colours: 4 bits, 16 palette entries, 4-byte rows.
    Bytes gif = GifOf(3, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}}, {0, 1, 2, 2, 1, 0}, 2);
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    const uint8_t expected[54] = {
        'B', 'M', 126, 0, 0,   0,         // file size 54 + 64 + 8
        0,   0,   0,   0,                 // reserved
        118, 0,   0,   0,                 // pixel rows at 54 + 64
        40,  0,   0,   0,                 // information header size
        3,   0,   0,   0, 2,   0,  0, 0,  // width, height
        1,   0,   4,   0,                 // planes, bits
        0,   0,   0,   0,                 // no compression
        8,   0,   0,   0,                 // image size
        109, 11,  0,   0, 109, 11, 0, 0,  // 2925 pixels per metre
        4,   0,   0,   0, 4,   0,  0, 0,  // colours used, important: u = 4
    };
    ASSERT_EQ(c.bmp.size(), 126u);
    EXPECT_EQ(0, std::memcmp(c.bmp.data(), expected, 54));
    // Palette: blue, green, red, 0; entries past u are zero.
    const uint8_t palette[20] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(c.bmp.data() + 54, palette, 20));
    // Bottom row first: row 1 = 2 1 0, then row 0 = 0 1 2; column 2 in the high nibble.
    const uint8_t rows[8] = {0x21, 0x00, 0, 0, 0x01, 0x20, 0, 0};
    EXPECT_EQ(0, std::memcmp(c.bmp.data() + 118, rows, 8));
}

struct BitCountCase {
    const char* name;
    int paletteSize;  // entries in the GIF table
    int distinct;     // distinct colours among them (the rest repeat them)
    int width;
    unsigned bits;
    uint32_t pixelOffset;
    uint32_t rowBytes;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const BitCountCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class BitCount : public testing::TestWithParam<BitCountCase> {};

TEST_P(BitCount, SmallestBitCountThatHoldsTheColours) {
    const BitCountCase& c = GetParam();
    std::vector<Rgb> distinct = DistinctColours(c.distinct), colours;
    for (int i = 0; i < c.paletteSize; ++i) colours.push_back(distinct[size_t(i % c.distinct)]);
    std::vector<uint8_t> pixels;
    for (int x = 0; x < c.width * 3; ++x) pixels.push_back(uint8_t(x % c.paletteSize));
    Converted conv = Convert(GifOf(c.width, 3, colours, pixels));
    ASSERT_TRUE(conv.image);
    EXPECT_EQ(conv.bmp[28], c.bits);
    EXPECT_EQ(U32(conv.bmp, 10), c.pixelOffset);
    EXPECT_EQ(U32(conv.bmp, 46), uint32_t(c.distinct));
    EXPECT_EQ(U32(conv.bmp, 34), 3 * c.rowBytes);
    // Repeated entries take the BMP index of the first entry of their colour.
    for (int x = 0; x < c.width; ++x)
        EXPECT_TRUE(conv.image->At(x, 0) == distinct[size_t((x % c.paletteSize) % c.distinct)]);
}

const BitCountCase kBitCounts[] = {
    {"TwoColoursOneBit", 2, 2, 10, 1, 62, 4},       {"TwoOfSixteenOneBit", 16, 2, 40, 1, 62, 8},
    {"SixteenOf256FourBit", 256, 16, 9, 4, 118, 8}, {"SeventeenEightBit", 32, 17, 5, 8, 1078, 8},
    {"OnePixelWide1Bit", 2, 2, 1, 1, 62, 4},        {"OnePixelWide4Bit", 16, 16, 1, 4, 118, 4},
    {"OnePixelWide8Bit", 256, 256, 1, 8, 1078, 4},
};
INSTANTIATE_TEST_SUITE_P(Reduction, BitCount, testing::ValuesIn(kBitCounts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BmpImage, TopRowOfTheGifIsTheLastRowOfThePixelData) {
    Converted c = Convert(GifOf(1, 3, DistinctColours(256), {10, 20, 30}));
    ASSERT_TRUE(c.image);
    uint32_t offset = U32(c.bmp, 10);
    EXPECT_EQ(c.bmp[offset], 30);
    EXPECT_EQ(c.bmp[offset + 8], 10);
}

// --- The GIF block walk ---

TEST(GifFile, DefaultPaletteWithoutGlobalTable) {
    Bytes gif = GifOf(1, 1, DistinctColours(256), {17});
    gif[10] = 0x07;  // no global table, size bits say 256
    gif.erase(gif.begin() + 13, gif.begin() + 13 + 768);
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    EXPECT_TRUE(c.image->At(0, 0) == (Rgb{0, 0, 128}));  // entry 17 = entry 1
}

TEST(GifFile, GraphicControlExtensionIsIgnored) {
    Bytes gif = GifOf(2, 1, DistinctColours(4), {1, 2}, 2);
    size_t at = 13 + 12;                                      // after the 4-entry table
    const uint8_t gce[] = {0x21, 0xF9, 4, 0x01, 0, 0, 1, 0};  // transparent index 1
    gif.insert(gif.begin() + long(at), gce, gce + sizeof gce);
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    EXPECT_TRUE(c.image->At(0, 0) == DistinctColours(4)[1]);
}

TEST(GifFile, ExtensionsOfEveryKindAreSkipped) {
    Bytes gif = GifOf(2, 1, DistinctColours(4), {3, 2}, 2);
    size_t at = 13 + 12;
    const uint8_t ext[] = {
        0x21, 0xFE, 3,    'a', 'b', 'c', 0,                                                     // comment
        0x21, 0x01, 12,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 1, 'x', 0,  // plain text
        0x21, 0xFF, 11,   'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0,   0,
        0,    0x21, 0x52, 2,   9,   9,   0,  // the old private label
    };
    gif.insert(gif.begin() + long(at), ext, ext + sizeof ext);
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    EXPECT_TRUE(c.image->At(1, 0) == DistinctColours(4)[2]);
}

struct HeaderCase {
    const char* name;
    const char* signature;
    uint8_t aspect;
    bool converts;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class Header : public testing::TestWithParam<HeaderCase> {};
TEST_P(Header, SignatureAndAspect) {
    Bytes gif = GifOf(1, 1, DistinctColours(2), {1}, 2);
    std::memcpy(gif.data(), GetParam().signature, 6);
    gif[12] = GetParam().aspect;
    EXPECT_EQ(Convert(gif).image.has_value(), GetParam().converts);
}
const HeaderCase kHeaders[] = {
    {"Gif89a", "GIF89a", 0, true},
    {"Gif87a", "GIF87a", 0, true},
    {"Gif89aWithAspect", "GIF89a", 49, true},
    {"Gif87aWithAspectIsRejected", "GIF87a", 49, false},
    {"OtherSignature", "GIF88a", 0, false},
    {"NotAGif", "\x89PNG\r\n", 0, false},
};
INSTANTIATE_TEST_SUITE_P(Signature, Header, testing::ValuesIn(kHeaders),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Decoding rules and the faults they mend ---

TEST(Lzw, InterlacedHeightFivePlacesRowsInPassOrder) {
    // Rows arrive as 0, 4, 2, 1, 3: the pixel values say which stream row each is.
    RawGif g;
    g.width = 1;
    g.height = 5;
    g.colours = DistinctColours(8);
    g.minCodeSize = 3;
    g.interlaced = true;
    g.data = PackCodes(3, {8, 0, 1, 2, 3, 4, 9});
    Converted c = Convert(BuildGif(g));
    ASSERT_TRUE(c.image);
    const int expectedStreamRow[5] = {0, 3, 2, 4, 1};
    for (int y = 0; y < 5; ++y)
        EXPECT_TRUE(c.image->At(0, y) == g.colours[size_t(expectedStreamRow[y])]) << y;
}

struct ShortInterlaceCase {
    const char* name;
    int height;
    std::vector<int> order;  // picture rows in stream order
};

void PrintTo(const ShortInterlaceCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class ShortInterlace : public testing::TestWithParam<ShortInterlaceCase> {};
// A pass whose first row lies past the height carries no row.
TEST_P(ShortInterlace, KeepsAllRows) {
    const auto& c = GetParam();
    RawGif g;
    g.width = 2;
    g.height = c.height;
    g.colours = DistinctColours(8);
    g.minCodeSize = 3;
    g.interlaced = true;
    std::vector<uint32_t> codes{8};
    for (int i = 0; i < c.height; ++i) codes.insert(codes.end(), {uint32_t(i + 1), uint32_t(i + 1)});
    codes.push_back(9);
    g.data = PackCodes(3, codes);
    Converted conv = Convert(BuildGif(g));
    ASSERT_TRUE(conv.image);
    for (size_t i = 0; i < c.order.size(); ++i)
        EXPECT_TRUE(conv.image->At(1, c.order[i]) == g.colours[i + 1]) << "stream row " << i;
}
const ShortInterlaceCase kShort[] = {
    {"Height2", 2, {0, 1}},
    {"Height3", 3, {0, 2, 1}},
    {"Height4", 4, {0, 2, 1, 3}},
};
INSTANTIATE_TEST_SUITE_P(Heights, ShortInterlace, testing::ValuesIn(kShort),
                         [](const auto& row) { return std::string(row.param.name); });

struct EarlyEndCase {
    const char* name;
    bool interlaced;
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class EarlyEnd : public testing::TestWithParam<EarlyEndCase> {};
// Data that ends early still converts; the pixels it does not reach are 0.
TEST_P(EarlyEnd, RestOfThePictureIsIndexZero) {
    RawGif g;
    g.width = 4;
    g.height = 4;
    g.colours = DistinctColours(4);
    g.minCodeSize = 2;
    g.interlaced = GetParam().interlaced;
    g.data = PackCodes(2, {4, 3, 3, 3, 5});  // three pixels, then the end code
    Converted c = Convert(BuildGif(g));
    ASSERT_TRUE(c.image);
    // Three pixels of colour 3 in the first stream row (picture row 0 either way).
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(c.image->At(x, 0) == g.colours[x < 3 ? 3 : 0]) << x;
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_TRUE(c.image->At(x, y) == g.colours[0]);
}
INSTANTIATE_TEST_SUITE_P(Layouts, EarlyEnd,
                         testing::Values(EarlyEndCase{"Plain", false}, EarlyEndCase{"Interlaced", true}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CodeCase {
    const char* name;
    std::vector<uint32_t> codes;  // min code size 2, colours 0..3
    std::vector<uint8_t> pixels;  // expected first pixels (the rest 0)
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class Codes : public testing::TestWithParam<CodeCase> {};
TEST_P(Codes, DecodeAsDocumented) {
    const auto& c = GetParam();
    RawGif g;
    g.width = 8;
    g.height = 1;
    g.colours = DistinctColours(4);
    g.minCodeSize = 2;
    g.data = PackCodes(2, c.codes);
    Converted conv = Convert(BuildGif(g));
    ASSERT_TRUE(conv.image);
    for (int x = 0; x < 8; ++x) {
        uint8_t want = size_t(x) < c.pixels.size() ? c.pixels[size_t(x)] : 0;
        EXPECT_TRUE(conv.image->At(x, 0) == g.colours[want]) << "pixel " << x;
    }
}
// Codes: clear 4, end 5, first free 6.
const CodeCase kCodes[] = {
    {"KwKwK", {4, 1, 6, 5}, {1, 1, 1}},
    // Code 7 is undefined (next free is 6): taken as the next free code.
    {"CodePastNextFree", {4, 2, 7, 5}, {2, 2, 2}},
    {"NoLeadingClear", {3, 6, 5}, {3, 3, 3}},
    {"DoubleClearIsOneClear", {4, 4, 1, 2, 5}, {1, 2}},
    {"EndRightAfterClear", {4, 1, 4, 5, 2}, {1}},
    {"StreamWithoutEndCode", {4, 1, 2, 3}, {1, 2, 3}},
    {"CodesPastTheLastPixelAreIgnored", {4, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}, {1, 2, 3, 0, 1, 2, 3, 0}},
};
INSTANTIATE_TEST_SUITE_P(Streams, Codes, testing::ValuesIn(kCodes),
                         [](const auto& row) { return std::string(row.param.name); });

// The dictionary fills (next free code 4096) and an ordinary code follows:
// decoding goes on with the dictionary as it is.
TEST(Lzw, FullDictionaryDecodesOnFrozen) {
    std::vector<uint8_t> pixels;
    std::mt19937 rng(3);
    for (int i = 0; i < 64 * 600; ++i) pixels.push_back(uint8_t(rng() % 4));
    std::vector<uint32_t> codes = EncodeLzw(2, pixels, true);
    ASSERT_GT(codes.size(), 4096u);
    RawGif g;
    g.width = 64;
    g.height = 600;
    g.colours = DistinctColours(4);
    g.minCodeSize = 2;
    g.data = PackCodes(2, codes);
    Converted c = Convert(BuildGif(g));
    ASSERT_TRUE(c.image);
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_TRUE(c.image->pixels[i] == g.colours[pixels[i]]) << i;
}

// --- Bad input: null or a picture, never a crash ---

TEST(BadInput, TruncatedAtEveryByte) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 20 * 20; ++i) pixels.push_back(uint8_t((i * 7) % 256));
    Bytes gif = GifOf(20, 20, DistinctColours(256), pixels);
    test_support::TempFolder dir("rastron-test");
    for (size_t n = 0; n < gif.size(); ++n) {
        Bytes cut(gif.begin(), gif.begin() + long(n));
        auto img = DecodeWithRastron(dir.Write("cut.gif", cut));
        // Up to the minimum code size byte there is no picture; after it
        // there is one, with what the data holds.
        EXPECT_EQ(img.has_value(), n >= 13 + 768 + 11) << n;
    }
}

TEST(BadInput, RandomBytesAfterTheHeader) {
    std::mt19937 rng(11);
    test_support::TempFolder dir("rastron-test");
    for (int round = 0; round < 300; ++round) {
        Bytes gif = GifOf(4, 4, DistinctColours(4), std::vector<uint8_t>(16, 1), 2);
        gif.resize(13 + 12 + size_t(rng() % 40));
        for (int k = 0; k < 200; ++k) gif.push_back(uint8_t(rng()));
        if (round % 2) gif[13 + 12] = 0x2C;  // straight into an image descriptor
        DecodeWithRastron(dir.Write("noise.gif", gif));
    }
}

struct SizeCase {
    const char* name;
    int width, height;
    bool converts;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class Sizes : public testing::TestWithParam<SizeCase> {};
TEST_P(Sizes, LargestSideIs32767) {
    RawGif g;
    g.width = GetParam().width;
    g.height = GetParam().height;
    g.colours = DistinctColours(2);
    g.minCodeSize = 2;
    g.data = PackCodes(2, {4, 1, 5});
    EXPECT_EQ(Convert(BuildGif(g)).image.has_value(), GetParam().converts);
}
const SizeCase kSizes[] = {
    {"Huge", 65535, 65535, false}, {"WideBy1", 32768, 1, false}, {"TallBy1", 1, 32768, false},
    {"Widest", 32767, 2, true},    {"Empty", 0, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Limits, Sizes, testing::ValuesIn(kSizes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BadInput, EndlessExtensionChainHasNoImage) {
    Bytes gif = GifOf(1, 1, DistinctColours(2), {1}, 2);
    gif.resize(13 + 6);
    for (int i = 0; i < 1000000; ++i) gif.insert(gif.end(), {0x21, 0xFE, 0});
    EXPECT_FALSE(Convert(gif).image.has_value());
}

TEST(BadInput, SubBlockChainPastTheEnd) {
    Bytes gif = GifOf(8, 8, DistinctColours(4), std::vector<uint8_t>(64, 2), 2);
    gif.resize(gif.size() - 2);  // no 0 block, no trailer
    gif.push_back(200);          // a block that claims 200 bytes
    gif.insert(gif.end(), {1, 2, 3});
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    EXPECT_TRUE(c.image->At(0, 0) == DistinctColours(4)[2]);
}

TEST(BadInput, TenMegabyteComment) {
    Bytes gif = GifOf(2, 2, DistinctColours(4), {1, 2, 3, 0}, 2);
    Bytes comment = {0x21, 0xFE};
    for (int i = 0; i < 10 * 1024 * 1024 / 255; ++i) {
        comment.push_back(255);
        comment.insert(comment.end(), 255, 'x');
    }
    comment.push_back(0);
    gif.insert(gif.begin() + 13 + 12, comment.begin(), comment.end());
    Converted c = Convert(gif);
    ASSERT_TRUE(c.image);
    EXPECT_TRUE(c.image->At(1, 0) == DistinctColours(4)[2]);
}

TEST(BadInput, MissingFileAndNullPath) {
    EXPECT_EQ(RASTRON("/nonexistent/picture.gif"), nullptr);
    EXPECT_EQ(RASTRON(nullptr), nullptr);
    test_support::TempFolder dir("rastron-test");
    EXPECT_EQ(RASTRON(dir.Write("empty.gif", Bytes{}).c_str()), nullptr);
}

}  // namespace
}  // namespace rastron_test
