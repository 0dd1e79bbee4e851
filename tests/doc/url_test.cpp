// Resolution, normalisation and the common absolute rule, with the Linux
// forms of the paths.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "doc/shown_page.h"
#include "doc/url.h"

namespace {

struct ResolveCase {
    const char* name;
    const char* base;
    const char* ref;
    const char* expected;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, GivesTheAbsoluteUrl) {
    const ResolveCase& c = GetParam();
    EXPECT_EQ(ResolveReference(c.base, c.ref), c.expected);
}

const ResolveCase kResolveCases[] = {
    {"ParentDirectoryKeptForNormaliser", "file:///home/ann/web/a/b.htm", "../c.htm",
     "file:///home/ann/web/a/../c.htm"},
    {"DosPathParent", "file:///c:/web/a/b.htm", "../c.htm", "file:///c:/web/a/../c.htm"},
    {"BackslashIsSeparatorInFileUrls", "file:///c:\\web\\b.htm", "c.htm", "file:///c:\\web\\c.htm"},
    {"BackslashIsNoSeparatorElsewhere", "http://h/a\\b.htm", "c.htm", "http://h/c.htm"},
    {"FileAtRoot", "file:///b.htm", "c.htm", "file:///c.htm"},
    {"BaseEndingInSeparator", "file:///home/ann/", "x.htm", "file:///home/ann/x.htm"},
    {"HostWithoutPath", "http://host", "x.htm", "http://host/x.htm"},
    {"TildeSegmentIsDirectory", "file:///home/web/~u", "p.htm", "file:///home/web/~u/p.htm"},
    {"TildeInLastSegmentWithDot", "http://h/~ann.htm", "p.htm", "http://h/~ann.htm/p.htm"},
    {"RootRelativeFileGoesToFileSystemRoot", "file:///c:/web/b.htm", "/img/p.gif", "file:///img/p.gif"},
    {"RootRelativeLinuxPath", "file:///home/ann/a.htm", "/usr/share/x.htm", "file:///usr/share/x.htm"},
    {"DoubleSlashFile", "file:///home/ann/a.htm", "//x/y", "file:///x/y"},
    {"RootRelativeHttp", "http://host/a/b.htm", "/x.htm", "http://host/x.htm"},
    {"DoubleSlashHttp", "http://host/a/b.htm", "//x/y", "http://host/x/y"},
    {"GopherRootRelative", "gopher://h/1", "/0/x", "gopher:/0/x"},
    {"GopherDoubleSlash", "gopher://a/b", "//x/y", "gopher://x/y"},
    {"GopherCaseIgnored", "GOPHER://h/1", "/0/x", "gopher:/0/x"},
    {"RootRelativeNoScheme", "nothing", "/x", "/x"},
    {"EmptyBase", "", "x.htm", "x.htm"},
    {"BaseWithoutSeparator", "abc", "x.htm", "x.htm"},
    {"PlainPathBase", "/home/ann/a.htm", "b.htm", "/home/ann/b.htm"},
    {"EmptyReference", "file:///home/a.htm", "", "file:///home/"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ResolveTest, testing::ValuesIn(kResolveCases),
                         [](const testing::TestParamInfo<ResolveCase>& row) {
                             return std::string(row.param.name);
                         });

struct NormalizeCase {
    const char* name;
    const char* in;
    const char* expected;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class NormalizeTest : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTest, GivesTheCleanedUrl) {
    const NormalizeCase& c = GetParam();
    EXPECT_EQ(NormalizeUrl(c.in), c.expected);
}

// "./" is dropped even at the end of a name, so "a./b" becomes "ab". "../" goes back to the start
// of the segment it stands in, or of the one before when it opens a segment: "a../b" loses the
// "a", and "/a/b/c/../../d" drops c, then b. A "!" gets a backslash unless one is already there;
// "$" and quotes are dropped. Climbing stops at the start of the text, so "../../.." gives an
// empty string.
const NormalizeCase kNormalizeCases[] = {
    {"ParentDirectory", "file:///c:/web/a/../c.htm", "file:///c:/web/c.htm"},
    {"LinuxParent", "file:///home/ann/web/../x.htm", "file:///home/ann/x.htm"},
    {"CurrentDirectory", "file:///c:/a/./b.htm", "file:///c:/a/b.htm"},
    {"BackslashParent", "file:///c:\\a\\b\\..\\c.htm", "file:///c:\\a\\c.htm"},
    {"TrailingDotDot", "file:///home/a/b/..", "file:///home/a/"},
    {"ClimbAboveFirstSegment", "file:///../x", "x"},
    {"DotRulesInsideSegment", "a./b", "ab"},
    {"DotDotInsideSegment", "a../b", "b"},
    {"TwoLevels", "file:///a/b/c/../../d", "file:///a/d"},
    {"BangEscaped", "x!y", "x\\!y"},
    {"BangAtStart", "!y", "\\!y"},
    {"BangAlreadyEscaped", "x\\!y", "x\\!y"},
    {"QuoteDropped", "a\"b", "ab"},
    {"DollarDropped", "a$b", "ab"},
    {"OnlyDots", "../../..", ""},
    {"DotsAndSlashes", "./././", ""},
    {"Empty", "", ""},
    {"FragmentKept", "file:///a/b.htm#x", "file:///a/b.htm#x"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeTest, testing::ValuesIn(kNormalizeCases),
                         [](const testing::TestParamInfo<NormalizeCase>& row) {
                             return std::string(row.param.name);
                         });

struct AbsoluteCase {
    const char* name;
    const char* base;
    const char* ref;
    const char* expected;
};

void PrintTo(const AbsoluteCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class AbsoluteTest : public testing::TestWithParam<AbsoluteCase> {};

TEST_P(AbsoluteTest, FollowsTheCommonRule) {
    const AbsoluteCase& c = GetParam();
    EXPECT_EQ(AbsoluteUrl(c.base, c.ref), c.expected);
}

const AbsoluteCase kAbsoluteCases[] = {
    {"Relative", "file:///home/ann/web/a/b.htm", "../c.htm", "file:///home/ann/web/c.htm"},
    {"SchemeTakenAsIs", "file:///home/a.htm", "http://x/y/../z", "http://x/z"},
    {"SchemeInsideQuery", "file:///home/a.htm", "p.htm?u=http://x", "p.htm?u=http://x"},
    {"SchemeInsideFragment", "file:///home/a.htm", "p.htm#a://b", "p.htm#a://b"},
    {"RootRelative", "file:///home/ann/a.htm", "/tmp/./x.htm", "file:///tmp/x.htm"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AbsoluteTest, testing::ValuesIn(kAbsoluteCases),
                         [](const testing::TestParamInfo<AbsoluteCase>& row) {
                             return std::string(row.param.name);
                         });

// The file a reference names keeps "$", '"' and "!" in its name, while the
// URL shown and compared keeps the normaliser's marks on them. Each row:
// the reference against the page file:///home/ann/a.htm, the shown URL
// (AbsoluteUrl) and the local path of AbsoluteFileUrl.
struct FileNameCase {
    const char* name;
    const char* ref;
    const char* shown;
    const char* path;
};

void PrintTo(const FileNameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class NamesWithDollarQuoteBang : public testing::TestWithParam<FileNameCase> {};

TEST_P(NamesWithDollarQuoteBang, PathNamesTheLinkedFile) {
    const FileNameCase& c = GetParam();
    const std::string base = "file:///home/ann/a.htm";
    EXPECT_EQ(AbsoluteUrl(base, c.ref), c.shown);
    const std::string fileUrl = AbsoluteFileUrl(base, c.ref);
    // Both forms must agree on being local. Otherwise a link could be shown as a web address and
    // opened as a file, or the reverse.
    EXPECT_EQ(IsLocalUrl(fileUrl), IsLocalUrl(c.shown));
    EXPECT_EQ(LocalPathOfUrl(fileUrl), c.path);
}

const FileNameCase kFileNameCases[] = {
    {"Dollar", "a$b.wav", "file:///home/ann/ab.wav", "/home/ann/a$b.wav"},
    {"Quote", "q\"uote.mid", "file:///home/ann/quote.mid", "/home/ann/q\"uote.mid"},
    {"Bang", "bang!.avi", "file:///home/ann/bang\\!.avi", "/home/ann/bang!.avi"},
    {"AllThreeInADirectory", "d$\"!/x.gif", "file:///home/ann/d\\!/x.gif", "/home/ann/d$\"!/x.gif"},
    {"ShellCharactersUntouched", "sp ace;`x`$(y)-'z'.wav", "file:///home/ann/sp ace;`x`(y)-'z'.wav",
     "/home/ann/sp ace;`x`$(y)-'z'.wav"},
    {"LeadingDash", "-dash.wav", "file:///home/ann/-dash.wav", "/home/ann/-dash.wav"},
    // The dot rules apply to the file's URL as to the shown one.
    {"DotRulesStillApply", "sub/../$x/./y!.wav", "file:///home/ann/x/y\\!.wav", "/home/ann/$x/y!.wav"},
    {"AbsoluteReference", "file:///tmp/a$b!.wav", "file:///tmp/ab\\!.wav", "/tmp/a$b!.wav"},
    // A backslash written in the link is read as "/", as in every file URL.
    {"BackslashReadAsSlash", "back\\slash.wav", "file:///home/ann/back\\slash.wav",
     "/home/ann/back/slash.wav"},
    {"BackslashBeforeBangAsWritten", "x\\!y.avi", "file:///home/ann/x\\!y.avi", "/home/ann/x/!y.avi"},
    // Only the dropped "$" makes a file URL of this one: it names the file
    // the shown URL names.
    {"SchemeMadeByADroppedMark", "$file:///tmp/x.wav", "file:///tmp/x.wav", "/tmp/x.wav"},
    {"NotAFileUrl", "http://h/a$b!.wav", "http://h/ab\\!.wav", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, NamesWithDollarQuoteBang, testing::ValuesIn(kFileNameCases),
                         [](const testing::TestParamInfo<FileNameCase>& row) {
                             return std::string(row.param.name);
                         });

// Without "$", '"' and "!" the two normalisers give the same text.
TEST_P(NormalizeTest, KeepingNamesDiffersOnlyByTheMarks) {
    const NormalizeCase& c = GetParam();
    // Rows with a mark may differ after one pass, so they go through NormalizeUrl as well: that
    // second pass has to add the marks and must not change the dots and slashes already settled.
    if (std::string_view(c.in).find_first_of("$\"!") != std::string_view::npos) {
        EXPECT_EQ(NormalizeUrl(NormalizeUrlKeepingNames(c.in)), c.expected);
    } else {
        EXPECT_EQ(NormalizeUrlKeepingNames(c.in), c.expected);
    }
}

TEST(LocalUrl, FileUrlsAreLocalWithoutRegardToCase) {
    EXPECT_TRUE(IsLocalUrl("file:///home/a.htm"));
    EXPECT_TRUE(IsLocalUrl("FILE:///home/a.htm"));
    EXPECT_FALSE(IsLocalUrl("file://host/a.htm"));
    EXPECT_FALSE(IsLocalUrl("http://h/a.htm"));
}

TEST(LocalUrl, LocalPathKeepsTheRootSlashAndReadsBackslashes) {
    EXPECT_EQ(LocalPathOfUrl("file:///home/ann/a.htm"), "/home/ann/a.htm");
    EXPECT_EQ(LocalPathOfUrl("file:///home\\ann\\a.htm"), "/home/ann/a.htm");
    EXPECT_EQ(LocalPathOfUrl("http://h/a.htm"), "");
}

// The escaped form of generated pages gives the path back whatever bytes
// it holds, a path's file URL whatever its "%"; "%" with two hex digits in
// a URL is the byte they give.
TEST(LocalUrl, PathsComeBackFromTheirFileUrls) {
    for (const std::string path : {"/d/50%41/x#y.htm", "/d/100%.htm", "/d/back\\slash/a b\r\n.htm",
                                   "/d/\xe9t\xe9/q?x=\"<&>\".htm", "/d/dot./two../..x"}) {
        if (path.find('\\') == std::string::npos) {
            EXPECT_EQ(LocalPathOfUrl(FileUrlForPath(path)), path);
        }
        EXPECT_EQ(LocalPathOfUrl(EncodedFileUrl(path)), path);
        EXPECT_EQ(LocalPathOfUrl(AbsoluteFileUrl("file:///elsewhere/p.htm", EncodedUrlPath(path))), path);
    }
    EXPECT_EQ(LocalPathOfUrl("file:///d/a%20b%2fc%5C%zz%4"), "/d/a b/c\\%zz%4");
}

// "%00" would put a NUL into the path, which the system reads as its end:
// "page.htm%00.gif" would open page.htm.
TEST(LocalUrl, AnEscapedNulIsNotReadIntoThePath) {
    EXPECT_EQ(LocalPathOfUrl("file:///d/page.htm%00.gif"), "/d/page.htm%00.gif");
    EXPECT_EQ(LocalPathOfUrl("file:///d/%000%01"), std::string("/d/%000\x01"));
}

TEST(LocalUrl, FileUrlOfAPathIsAbsolute) {
    EXPECT_EQ(FileUrlForPath("/home/ann/a.htm"), "file:///home/ann/a.htm");
    // The absolute form depends on the current directory, so the test looks just at the start and
    // at the last six characters. rfind with position 0 asks whether the text begins with the
    // prefix.
    std::string relative = FileUrlForPath("a.htm");
    EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
    EXPECT_EQ(relative.substr(relative.size() - 6), "/a.htm");
}

TEST(LowerCase, FoldsOnlyAsciiLetters) {
    // "[" and "@" are the neighbours of Z and A in ASCII and would show a range that is one too
    // wide. The byte C9 is a capital letter in Latin-1 and must stay.
    std::string s = "AbZ\xC9[@";
    EXPECT_EQ(LowerCaseAscii(s), "abz\xC9[@");
    char buffer[] = "FILE:///X";
    EXPECT_STREQ(LowerCaseAscii(buffer), "file:///x");
}

TEST(ShownPageUrl, IsKeptTo255Characters) {
    ShownPage shown;
    shown.SetUrl(std::string(400, 'a'));
    EXPECT_EQ(shown.Url(), std::string(kUrlMax, 'a'));
    EXPECT_EQ(KeptUrl(std::string(400, 'b')), std::string(kUrlMax, 'b'));
}

// The 255-character limit: results are cut, never longer.
TEST(UrlLimits, ResolvedResultIsCutTo255) {
    // The directory part alone is 8 + 250 + 1 = 259 characters, so the limit is passed before
    // anything of the reference is added.
    std::string base = "file:///" + std::string(250, 'd') + "/b.htm";
    std::string url = ResolveReference(base, std::string(300, 'r'));
    EXPECT_EQ(url.size(), kUrlMax);
    EXPECT_EQ(url.substr(0, 8), "file:///");
}

TEST(UrlLimits, NormalizedResultIsCutTo255EvenWithEscapes) {
    // With a backslash before each mark the result would be 510 characters, so the limit has to be
    // checked on what is written, not on what is read.
    std::string url = NormalizeUrl(std::string(255, '!'));
    EXPECT_EQ(url.size(), kUrlMax);
    EXPECT_EQ(url.substr(0, 4), "\\!\\!");
}

TEST(UrlLimits, HundredKilobyteInputIsCut) {
    std::string in(100 * 1024, 'a');
    EXPECT_EQ(NormalizeUrl(in).size(), kUrlMax);
    EXPECT_EQ(AbsoluteUrl("file:///x/", in).size(), kUrlMax);
}

// A ".." far into a long input climbs back over text beyond 255 characters
// before the result is cut.
TEST(UrlLimits, DotDotLateInLongInputStillClimbs) {
    // Cutting the input at 255 first would lose the ".." and leave a run of x. With the cut at the
    // end, the 300 characters are dropped by the climb and 15 remain.
    std::string in = "file:///a/" + std::string(300, 'x') + "/../b.htm";
    EXPECT_EQ(NormalizeUrl(in), "file:///a/b.htm");
}

// Up to 32 remembered segments: the most recent ones can be climbed out of.
TEST(UrlLimits, ThousandSegmentsClimbBackWithinTheStack) {
    // The first ".." removes "x/" and the second the last "s/", which leaves 999 segments and the
    // "y". That is 1999 characters before the cut, so the comparison covers the first 255 of them.
    std::string in;
    for (int i = 0; i < 1000; ++i) in += "s/";
    in += "x/../../y";
    std::string expected;
    for (int i = 0; i < 999; ++i) expected += "s/";
    expected += "y";
    EXPECT_EQ(NormalizeUrl(in).size(), kUrlMax);
    EXPECT_EQ(NormalizeUrl(in), expected.substr(0, kUrlMax));
}

TEST(UrlLimits, MoreParentsThanRememberedSegmentsStopClimbing) {
    std::string in;
    for (int i = 0; i < 40; ++i) in += char('a' + i % 26) + std::string("/");
    // 40 segments, 40 ".." segments: only the 32 most recent are remembered,
    // so the output stops falling back at the start of the ninth segment.
    for (int i = 0; i < 40; ++i) in += "../";
    in += "z";
    // Of the 40 segments, 32 are climbed out of and a/ to h/ stay. The other eight ".." find
    // nothing remembered and vanish without leaving text, so "z" follows h/ directly.
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += char('a' + i % 26) + std::string("/");
    expected += "z";
    EXPECT_EQ(NormalizeUrl(in), expected);
}

}  // namespace
