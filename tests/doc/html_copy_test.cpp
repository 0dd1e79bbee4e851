// Save as HTML: the copy of the page's source with its picture tags
// rewritten, the pictures and map files copied where the copy's references
// point (into subfolders of the chosen folder), and what would point outside
// that folder copied beside the saved file under a rewritten name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "doc/copy_file.h"
#include "doc/picture_bytes.h"
#include "doc/save_html.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using save_test::Bmp;
using save_test::Gif;

const std::string kPic = Gif("-picture");
const std::string kSub = Bmp("-sub");

struct TagCase {
    const char* name;
    std::string tagText;
    std::string written;  // the tag text afterwards
    std::string file;     // the local file, against file:///web/page.htm
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const TagCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class PictureFileOfTagTest : public testing::TestWithParam<TagCase> {};

TEST_P(PictureFileOfTagTest, RewritesTagAndFindsLocalFile) {
    std::string tag = GetParam().tagText;
    EXPECT_EQ(PictureFileOfTag(tag, "file:///web/page.htm"), GetParam().file);
    EXPECT_EQ(tag, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, PictureFileOfTagTest,
    testing::Values(
        TagCase{"BlanksAroundEqualsDropped", "<IMG SRC = pic.gif ALT=x", "<IMG SRC=pic.gif ALT=x",
                "/web/pic.gif"},
        TagCase{"QuotesKept", "<img src = \"a b.gif\" alt=x", "<img src=\"a b.gif\" alt=x", "/web/a b.gif"},
        TagCase{"SingleQuotesDelimit", "<img src='a b.gif' alt=x", "<img src='a b.gif' alt=x",
                "/web/a b.gif"},
        TagCase{"ReferencesDecoded", "<img src=\"a&amp;b.gif\"", "<img src=\"a&amp;b.gif\"", "/web/a&b.gif"},
        TagCase{"CapitalisedForm", "<img Src=sub/p.gif", "<img Src=sub/p.gif", "/web/sub/p.gif"},
        TagCase{"OtherCaseMixNotFound", "<img sRc=p.gif", "<img sRc=p.gif", ""},
        TagCase{"NoEqualsLeftAlone", "<img  src  ", "<img  src  ", ""},
        TagCase{"RemotePictureGivesNothing", "<img src=http://h/p.gif", "<img src=http://h/p.gif", ""},
        TagCase{"ParentDirectoriesResolved", "<img src=../x.gif", "<img src=../x.gif", "/x.gif"},
        TagCase{"AbsoluteFileUrl", "<img src=file:///pics/p.gif", "<img src=file:///pics/p.gif",
                "/pics/p.gif"},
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
        WriteFile("site/pic.gif", kPic);
        WriteFile("site/sub/p.gif", kSub);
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

    // The names in a directory, hidden ones included.
    std::set<std::string> NamesIn(const std::string& dir) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf(dir)))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string m_saveTarget;
};

TEST_F(HtmlCopyTest, TagRewrittenAndPictureCopiedBesideTheSavedFile) {
    EXPECT_EQ(Save("<P><IMG SRC = pic.gif ALT=x> text\n", "out/saved.htm"),
              "<P><IMG SRC=pic.gif ALT=x> text\n");
    EXPECT_EQ(ReadFile("out/pic.gif"), kPic);
}

// The src is read as the page's parse reads it: in single quotes, its
// character references decoded; the copy keeps the reference as written.
TEST_F(HtmlCopyTest, QuotedAndEncodedSourcesAreCopied) {
    WriteFile("site/a&b.gif", kPic);
    EXPECT_EQ(Save("<img src='a&amp;b.gif'><img src='sub/p.gif'>\n", "out/saved.htm"),
              "<img src='a&amp;b.gif'><img src='sub/p.gif'>\n");
    EXPECT_EQ(ReadFile("out/a&b.gif"), kPic);
    EXPECT_EQ(ReadFile("out/sub/p.gif"), kSub);
}

TEST_F(HtmlCopyTest, SavingIntoThePicturesDirectoryCopiesNothing) {
    EXPECT_EQ(Save("<img src=pic.gif>\n", "site/saved.htm"), "<img src=pic.gif>\n");
    EXPECT_EQ(ReadFile("site/pic.gif"), kPic);
    EXPECT_FALSE(Exists("site/saved.htm"));  // the writer only gives the text
    EXPECT_EQ(NamesIn("site"), (std::set<std::string>{"pic.gif", "page.htm", "sub"}));
}

// A folder below the picture's, or one that differs from it only in letter
// case, is another folder: the copy's src points there, so the picture is
// copied there.
TEST_F(HtmlCopyTest, SavingBelowOrBesideThePicturesDirectoryCopiesWhereSrcPoints) {
    EXPECT_EQ(Save("<img src=pic.gif>\n", "site/sub/saved.htm"), "<img src=pic.gif>\n");
    EXPECT_EQ(ReadFile("site/sub/pic.gif"), kPic);
    fs::create_directories(PathOf("SITE"));
    Save("<img src=pic.gif>\n", "SITE/saved.htm");
    EXPECT_EQ(ReadFile("SITE/pic.gif"), kPic);
}

// The copy's unchanged src leads to the copy: pictures in subfolders are
// copied into the same subfolders of the chosen folder, made as needed.
TEST_F(HtmlCopyTest, SubdirectoryPictureCopiedIntoTheSameSubfolderAndSrcKept) {
    fs::create_directories(PathOf("site/sub/deeper"));
    WriteFile("site/sub/deeper/d.gif", Gif("deep"));
    EXPECT_EQ(Save("<img src=\"sub/p.gif\"><img src=sub/deeper/d.gif><IMG SRC=sub/p.gif>\n", "out/saved.htm"),
              "<img src=\"sub/p.gif\"><img src=sub/deeper/d.gif><IMG SRC=sub/p.gif>\n");
    EXPECT_EQ(ReadFile("out/sub/p.gif"), kSub);
    EXPECT_EQ(ReadFile("out/sub/deeper/d.gif"), Gif("deep"));
    EXPECT_FALSE(Exists("out/p.gif"));
    EXPECT_EQ(NamesIn("out"), std::set<std::string>{"sub"});
}

// Map files of ismap links are copied the same way (they are text, not
// pictures), and the link of a map that must go beside the copy names it.
TEST_F(HtmlCopyTest, MapFileOfAnIsmapLinkIsCopiedWhereItsHrefPoints) {
    WriteFile("site/sub/m.map", "default x.htm\n");
    WriteFile("elsewhere.map", "default y.htm\n");
    WriteFile("site/plain.map", "not a map link\n");
    const std::string page =
        "<a href=\"sub/m.map\"><img src=pic.gif ISMAP></a>\n"
        "<A HREF=../elsewhere.map><img src=pic.gif ismap alt=x></A>\n"
        "<a href=plain.map><img src=pic.gif></a>\n";
    EXPECT_EQ(Save(page, "out/s.htm"),
              "<a href=\"sub/m.map\"><img src=pic.gif ISMAP></a>\n"
              "<A HREF=elsewhere.map><img src=pic.gif ismap alt=x></A>\n"
              "<a href=plain.map><img src=pic.gif></a>\n");
    EXPECT_EQ(ReadFile("out/sub/m.map"), "default x.htm\n");
    EXPECT_EQ(ReadFile("out/elsewhere.map"), "default y.htm\n");
    EXPECT_FALSE(Exists("out/plain.map"));
    EXPECT_EQ(ReadFile("out/pic.gif"), kPic);
}

// Local style sheets of link tags are copied as map files are: where the
// href points, or beside the copy with the href naming it; only regular
// files, never one that is there already with other bytes, and links that
// name no sheet copy nothing.
TEST_F(HtmlCopyTest, StyleSheetsOfLinkTagsAreCopiedAsMapFilesAre) {
    WriteFile("site/sub/look.css", "p { color: red }\n");
    WriteFile("elsewhere.css", "h1 { display: none }\n");
    WriteFile("site/icon.css", "not linked as a sheet\n");
    WriteFile("out/taken.css", "other bytes\n");
    WriteFile("site/taken.css", "the page's\n");
    const std::string page =
        "<link rel=\"stylesheet\" href=\"sub/look.css\">\n"
        "<LINK REL=StyleSheet HREF=../elsewhere.css>\n"
        "<link rel=icon href=icon.css>\n"
        "<link rel=stylesheet href=/dev/zero><link rel=stylesheet href=taken.css>\n<p>x\n";
    EXPECT_EQ(Save(page, "out/s.htm"),
              "<link rel=\"stylesheet\" href=\"sub/look.css\">\n"
              "<LINK REL=StyleSheet HREF=elsewhere.css>\n"
              "<link rel=icon href=icon.css>\n"
              "<link rel=stylesheet href=/dev/zero><link rel=stylesheet href=taken-1.css>\n<p>x\n");
    EXPECT_EQ(ReadFile("out/sub/look.css"), "p { color: red }\n");
    EXPECT_EQ(ReadFile("out/elsewhere.css"), "h1 { display: none }\n");
    EXPECT_EQ(ReadFile("out/taken.css"), "other bytes\n");
    EXPECT_EQ(ReadFile("out/taken-1.css"), "the page's\n");
    EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"sub", "elsewhere.css", "taken.css", "taken-1.css"}));
}

