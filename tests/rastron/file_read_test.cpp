// How RASTRON reads its file: only a regular file (a FIFO is refused without
// waiting for a writer), read rather than mapped (a file that shrinks while
// it is read must not fault), and only as far as the first image needs,
// which must decode exactly as the whole file does wherever the reads end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <random>
#include <thread>

#include "gif_test_support.h"
#include "rastron/rastron.h"
#include "support/temp_folder.h"

namespace rastron_test {
namespace {

// A frame of w x h pixels of random indexes below colours: such data hardly
// compresses, so the file is about as long as the frame has pixels.
GifFrame NoiseFrame(int w, int h, int colours, unsigned seed) {
    std::mt19937 random(seed);
    GifFrame frame;
    frame.width = w;
    frame.height = h;
    frame.pixels.resize(size_t(w) * h);
    for (uint8_t& p : frame.pixels) p = uint8_t(random() % unsigned(colours));
    return frame;
}

RgbImage ExpectedImage(const GifFrame& frame, const std::vector<Rgb>& colours) {
    RgbImage image;
    image.width = frame.width;
    image.height = frame.height;
    for (uint8_t p : frame.pixels) image.pixels.push_back(colours[p]);
    return image;
}

struct FileCase {
    const char* name;
    int width;
    int height;
    int frames;
    size_t tailBytes;  // bytes of a cut-off image after the file's trailer
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class LargeGifFile : public testing::TestWithParam<FileCase> {};

TEST_P(LargeGifFile, DecodesAsTheWholeFileWhereverTheReadsEnd) {
    const FileCase& c = GetParam();
    GifPicture picture;
    picture.screenWidth = c.width;
    picture.screenHeight = c.height;
    picture.globalColours = DistinctColours(256);
    for (int i = 0; i < c.frames; ++i)
        picture.frames.push_back(NoiseFrame(c.width, c.height, 256, unsigned(i + 1)));
    test_support::TempFolder dir("rastron-test");
    std::string path = dir.PathOf("big.gif").string();
    ASSERT_TRUE(WriteGifWithGiflib(path, picture));
    if (c.tailBytes > 0) {
        // A second image that the file ends inside of: the first one is
        // whole, and nothing after it may change the result.
        Bytes bytes = ReadBytes(path);
        bytes.pop_back();  // the trailer
        bytes.insert(bytes.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 8});
        for (size_t i = 0; i < c.tailBytes; ++i) bytes.push_back(i % 256 == 0 ? 255 : uint8_t(i));
        path = dir.Write("cut.gif", bytes);
    }
    std::optional<RgbImage> image = DecodeWithRastron(path);
    ASSERT_TRUE(image);
    RgbImage expected = ExpectedImage(picture.frames[0], picture.globalColours);
    EXPECT_EQ(image->width, expected.width);
    EXPECT_EQ(image->height, expected.height);
    EXPECT_TRUE(image->pixels == expected.pixels);
}

// The first read is 256 KB and each later one doubles what is held, so the
// sizes put the first image's end in the first, the second and a later read.
const FileCase kFileCases[] = {
    {"FirstImageInTheFirstRead", 400, 400, 1, 0},
    {"FirstImageInTheSecondRead", 600, 600, 1, 0},
    {"FirstImageAfterSeveralReads", 1000, 1000, 1, 0},
    {"AnimationReadToItsFirstFrame", 700, 700, 8, 0},
    {"FileCutInsideTheSecondImage", 500, 500, 1, 3 * 1024 * 1024},
};
INSTANTIATE_TEST_SUITE_P(Sizes, LargeGifFile, testing::ValuesIn(kFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Another thread cuts the file short and writes it back, over and over,
// while RASTRON reads it: each conversion gives a picture or nothing, and
// the process never takes a fault on a page the file lost.
TEST(GifFileRead, FileThatShrinksWhileReadNeverFaults) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GifPicture picture;
    picture.screenWidth = 1000;
    picture.screenHeight = 1000;
    picture.globalColours = DistinctColours(256);
    picture.frames.push_back(NoiseFrame(1000, 1000, 256, 7));
    test_support::TempFolder dir("rastron-test");
    std::string path = dir.PathOf("shrinking.gif").string();
    ASSERT_TRUE(WriteGifWithGiflib(path, picture));
    const Bytes bytes = ReadBytes(path);
    ASSERT_GE(bytes.size(), 512u * 1024);
    EXPECT_EXIT(
        {
            int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd < 0) std::_Exit(3);
            std::atomic<bool> stop{false};
            std::thread cutter([&] {
                while (!stop.load()) {
                    if (::ftruncate(fd, off_t(bytes.size() / 8)) != 0) break;
                    if (::pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size())) break;
                }
            });
            for (int i = 0; i < 200; ++i) std::free(RASTRON(path.c_str()));
            stop = true;
            cutter.join();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A FIFO without a writer would block a plain open until one came; the
// conversion refuses it at once. A watchdog turns a wait into a failure.
TEST(GifFileRead, FifoIsRefusedWithoutWaiting) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test_support::TempFolder dir("rastron-test");
    std::string path = dir.PathOf("fifo.gif").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_EXIT(
        {
            ::alarm(30);
            void* bmp = RASTRON(path.c_str());
            std::_Exit(bmp == nullptr && RASTRON("/dev/zero") == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rastron_test
