// Save as HTML: the copy of the page's source with its picture tags
// rewritten, and the pictures copied next to the saved file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/temp_dir.h"
#include "doc/copy_file.h"
#include "doc/save_html.h"

namespace {

namespace fs = std::filesystem;

struct TagCase {
    const char* name;
    std::string tagText;
    std::string written;  // the tag text afterwards
    std::string file;     // the local file, against file:///web/page.htm
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class PictureFileOfTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(PictureFileOfTagTest, RewritesTagAndFindsLocalFile) {
    std::string tag = GetParam().tagText;
    EXPECT_EQ(PictureFileOfTag(tag, "file:///web/page.htm"), GetParam().file);
    EXPECT_EQ(tag, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, PictureFileOfTagTest,
    testing::Values(
        TagCase{"BlanksAroundEqualsDropped", "<IMG SRC = pic.gif ALT=x", "<IMG SRC=pic.gif ALT=x", "/web/pic.gif"},
        TagCase{"QuotesKept", "<img src = \"a b.gif\" alt=x", "<img src=\"a b.gif\" alt=x", "/web/a b.gif"},
        TagCase{"CapitalisedForm", "<img Src=sub/p.gif", "<img Src=sub/p.gif", "/web/sub/p.gif"},
        TagCase{"OtherCaseMixNotFound", "<img sRc=p.gif", "<img sRc=p.gif", ""},
        TagCase{"NoEqualsLeftAlone", "<img  src  ", "<img  src  ", ""},
        TagCase{"RemotePictureGivesNothing", "<img src=http://h/p.gif", "<img src=http://h/p.gif", ""},
        TagCase{"ParentDirectoriesResolved", "<img src=../x.gif", "<img src=../x.gif", "/x.gif"},
        TagCase{"AbsoluteFileUrl", "<img src=file:///pics/p.gif", "<img src=file:///pics/p.gif", "/pics/p.gif"},
        TagCase{"BackslashesReadAsSlashes", "<img src=dir\\p.gif", "<img src=dir\\p.gif", "/web/dir/p.gif"}),
    [](const testing::TestParamInfo<TagCase>& row) { return row.param.name; });

TEST(PictureFileOfTag, OverlongValueIsCutNotOverrun) {
    std::string tag = "<img src=" + std::string(600, 'a');
    std::string file = PictureFileOfTag(tag, "file:///");
    // The URL is then cut to 255 characters: "file:///" and 247 letters.
    EXPECT_EQ(file, "/" + std::string(247, 'a'));
}

class HtmlCopyTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(PathOf("site/sub"));
        fs::create_directories(PathOf("out"));
        WriteFile("site/pic.gif", "GIF89a-picture");
        WriteFile("site/sub/p.gif", "GIF89a-sub");
    }

    // Saves the page text (written as site/page.htm) into saveName,
    // returning the copy.
    std::string Save(const std::string& pageText, const std::string& saveName) {
        WriteFile("site/page.htm", pageText);
        m_saveTarget = PathOf(saveName);
        std::string archive;
        WriteHtmlCopy(PathOf("site/page.htm"), "file://" + PathOf("site/page.htm"),
                      HtmlCopyTarget{m_saveTarget, PathOf("program")}, archive);
        return archive;
    }

    bool Exists(const std::string& name) const { return fs::exists(PathOf(name)); }

