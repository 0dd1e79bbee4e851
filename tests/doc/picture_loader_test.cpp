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

#include <sys/stat.h>
#include <unistd.h>

#include "app/settings.h"
#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "image/bmp_builder.h"
#include "image/recording_dc.h"
#include "support/files.h"
#include "support/open_page.h"
#include "support/temp_folder.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

const std::string kSite = std::string(PELLIX_SOURCE_DIR) + "/examples/site";

class PictureLoaderTest : public TempDirTest {
protected:
    // The page opened as the program opens it from this folder, laid out on dc.
    OpenPageOptions PageIn(DeviceContext& dc) const {
        OpenPageOptions options;
        options.screen = &dc;
        options.folder = m_dir;
        options.url = "file://" + m_dir + "/page.htm";
        return options;
    }

    void Write(const std::string& name, const std::string& bytes) { WriteFile(name, bytes); }
    void WriteBmp(const std::string& name, int width, int height) {
        image_test::BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = 8;
        spec.colours = {0x000000, 0xFF0000};
        spec.pixelData =
            image_test::PackRows(std::vector<uint32_t>(size_t(width * height), 1), width, height, 8, false);
        const image_test::Bytes bytes = image_test::BuildBmp(spec);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // A BMP of width x height at one bit per pixel whose file stops after
    // its colour table: a few bytes on disk that decode to a picture of
    // that size (the rows it does not hold stay empty).
    void WriteBmpHeader(const std::string& name, int width, int height) {
        image_test::BmpSpec spec;
        spec.width = width;
        spec.height = height;
        spec.bits = 1;
        spec.colours = {0x000000, 0xFFFFFF};
        const image_test::Bytes bytes = image_test::BuildBmp(spec);
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    // A GIF of width x height whose LZW data ends after a clear code and one
    // pixel (the decoder fills the rest with colour 0): a few bytes on disk.
    void WriteGif(const std::string& name, unsigned width, unsigned height) {
        auto le16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
        Write(name, "GIF89a" + le16(width) + le16(height) + std::string("\x80\0\0", 3) +
                        std::string("\0\0\0\xFF\xFF\xFF", 6) + "\x2C" + le16(0) + le16(0) + le16(width) +
                        le16(height) + std::string("\0\x02\x02\x44\x01\0;", 8));
    }

    // Parses html and loads its pictures as the page m_dir/page.htm.
    int Load(const std::string& html) {
        ParseDocument(m_document, html.data(), html.size());
        return LoadLocalPictures(m_document, "file://" + m_dir + "/page.htm");
    }
    HtmlImage& Image(int n) {
        HtmlImage* image = m_document.imageHead;
        while (n-- > 0) image = image->next;
        return *image;
    }

    DocumentContent m_document;
};

// The pictures of a page one by one: the result of each and whether it
// shares the first picture's bitmap.
std::vector<PictureLoadResult> LoadEach(DocumentContent& document, const std::string& pageUrl) {
    std::vector<PictureLoadResult> results;
    for (HtmlImage* image = document.imageHead; image; image = image->next)
        results.push_back(LoadLocalPicture(*image, pageUrl, document.pictures));
    return results;
}

TEST_F(PictureLoaderTest, LocalGifAndBmpGetTheirBitmaps) {
    std::filesystem::copy_file(kSite + "/pictures/logo.gif", m_dir + "/logo.gif");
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

// A picture's src names its file: "$" and "!" are part of the name.
TEST_F(PictureLoaderTest, NamesWithDollarAndBangLoadTheirOwnFiles) {
    std::filesystem::copy_file(kSite + "/pictures/logo.gif", m_dir + "/a$b.gif");
    std::filesystem::copy_file(kSite + "/pictures/logo.gif", m_dir + "/bang!.gif");
    EXPECT_EQ(Load("<img src=a$b.gif><img src=bang!.gif>"), 2);
    EXPECT_EQ(Image(0).localFile, m_dir + "/a$b.gif");
    EXPECT_EQ(Image(1).localFile, m_dir + "/bang!.gif");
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
    bool localFileSet;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

const FailureCase kFailures[] = {
    {"MissingGif", "missing.gif", nullptr, PictureLoadResult::Failed, true},
    {"MissingBmp", "missing.bmp", nullptr, PictureLoadResult::Failed, true},
    {"BmpThatIsNoBmp", "text.bmp", "plain text, no BM signature", PictureLoadResult::Failed, true},
    {"GifThatDoesNotConvert", "broken.gif", "GIF89a\x01", PictureLoadResult::Failed, true},
    {"RemotePicture", "http://example.org/a.gif", nullptr, PictureLoadResult::NotLocal, false},
    {"JpegThatIsNoJpeg", "photo.jpg", "jpeg bytes", PictureLoadResult::Failed, true},
    {"PngThatIsAGif", "logo.png", "GIF89a\x02\x00\x02\x00\x00\x00\x00\x2c", PictureLoadResult::Failed, true},
    {"NoPictureKind", "photo.tif", "tiff bytes", PictureLoadResult::NotLoadable, false},
    {"PngNotAtTheEnd", "logo.png.txt", "text", PictureLoadResult::NotLoadable, false},
    {"OtherLetterCase", "logo.Gif", "GIF89a", PictureLoadResult::NotLoadable, false},
};

class PictureFailureTest : public PictureLoaderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PictureFailureTest, NoBitmap) {
    const FailureCase& c = GetParam();
    if (c.contents != nullptr) Write(c.src, c.contents);
    ParseDocument(m_document, ("<img src=\"" + std::string(c.src) + "\">").c_str(),
                  13 + std::string(c.src).size());
    ASSERT_NE(m_document.imageHead, nullptr);
    HtmlImage& image = *m_document.imageHead;
    EXPECT_EQ(LoadLocalPicture(image, "file://" + m_dir + "/page.htm", m_document.pictures), c.result);
    EXPECT_EQ(image.bitmap, nullptr) << "no empty picture object is kept";
    EXPECT_EQ(image.localFile.has_value(), c.localFileSet);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& row) {
                             return std::string(row.param.name);
                         });

// PNG and JPEG pictures by the ending of their name in any letter case;
// one whose data is damaged gets no bitmap, so its alt text is shown.
TEST_F(PictureLoaderTest, PngAndJpegPicturesLoadAndABrokenOneShowsItsAlt) {
    const std::string fixtures = std::string(PELLIX_SOURCE_DIR) + "/tests/image/fixtures/";
    for (const char* name : {"rgba.png", "rgb.jpg", "idat_crc_mismatch.png"})
        std::filesystem::copy_file(fixtures + name, m_dir + "/" + name);
    std::filesystem::copy_file(fixtures + "rgb.png", m_dir + "/UP.PNG");
    std::filesystem::copy_file(fixtures + "progressive.jpg", m_dir + "/p.JpeG");
    EXPECT_EQ(Load("<img src=rgba.png><img src=rgb.jpg><img src=UP.PNG><img src=p.JpeG>"
                   "<img src=idat_crc_mismatch.png alt=Broken>"),
              4);
    EXPECT_EQ(Image(0).bitmap->Width(), 6);
    EXPECT_EQ(Image(1).bitmap->Width(), 16);
    EXPECT_EQ(Image(2).bitmap->Height(), 4);
    EXPECT_EQ(Image(3).bitmap->Height(), 8);
    EXPECT_EQ(Image(4).bitmap, nullptr);

    // The layout draws the alt text of the broken one in its place.
    image_test::RecordingDc dc;
    OpenPage page(
        "<img src=rgba.png><img src=rgb.jpg><img src=UP.PNG><img src=p.JpeG>"
        "<img src=corrupt.png alt=Broken>",
        PageIn(dc));
    PageView& view = page.View();
    view.OnPaint(dc, nullptr);
    bool altDrawn = false;
    for (const DrawRecord& r : dc.Records())
        altDrawn =
            altDrawn || (r.kind == DrawRecord::Kind::Text && r.text.find("Broken") != std::string::npos);
    EXPECT_TRUE(altDrawn);
    // The four pictures are drawn.
    EXPECT_EQ(dc.blits.size(), 4u);
}

TEST_F(PictureLoaderTest, APngOrJpegHeaderPastTheDrawLimitIsRefused) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // 100000 x 100000 by its IHDR (the CRC does not matter: the probe refuses first).
    Write("bomb.png", std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(100000) + be32(100000) +
                          std::string("\x08\x06\0\0\0", 5) + be32(0));
    Write("bomb.jpg",
          std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFD\xE8\xFD\xE8\x03", 12) + std::string(9, '\x11'));
    const std::vector<PictureLoadResult> expected(2, PictureLoadResult::Failed);
    ParseDocument(m_document, "<img src=bomb.png><img src=bomb.jpg>", 36);
    EXPECT_EQ(LoadEach(m_document, "file://" + m_dir + "/page.htm"), expected);
    EXPECT_FALSE(m_document.pictures.OverBudget());
}

TEST_F(PictureLoaderTest, ARetryLoadsAPictureThatAppearedLater) {
    EXPECT_EQ(Load("<img src=late.bmp>"), 0);
    EXPECT_EQ(Image(0).bitmap, nullptr);
    WriteBmp("late.bmp", 3, 3);
    EXPECT_EQ(LoadLocalPicture(Image(0), "file://" + m_dir + "/page.htm", m_document.pictures),
              PictureLoadResult::Loaded);
    ASSERT_TRUE(Image(0).bitmap);
    EXPECT_EQ(Image(0).bitmap->Width(), 3);
}

TEST_F(PictureLoaderTest, ExampleSitePictures) {
    // The demo page: two local pictures load, the missing one does not.
    const std::string html = test_support::ReadFile(kSite + "/pictures.htm");
    ParseDocument(m_document, html.data(), html.size());
    EXPECT_EQ(LoadLocalPictures(m_document, "file://" + kSite + "/pictures.htm"), 3);
    int withBitmap = 0, without = 0;
    for (HtmlImage* image = m_document.imageHead; image; image = image->next)
        (image->bitmap ? withBitmap : without)++;
    EXPECT_EQ(withBitmap, 3);
    EXPECT_EQ(without, 1);
}

TEST_F(PictureLoaderTest, PicturesOfOneFileAreDecodedOnceAndShared) {
    std::filesystem::copy_file(kSite + "/pictures/logo.gif", m_dir + "/logo.gif");
    WriteBmp("red.bmp", 6, 4);
    std::string html;
    for (int i = 0; i < 5; ++i) html += "<img src=red.bmp><img src=./logo.gif>";
    EXPECT_EQ(Load(html), 10);
    EXPECT_EQ(m_document.pictures.Files(), 2u);
    for (int i = 2; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Image(i).bitmap, Image(i % 2).bitmap) << "one DibFile per file";
    }
    // The budget is charged once per file: the DIB and the 32-bit device bitmap.
    EXPECT_EQ(
        m_document.pictures.Charged(),
        PictureCost(Image(0).bitmap->Dib().size(), 6, 4) +
            PictureCost(Image(1).bitmap->Dib().size(), Image(1).bitmap->Width(), Image(1).bitmap->Height()));
}

TEST_F(PictureLoaderTest, AFileThatChangedIsLoadedAgain) {
    WriteBmp("a.bmp", 3, 3);
    EXPECT_EQ(Load("<img src=a.bmp>"), 1);
    WriteBmp("a.bmp", 5, 2);  // another size on disk: another file
    EXPECT_EQ(LoadLocalPicture(Image(0), "file://" + m_dir + "/page.htm", m_document.pictures),
              PictureLoadResult::Loaded);
    EXPECT_EQ(Image(0).bitmap->Width(), 5);
}

TEST_F(PictureLoaderTest, PicturesAboveTheDrawLimitAreRefusedByTheirHeader) {
    // 1 Gpx in 35 bytes, and BMP headers past 64 Mpx: nothing is decoded.
    WriteGif("huge.gif", 32767, 32767);
    WriteBmpHeader("wide.bmp", 8193, 8192);
    WriteBmpHeader("empty.bmp", 0, 10);
    WriteGif("fits.gif", 300, 200);
    std::string html;
    for (int i = 0; i < 1000; ++i) html += "<img src=huge.gif>";
    html += "<img src=wide.bmp><img src=empty.bmp><img src=fits.gif>";
    ParseDocument(m_document, html.data(), html.size());
    const std::vector<PictureLoadResult> results = LoadEach(m_document, "file://" + m_dir + "/page.htm");
    for (size_t i = 0; i < 1002; ++i) ASSERT_EQ(results[i], PictureLoadResult::Failed) << i;
    EXPECT_EQ(results[1002], PictureLoadResult::Loaded);
    EXPECT_EQ(Image(0).bitmap, nullptr);
    EXPECT_EQ(Image(0).localFile, m_dir + "/huge.gif");
    EXPECT_FALSE(m_document.pictures.OverBudget()) << "a refused header is no budget matter";
    EXPECT_EQ(m_document.pictures.Files(), 4u) << "the refusal is remembered once for the thousand pictures";
}

TEST_F(PictureLoaderTest, PagePictureBudgetRefusesPicturesPastIt) {
    EXPECT_EQ(kPagePictureBudget, std::uint64_t(1) << 30);
    // Each of these holds 64 Mpx: 256 MB of device bitmap and a few bytes of
    // DIB, so the fourth file passes 1 GiB.
    std::string html;
    for (int i = 0; i < 5; ++i) {
        WriteBmpHeader("p" + std::to_string(i) + ".bmp", 8192, 8192);
        html += "<img src=p" + std::to_string(i) + ".bmp>";
    }
    html += "<img src=p0.bmp><img src=p3.bmp>";
    ParseDocument(m_document, html.data(), html.size());
    const std::vector<PictureLoadResult> results = LoadEach(m_document, "file://" + m_dir + "/page.htm");
    using R = PictureLoadResult;
    EXPECT_EQ(results, (std::vector<R>{R::Loaded, R::Loaded, R::Loaded, R::OverBudget, R::OverBudget,
                                       R::Loaded, R::OverBudget}));
    EXPECT_TRUE(m_document.pictures.OverBudget());
    EXPECT_LE(m_document.pictures.Charged(), kPagePictureBudget);
    EXPECT_EQ(Image(3).bitmap, nullptr);
    EXPECT_EQ(Image(5).bitmap, Image(0).bitmap) << "a file already shown costs nothing more";
    // A new page starts a new budget.
    FreeContent(m_document);
    EXPECT_FALSE(m_document.pictures.OverBudget());
    EXPECT_EQ(m_document.pictures.Charged(), 0u);
}

TEST_F(PictureLoaderTest, FifosAndDevicesFailAtOnce) {
    ASSERT_EQ(mkfifo((m_dir + "/fifo.gif").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((m_dir + "/fifo.bmp").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (m_dir + "/zero.gif").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", (m_dir + "/zero.bmp").c_str()), 0);
    std::filesystem::create_directory(m_dir + "/dir.bmp");
    const std::string html =
        "<img src=fifo.gif><img src=fifo.bmp><img src=zero.gif><img src=zero.bmp><img src=dir.bmp>";
    ParseDocument(m_document, html.data(), html.size());
    const std::vector<PictureLoadResult> results = LoadEach(m_document, "file://" + m_dir + "/page.htm");
    EXPECT_EQ(results, std::vector<PictureLoadResult>(5, PictureLoadResult::Failed));
    for (HtmlImage* image = m_document.imageHead; image; image = image->next)
        EXPECT_EQ(image->bitmap, nullptr);
}

// The page laid out on a device context that keeps every bitmap it makes.
TEST_F(PictureLoaderTest, ADeviceBitmapIsMadeOncePerFileAndPass) {
    WriteBmp("a.bmp", 4, 4);
    WriteBmp("b.bmp", 2, 2);
    const std::string html = "<img src=a.bmp><img src=b.bmp><img src=a.bmp><img src=a.bmp><img src=b.bmp>";
    EXPECT_EQ(Load(html), 5);
    image_test::RecordingDc dc;
    OpenPage page(html, PageIn(dc));
    PageView& view = page.View();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        dc.made.clear();
        dc.blits.clear();
        view.Layout().relayoutPending = true;
        view.OnPaint(dc, nullptr);
        EXPECT_EQ(dc.made.size(), 2u) << "a full pass makes each file's device bitmap again, once";
        EXPECT_EQ(dc.blits.size(), 5u);
    }
    dc.made.clear();
    view.Layout().relayoutPending = false;
    view.OnPaint(dc, nullptr);
    EXPECT_TRUE(dc.made.empty());
}

// Every name of one file, hard link or symbolic, is the one picture: decoded
// once, charged once.
TEST_F(PictureLoaderTest, HardLinksShareOnePictureEntry) {
    WriteBmp("a.bmp", 6, 4);
    ASSERT_EQ(link((m_dir + "/a.bmp").c_str(), (m_dir + "/b.bmp").c_str()), 0);
    ASSERT_EQ(symlink((m_dir + "/a.bmp").c_str(), (m_dir + "/c.bmp").c_str()), 0);
    EXPECT_EQ(Load("<img src=a.bmp><img src=b.bmp><img src=c.bmp>"), 3);
    EXPECT_EQ(m_document.pictures.Files(), 1u);
    EXPECT_EQ(Image(1).bitmap, Image(0).bitmap);
    EXPECT_EQ(Image(2).bitmap, Image(0).bitmap);
    EXPECT_EQ(Image(1).localFile, m_dir + "/b.bmp");
    EXPECT_EQ(m_document.pictures.Charged(), PictureCost(Image(0).bitmap->Dib().size(), 6, 4));
}

// Pictures whose headers claim 64 x 64 and whose data then fails (a PNG of
// nothing but its IHDR, and that with a wrong CRC; a JPEG of nothing but its
// frame header) are charged
// for the try: with room for two and a half tries, the third and later are
// refused for the budget without being decoded.
TEST_F(PictureLoaderTest, FailedDecodesAreChargedToTheBudget) {
    auto be32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(64) + be32(64) +
                            std::string("\x08\x02\0\0\0", 5) + be32(0);
    const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x40\x00\x40\x03", 12) +
                             std::string("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9);
    const std::uint64_t attempt = PictureCost(40 + 64 * 3 * 64, 64, 64);
    m_document.pictures = PagePictures(attempt * 5 / 2);
    std::string html;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "t" + std::to_string(i) + (i % 2 ? ".jpg" : ".png");
        Write(name, i % 2 ? jpeg : png);
        html += "<img src=" + name + ">";
    }
    ParseDocument(m_document, html.data(), html.size());
    using R = PictureLoadResult;
    EXPECT_EQ(LoadEach(m_document, "file://" + m_dir + "/page.htm"),
              (std::vector<R>{R::Failed, R::Failed, R::OverBudget, R::OverBudget, R::OverBudget}));
    EXPECT_EQ(m_document.pictures.Charged(), 2 * attempt);
    EXPECT_TRUE(m_document.pictures.OverBudget()) << "the page says why the rest are not shown";
}

// wide_rgba16.png: a 65536 x 1 result of 448 KB with its device bitmap,
// whose decode holds more than 1 MB. In a budget of 1 MB it is refused for
// the budget; in a larger one it loads and is charged its peak.
TEST_F(PictureLoaderTest, ADecodeWhosePeakPassesTheBudgetIsRefused) {
    std::filesystem::copy_file(std::string(PELLIX_SOURCE_DIR) + "/tests/image/fixtures/wide_rgba16.png",
                               m_dir + "/wide.png");
    const std::uint64_t result = PictureCost(40 + 65536 * 3, 65536, 1);
    ASSERT_LT(result, 1u << 20);
    m_document.pictures = PagePictures(1u << 20);
    ParseDocument(m_document, "<img src=wide.png>", 18);
    EXPECT_EQ(LoadEach(m_document, "file://" + m_dir + "/page.htm"),
              std::vector<PictureLoadResult>{PictureLoadResult::OverBudget});
    EXPECT_EQ(Image(0).bitmap, nullptr);
    EXPECT_TRUE(m_document.pictures.OverBudget());

    FreeContent(m_document);
    m_document.pictures = PagePictures(8u << 20);
    ParseDocument(m_document, "<img src=wide.png>", 18);
    EXPECT_EQ(LoadEach(m_document, "file://" + m_dir + "/page.htm"),
              std::vector<PictureLoadResult>{PictureLoadResult::Loaded});
    EXPECT_GT(m_document.pictures.Charged(), 1u << 20) << "charged for its peak, not its result";
}

}  // namespace