// The sheets a copied sheet imports come with it, to their places, and
// theirs; loops end, what lies outside the page's folder, FIFOs and
// devices are not copied, and a place held by other bytes is left alone.
TEST_F(HtmlCopyTest, SheetsImportedByACopiedSheetAreCopiedToTheirPlaces) {
    fs::create_directories(PathOf("site/css/theme"));
    fs::create_directories(PathOf("out/css"));
    WriteFile("site/css/main.css",
              "/* @import 'commented.css'; */ @import \"base.css\"; @import url(theme/dark.css) screen;\n"
              "@import url('../../outside.css'); @import '/dev/zero'; @import 'taken.css';\n"
              "p { color: red } @media print { @import 'not-at-top.css'; }\n");
    WriteFile("site/css/base.css", "@import 'main.css'; @import 'theme/dark.css';\n");
    WriteFile("site/css/theme/dark.css", "body { background: black }\n");
    WriteFile("site/css/taken.css", "the site's\n");
    WriteFile("outside.css", "outside\n");
    WriteFile("site/css/commented.css", "x\n");
    WriteFile("site/css/not-at-top.css", "x\n");
    WriteFile("out/css/taken.css", "other bytes\n");
    const std::string page = "<link rel=stylesheet href=css/main.css><p>x\n";
    EXPECT_EQ(Save(page, "out/s.htm"), page);
    EXPECT_EQ(ReadFile("out/css/base.css"), "@import 'main.css'; @import 'theme/dark.css';\n");
    EXPECT_EQ(ReadFile("out/css/theme/dark.css"), "body { background: black }\n");
    EXPECT_EQ(ReadFile("out/css/taken.css"), "other bytes\n");
    EXPECT_EQ(NamesIn("out/css"), (std::set<std::string>{"main.css", "base.css", "theme", "taken.css"}));
    EXPECT_EQ(NamesIn("out"), std::set<std::string>{"css"});
}