    std::string m_saveTarget;
};

TEST_F(HtmlCopyTest, TagRewrittenAndPictureCopiedBesideTheSavedFile) {
    EXPECT_EQ(Save("<P><IMG SRC = pic.gif ALT=x> text\n", "out/saved.htm"), "<P><IMG SRC=pic.gif ALT=x> text\n");
    EXPECT_EQ(ReadFile("out/pic.gif"), "GIF89a-picture");
}

TEST_F(HtmlCopyTest, SavingIntoThePicturesDirectoryCopiesNothing) {
    Save("<img src=pic.gif>\n", "site/saved.htm");
    EXPECT_EQ(ReadFile("site/pic.gif"), "GIF89a-picture");
    EXPECT_FALSE(Exists("site/saved.htm"));  // the writer only gives the text
    Save("<img src=pic.gif>\n", "site/sub/saved.htm");
    EXPECT_FALSE(Exists("site/sub/pic.gif"));  // below the picture's directory
}

TEST_F(HtmlCopyTest, DirectoryCaseIsIgnoredInTheComparison) {
    // The target's directory differs from the picture's only in letter case:
    // taken as the same directory, as on the disks the pages come from.
    fs::create_directories(PathOf("SITE"));
    Save("<img src=pic.gif>\n", "SITE/saved.htm");
    EXPECT_FALSE(Exists("SITE/pic.gif"));
}

TEST_F(HtmlCopyTest, SubdirectoryPictureCopiedUnderItsBaseNameAndSrcKept) {
    EXPECT_EQ(Save("<img src=\"sub/p.gif\">\n", "out/saved.htm"), "<img src=\"sub/p.gif\">\n");
    EXPECT_EQ(ReadFile("out/p.gif"), "GIF89a-sub");
    EXPECT_FALSE(Exists("out/sub"));
}

TEST_F(HtmlCopyTest, ParentReferencesNeverWriteOutsideTheSaveDirectory) {
    fs::create_directories(PathOf("site/a/b"));
    fs::create_directories(PathOf("save/deep"));
    WriteFile("site/x.gif", "X");
    WriteFile("site/a/b/page.htm", "<img src=../../x.gif>\n");
    std::string target = PathOf("save/deep/s.htm");
    std::string archive;
    WriteHtmlCopy(PathOf("site/a/b/page.htm"), "file://" + PathOf("site/a/b/page.htm"),
                  HtmlCopyTarget{target, PathOf("program")}, archive);
    EXPECT_EQ(archive, "<img src=../../x.gif>\n");
    EXPECT_EQ(ReadFile("save/deep/x.gif"), "X");
    EXPECT_FALSE(Exists("x.gif"));
    EXPECT_FALSE(Exists("save/x.gif"));
}

TEST_F(HtmlCopyTest, CarriageReturnLineFeedBecomesLineFeed) {
    EXPECT_EQ(Save("a\r\nb\r\n<img src=pic.gif>\r\nlone\rcr\r", "out/s.htm"), "a\nb\n<img src=pic.gif>\nlone\rcr\r");
}

TEST_F(HtmlCopyTest, ImgFollowedByLineBreakIsNotATag) {
    EXPECT_EQ(Save("<img\nsrc = pic.gif>\n", "out/s.htm"), "<img\nsrc = pic.gif>\n");
    EXPECT_FALSE(Exists("out/pic.gif"));
}

TEST_F(HtmlCopyTest, TagTextCollectedAcrossLines) {
    EXPECT_EQ(Save("x <img \nalt=1\nsrc = pic.gif> y <img src = sub/p.gif>\nz\n", "out/s.htm"),
              "x <img \nalt=1\nsrc=pic.gif> y <img src = sub/p.gif>\nz\n");
    EXPECT_TRUE(Exists("out/pic.gif"));
    // Only the first tag of a piece is treated.
    EXPECT_FALSE(Exists("out/p.gif"));
}

TEST_F(HtmlCopyTest, LongLineHandledInPiecesOf255Bytes) {
    // The first piece is 255 bytes ending inside the tag; the tag continues
    // in the second piece, whose own second "<img " is then not treated.
    std::string head(250, 'a');
    std::string page = head + "<img src = pic.gif> <img src = sub/p.gif>\n";
    EXPECT_EQ(Save(page, "out/s.htm"), head + "<img src=pic.gif> <img src = sub/p.gif>\n");
    EXPECT_TRUE(Exists("out/pic.gif"));
    EXPECT_FALSE(Exists("out/p.gif"));
    // A tag starting in the second piece is that piece's first.
    std::string longHead(255, 'b');
    EXPECT_EQ(Save(longHead + "<img src = sub/p.gif>\n", "out/s.htm"), longHead + "<img src=sub/p.gif>\n");
    EXPECT_TRUE(Exists("out/p.gif"));
}

TEST_F(HtmlCopyTest, TagOpenAtTheEndOfTheFileEndsTheCopy) {
    EXPECT_EQ(Save("before\n<p><img src=pic.gif\nalt=x\n", "out/s.htm"), "before\n<p>");
    EXPECT_FALSE(Exists("out/pic.gif"));
}

TEST_F(HtmlCopyTest, UnreadablePageGivesEmptyCopy) {
    std::string target = PathOf("out/s.htm");
    std::string archive;
    WriteHtmlCopy(PathOf("missing.htm"), "file:///x", HtmlCopyTarget{target, PathOf("program")}, archive);
    EXPECT_EQ(archive, "");
}

TEST_F(HtmlCopyTest, MissingPictureIsSkippedAndNextOneStillCopied) {
    EXPECT_EQ(Save("<img src=gone.gif>\n<img src=pic.gif>\n", "out/s.htm"), "<img src=gone.gif>\n<img src=pic.gif>\n");
    EXPECT_FALSE(Exists("out/gone.gif"));
    EXPECT_TRUE(Exists("out/pic.gif"));
}

TEST_F(HtmlCopyTest, PictureThroughALinkedDirectoryIsNotCopiedOntoItself) {
    // out-link names the picture's own directory under another name: the
    // names differ, the files are the same, and copying would empty it.
    fs::create_directory_symlink(PathOf("site"), PathOf("out-link"));
    Save("<img src=pic.gif>\n", "out-link/s.htm");
    EXPECT_EQ(ReadFile("site/pic.gif"), "GIF89a-picture");
}

TEST_F(HtmlCopyTest, CopyFileCopiesBytesAndRefusesItself) {
    std::string bytes("a\0b\r\nc", 6);
    WriteFile("bin", bytes);
    EXPECT_EQ(CopyFile(PathOf("copy"), PathOf("bin")), 1);
    EXPECT_EQ(ReadFile("copy"), bytes);
    EXPECT_EQ(CopyFile(PathOf("bin"), PathOf("bin")), 0);
    EXPECT_EQ(ReadFile("bin"), bytes);
    EXPECT_EQ(CopyFile(PathOf("copy2"), PathOf("none")), 0);
    EXPECT_FALSE(Exists("copy2"));
    EXPECT_EQ(CopyFile(PathOf("no/such/dir"), PathOf("bin")), 0);
}

}  // namespace
