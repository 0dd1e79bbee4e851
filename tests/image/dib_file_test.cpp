// The picture class: loads from files and memory images, colour counts, the
// shared palette rules, drawing, and files that claim more than they hold.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>

#include "bmp_builder.h"
#include "image/dib_file.h"
#include "recording_dc.h"
#include "support/temp_folder.h"

namespace image_test {
namespace {

void* MallocCopy(const Bytes& b) {
    void* p = std::malloc(b.size() + 100);
    std::memcpy(p, b.data(), b.size());
    std::memset(static_cast<uint8_t*>(p) + b.size(), 0, 100);
    return p;
}

BmpSpec EightBit(int w, int h, std::vector<uint32_t> colours) {
    BmpSpec s;
    s.width = w;
    s.height = h;
    s.bits = 8;
    s.colours = std::move(colours);
    std::vector<uint32_t> v(size_t(w) * h);
    for (size_t i = 0; i < v.size(); ++i) v[i] = uint32_t(i % s.colours.size());
    s.pixelData = PackRows(v, w, h, 8, false);
    return s;
}

TEST(DibFileLoad, MemoryImageOfTwoColoursCountsTwo) {
    BmpSpec s;
    s.width = 5;
    s.height = 3;
    s.bits = 1;
    s.colours = {0x000000, 0xFFFFFF};
    s.pixelData = PackRows(std::vector<uint32_t>(15, 1), 5, 3, 1, false);
    Bytes bmp = BuildBmp(s);
    bmp[46] = 77;  // colours used says something else: it does not count
    DibFile picture;
    EXPECT_EQ(picture.LoadFromMemoryImage(MallocCopy(bmp)), 1);
    EXPECT_EQ(picture.ColourCount(), 2u);
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 3);
    EXPECT_EQ(picture.colourLimit, (bmp.size() - 54) / 4);
    EXPECT_EQ(picture.fileHeader.pixelOffset, 62u);
}

TEST(DibFileLoad, NullImageReturnsZero) {
    DibFile picture;
    EXPECT_EQ(picture.LoadFromMemoryImage(nullptr), 0);
    EXPECT_FALSE(picture.HasDib());
}

TEST(DibFileLoad, NotABmpIsFreedAndFails) {
    DibFile picture;
    Bytes junk(100, 'x');
    EXPECT_EQ(picture.LoadFromMemoryImage(MallocCopy(junk)), 0);  // the leak checker sees the free
    EXPECT_FALSE(picture.HasDib());
}

TEST(DibFileLoad, ShortFileCountsTheColoursItHolds) {
    // Pixel rows claimed at 54 + 4 x 256, but the file stops after 10 entries.
    Bytes bmp = BuildBmp(EightBit(4, 4, std::vector<uint32_t>(256, 0x123456)));
    bmp.resize(54 + 40);
    std::istringstream stream(std::string(bmp.begin(), bmp.end()));
    DibFile picture;
    ASSERT_EQ(picture.LoadFromStream(stream), 1);
    EXPECT_EQ(picture.ColourCount(), 10u);
}

TEST(DibFileLoad, SecondLoadReleasesTheFirst) {
    DibFile picture;
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(BuildBmp(EightBit(3, 3, {1, 2, 3})))), 1);
    DibImage sharer = picture;  // a second user of the first record
    EXPECT_EQ(picture.Data().useCount, 2);
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(BuildBmp(EightBit(7, 2, {1, 2})))), 1);
    EXPECT_EQ(picture.Width(), 7);
    EXPECT_EQ(picture.Data().useCount, 1);
    EXPECT_EQ(sharer.Width(), 3);  // the other user keeps the first picture
    EXPECT_EQ(sharer.Data().useCount, 1);
}

TEST(DibFileLoad, FailedStreamAndMissingFile) {
    DibFile picture;
    EXPECT_EQ(picture.LoadFromPath("/nonexistent/picture.bmp"), 0);
    std::istringstream empty;
    empty.setstate(std::ios::failbit);
    EXPECT_EQ(picture.LoadFromStream(empty), 0);
}

TEST(DibFileLoad, HeaderSizesOfTheBaseClass) {
    DibImage empty;
    EXPECT_EQ(empty.ColourCount(), 0u);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 0);
    std::istringstream s("BM");
    EXPECT_EQ(empty.LoadFromStream(s), 0);
}

using test_support::TempFolder;