// A sheet outside the page's folder is copied beside the saved file: its
// imports go beside it, where they lead from there.
TEST_F(HtmlCopyTest, ImportsOfASheetCopiedBesideGoBesideIt) {
    fs::create_directories(PathOf("static/more"));
    WriteFile("static/theme.css", "@import url(\"default.css?v=2\"); @import 'more/x.css';\n");
    WriteFile("static/default.css", "p { color: red }\n");
    WriteFile("static/more/x.css", "@import '../default.css';\n");
    const std::string page = "<link rel=stylesheet href=\"../static/theme.css?2022\"><p>x\n";
    EXPECT_EQ(Save(page, "out/s.htm"), "<link rel=stylesheet href=\"theme.css\"><p>x\n");
    EXPECT_EQ(ReadFile("out/default.css"), "p { color: red }\n");
    EXPECT_EQ(ReadFile("out/more/x.css"), "@import '../default.css';\n");
    EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"theme.css", "default.css", "more"}));
}

TEST(SheetImports, ReadsTheImportRulesOfASheet) {
    EXPECT_EQ(SheetImports("@import 'a.css'; @IMPORT url( \"b c.css\" ) print; @import url(d.css);"
                           "@import \"e\\\".css\"; x { } @import 'f.css'"),
              (std::vector<std::string>{"a.css", "b c.css", "d.css", "e\".css", "f.css"}));
    EXPECT_TRUE(
        SheetImports("/* @import 'a.css'; */ p { @import 'b.css'; } s::after{content:'@import \"c\"'}")
            .empty());
    EXPECT_TRUE(SheetImports("@import").empty());
    EXPECT_TRUE(SheetImports("@import url(").empty());
    std::string many;
    for (int i = 0; i < 100; ++i) many += "@import 'x.css';";
    EXPECT_EQ(SheetImports(many).size(), kSheetImportsMax);
}

