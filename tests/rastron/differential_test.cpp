// RASTRON against giflib: GIFs written by giflib's encoder, by our own LZW
// writer (streams giflib's encoder never makes) and the shared GIF test
// suite; every pixel of the BMP must have the colour giflib decodes for the
// first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>

#include "gif_test_support.h"
#include "support/temp_folder.h"

namespace rastron_test {
namespace {

// Noise rarely repeats and fills the LZW dictionary quickly, Runs builds long strings of one
// colour, and Gradient repeats short steps across and down.
enum class Pattern { Noise, Runs, Gradient };

// Pixel indexes are stored in bytes, so colours may be at most 256. The name becomes part of the
// test's name and must be unique within its table.
struct EncodedCase {
    const char* name;
    int width, height;
    int colours;
    Pattern pattern;
    bool interlaced = false;
    bool localTable = false;
    int frames = 1;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Returns palette indexes from 0 to colours - 1, row by row from the top. The same arguments
// always give the same pixels, so a failing case can be repeated.
std::vector<uint8_t> MakePixels(int width, int height, int colours, Pattern pattern, unsigned seed) {
    std::vector<uint8_t> pixels(size_t(width) * height);
    std::mt19937 rng(seed);
    uint8_t run = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
        int x = int(i % size_t(width)), y = int(i / size_t(width));
        switch (pattern) {
            case Pattern::Noise:
                // The generator's output is fixed by the C++ standard, while the library's
                // distributions may differ between implementations; the plain remainder keeps the
                // pixels the same everywhere.
                pixels[i] = uint8_t(rng() % unsigned(colours));
                break;
            case Pattern::Runs:
                // A new colour is drawn about once in 97 pixels and may equal the old one. Runs
                // continue across row ends, and the first one starts with index 0.
                if (rng() % 97 == 0) run = uint8_t(rng() % unsigned(colours));
                pixels[i] = run;
                break;
            case Pattern::Gradient:
                // Blocks of 3 by 5 pixels share an index: with 16 colours, x = 48 and y = 10 give
                // 16 + 2 = 18, which wraps to 2.
                pixels[i] = uint8_t((x / 3 + y / 5) % colours);
                break;
        }
    }
    return pixels;
}

void ExpectSameColours(const RgbImage& expected, const RgbImage& actual) {
    // The sizes are compared first because the loop uses one index for both images. A difference
    // ends this function but not the calling test.
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    size_t mismatches = 0;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            size_t i = size_t(y) * expected.width + x;
            // An empty defined list means that every pixel counts; otherwise pixels without a
            // defined colour are skipped.
            if (!expected.defined.empty() && !expected.defined[i]) continue;
            // The counter rises only for a differing pixel, and the first five are reported one by
            // one. A wrong 2000 by 2000 image would otherwise print up to four million messages;
            // the final check still shows the total.
            if (!(expected.pixels[i] == actual.pixels[i]) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

class GiflibEncoded : public testing::TestWithParam<EncodedCase> {};

TEST_P(GiflibEncoded, EveryPixelMatchesGiflib) {
    const EncodedCase& c = GetParam();
    test_support::TempFolder dir("rastron-test");
    GifPicture picture;
    picture.screenWidth = c.width;
    picture.screenHeight = c.height;
    picture.globalColours = DistinctColours(c.colours);
    for (int f = 0; f < c.frames; ++f) {
        GifFrame frame;
        // Later frames are smaller and other colours: only the first counts.
        frame.width = f == 0 ? c.width : std::max(1, c.width / 2);
        // Halving a height of 1 would give an empty frame, hence the lower bound.
        frame.height = f == 0 ? c.height : std::max(1, c.height / 2);
        frame.interlaced = c.interlaced;
        if (c.localTable) {
            frame.localColours = DistinctColours(c.colours);
            // The reversed table gives the same indexes other colours, so a decoder that used the
            // global table by mistake would be caught.
            std::reverse(frame.localColours.begin(), frame.localColours.end());
        }
        // The seed depends on the frame number, so later frames also differ in their random
        // pixels.
        frame.pixels = MakePixels(frame.width, frame.height, c.colours, c.pattern, unsigned(f + 1));
        picture.frames.push_back(frame);
    }
    std::string path = dir.PathOf("case.gif").string();
    ASSERT_TRUE(WriteGifWithGiflib(path, picture));
    auto expected = DecodeWithGiflib(path);
    ASSERT_TRUE(expected.has_value());
    auto actual = DecodeWithRastron(path);
    ASSERT_TRUE(actual.has_value());
    ExpectSameColours(*expected, *actual);
}

// The small interlaced heights leave out passes. Rows are stored from 0, 4, 2 and 1 in steps of 8,
// 8, 4 and 2, so height 2 has rows 0, 1 and two empty passes, height 3 has 0, 2, 1, and height 5
// is the first to use all four. Odd widths exercise the padding of BMP rows to four bytes.
const EncodedCase kEncoded[] = {
    {"OnePixel", 1, 1, 2, Pattern::Noise},
    {"TwoColours", 33, 17, 2, Pattern::Noise},
    {"TwoColourRuns", 640, 480, 2, Pattern::Runs},
    {"SixteenColours", 101, 67, 16, Pattern::Noise},
    {"SixteenColourGradient", 320, 240, 16, Pattern::Gradient},
    {"FullPaletteNoise", 300, 200, 256, Pattern::Noise},  // the dictionary fills many times
    {"FullPaletteRuns", 512, 384, 256, Pattern::Runs},
    {"OneRow", 1000, 1, 256, Pattern::Gradient},
    {"OneColumn", 1, 1000, 16, Pattern::Noise},
    {"OddWidth4Bit", 3, 2, 16, Pattern::Noise},
    {"Interlaced", 97, 61, 256, Pattern::Noise, true},
    {"InterlacedHeight2", 9, 2, 16, Pattern::Noise, true},
    {"InterlacedHeight3", 9, 3, 16, Pattern::Noise, true},
    {"InterlacedHeight4", 9, 4, 16, Pattern::Noise, true},
    {"InterlacedHeight5", 9, 5, 16, Pattern::Noise, true},
    {"InterlacedHeight9", 9, 9, 2, Pattern::Noise, true},
    {"LocalTable", 50, 40, 16, Pattern::Gradient, false, true},
    {"LocalTableInterlaced", 50, 40, 256, Pattern::Noise, true, true},
    {"SeveralFrames", 120, 90, 256, Pattern::Noise, false, false, 3},
    {"SeveralFramesLocal", 120, 90, 16, Pattern::Runs, false, true, 4},
    {"Large", 2000, 2000, 256, Pattern::Runs},
    {"LargeInterlaced", 2000, 2000, 16, Pattern::Noise, true},
};
INSTANTIATE_TEST_SUITE_P(Encoder, GiflibEncoded, testing::ValuesIn(kEncoded),
                         [](const auto& row) { return std::string(row.param.name); });

// Streams written code by code.
struct StreamCase {
    const char* name;
    int width, height;
    int colours;
    // Literal codes must cover every palette index, so 16 colours need at least 4. GIF streams
    // begin with codes one bit wider than this: 9 bits for a value of 8, even with two colours.
    unsigned minCodeSize;
    Pattern pattern;
    // When set, the encoder does not clear the dictionary as soon as it is full.
    bool deferredClear;
    bool interlaced = false;
};

void PrintTo(const StreamCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class HandWritten : public testing::TestWithParam<StreamCase> {};

TEST_P(HandWritten, EveryPixelMatchesGiflib) {
    const StreamCase& c = GetParam();
    test_support::TempFolder dir("rastron-test");
    RawGif gif;
    gif.width = c.width;
    gif.height = c.height;
    gif.colours = DistinctColours(c.colours);
    gif.minCodeSize = c.minCodeSize;
    gif.interlaced = c.interlaced;
    std::vector<uint8_t> pixels = MakePixels(c.width, c.height, c.colours, c.pattern, 7);
    // An interlaced stream carries the rows in pass order.
    std::vector<uint8_t> stream;
    // First row and row step of the four interlace passes. For height 301 they carry 38, 38, 75
    // and 150 rows, which makes each row appear exactly once.
    const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < (c.interlaced ? 4 : 1); ++p)
        for (int y = c.interlaced ? first[p] : 0; y < c.height; y += c.interlaced ? step[p] : 1)
            stream.insert(stream.end(), pixels.begin() + long(y) * c.width,
                          pixels.begin() + long(y + 1) * c.width);
    // The code size must be the same here, in the encoder and in the file header, because the
    // width of the codes and the place of the clear code follow from it.
    gif.data = PackCodes(c.minCodeSize, EncodeLzw(c.minCodeSize, stream, c.deferredClear));
    std::string path = dir.Write("stream.gif", BuildGif(gif));
    auto expected = DecodeWithGiflib(path);
    ASSERT_TRUE(expected.has_value());
    auto actual = DecodeWithRastron(path);
    ASSERT_TRUE(actual.has_value());
    ExpectSameColours(*expected, *actual);
}

// A GIF dictionary ends at 4096 codes of 12 bits. Noise adds an entry with almost every code, so
// it is full long before the 120000 pixels of the first case are used up.
const StreamCase kStreams[] = {
    // The dictionary fills and the encoder goes on with it frozen.
    {"DeferredClearNoise", 400, 300, 256, 8, Pattern::Noise, true},
    {"DeferredClearRuns", 800, 600, 16, 4, Pattern::Runs, true},
    {"DeferredClearInterlaced", 300, 301, 256, 8, Pattern::Noise, true, true},
    // Wider codes than the palette needs: literals above the colour count
    // never occur, but the code sizes start high.
    {"MinCodeSize8TwoColours", 200, 100, 2, 8, Pattern::Noise, false},
    {"MinCodeSize2FourColours", 200, 100, 4, 2, Pattern::Gradient, false},
};
INSTANTIATE_TEST_SUITE_P(Streams, HandWritten, testing::ValuesIn(kStreams),
                         [](const auto& row) { return std::string(row.param.name); });

// The shared GIF test suite, when the checkout has it beside the repository.
TEST(GifTestSuite, EveryFileMatchesGiflib) {
    std::filesystem::path dir =
        std::filesystem::path(PELLIX_SOURCE_DIR) / ".." / "shared" / "corpus" / "gif-test-suite";
    // A checkout without the suite skips the test instead of failing it.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no GIF test suite at " << dir;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".gif") continue;
        // Adds the file name to failures reported during this round of the loop.
        SCOPED_TRACE(entry.path().filename().string());
        auto expected = DecodeWithGiflib(entry.path().string());
        // RASTRON runs before giflib's result is looked at, so a crash on a file that giflib
        // refuses still shows up.
        auto actual = DecodeWithRastron(entry.path().string());
        if (!expected) {
            continue;  // giflib refuses it; RASTRON only has to survive
        }
        ASSERT_TRUE(actual.has_value());
        ExpectSameColours(*expected, *actual);
        ++files;
    }
    // Counts compared files only, so a folder without a usable GIF fails instead of passing with
    // nothing checked.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace rastron_test