// A 64 x 64 picture at the start of a sparse file of 256 MB: only the
// picture's bytes are read, by path and by stream alike.
TEST(DibFileLoad, ReadsOnlyAsFarAsTheHeadersSay) {
    const Bytes bmp = BuildBmp(EightBit(64, 64, {1, 2, 3}));
    const size_t dibBytes = bmp.size() - 14;
    TempFolder dir("pellix-dib");
    const std::string path = dir.Write("sparse.bmp", bmp);
    ASSERT_EQ(truncate(path.c_str(), off_t(256) << 20), 0);
    DibFile picture;
    ASSERT_EQ(picture.LoadFromPath(path), 1);
    EXPECT_EQ(picture.Dib().size(), dibBytes);
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.ColourCount(), 3u);

    Bytes padded = bmp;
    padded.resize(bmp.size() + 5000, 0xAB);
    std::istringstream stream(std::string(padded.begin(), padded.end()));
    ASSERT_EQ(picture.LoadFromStream(stream), 1);
    EXPECT_EQ(picture.Dib().size(), dibBytes);

    // Headers that reach past what any picture within the draw limit needs
    // (rows said to start 4 GB into the file) are refused.
    Bytes far = bmp;
    const uint32_t offset = 0xF0000000u;
    std::memcpy(&far[10], &offset, 4);
    ASSERT_EQ(truncate(dir.Write("far.bmp", far).c_str(), off_t(4) << 30), 0);
    EXPECT_EQ(picture.LoadFromPath(dir.PathOf("far.bmp").string()), 0);
    EXPECT_FALSE(picture.HasDib());
}

TEST(DibFileLoad, FifoAndDeviceFailAtOnce) {
    TempFolder dir("pellix-dib");
    const std::string fifo = dir.PathOf("fifo.bmp").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DibFile picture;
    EXPECT_EQ(picture.LoadFromPath(fifo), 0);  // does not wait for a writer
    EXPECT_EQ(picture.LoadFromPath("/dev/zero"), 0);
    EXPECT_EQ(picture.LoadFromPath(dir.Path().string()), 0);
}

// --- The shared palette ---

struct RealizeStep {
    std::vector<uint32_t> colours;  // the picture's table
    uint16_t usedAfter;
    size_t entriesAfter;
};
struct RealizeCase {
    const char* name;
    std::vector<RealizeStep> steps;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const RealizeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}
class Realize : public testing::TestWithParam<RealizeCase> {};
TEST_P(Realize, SharedPaletteTakesEachPicturesColoursUpTo256) {
    SharedPalette palette;
    std::vector<DibFile> pictures(GetParam().steps.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const RealizeStep& step = GetParam().steps[i];
        ASSERT_EQ(pictures[i].LoadFromMemoryImage(MallocCopy(BuildBmp(EightBit(2, 2, step.colours)))), 1);
        pictures[i].RealizeColours(palette);
        EXPECT_TRUE(palette.exists);
        EXPECT_EQ(palette.sharedPaletteUsed, step.usedAfter) << "step " << i;
        EXPECT_EQ(palette.entries.size(), step.entriesAfter) << "step " << i;
        EXPECT_EQ(pictures[i].Data().palette, &palette);
    }
}
std::vector<uint32_t> Range(uint32_t from, uint32_t n) {
    std::vector<uint32_t> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(from + i);
    return v;
}
const RealizeCase kRealize[] = {
    // The first picture makes a palette as long as its table, distinct colours first.
    {"FirstWithRepeats", {{{1, 2, 1, 2}, 2, 4}}},
    // Later pictures add their distinct colours, even ones already present.
    {"SecondAddsAgain", {{{1, 2}, 2, 2}, {{2, 3, 3}, 4, 4}}},
    {"StopsAt256", {{Range(0, 200), 200, 200}, {Range(0, 100), 256, 256}, {{5}, 256, 256}}},
};
INSTANTIATE_TEST_SUITE_P(Pictures, Realize, testing::ValuesIn(kRealize),
                         [](const auto& row) { return std::string(row.param.name); });

// --- Drawing ---

TEST(DibFileDraw, BuildsOnceAndAgainOnRebuild) {
    DibFile picture;
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(BuildBmp(EightBit(6, 4, {0xFF0000, 0x00FF00})))), 1);
    RecordingDc dc;
    SharedPalette palette;
    picture.Draw(dc, palette, 0, 0, 10, 20, 0, 0, RasterOp::SrcCopy, false);
    picture.Draw(dc, palette, 0, 0, 10, 20, 0, 0, RasterOp::SrcCopy, false);
    EXPECT_EQ(dc.made.size(), 1u);
    picture.Draw(dc, palette, 1, 2, 30, 40, 3, 1, RasterOp::SrcCopy, true);
    EXPECT_EQ(dc.made.size(), 2u);
    ASSERT_EQ(dc.blits.size(), 3u);
    EXPECT_EQ(dc.blits[0].width, 6);
    EXPECT_EQ(dc.blits[0].height, 4);
    EXPECT_EQ(dc.blits[0].dstX, 10);
    EXPECT_EQ(dc.blits[2].srcX, 1);
    EXPECT_EQ(dc.blits[2].width, 3);
    EXPECT_EQ(dc.lastPixels[0], 0xFFFF0000u);  // each picture in its own colours
    EXPECT_EQ(palette.sharedPaletteUsed, 2);
}