// The folders on the way are never reached through a symlink or replaced
// when something else has their name: the copy then goes beside the saved
// file, with its src rewritten, and nothing is written outside the folder.
TEST_F(HtmlCopyTest, SubfolderThatIsASymlinkOrAFileIsNeverUsed) {
    fs::create_directories(PathOf("victim"));
    fs::create_directory_symlink(PathOf("victim"), PathOf("out/sub"));
    EXPECT_EQ(Save("<img src=sub/p.gif>\n", "out/s.htm"), "<img src=p.gif>\n");
    EXPECT_TRUE(fs::is_empty(PathOf("victim")));
    EXPECT_EQ(ReadFile("out/p.gif"), kSub);

    fs::remove_all(PathOf("out"));
    fs::create_directories(PathOf("out"));
    WriteFile("out/sub", "a file of the user's");
    EXPECT_EQ(Save("<img src=sub/p.gif>\n", "out/s.htm"), "<img src=p.gif>\n");
    EXPECT_EQ(ReadFile("out/sub"), "a file of the user's");
}

// What another process does to the save folder in the swap test: after the
// folders were made and before the copy is placed, out/race becomes a
// symlink to victim (the real folder moved aside), once.
std::string g_swapSaveFolder;
std::string g_swapVictim;

void SwapRaceFolderForALink() {
    if (g_swapSaveFolder.empty()) return;
    fs::rename(g_swapSaveFolder + "/race", g_swapSaveFolder + "/race.real");
    fs::create_directory_symlink(g_swapVictim, g_swapSaveFolder + "/race");
    g_swapSaveFolder.clear();
}

// A subfolder swapped for a symlink between its making and the placing of
// the copy is never written through (the copy used to land in victim): the
// copy goes into the folder that was made, held open, and the next picture,
// which finds the symlink, goes beside the saved file. No temporary is left.
TEST_F(HtmlCopyTest, FolderSwappedForASymlinkIsNeverWrittenThrough) {
    fs::create_directories(PathOf("site/race"));
    fs::create_directories(PathOf("victim"));
    WriteFile("site/race/r.gif", Gif("-r"));
    WriteFile("site/race/s.gif", Gif("-s"));
    g_swapSaveFolder = PathOf("out");
    g_swapVictim = PathOf("victim");
    SetBeforePlaceHookForTesting(SwapRaceFolderForALink);
    const std::string copy = Save("<img src=race/r.gif><img src=race/s.gif>\n", "out/saved.htm");
    SetBeforePlaceHookForTesting(nullptr);
    EXPECT_TRUE(fs::is_empty(PathOf("victim")));
    EXPECT_EQ(copy, "<img src=race/r.gif><img src=s.gif>\n");
    EXPECT_EQ(ReadFile("out/race.real/r.gif"), Gif("-r"));
    EXPECT_EQ(ReadFile("out/s.gif"), Gif("-s"));
    EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"race", "race.real", "s.gif"}));
    EXPECT_EQ(NamesIn("out/race.real"), std::set<std::string>{"r.gif"});
}

// Pictures whose references pass what the program's URLs keep (255
// characters) are copied whole (they used to be looked for under a cut name
// and left out): a relative one keeps its place below the save folder, an
// absolute one goes beside the saved file with its reference rewritten.
TEST_F(HtmlCopyTest, PictureWithAPathOfOver500CharactersIsCopied) {
    std::string deep = "deep";
    for (char c : std::string("abcde")) deep += "/" + std::string(110, c);
    fs::create_directories(PathOf("site/" + deep));
    WriteFile("site/" + deep + "/p.gif", Gif("-deep"));
    fs::create_directories(PathOf("far/" + deep));
    WriteFile("far/" + deep + "/q.gif", Gif("-far"));
    const std::string absolute = PathOf("far/" + deep + "/q.gif");
    ASSERT_GT(deep.size(), 500u);
    EXPECT_EQ(Save("<img src=\"" + deep + "/p.gif\"><img src=" + absolute + ">\n", "out/saved.htm"),
              "<img src=\"" + deep + "/p.gif\"><img src=q.gif>\n");
    EXPECT_EQ(ReadFile("out/" + deep + "/p.gif"), Gif("-deep"));
    EXPECT_EQ(ReadFile("out/q.gif"), Gif("-far"));
}

// A reference holding a NUL byte names no file: opened, it would be cut at
// the NUL and read another picture under the reference's name.
TEST_F(HtmlCopyTest, AReferenceHoldingANulCopiesNothing) {
    WriteFile("site/a.gif", Gif("-a"));
    fs::create_directories(PathOf("out"));
    const std::string nul(1, '\0');
    for (const std::string& value :
         {"a.gif" + nul + "/x/.hidden.gif", "a.gif" + nul + std::string(300, 'x') + "/b.gif"}) {
        const std::string page = "<img src=\"" + value + "\">\n";
        EXPECT_EQ(Save(page, "out/saved.htm"), page);
        EXPECT_EQ(NamesIn("out"), std::set<std::string>{});
    }
}

