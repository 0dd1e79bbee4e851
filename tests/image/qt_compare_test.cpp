// The picture class's drawing against Qt's own BMP reader: the same files,
// the same pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <fstream>
#include <ostream>
#include <random>

#include "bmp_builder.h"
#include "image/dib_file.h"
#include "rastron/rastron.h"
#include "recording_dc.h"

namespace image_test {
namespace {

std::vector<uint32_t> Values(int n, uint32_t modulo, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint32_t> v(static_cast<size_t>(n));
    for (auto& x : v) x = modulo ? rng() % modulo : rng();
    return v;
}

std::vector<uint32_t> Table(int n) {
    std::vector<uint32_t> t;
    for (int i = 0; i < n; ++i)
        t.push_back(uint32_t((i * 53 + 7) & 255) << 16 | uint32_t((i * 97) & 255) << 8 | uint32_t(255 - i));
    return t;
}

// RLE8: runs of two pixels and an absolute run per row, end of line, end of bitmap.
Bytes Rle8Stream(int width, int height) {
    Bytes s;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        if (y == 1) {
            s.insert(s.end(), {0, 2, 2, 0});  // move right 2: those pixels are skipped
            x = 2;
        }
        while (x + 2 <= width - 3) {
            s.insert(s.end(), {2, uint8_t((x + y) % 16)});
            x += 2;
        }
        int rest = width - x;
        if (rest >= 3) {
            s.insert(s.end(), {0, uint8_t(rest)});
            for (int k = 0; k < rest; ++k) s.push_back(uint8_t((k * 5 + y) % 16));
            if (rest & 1) s.push_back(0);
        } else {
            for (int k = 0; k < rest; ++k) s.insert(s.end(), {1, uint8_t(k)});
        }
        s.insert(s.end(), {0, 0});
    }
    s.insert(s.end(), {0, 1});
    return s;
}

// RLE4: a run of alternating nibbles per row, then an absolute run of 3.
Bytes Rle4Stream(int width, int height) {
    Bytes s;
    for (int y = 0; y < height; ++y) {
        int run = width - 3;
        s.insert(s.end(), {uint8_t(run), uint8_t(((y % 16) << 4) | 5)});
        s.insert(s.end(), {0, 3, 0x12, 0x30});  // 3 pixels: 1 2 3 (two bytes, already even)
        s.insert(s.end(), {0, 0});
    }
    s.insert(s.end(), {0, 1});
    return s;
}

struct QtCase {
    const char* name;
    BmpSpec spec;
    // Rows (counted from the top) whose first two pixels an RLE delta steps
    // over. The format leaves them undefined and Qt's reader leaves whatever
    // its buffer held, so they are not compared; our own rule for them (they
    // stay transparent) is checked on its own below.
    int deltaRow = -1;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const QtCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

BmpSpec Indexed(uint32_t header, int bits, int w, int h, bool topDown) {
    BmpSpec s;
    s.headerSize = header;
    s.width = w;
    s.height = h;
    s.topDown = topDown;
    s.bits = bits;
    s.colours = Table(1 << bits);
    s.pixelData = PackRows(Values(w * h, 1u << bits, unsigned(bits * 31 + w)), w, h, bits, topDown);
    return s;
}

BmpSpec Direct(uint32_t header, int bits, int w, int h, bool topDown, Compression c = Compression::Rgb,
               std::initializer_list<uint32_t> masks = {}) {
    BmpSpec s;
    s.headerSize = header;
    s.width = w;
    s.height = h;
    s.topDown = topDown;
    s.bits = bits;
    s.compression = c;
    int i = 0;
    for (uint32_t m : masks) s.masks[i++] = m;
    uint32_t modulo = bits == 16 ? 65536 : bits == 24 ? (1u << 24) : 0;
    std::vector<uint32_t> v = Values(w * h, modulo, unsigned(bits + w));
    if (bits == 32 && (c == Compression::Rgb || s.masks[3] == 0)) {
        for (auto& x : v) x |= 0xFF000000u;  // an opaque fourth byte, as writers store it
    }
    s.pixelData = PackRows(v, w, h, bits, topDown);
    return s;
}

BmpSpec Rle(int bits, int w, int h) {
    BmpSpec s;
    s.width = w;
    s.height = h;
    s.bits = bits;
    s.compression = bits == 8 ? Compression::Rle8 : Compression::Rle4;
    s.colours = Table(16);
    s.pixelData = bits == 8 ? Rle8Stream(w, h) : Rle4Stream(w, h);
    return s;
}

const QtCase kCases[] = {
    {"OneBit", Indexed(40, 1, 37, 11, false)},
    {"FourBit", Indexed(40, 4, 21, 9, false)},
    {"EightBit", Indexed(40, 8, 64, 33, false)},
    {"EightBitTopDown", Indexed(40, 8, 17, 5, true)},
    {"OnePixelWide", Indexed(40, 8, 1, 7, false)},
    {"CoreHeaderOneBit", Indexed(12, 1, 19, 6, false)},
    {"CoreHeaderEightBit", Indexed(12, 8, 30, 20, false)},
    {"V4HeaderFourBit", Indexed(108, 4, 15, 15, false)},
    {"V5HeaderEightBit", Indexed(124, 8, 15, 15, true)},
    {"Sixteen555", Direct(40, 16, 13, 7, false)},
    {"Sixteen565", Direct(40, 16, 13, 7, false, Compression::BitFields, {0xF800, 0x07E0, 0x001F})},
    {"TwentyFour", Direct(40, 24, 23, 9, false)},
    {"TwentyFourTopDown", Direct(40, 24, 23, 9, true)},
    {"ThirtyTwo", Direct(40, 32, 12, 12, false)},
    {"ThirtyTwoBitFields", Direct(40, 32, 12, 12, false, Compression::BitFields, {0xFF0000, 0xFF00, 0xFF})},
    {"ThirtyTwoV5Alpha",
     Direct(124, 32, 12, 12, false, Compression::BitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})},
    {"Rle8", Rle(8, 29, 8), 8 - 2},
    {"Rle4", Rle(4, 20, 6)},
};

class AgainstQt : public testing::TestWithParam<QtCase> {};

TEST_P(AgainstQt, SamePixelsAsQImage) {
    const QtCase& c = GetParam();
    std::string path = testing::TempDir() + "/dib_" + c.name + ".bmp";
    Bytes bmp = BuildBmp(c.spec);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));

    QImage expected;
    ASSERT_TRUE(expected.load(QString::fromStdString(path), "BMP"));
    expected = expected.convertToFormat(QImage::Format_ARGB32);

    DibFile picture;
    ASSERT_EQ(picture.LoadFromPath(path), 1);
    EXPECT_EQ(picture.Width(), c.spec.width);
    EXPECT_EQ(picture.Height(), c.spec.height);
    RecordingDc dc;
    SharedPalette palette;
    picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, false);
    ASSERT_EQ(dc.made.size(), 1u);
    ASSERT_EQ(dc.lastWidth, expected.width());
    ASSERT_EQ(dc.lastHeight, expected.height());
    int mismatches = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            uint32_t want = expected.pixel(x, y);
            uint32_t got = dc.lastPixels[size_t(y) * dc.lastWidth + x];
            if (y == c.deltaRow && x < 2) {
                EXPECT_EQ(got, 0u) << "pixel (" << x << ", " << y << ") stepped over by a delta";
                continue;
            }
            if (want != got && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): Qt " << std::hex << want << ", ours "
                              << got;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AgainstQt, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace image_test