TEST(DibFileDraw, EmptyPictureDrawsNothing) {
    DibFile picture;
    RecordingDc dc;
    SharedPalette palette;
    picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    EXPECT_TRUE(dc.blits.empty());
}

// A file that claims more than it holds shows what it holds.
TEST(DibFileDraw, CutFileShowsTheRowsItHolds) {
    BmpSpec s = EightBit(4, 4, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF});
    Bytes bmp = BuildBmp(s);
    bmp.resize(bmp.size() - 8);  // the two top rows are gone
    DibFile picture;
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(bmp), bmp.size()), 1);
    RecordingDc dc;
    SharedPalette palette;
    picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, false);
    ASSERT_EQ(dc.lastPixels.size(), 16u);
    EXPECT_EQ(dc.lastPixels[0], 0u);            // top row: not held
    EXPECT_EQ(dc.lastPixels[15], 0xFFFFFFFFu);  // bottom row, last pixel: index 3
}

TEST(DibFileDraw, TruncatedAtEveryByteNeverReadsPast) {
    std::vector<Bytes> files;
    files.push_back(BuildBmp(EightBit(5, 3, {1, 2, 3})));
    BmpSpec rle;
    rle.width = 8;
    rle.height = 2;
    rle.bits = 8;
    rle.compression = Compression::Rle8;
    rle.colours = {1, 2};
    rle.pixelData = {4, 1, 0, 3, 1, 0, 1, 0, 0, 0, 0, 2, 3, 0, 2, 1, 0, 1};
    files.push_back(BuildBmp(rle));
    BmpSpec v5;
    v5.headerSize = 124;
    v5.width = 3;
    v5.height = 2;
    v5.bits = 32;
    v5.compression = Compression::BitFields;
    v5.masks[0] = 0xFF0000;
    v5.masks[1] = 0xFF00;
    v5.masks[2] = 0xFF;
    v5.masks[3] = 0xFF000000u;
    v5.pixelData = PackRows(std::vector<uint32_t>(6, 0x80112233), 3, 2, 32, false);
    files.push_back(BuildBmp(v5));
    for (const Bytes& full : files) {
        for (size_t n = 0; n <= full.size(); ++n) {
            // An exactly sized block, so the sanitizer sees any read past it.
            uint8_t* block = static_cast<uint8_t*>(std::malloc(n ? n : 1));
            std::memcpy(block, full.data(), n);
            DibFile picture;
            picture.LoadFromMemoryImage(block, n);
            RecordingDc dc;
            SharedPalette palette;
            picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, false);
        }
    }
}

TEST(DibFileDraw, HugeClaimsDrawNothing) {
    BmpSpec s = EightBit(2, 2, {1, 2});
    Bytes bmp = BuildBmp(s);
    const uint32_t huge = 100000;
    std::memcpy(&bmp[18], &huge, 4);
    std::memcpy(&bmp[22], &huge, 4);
    DibFile picture;
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(bmp)), 1);
    RecordingDc dc;
    SharedPalette palette;
    picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, false);
    EXPECT_TRUE(dc.made.empty());
}

// The DIB decode asks for 256 MB at once for a picture of the draw limit;
// without that memory the picture is not drawn, and nothing is thrown.
#if defined(__SANITIZE_ADDRESS__)
#define PELLIX_NO_ADDRESS_LIMIT 1  // the sanitizer's allocator aborts instead of failing
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIX_NO_ADDRESS_LIMIT 1
#endif
#endif
TEST(DibFileDraw, NoMemoryForThePixelsDrawsNothing) {
#ifdef PELLIX_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "the address-space limit does not apply under the sanitizer";
#else
    BmpSpec s;
    s.width = 8192;
    s.height = 8192;
    s.bits = 1;
    s.colours = {0, 0xFFFFFF};
    const Bytes bmp = BuildBmp(s);  // headers only: the rows are not held
    DibFile picture;
    ASSERT_EQ(picture.LoadFromMemoryImage(MallocCopy(bmp), bmp.size() + 100), 1);
    RecordingDc dc;
    SharedPalette palette;
    // Room for 64 MB more than the process holds now.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    struct rlimit tight = old;
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(64) << 20);
    if (old.rlim_cur != RLIM_INFINITY && old.rlim_cur < tight.rlim_cur) tight.rlim_cur = old.rlim_cur;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    bool threw = false;
    try {
        picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    setrlimit(RLIMIT_AS, &old);
    EXPECT_FALSE(threw);
    EXPECT_TRUE(dc.made.empty());
    EXPECT_TRUE(dc.blits.empty());
#endif
}

}  // namespace
}  // namespace image_test