// A sheet's text cannot be checked as a picture's can: one reached through
// a symbolic link out of the page's folder is not copied (a downloaded
// site's link to a file of the user's would land in the saved folder), one
// whose link stays inside the folder is.
TEST_F(HtmlCopyTest, ASheetLinkedOutOfThePagesFolderIsNotCopied) {
    WriteFile("secret.txt", "p{color:red} /* the user's own file */");
    WriteFile("site/real.css", "b{color:blue}");
    fs::create_symlink(PathOf("secret.txt"), PathOf("site/out.css"));
    fs::create_symlink(PathOf("site/real.css"), PathOf("site/in.css"));
    fs::create_directories(PathOf("out"));
    Save("<link rel=stylesheet href=out.css><link rel=stylesheet href=in.css>\n", "out/saved.htm");
    EXPECT_EQ(NamesIn("out"), std::set<std::string>{"in.css"});
    EXPECT_EQ(ReadFile("out/in.css"), "b{color:blue}");
}

// A place whose path would pass PATH_MAX is one the saved page could not
// reach: the copy goes beside the saved file, its reference rewritten.
TEST_F(HtmlCopyTest, PlacePastPathMaxGoesBesideTheSavedFile) {
    std::string deep = "deep";
    for (char c : std::string("abcde")) deep += "/" + std::string(110, c);
    fs::create_directories(PathOf("site/" + deep));
    WriteFile("site/" + deep + "/p.gif", Gif("-deep"));
    std::string saveFolder = "out";
    while (PathOf(saveFolder).size() + deep.size() < 4200) saveFolder += "/" + std::string(200, 's');
    fs::create_directories(PathOf(saveFolder));
    EXPECT_EQ(Save("<img src=" + deep + "/p.gif>\n", saveFolder + "/saved.htm"), "<img src=p.gif>\n");
    EXPECT_EQ(ReadFile(saveFolder + "/p.gif"), Gif("-deep"));
    EXPECT_EQ(NamesIn(saveFolder), std::set<std::string>{"p.gif"});
}

TEST(MakeFolders, RefusesEveryWayOut) {
    EXPECT_FALSE(MakeFolders("/tmp/", ""));
    EXPECT_FALSE(MakeFolders("/tmp/", "a/../b"));
    EXPECT_FALSE(MakeFolders("/tmp/", "./a"));
    EXPECT_FALSE(MakeFolders("/tmp/", "a//b"));
}

TEST_F(HtmlCopyTest, ParentReferencesNeverWriteOutsideTheSaveDirectory) {
    fs::create_directories(PathOf("site/a/b"));
    fs::create_directories(PathOf("save/deep"));
    WriteFile("site/x.gif", Gif("X"));
    WriteFile("site/a/b/page.htm", "<img src=../../x.gif>\n");
    std::string target = PathOf("save/deep/s.htm");
    std::string archive;
    WriteHtmlCopy(PathOf("site/a/b/page.htm"), "file://" + PathOf("site/a/b/page.htm"),
                  HtmlCopyTarget{target, PathOf("program")}, archive);
    // The copy beside the saved file is what the copy's src names.
    EXPECT_EQ(archive, "<img src=x.gif>\n");
    EXPECT_EQ(ReadFile("save/deep/x.gif"), Gif("X"));
    EXPECT_FALSE(Exists("x.gif"));
    EXPECT_FALSE(Exists("save/x.gif"));
}

TEST_F(HtmlCopyTest, CarriageReturnLineFeedBecomesLineFeed) {
    EXPECT_EQ(Save("a\r\nb\r\n<img src=pic.gif>\r\nlone\rcr\r", "out/s.htm"),
              "a\nb\n<img src=pic.gif>\nlone\rcr\r");
}

TEST_F(HtmlCopyTest, ImgFollowedByLineBreakIsNotATag) {
    EXPECT_EQ(Save("<img\nsrc = pic.gif>\n", "out/s.htm"), "<img\nsrc = pic.gif>\n");
    EXPECT_FALSE(Exists("out/pic.gif"));
}

TEST_F(HtmlCopyTest, TagTextCollectedAcrossLines) {
    EXPECT_EQ(Save("x <img \nalt=1\nsrc = pic.gif> y\nz\n", "out/s.htm"),
              "x <img \nalt=1\nsrc=pic.gif> y\nz\n");
    EXPECT_TRUE(Exists("out/pic.gif"));
}

