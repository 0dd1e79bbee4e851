// Loading the local pictures of a page: GIF files through RASTRON, BMP files
// from the disk, remote pictures left alone, and pictures whose file cannot
// be loaded left without a bitmap (so the alt text shows and the picture
// pass can try again).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "image/bmp_builder.h"

namespace {

// The tests only read from this folder; whatever they write goes into the fixture's own m_dir.
const std::string kSite = std::string(PELLIX_SOURCE_DIR) + "/examples/site";

// Each test gets a new fixture object, so it starts with an empty folder and a document that holds
// no pictures from another test.
class PictureLoaderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellix-forms-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the buffer it is given, so pattern holds
        // the real folder name only after this call and m_dir must be set from it afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        // With an error_code argument remove_all reports a failure there instead of throwing, so
        // cleaning up cannot end the test run.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // loader finds the whole file. A folder within name must already exist, as no stream creates
    // one.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    }
    void WriteBmp(const std::string& name, int width, int height) {
        image_test::BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = 8;
        spec.colours = {0x000000, 0xFF0000};
        // Every pixel is index 1, which picks the second colour, 0xFF0000. A 6 by 4 picture passes
        // 24 such indexes.
        spec.pixelData = image_test::PackRows(std::vector<uint32_t>(size_t(width * height), 1), width, height, 8, false);
        const image_test::Bytes bytes = image_test::BuildBmp(spec);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Parses html and loads its pictures as the page m_dir/page.htm.
    int Load(const std::string& html) {
        ParseDocument(m_document, html.data(), html.size());
        // page.htm itself is never written: its URL only supplies the folder against which each
        // src is resolved. The result is the number of pictures that loaded.
        return LoadLocalPictures(m_document, "file://" + m_dir + "/page.htm");
    }
    // Counts from 0 in page order. n must be below the number of pictures, as the walk does not
    // check for the end of the list.
    HtmlImage& Image(int n) {
        HtmlImage* image = m_document.imageHead;
        while (n-- > 0) image = image->next;
        return *image;
    }

    std::string m_dir;
    DocumentContent m_document;
};

TEST_F(PictureLoaderTest, LocalGifAndBmpGetTheirBitmaps) {
    std::filesystem::copy_file(kSite + "/pictures/logo.gif", m_dir + "/logo.gif");
    // The all-capitals extension is deliberate: .BMP loads, while the mixed-case logo.Gif among
    // the failure cases is refused.
    WriteBmp("red.BMP", 6, 4);
    EXPECT_EQ(Load("<img src=logo.gif alt=L><img src=red.BMP>"), 2);
    ASSERT_TRUE(Image(0).bitmap);
    EXPECT_GT(Image(0).bitmap->Width(), 0);
    EXPECT_EQ(Image(0).localFile, m_dir + "/logo.gif");
    ASSERT_TRUE(Image(1).bitmap);
    EXPECT_EQ(Image(1).bitmap->Width(), 6);
    EXPECT_EQ(Image(1).bitmap->Height(), 4);
    EXPECT_EQ(Image(1).localFile, m_dir + "/red.BMP");
}

TEST_F(PictureLoaderTest, RelativePathsAreResolvedAndNormalised) {
    std::filesystem::create_directory(m_dir + "/pics");
    WriteBmp("pics/a.bmp", 2, 2);
    EXPECT_EQ(Load("<img src=\"./pics/../pics/a.bmp\">"), 1);
    EXPECT_EQ(Image(0).localFile, m_dir + "/pics/a.bmp");
}

struct FailureCase {
    const char* name;
    const char* src;
    const char* contents;  // written to the file src names, null: no file
    PictureLoadResult result;
    // True in every Failed row, even when no file exists: a set localFile means the src named a
    // local file of a loadable type, not that the file was found.
    bool localFileSet;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

const FailureCase kFailures[] = {
    {"MissingGif", "missing.gif", nullptr, PictureLoadResult::Failed, true},
    {"MissingBmp", "missing.bmp", nullptr, PictureLoadResult::Failed, true},
    {"BmpThatIsNoBmp", "text.bmp", "plain text, no BM signature", PictureLoadResult::Failed, true},
    {"GifThatDoesNotConvert", "broken.gif", "GIF89a\x01", PictureLoadResult::Failed, true},
    {"RemotePicture", "http://example.org/a.gif", nullptr, PictureLoadResult::NotLocal, false},
    {"NeitherGifNorBmp", "photo.jpg", "jpeg bytes", PictureLoadResult::NotLoadable, false},
    {"OtherLetterCase", "logo.Gif", "GIF89a", PictureLoadResult::NotLoadable, false},
};

// The base fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class PictureFailureTest : public PictureLoaderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PictureFailureTest, NoBitmap) {
    const FailureCase& c = GetParam();
    if (c.contents != nullptr) Write(c.src, c.contents);
    ParseDocument(m_document, ("<img src=\"" + std::string(c.src) + "\">").c_str(), 13 + std::string(c.src).size());
    ASSERT_NE(m_document.imageHead, nullptr);
    HtmlImage& image = *m_document.imageHead;
    EXPECT_EQ(LoadLocalPicture(image, "file://" + m_dir + "/page.htm"), c.result);
    EXPECT_EQ(image.bitmap, nullptr) << "no empty picture object is kept";
    EXPECT_EQ(image.localFile.has_value(), c.localFileSet);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& row) { return std::string(row.param.name); });

TEST_F(PictureLoaderTest, ARetryLoadsAPictureThatAppearedLater) {
    EXPECT_EQ(Load("<img src=late.bmp>"), 0);
    EXPECT_EQ(Image(0).bitmap, nullptr);
    WriteBmp("late.bmp", 3, 3);
    // The retry uses the same picture entry without parsing again, so the earlier failure must
    // leave nothing behind that blocks a later load.
    EXPECT_EQ(LoadLocalPicture(Image(0), "file://" + m_dir + "/page.htm"), PictureLoadResult::Loaded);
    ASSERT_TRUE(Image(0).bitmap);
    EXPECT_EQ(Image(0).bitmap->Width(), 3);
}

TEST_F(PictureLoaderTest, ExampleSitePictures) {
    // The demo page: two local pictures load, the missing one does not.
    std::ifstream in(kSite + "/pictures.htm", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParseDocument(m_document, html.data(), html.size());
    EXPECT_EQ(LoadLocalPictures(m_document, "file://" + kSite + "/pictures.htm"), 3);
    int withBitmap = 0, without = 0;
    // The conditional yields one of the two counters itself, so the increment lands on that one.
    for (HtmlImage* image = m_document.imageHead; image; image = image->next) (image->bitmap ? withBitmap : without)++;
    EXPECT_EQ(withBitmap, 3);
    EXPECT_EQ(without, 1);
}

}  // namespace