// Every picture tag counts: a second one on the same line, one that starts
// past the first 255 bytes of a line, and one that straddles byte 255 all
// have their blanks dropped and their pictures copied. Everything outside
// the tags stays byte for byte.
TEST_F(HtmlCopyTest, EveryPictureTagOfALineIsHandled) {
    EXPECT_EQ(Save("x <img src = pic.gif> y <IMG SRC = sub/p.gif> z\n", "out/s.htm"),
              "x <img src=pic.gif> y <IMG SRC=sub/p.gif> z\n");
    EXPECT_EQ(ReadFile("out/sub/p.gif"), kSub);
    EXPECT_EQ(ReadFile("out/pic.gif"), kPic);

    fs::remove_all(PathOf("out"));
    fs::create_directories(PathOf("out"));
    std::string head(250, 'a');
    EXPECT_EQ(Save(head + "<img src = pic.gif> <img src = sub/p.gif>\n", "out/s.htm"),
              head + "<img src=pic.gif> <img src=sub/p.gif>\n");
    EXPECT_TRUE(Exists("out/pic.gif"));
    EXPECT_TRUE(Exists("out/sub/p.gif"));

    fs::remove_all(PathOf("out"));
    fs::create_directories(PathOf("out"));
    std::string straddle(253, 'b');  // "<img " spans bytes 253 to 257
    EXPECT_EQ(Save(straddle + "<img src = sub/p.gif>tail\n", "out/s.htm"),
              straddle + "<img src=sub/p.gif>tail\n");
    EXPECT_TRUE(Exists("out/sub/p.gif"));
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
    EXPECT_EQ(Save("<img src=gone.gif>\n<img src=pic.gif>\n", "out/s.htm"),
              "<img src=gone.gif>\n<img src=pic.gif>\n");
    EXPECT_FALSE(Exists("out/gone.gif"));
    EXPECT_TRUE(Exists("out/pic.gif"));
}

TEST_F(HtmlCopyTest, PictureThroughALinkedDirectoryIsNotCopiedOntoItself) {
    // out-link names the picture's own directory under another name: the
    // names differ, the files are the same, and copying would empty it.
    fs::create_directory_symlink(PathOf("site"), PathOf("out-link"));
    Save("<img src=pic.gif>\n", "out-link/s.htm");
    EXPECT_EQ(ReadFile("site/pic.gif"), kPic);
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

// Writes nothing and fails as a full disk does.
long FullDisk(int, const void*, unsigned long) {
    errno = ENOSPC;
    return -1;
}

// Only regular files that are pictures by their content, within the size
// limits, are copied: whatever else a src names is left where it is, and the
// copy of the page is the same as with a missing picture.
TEST_F(HtmlCopyTest, OnlyPicturesAreCopied) {
    fs::create_directories(PathOf("secret"));
    WriteFile("secret/id_rsa", "-----BEGIN PRIVATE KEY-----\n");
    WriteFile("site/text.gif", "not a picture at all");
    WriteFile("site/huge.gif", Gif("", 32767, 32767));  // past the pixel limit by its header
    WriteFile("site/empty.bmp", Bmp("", 0, 5));
    WriteFile("site/big.gif", Gif());
    fs::resize_file(PathOf("site/big.gif"), (std::uintmax_t(256) << 20) + 1);  // sparse, past the file limit
    WriteFile("site/ok.bmp", Bmp("-ok"));
    const std::string page =
        "<img src=../secret/id_rsa><img src=/proc/self/environ><img src=text.gif>"
        "<img src=huge.gif><img src=empty.bmp><img src=big.gif><img src=sub>"
        "<img src=page.htm><img src=ok.bmp>\n";
    EXPECT_EQ(Save(page, "out/s.htm"), page);
    EXPECT_EQ(NamesIn("out"), std::set<std::string>{"ok.bmp"});
    EXPECT_EQ(ReadFile("out/ok.bmp"), Bmp("-ok"));
}

// PNG and JPEG files are pictures by their content too (their IHDR and SOF
// headers give the size), and a file that only wears their name is not.
TEST_F(HtmlCopyTest, PngAndJpegPicturesAreCopied) {
    const std::string fixtures = std::string(PELLIX_SOURCE_DIR) + "/tests/image/fixtures/";
    fs::copy_file(fixtures + "rgba.png", PathOf("site/logo.png"));
    fs::copy_file(fixtures + "rgb.jpg", PathOf("site/photo.JPEG"));
    WriteFile("site/fake.png", "not a picture at all");
    const std::string page = "<img src=logo.png><img src=photo.JPEG><img src=fake.png>\n";
    EXPECT_EQ(Save(page, "out/s.htm"), page);
    EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"logo.png", "photo.JPEG"}));
    EXPECT_EQ(ReadFile("out/logo.png"), ReadFile("site/logo.png"));
}

// A picture's src names its file: "$" and "!" are part of the name, so the
// copy is of that file.
TEST_F(HtmlCopyTest, NamesWithDollarAndBangAreCopied) {
    WriteFile("site/a$b.gif", Gif("-dollar"));
    WriteFile("site/bang!.gif", Gif("-bang"));
    const std::string page = "<img src=a$b.gif><img src=bang!.gif>\n";
    EXPECT_EQ(Save(page, "out/s.htm"), page);
    EXPECT_EQ(ReadFile("out/a$b.gif"), Gif("-dollar"));
    EXPECT_EQ(ReadFile("out/bang!.gif"), Gif("-bang"));
}

// A page whose picture names another page lying beside the page's own file
// would have had that file replaced when saved beside itself.
TEST_F(HtmlCopyTest, PageNamedAsAPictureNeverReplacesThePage) {
    fs::create_directories(PathOf("A"));
    fs::create_directories(PathOf("B"));
    WriteFile("A/page.htm", "<img src=../B/page.htm>\n");
    WriteFile("B/page.htm", "<p>another page</p>\n");
    std::string target = PathOf("A/s.htm");
    std::string archive;
    WriteHtmlCopy(PathOf("A/page.htm"), "file://" + PathOf("A/page.htm"),
                  HtmlCopyTarget{target, PathOf("program")}, archive);
    EXPECT_EQ(archive, "<img src=../B/page.htm>\n");
    EXPECT_EQ(ReadFile("A/page.htm"), "<img src=../B/page.htm>\n");
    EXPECT_EQ(NamesIn("A"), std::set<std::string>{"page.htm"});
}

// A file of the picture's name that is not an earlier copy of it keeps its
// bytes: the copy takes the next free name and the saved src names it. An
// earlier copy (the same bytes) is used as it is.
TEST_F(HtmlCopyTest, ExistingFileInTheTargetIsNeverReplaced) {
    WriteFile("out/pic.gif", "the user's own file");
    WriteFile("out/pic-1.gif", Gif("another picture"));
    fs::create_directories(PathOf("out/sub"));
    WriteFile("out/sub/p.gif", kSub);  // an earlier copy
    EXPECT_EQ(Save("<img src = pic.gif alt=a> <img src=\"sub/p.gif\"> <img src=pic.gif>\n", "out/s.htm"),
              "<img src=pic-2.gif alt=a> <img src=\"sub/p.gif\"> <img src=pic-2.gif>\n");
    EXPECT_EQ(ReadFile("out/pic.gif"), "the user's own file");
    EXPECT_EQ(ReadFile("out/pic-1.gif"), Gif("another picture"));
    EXPECT_EQ(ReadFile("out/pic-2.gif"), kPic);
    EXPECT_EQ(ReadFile("out/sub/p.gif"), kSub);
    EXPECT_EQ(NamesIn("out"), (std::set<std::string>{"pic.gif", "pic-1.gif", "pic-2.gif", "sub"}));
    EXPECT_EQ(NamesIn("out/sub"), std::set<std::string>{"p.gif"});

    // Saving again finds the earlier copies and makes no new ones; a value
    // given as an absolute file URL is rewritten to the copy's name as well.
    EXPECT_EQ(Save("<img src=\"file://" + PathOf("site/pic.gif") + "\">\n", "out/s.htm"),
              "<img src=\"pic-2.gif\">\n");
    EXPECT_EQ(NamesIn("out").size(), 4u);

    // A name without extension is numbered at its end.
    WriteFile("site/logo", kPic);
    WriteFile("out/logo", "x");
    EXPECT_EQ(Save("<img src=logo>\n", "out/s.htm"), "<img src=logo-1>\n");
    EXPECT_EQ(ReadFile("out/logo-1"), kPic);
}

// A symlink in the target folder is a name that is taken, whether it leads
// to a file or nowhere: the copy is never written through it.
TEST_F(HtmlCopyTest, SymlinkInTheTargetIsNeverFollowed) {
    WriteFile("victim", "keep me");
    fs::create_symlink(PathOf("victim"), PathOf("out/pic.gif"));
    fs::create_directories(PathOf("out/sub"));
    fs::create_symlink(PathOf("created-through-link"), PathOf("out/sub/p.gif"));
    EXPECT_EQ(Save("<img src=pic.gif><img src=sub/p.gif>\n", "out/s.htm"),
              "<img src=pic-1.gif><img src=p.gif>\n");
    EXPECT_EQ(ReadFile("victim"), "keep me");
    EXPECT_FALSE(Exists("created-through-link"));
    EXPECT_TRUE(fs::is_symlink(PathOf("out/pic.gif")));
    EXPECT_TRUE(fs::is_symlink(PathOf("out/sub/p.gif")));
    EXPECT_EQ(ReadFile("out/pic-1.gif"), kPic);
    EXPECT_EQ(ReadFile("out/p.gif"), kSub);
}

// No copy takes the saved file's name (written after the pictures) nor
// lands on the page itself, even where the page has the picture's bytes.
TEST_F(HtmlCopyTest, CopyNeverTakesTheSavedFileOrThePage) {
    WriteFile("site/s.htm", kPic);
    EXPECT_EQ(Save("<img src=s.htm>\n", "out/s.htm"), "<img src=s-1.htm>\n");
    EXPECT_EQ(ReadFile("out/s-1.htm"), kPic);
    EXPECT_FALSE(Exists("out/s.htm"));

    // The page is out/page.htm under another name (a hard link), and its
    // bytes are those of the picture: it is still no earlier copy.
    const std::string pageBytes = Gif("<img src=../site/g.gif>\n");
    WriteFile("site/g.gif", pageBytes);
    WriteFile("page-file", pageBytes);
    ASSERT_EQ(::link(PathOf("page-file").c_str(), PathOf("out/g.gif").c_str()), 0);
    std::string target = PathOf("out/s2.htm");
    std::string archive;
    WriteHtmlCopyOfBytes(pageBytes, "file://" + PathOf("out/page.htm"),
                         HtmlCopyTarget{target, PathOf("program"), {}, PathOf("page-file")}, archive);
    EXPECT_EQ(archive, Gif("<img src=g-1.gif>\n"));
    EXPECT_EQ(ReadFile("out/g-1.gif"), pageBytes);
}

// A copy that cannot be written completely (a full disk) leaves nothing
// under its name and no temporary file; an earlier copy stays whole.
TEST_F(HtmlCopyTest, FailedCopyLeavesNothingHalfWritten) {
    fs::create_directories(PathOf("out/sub"));
    WriteFile("out/sub/p.gif", kSub);
    SetPlaceWriteFunctionForTesting(FullDisk);
    EXPECT_EQ(Save("<img src=pic.gif><img src=sub/p.gif>\n", "out/s.htm"),
              "<img src=pic.gif><img src=sub/p.gif>\n");
    SetPlaceWriteFunctionForTesting(nullptr);
    EXPECT_EQ(NamesIn("out"), std::set<std::string>{"sub"});
    EXPECT_EQ(NamesIn("out/sub"), std::set<std::string>{"p.gif"});
    EXPECT_EQ(ReadFile("out/sub/p.gif"), kSub);
}

// The page is read only when it is a regular file: a FIFO with no writer
// would block the open for ever.
TEST_F(HtmlCopyTest, PageThatIsNoRegularFileGivesEmptyCopy) {
    ASSERT_EQ(::mkfifo(PathOf("fifo.htm").c_str(), 0600), 0);
    std::string target = PathOf("out/s.htm");
    std::string archive;
    WriteHtmlCopy(PathOf("fifo.htm"), "file:///x", HtmlCopyTarget{target, PathOf("program")}, archive);
    WriteHtmlCopy(PathOf("site"), "file:///x", HtmlCopyTarget{target, PathOf("program")}, archive);
    EXPECT_EQ(archive, "");
}

TEST_F(HtmlCopyTest, CopyFileReplacesASymlinkInsteadOfWritingThroughIt) {
    WriteFile("bin", "new bytes");
    WriteFile("victim", "keep me");
    fs::create_symlink(PathOf("victim"), PathOf("link"));
    EXPECT_EQ(CopyFile(PathOf("link"), PathOf("bin")), 1);
    EXPECT_EQ(ReadFile("victim"), "keep me");
    EXPECT_FALSE(fs::is_symlink(PathOf("link")));
    EXPECT_EQ(ReadFile("link"), "new bytes");
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    EXPECT_EQ(CopyFile(PathOf("from-fifo"), PathOf("fifo")), 0);
    EXPECT_FALSE(Exists("from-fifo"));
}

}  // namespace
