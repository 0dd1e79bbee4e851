// The settings file: defaults, the reader's rules, the writer's exact text,
// the round trip, the exit rewrite that keeps the user's lines, its safety
// (FIFO, read-only file, symlink, full disk), the two commands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#include "app/settings.h"
#include "app/user_file_checks.h"
#include "platform/atomic_file.h"
#include "platform/launcher.h"
#include "support/temp_folder.h"
#include "view/recording_message_box.h"

namespace {

std::string Face(const AppSettings& s, int style) {
    return s.styleFonts[style].faceName;
}

// The desktop editor is $VISUAL when set: fixed here so that the written
// text is the same on every machine.
class SettingsFile : public TempDirTest {
protected:
    // VISUAL has to be set before a test loads or writes: the source editor's default and the
    // program written for .txt both come out as "test-editor" because of it.
    void SetUp() override {
        TempDirTest::SetUp();
        setenv("VISUAL", "test-editor", 1);
    }
    // Runs even when an ASSERT has left the test body early, so neither the variable nor a failing
    // write function reaches the next test. The directory goes last, after the process state is
    // back.
    void TearDown() override {
        unsetenv("VISUAL");
        SetAtomicWriteFunctionForTesting(nullptr);
        TempDirTest::TearDown();
    }
    // Starts from a fresh object, so whatever a test finds in the result came from the file or the
    // defaults and not from the settings it wrote earlier.
    AppSettings Load() {
        AppSettings s;
        LoadSettings(s, m_dir);
        return s;
    }
};

// Puts the defaults in first, so a field that the text does not set keeps its default. Tests use
// this to tell an ignored line from one that was taken: after an ignored home page line the field
// still reads "homepage.htm".
AppSettings Read(const std::string& text) {
    AppSettings s;
    SetDefaultSettings(s, "/p");
    std::istringstream in(text);
    ReadSettings(s, in);
    return s;
}

// The media table stays empty here although a written file lists six entries: the writer supplies
// those when the table is empty, and loading does not.
TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
    AppSettings s = Load();
    EXPECT_EQ(s.programDir, m_dir);
    EXPECT_EQ(s.homePage, "homepage.htm");
    EXPECT_EQ(s.hotListFile, "hotlist.lst");
    EXPECT_EQ(s.htmlSourceEditor, "test-editor");
    EXPECT_EQ(s.saveSettingsOnExit, 1);
    EXPECT_EQ(s.configEdited, 0);
    EXPECT_TRUE(s.mediaTable.empty());
    // Indexed by style number. The three 9s are normal, fixed width and terminal; header1 to
    // header6 follow, falling from 20 to 11.
    const int sizes[] = {9, 9, 9, 20, 18, 16, 14, 12, 11};
    for (int style = 0; style < kTextStyleCount; ++style) {
        EXPECT_EQ(s.stylePointSize[style], sizes[style]);
        EXPECT_EQ(s.styleFonts[style].height, sizes[style]);
    }
    EXPECT_EQ(Face(s, STYLE_NORMAL), "Times New Roman");
    EXPECT_EQ(Face(s, STYLE_FIXEDWIDTH), "Terminal");
    EXPECT_EQ(s.styleFonts[STYLE_HEADER5].weight, 700);
    EXPECT_EQ(s.styleFonts[STYLE_HEADER6].italic, 1);
    // Header 6 is set apart by its italic flag, while header 5 is set apart by its weight.
    EXPECT_EQ(s.styleFonts[STYLE_HEADER6].width, 0);
}

// There is no old file to merge into, so the whole text comes from memory. This pins the order of
// the sections and the blank line that closes each, which the merge tests rely on for the sections
// they expect to be appended.
TEST_F(SettingsFile, WrittenTextIsExact) {
    AppSettings s = Load();
    // The four numbers after a face are point size, weight, underline and italic: header6 ends in
    // 11-400-0-1 and is the italic one, header5 has 12-700-0-0 and is the bold one.
    const char* expected =
        "[Pellix media file extensions]\n"
        ".avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n.jpg xdg-open\n.txt test-editor\n"
        "\n"
        "[Homepage]\nhomepage.htm\n\n"
        "[Hot list]\nhotlist.lst\n\n"
        "[HTML Source File Editor]\ntest-editor\n\n"
        "[Fonts]\n"
        "normal \"Times New Roman\"-9-400-0-0\n"
        "header1 \"Times New Roman\"-20-400-0-0\n"
        "header2 \"Times New Roman\"-18-400-0-0\n"
        "header3 \"Times New Roman\"-16-400-0-0\n"
        "header4 \"Times New Roman\"-14-400-0-0\n"
        "header5 \"Times New Roman\"-12-700-0-0\n"
        "header6 \"Times New Roman\"-11-400-0-1\n"
        "fixedwidth \"Terminal\"-9-400-0-0\n"
        "terminal \"Terminal\"-9-400-0-0\n"
        "\n"
        "[Save Settings on Exit]\nyes\n\n";
    ASSERT_TRUE(WriteSettings(s));
    EXPECT_EQ(ReadFile("pellix.ini"), expected);
    // A count of one shows that the write left no temporary file beside pellix.ini.
    EXPECT_EQ(FileCount(), 1u);
}

// Picks values that a careless reader or writer would change: a program with options, one with a
// blank and capitals, an empty program, a path in mixed case and a file name that starts with
// blanks.
TEST_F(SettingsFile, RoundTripKeepsEverything) {
    AppSettings s = Load();
    // The entry with no program is written as its extension and a blank, which the reader takes as
    // an empty program. Without that blank the line would count as malformed and the entry would
    // be lost.
    s.mediaTable = {{".avi", "mpv --fs"}, {".htm", "My Browser"}, {".x", ""}};
    s.homePage = "/home/ann/Web/Start.htm";
    s.hotListFile = "  Lists/Hot.LST";
    s.htmlSourceEditor = "kate --new";
    std::strcpy(s.styleFonts[STYLE_HEADER2].faceName, "DejaVu Sans");
    s.styleFonts[STYLE_HEADER2].weight = 700;
    s.styleFonts[STYLE_HEADER2].underline = 1;
    s.styleFonts[STYLE_HEADER2].italic = 1;
    s.stylePointSize[STYLE_HEADER2] = 31;
    s.styleFonts[STYLE_HEADER2].height = -41;  // the view's device height is not written
    ASSERT_TRUE(WriteSettings(s));

    AppSettings back = Load();
    EXPECT_EQ(back.mediaTable, s.mediaTable);
    EXPECT_EQ(back.homePage, s.homePage);
    EXPECT_EQ(back.hotListFile, s.hotListFile);
    EXPECT_EQ(back.htmlSourceEditor, s.htmlSourceEditor);
    EXPECT_EQ(back.saveSettingsOnExit, 1);
    EXPECT_EQ(Face(back, STYLE_HEADER2), "DejaVu Sans");
    EXPECT_EQ(back.stylePointSize[STYLE_HEADER2], 31);
    // The height comes back as 31, the point size, and not as the -41 set before writing.
    EXPECT_EQ(back.styleFonts[STYLE_HEADER2].height, 31);
    EXPECT_EQ(back.styleFonts[STYLE_HEADER2].weight, 700);
    EXPECT_EQ(back.styleFonts[STYLE_HEADER2].underline, 1);
    EXPECT_EQ(back.styleFonts[STYLE_HEADER2].italic, 1);
    // Header 2 alone was changed, so the other styles must come back as they were; a style index
    // off by one in the reader or writer would show here.
    for (int style = 0; style < kTextStyleCount; ++style) {
        if (style == STYLE_HEADER2) continue;
        EXPECT_EQ(back.stylePointSize[style], s.stylePointSize[style]);
        EXPECT_EQ(back.styleFonts[style].weight, s.styleFonts[style].weight);
        EXPECT_EQ(back.styleFonts[style].italic, s.styleFonts[style].italic);
    }
}

TEST(SettingsReader, HeadersInAnyCaseAndWithTextAround) {
    AppSettings s =
        Read("[PELLIX Media File Extensions]\n.avi a\nxx [HomePage] yy\nmine.htm\n[hot LIST]\nh.lst\n");
    ASSERT_EQ(s.mediaTable.size(), 1u);
    EXPECT_EQ(s.homePage, "mine.htm");
    EXPECT_EQ(s.hotListFile, "h.lst");
    // A value line holding a header text is that header.
    s = Read("[Homepage]\n[hot list]\nx.lst\n");
    EXPECT_EQ(s.homePage, "homepage.htm");
    EXPECT_EQ(s.hotListFile, "x.lst");
    // The other client's media header.
    s = Read("[Sorvak media file extensions]\n.mov player\n");
    ASSERT_EQ(s.mediaTable.size(), 1u);
    EXPECT_EQ(s.mediaTable[0].program, "player");
}

// A value is taken as it stands apart from its line break, where CR LF counts as one break. When a
// section has several value lines the last one wins.
TEST(SettingsReader, ValueLinesKeepBlanksAndLetterCase) {
    AppSettings s = Read("[Homepage]\n  MyPage.HTM\n");
    EXPECT_EQ(s.homePage, "  MyPage.HTM");
    s = Read("[Homepage]\na.htm\nlast.htm");  // the last line without a break
    EXPECT_EQ(s.homePage, "last.htm");
    s = Read("[HTML Source File Editor]\r\nMy Editor\r\n");
    EXPECT_EQ(s.htmlSourceEditor, "My Editor");
    // 200 characters fit in one piece of a line, so the cut to 127 seen here is the limit of the
    // field and not that of the line reader.
    s = Read("[Homepage]\n" + std::string(200, 'h') + "\n");
    EXPECT_EQ(s.homePage, std::string(127, 'h'));
    s = Read("[Homepage]\na\n");  // shorter than 3 with its break: ignored
    EXPECT_EQ(s.homePage, "homepage.htm");
}

TEST(SettingsReader, LongLinesComeInPiecesOf255) {
    // 300 characters: a piece of 255 (taken, cut to 127) and one of 45 plus
    // the break, which wins as the later value line.
    AppSettings s = Read("[Homepage]\n" + std::string(255, 'a') + std::string(45, 'b') + "\n");
    EXPECT_EQ(s.homePage, std::string(45, 'b'));
    // 10000 is 39 pieces of 255, or 9945 characters, and a rest of 55. The rest comes last and is
    // under the field's limit, so the home page is 55 characters long.
    s = Read("[Homepage]\n" + std::string(10000, 'c') + "\n");
    EXPECT_EQ(s.homePage, std::string(10000 % 255, 'c'));
}

// The answer line follows the same length rule as other values. "no" with its break is three
// characters and counts; "x" with its break is two and is passed over, leaving the earlier answer
// or, with none, the default of 1.
TEST(SettingsReader, SaveOnExitAnswer) {
    EXPECT_EQ(Read("[Save Settings on Exit]\nYES please\n").saveSettingsOnExit, 1);
    EXPECT_EQ(Read("[Save Settings on Exit]\nno\n").saveSettingsOnExit, 0);
    EXPECT_EQ(Read("[Save Settings on Exit]\nno\nx\n").saveSettingsOnExit, 0);  // one character: unchanged
    EXPECT_EQ(Read("[Save Settings on Exit]\nx\n").saveSettingsOnExit, 1);
}

TEST(SettingsReader, DesktopColoursLine) {
    EXPECT_EQ(Read("[Pellix display]\ndesktop colours=yes\n").desktopColours, 1);
    EXPECT_EQ(Read("[Pellix display]\nDesktop Colours=no\n").desktopColours, 0);
    EXPECT_EQ(Read("[Homepage]\ndesktop colours=yes\n").desktopColours, 0);  // the home page's line
    EXPECT_EQ(Read("[Homepage]\ndesktop colours=yes\n").homePage, "desktop colours=yes");
}

TEST(SettingsReader, PageStyleAnswer) {
    EXPECT_EQ(Read("").pageStyle, 1);
    EXPECT_EQ(Read("[Page Style]\nNo Style\n").pageStyle, 0);
    EXPECT_EQ(Read("[Page Style]\nNo Style\n[Page Style]\nPage Style\n").pageStyle, 1);
    EXPECT_EQ(Read("[Page Style]\nanything else\n").pageStyle, 1);
}

// The first blank splits a media line. The extension before it is lower-cased and cut to the dot
// and three characters, so ".HTML" becomes ".htm"; the program after it keeps its letter case and
// its further blanks.
TEST(SettingsReader, MediaLines) {
    AppSettings s = Read("[pellix media file extensions]\n.HTML Browser --New Window\n.AVI \n");
    ASSERT_EQ(s.mediaTable.size(), 2u);
    EXPECT_EQ(s.mediaTable[0].extension, ".htm");
    EXPECT_EQ(s.mediaTable[0].program, "Browser --New Window");
    // A blank right before the break: an empty program.
    EXPECT_EQ(s.mediaTable[1].extension, ".avi");
    EXPECT_EQ(s.mediaTable[1].program, "");
}

// The line is held without its break, which the test adds when it builds the text.
struct MalformedMedia {
    const char* name;
    const char* line;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const MalformedMedia& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MalformedMediaTest : public testing::TestWithParam<MalformedMedia> {};

// A malformed media line is skipped and the reading goes on: the media
// lines, home page and fonts after it count (it used to end the reading, so
// that they were written back as defaults).
TEST_P(MalformedMediaTest, IsSkippedAndTheReadingGoesOn) {
    // The odd line sits between two good ones, and a home page and a font follow. Both neighbours
    // must arrive, in order, and the later sections must still be read.
    AppSettings s = Read(std::string("[pellix media file extensions]\n.a x\n") + GetParam().line +
                         "\n.b y\n[Homepage]\nother.htm\n[Fonts]\nnormal \"Serif\"-12-400-0-0\n");
    EXPECT_EQ(s.mediaTable, (std::vector<MediaAssociation>{{".a", "x"}, {".b", "y"}}));
    EXPECT_EQ(s.homePage, "other.htm");
    EXPECT_EQ(s.stylePointSize[STYLE_NORMAL], 12);
}

// A media line needs an extension, a blank and a program. The first row has no blank to split at;
// in the second the first blank is at position 0, which leaves no extension before it.
const MalformedMedia kMalformedMedia[] = {
    {"NoBlank", ".avi"},
    {"LeadingBlank", " .avi prog"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MalformedMediaTest, testing::ValuesIn(kMalformedMedia),
                         [](const testing::TestParamInfo<MalformedMedia>& row) {
                             return std::string(row.param.name);
                         });

// ".avi " followed by a break is an entry with an empty program, but the same characters at the
// very end of the text give no entry. The one entry counted is the ".a x" before it.
TEST(SettingsReader, MediaLineWithBlankLastWithoutBreakIsSkipped) {
    AppSettings s = Read("[pellix media file extensions]\n.a x\n.avi ");
    EXPECT_EQ(s.mediaTable.size(), 1u);
}

// The table grows geometrically: read 256 entries at a time up to a million,
// it moves its entries a few dozen times, not once per 256 (each move copies
// the whole table: a million lines took minutes).
TEST(SettingsReader, MediaTableGrowsGeometrically) {
    // The header is part of the chunk, so each call to the reader opens the media section itself
    // and then appends 256 entries to the same table.
    std::string chunk = "[pellix media file extensions]\n";
    for (int i = 0; i < 256; ++i) chunk += ".e p\n";
    AppSettings s;
    SetDefaultSettings(s, "/p");
    int moves = 0;
    const MediaAssociation* data = nullptr;
    for (int step = 0; step < 4096; ++step) {
        ReadSettingsText(s, chunk);
        // A new data address means that the entries were moved; the first allocation counts as one
        // too. Going from 256 to 1,048,576 entries takes 12 doublings, or about 21 steps at a
        // factor of 1.5, so 40 leaves room for either, while growth by chunk would come to
        // thousands.
        if (s.mediaTable.data() != data) ++moves;
        data = s.mediaTable.data();
    }
    ASSERT_EQ(s.mediaTable.size(), 4096u * 256u);
    EXPECT_LT(moves, 40);
}

TEST(SettingsReader, HundredThousandMediaLines) {
    std::string text = "[pellix media file extensions]\n";
    for (int i = 0; i < 100000; ++i)
        text += ".e" + std::to_string(i % 100) + " program " + std::to_string(i) + "\n";
    AppSettings s = Read(text);
    ASSERT_EQ(s.mediaTable.size(), 100000u);
    EXPECT_EQ(s.mediaTable[99999].program, "program 99999");
}

// One font line and what it must give. The last four fields stand in the order of the numbers in
// the line, but hold the values after any holding at a bound.
struct FontCase {
    const char* name;
    const char* line;
    int style;
    const char* face;
    int size;
    int weight;
    int underline;
    int italic;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class FontLineTest : public testing::TestWithParam<FontCase> {};

TEST_P(FontLineTest, ReadsTheFont) {
    const FontCase& c = GetParam();
    AppSettings s = Read(std::string("[Fonts]\n") + c.line + "\n");
    const StyleFontSpec& f = s.styleFonts[c.style];
    EXPECT_EQ(std::string(f.faceName), c.face);
    EXPECT_EQ(s.stylePointSize[c.style], c.size);
    // The point size is stored twice, in its own array and as the font's height, and both are
    // checked. Width and character set have no place in the line and must stay 0.
    EXPECT_EQ(f.height, c.size);
    EXPECT_EQ(f.weight, c.weight);
    EXPECT_EQ(f.underline, c.underline);
    EXPECT_EQ(f.italic, c.italic);
    EXPECT_EQ(f.width, 0);
    EXPECT_EQ(f.charSet, 0);
}

const FontCase kFontCases[] = {
    // Face names keep their letter case (they were lower-cased).
    {"Header1", "header1 \"Arial\"-24-700-0-1", STYLE_HEADER1, "Arial", 24, 700, 0, 1},
    {"TabAfterKeyword", "normal\t\"Serif\"-10-400-1-0", STYLE_NORMAL, "Serif", 10, 400, 1, 0},
    {"KeywordInAnyCase", "FixedWidth \"DejaVu Sans MONO\"-8-400-0-0", STYLE_FIXEDWIDTH, "DejaVu Sans MONO", 8,
     400, 0, 0},
    {"MissingNumbersAreZero", "terminal \"T\"-12", STYLE_TERMINAL, "T", 12, 0, 0, 0},
    {"NoClosingQuote", "header3 \"Open face", STYLE_HEADER3, "Open face", 0, 0, 0, 0},
    {"LongFaceCutTo31", "header4 \"abcdefghijklmnopqrstuvwxyz0123456789\"-9-400-0-0", STYLE_HEADER4,
     "abcdefghijklmnopqrstuvwxyz01234", 9, 400, 0, 0},
    {"HugeNumbersHeldAtTheBound",
     "header5 \"f\"-99999999999999999999999999999999999999999999999999-70000-300-256", STYLE_HEADER5, "f",
     32767, 32767, 255, 255},
    {"NothingAfterKeyword", "header6 ", STYLE_HEADER6, "", 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, FontLineTest, testing::ValuesIn(kFontCases),
                         [](const testing::TestParamInfo<FontCase>& row) {
                             return std::string(row.param.name);
                         });

// "normalx" is no keyword, since a blank or tab must follow "normal". The [modem] header ends the
// fonts section, so the well-formed font line under it is not read.
TEST(SettingsReader, OtherFontLinesAndSkippedSectionsAreIgnored) {
    AppSettings s = Read("[Fonts]\nnormalx \"a\"-1-1-1-1\n[modem]\nnormal \"b\"-2-2-2-2\n[Homepage]\n");
    EXPECT_EQ(Face(s, STYLE_NORMAL), "Times New Roman");
    // Before the first header no section is open, so lines that would be good font or media lines
    // elsewhere change nothing.
    s = Read("normal \"b\"-2-2-2-2\n.avi x\nbefore.htm\n");
    EXPECT_EQ(Face(s, STYLE_NORMAL), "Times New Roman");
    EXPECT_TRUE(s.mediaTable.empty());
}

TEST(SettingsReader, NulBytesEndTheLineText) {
    // The escape before "cd" ends where it should because c is no octal digit. A digit from 0 to 7
    // there would become part of the escape and change the byte.
    const char text[] = "[Homepage]\nab\0cd\nxyz\0\n[Hot list]\n";
    // The length is passed explicitly because a string built from the pointer alone would stop at
    // the first NUL. Subtracting one leaves out the terminator the compiler adds.
    AppSettings s = Read(std::string(text, sizeof(text) - 1));
    EXPECT_EQ(s.homePage, "xyz");
}

// A header that directly follows another is not taken as the first one's value, so "[Hot List]"
// does not end up as the home page.
TEST(SettingsReader, OnlyHeadersLeaveTheDefaults) {
    AppSettings s = Read("[FONTS]\n[homepage]\n[Hot List]\n[save settings on exit]\n[PORT]\n");
    EXPECT_EQ(s.homePage, "homepage.htm");
    EXPECT_EQ(s.saveSettingsOnExit, 1);
}

// With saving on, the program's lines are brought up to date in place and
// every other line stays exactly as it was: comments, the other client's
// sections, unknown sections, a bad media line, CR LF ends, the letter case
// of face names. The lines a section lacks go after its last line, the
// sections the file lacks at the end. (Exit used to write the whole file
// from memory, dropping all of this.)
TEST_F(SettingsFile, SaveOnExitKeepsTheUsersLines) {
    WriteFile("pellix.ini",
              "; Pellix settings, kept by hand\r\n"
              "[Pellix media file extensions]\r\n"
              ".avi mpv --fs\r\n"
              "broken-line-without-blank\r\n"
              ".MOV  vlc\r\n"
              "\r\n"
              "[Port]\r\n"
              "COM1\r\n"
              "\r\n"
              "[Homepage]\r\n"
              "Start.HTM\r\n"
              "\r\n"
              "[Fonts]\r\n"
              "# my favourite faces\r\n"
              "normal \"DejaVu Serif\"-10-400-0-0\r\n"
              "header1 \"Liberation Sans\"-22-700-0-0\r\n"
              "\r\n"
              "[Colours]\r\n"
              "background=grey\r\n");
    // The table is compared before the exit, which empties it. ".MOV  vlc" has two blanks: the
    // first splits the line and the second belongs to the program, so writing the entry back gives
    // two blanks again.
    AppSettings s = Load();
    EXPECT_EQ(s.mediaTable, (std::vector<MediaAssociation>{{".avi", "mpv --fs"}, {".mov", " vlc"}}));
    EXPECT_EQ(s.homePage, "Start.HTM");
    s.homePage = "Other.htm";
    s.stylePointSize[STYLE_HEADER1] = 24;
    // Lines the program owns are written afresh with a plain line feed, even where the value did
    // not change, as with ".avi mpv --fs"; the lines around them keep their CR LF. The seven
    // styles missing from [Fonts] go in after header1 and before the blank line that closes the
    // section.
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"),
              "; Pellix settings, kept by hand\r\n"
              "[Pellix media file extensions]\r\n"
              ".avi mpv --fs\n"
              "broken-line-without-blank\r\n"
              ".mov  vlc\n"
              "\r\n"
              "[Port]\r\n"
              "COM1\r\n"
              "\r\n"
              "[Homepage]\r\n"
              "Other.htm\n"
              "\r\n"
              "[Fonts]\r\n"
              "# my favourite faces\r\n"
              "normal \"DejaVu Serif\"-10-400-0-0\n"
              "header1 \"Liberation Sans\"-24-700-0-0\n"
              "header2 \"Times New Roman\"-18-400-0-0\n"
              "header3 \"Times New Roman\"-16-400-0-0\n"
              "header4 \"Times New Roman\"-14-400-0-0\n"
              "header5 \"Times New Roman\"-12-700-0-0\n"
              "header6 \"Times New Roman\"-11-400-0-1\n"
              "fixedwidth \"Terminal\"-9-400-0-0\n"
              "terminal \"Terminal\"-9-400-0-0\n"
              "\r\n"
              "[Colours]\r\n"
              "background=grey\r\n"
              "[Hot list]\nhotlist.lst\n\n"
              "[HTML Source File Editor]\ntest-editor\n\n"
              "[Save Settings on Exit]\nyes\n\n");
    // Finishing also clears the media table in memory, so the settings object is not fit for
    // another write of the same content afterwards.
    EXPECT_TRUE(s.mediaTable.empty());
    EXPECT_EQ(FileCount(), 1u);
    // Read back, it is what the program had.
    AppSettings back = Load();
    EXPECT_EQ(back.homePage, "Other.htm");
    EXPECT_EQ(Face(back, STYLE_HEADER1), "Liberation Sans");
    EXPECT_EQ(back.stylePointSize[STYLE_HEADER1], 24);
    EXPECT_EQ(back.mediaTable.size(), 2u);
}

// A row gives the old text, an optional change to the settings read from it and the text expected
// after the merge. The change is a plain function pointer, so the lambdas in the table cannot
// capture anything; a null one means that the settings are written as read.
struct MergeCase {
    const char* name;
    const char* old;
    void (*change)(AppSettings&);
    const char* merged;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Needs no directory, since the merge takes and returns text. VISUAL is still set because the
// expected texts name the editor wherever a missing section is filled in from the defaults.
class MergeTest : public testing::TestWithParam<MergeCase> {
protected:
    void SetUp() override { setenv("VISUAL", "test-editor", 1); }
    void TearDown() override { unsetenv("VISUAL"); }
};

// The settings read from old, changed, written into old.
TEST_P(MergeTest, WritesTheProgramsLinesIntoTheFile) {
    const MergeCase& c = GetParam();
    AppSettings s = Read(c.old);
    if (c.change) c.change(s);
    EXPECT_EQ(MergeSettings(s, c.old), c.merged);
}

#define PELLIX_FONTS_BLOCK                     \
    "[Fonts]\n"                                \
    "normal \"Times New Roman\"-9-400-0-0\n"   \
    "header1 \"Times New Roman\"-20-400-0-0\n" \
    "header2 \"Times New Roman\"-18-400-0-0\n" \
    "header3 \"Times New Roman\"-16-400-0-0\n" \
    "header4 \"Times New Roman\"-14-400-0-0\n" \
    "header5 \"Times New Roman\"-12-700-0-0\n" \
    "header6 \"Times New Roman\"-11-400-0-1\n" \
    "fixedwidth \"Terminal\"-9-400-0-0\n"      \
    "terminal \"Terminal\"-9-400-0-0\n"        \
    "\n"
#define PELLIX_OTHER_SECTIONS \
    "[Hot list]\nhotlist.lst\n\n[HTML Source File Editor]\ntest-editor\n\n" PELLIX_FONTS_BLOCK

const MergeCase kMergeCases[] = {
    {"ValueMissingInItsSection",
     "[Pellix media file extensions]\n.a x\n\n[Homepage]\n\n[Save Settings on Exit]\n\n", nullptr,
     "[Pellix media file extensions]\n.a x\n\n[Homepage]\nhomepage.htm\n\n[Save Settings on "
     "Exit]\nyes\n\n" PELLIX_OTHER_SECTIONS},
    {"EveryValueLineOfTheFieldIsUpdated",
     "[Pellix media file extensions]\n.a x\n[Homepage]\nfirst.htm\n[Homepage] "
     "again\nsecond.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nno\nx\n",
     [](AppSettings& s) { s.homePage = "mine.htm"; },
     "[Pellix media file extensions]\n.a x\n[Homepage]\nmine.htm\n[Homepage] "
     "again\nmine.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\nx\n"},
    {"LastLineWithoutBreak", "[Hot list]\nold.lst", [](AppSettings& s) { s.hotListFile = "new.lst"; },
     "[Hot list]\nnew.lst\n[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n"
     ".gif xdg-open\n.jpg xdg-open\n.txt test-editor\n\n[Homepage]\nhomepage.htm\n\n"
     "[HTML Source File Editor]\ntest-editor\n\n" PELLIX_FONTS_BLOCK "[Save Settings on Exit]\nyes\n\n"},
    {"HeaderLastWithoutBreak", "[Pellix media file extensions]\n.a x\n" PELLIX_OTHER_SECTIONS "[Homepage]",
     nullptr,
     "[Pellix media file extensions]\n.a x\n" PELLIX_OTHER_SECTIONS "[Homepage]\nhomepage.htm\n"
     "[Save Settings on Exit]\nyes\n\n"},
    {"MoreEntriesThanLines", "[Sorvak media file extensions]\n.a x\n; end of media\n\n[Homepage]\nh.htm\n",
     [](AppSettings& s) {
         s.mediaTable.push_back({".b", "y z"});
     },
     "[Sorvak media file extensions]\n.a x\n; end of media\n.b y "
     "z\n\n[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n\n"},
    {"FewerEntriesThanLines", "[Pellix media file extensions]\n.a x\nbad\n.b y\n.c z\n",
     [](AppSettings& s) { s.mediaTable.resize(1); },
     "[Pellix media file extensions]\n.a x\nbad\n[Homepage]\nhomepage.htm\n\n" PELLIX_OTHER_SECTIONS
     "[Save Settings on Exit]\nyes\n\n"},
    {"UnknownLinesBeforeTheFirstHeader", "normal \"x\"-1-1-1-1\n.avi y\n", nullptr,
     "normal \"x\"-1-1-1-1\n.avi y\n[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n"
     ".wri xdg-open\n.gif xdg-open\n.jpg xdg-open\n.txt "
     "test-editor\n\n[Homepage]\nhomepage.htm\n\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n\n"},
    // An unknown section opened inside a known one is another client's: its
    // header and lines stay as they are (they used to be overwritten by the
    // known section's values), and what the known section lacks goes before it.
    {"UnknownSectionInsideHomePageIsKept",
     "[Homepage]\nStart.htm\n[Colours]\nbackground=grey\nnormal \"x\"-1-1-1-1\n\n" PELLIX_OTHER_SECTIONS,
     [](AppSettings& s) { s.homePage = "mine.htm"; },
     "[Homepage]\nmine.htm\n[Colours]\nbackground=grey\nnormal \"x\"-1-1-1-1\n\n" PELLIX_OTHER_SECTIONS
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n"
     ".jpg xdg-open\n.txt test-editor\n\n[Save Settings on Exit]\nyes\n\n"},
    {"UnknownSectionInsideMediaIsKept",
     "[Pellix media file extensions]\n.a x\n  [Notes] by hand\n.b "
     "y\nhomepage.htm\n\n[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n",
     [](AppSettings& s) {
         s.mediaTable.push_back({".c", "z"});
     },
     "[Pellix media file extensions]\n.a x\n.c z\n  [Notes] by hand\n.b "
     "y\nhomepage.htm\n\n[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n"},
    {"UnknownSectionInsideFontsIsKept", "[Fonts]\nnormal \"A\"-9-400-0-0\n[Colours]\nheader1 \"B\"-1-1-1-1\n",
     [](AppSettings& s) { s.stylePointSize[STYLE_HEADER6] = 13; },
     "[Fonts]\nnormal \"A\"-9-400-0-0\n"
     "header1 \"Times New Roman\"-20-400-0-0\n"
     "header2 \"Times New Roman\"-18-400-0-0\n"
     "header3 \"Times New Roman\"-16-400-0-0\n"
     "header4 \"Times New Roman\"-14-400-0-0\n"
     "header5 \"Times New Roman\"-12-700-0-0\n"
     "header6 \"Times New Roman\"-13-400-0-1\n"
     "fixedwidth \"Terminal\"-9-400-0-0\n"
     "terminal \"Terminal\"-9-400-0-0\n"
     "[Colours]\nheader1 \"B\"-1-1-1-1\n"
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n"
     ".jpg xdg-open\n.txt test-editor\n\n[Homepage]\nhomepage.htm\n\n"
     "[Hot list]\nhotlist.lst\n\n[HTML Source File Editor]\ntest-editor\n\n[Save Settings on Exit]\nyes\n\n"},
    // The display section is written once the option is on, and kept (with
    // its answer) when it is turned off again.
    {"DesktopColoursAppendTheirSection", PELLIX_OTHER_SECTIONS, [](AppSettings& s) { s.desktopColours = 1; },
     PELLIX_OTHER_SECTIONS "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n"
                           ".gif xdg-open\n.jpg xdg-open\n.txt "
                           "test-editor\n\n[Homepage]\nhomepage.htm\n\n[Save Settings on Exit]\nyes\n\n"
                           "[Pellix display]\ndesktop colours=yes\n\n"},
    {"DesktopColoursOffKeepTheLine", "[Pellix display]\ndesktop colours=yes\n\n" PELLIX_OTHER_SECTIONS,
     [](AppSettings& s) { s.desktopColours = 0; },
     "[Pellix display]\ndesktop colours=no\n\n" PELLIX_OTHER_SECTIONS
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n"
     ".gif xdg-open\n.jpg xdg-open\n.txt test-editor\n\n[Homepage]\nhomepage.htm\n\n[Save Settings on "
     "Exit]\nyes\n\n"},
    // View > Page Style: a file that never chose is written as before; No
    // Style adds its section; a file that has the section gets its line
    // replaced where it stands.
    {"PageStyleDefaultAddsNothing", "[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS, nullptr,
     "[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n"
     ".jpg xdg-open\n.txt test-editor\n\n[Save Settings on Exit]\nyes\n\n"},
    {"NoStyleAppendsItsSection", "[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n",
     [](AppSettings& s) { s.pageStyle = 0; },
     "[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS "[Save Settings on Exit]\nyes\n"
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n"
     ".jpg xdg-open\n.txt test-editor\n\n[Page Style]\nNo Style\n\n"},
    {"PageStyleLineIsReplaced", "[Page Style]\nNo Style\n[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS,
     [](AppSettings& s) { s.pageStyle = 1; },
     "[Page Style]\nPage Style\n[Homepage]\nh.htm\n" PELLIX_OTHER_SECTIONS
     "[Pellix media file extensions]\n.avi xdg-open\n.mov xdg-open\n.wri xdg-open\n.gif xdg-open\n"
     ".jpg xdg-open\n.txt test-editor\n\n[Save Settings on Exit]\nyes\n\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MergeTest, testing::ValuesIn(kMergeCases),
                         [](const testing::TestParamInfo<MergeCase>& row) {
                             return std::string(row.param.name);
                         });

// With saving off, nothing but the answer is written. The fonts section here lacks every style
// line and is left so, where an exit with saving on would fill it.
TEST_F(SettingsFile, ExitWithSavingOffAppendsTheSection) {
    const std::string old = "[Homepage]\r\nMine.htm\r\n[Fonts]\n  whatever the user wrote\n";
    WriteFile("pellix.ini", old);
    AppSettings s = Load();
    ToggleSaveSettingsOnExit(s);
    EXPECT_FALSE(SaveSettingsOnExitChecked(s));
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), old + "[Save Settings on Exit]\nno\n\n");
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(Load().saveSettingsOnExit, 0);
}

// The existing header is recognised in capitals and kept as the user typed it. The line below it
// changes, and the blank line and the section after it stay put.
TEST_F(SettingsFile, ExitWithSavingOffReplacesTheAnswer) {
    WriteFile("pellix.ini", "[Homepage]\nx.htm\n[SAVE SETTINGS ON EXIT]\nyes\n\n[Hot list]\nh\n");
    AppSettings s = Load();
    s.saveSettingsOnExit = 0;
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), "[Homepage]\nx.htm\n[SAVE SETTINGS ON EXIT]\nno\n\n[Hot list]\nh\n");
}

// A header on a last line without its break still gets "no" on a line of its
// own, and an appended section starts on a new line.
TEST_F(SettingsFile, ExitWithSavingOffNeverGluesLines) {
    WriteFile("pellix.ini", "[Homepage]\nx.htm\n[Save Settings on Exit]");
    AppSettings s = Load();
    s.saveSettingsOnExit = 0;
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), "[Homepage]\nx.htm\n[Save Settings on Exit]\nno\n");

    // Here the header itself is missing, so a whole section is appended and ends with a blank
    // line; above, where the header was there, just the answer line was added.
    WriteFile("pellix.ini", "[Homepage]\nx.htm");
    s = Load();
    s.saveSettingsOnExit = 0;
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), "[Homepage]\nx.htm\n[Save Settings on Exit]\nno\n\n");
}

// Saving off updates a file that exists but does not create one to hold the answer.
TEST_F(SettingsFile, ExitWithSavingOffAndNoFileWritesNothing) {
    AppSettings s = Load();
    s.saveSettingsOnExit = 0;
    FinishSettingsOnExit(s);
    EXPECT_EQ(FileCount(), 0u);
}

// Loaded and saved at exit unchanged, a file with an unknown section inside
// a known one comes back byte for byte: the unknown lines are nobody's
// values, so the known section keeps its own.
TEST_F(SettingsFile, SaveOnExitKeepsAnUnknownSectionInsideAKnownOne) {
    const std::string old =
        "[Homepage]\nStart.htm\n[Colours]\nbackground=grey\n\n"
        "[Pellix media file extensions]\n.a x\n[Notes]\n.b y\n\n"
        "[Save Settings on Exit]\nyes\n[Mine]\nno\n\n" PELLIX_OTHER_SECTIONS;
    WriteFile("pellix.ini", old);
    AppSettings s = Load();
    EXPECT_EQ(s.homePage, "Start.htm");
    EXPECT_EQ(s.mediaTable, (std::vector<MediaAssociation>{{".a", "x"}}));
    EXPECT_EQ(s.saveSettingsOnExit, 1);
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), old);
}

// The recording doubles of the two platform interfaces.
class RecordingLauncher final : public Launcher {
public:
    // Starts no process and reports success, so the caller takes the path of a started editor.
    bool Launch(const std::string& program, const std::string& path) override {
        launched.push_back({program, path});
        return true;
    }
    std::vector<std::pair<std::string, std::string>> launched;
};

TEST_F(SettingsFile, EditConfigurationWritesShowsAndStartsTheEditor) {
    AppSettings s = Load();
    s.homePage = "edited.htm";
    s.htmlSourceEditor = "source-editor";
    RecordingMessageBox messages;
    RecordingLauncher launcher;
    EditConfigurationFile(s, messages, launcher);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{
                  "You will need to restart this program after editing the configuration file in "
                  "order to implement your new changes."});
    ASSERT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(launcher.launched[0].first, "test-editor");
    EXPECT_EQ(launcher.launched[0].second, m_dir + "/pellix.ini");
    EXPECT_EQ(s.configEdited, 1);
    EXPECT_EQ(Load().homePage, "edited.htm");

    // The user's edit stands: exit never writes over it, even with saving on.
    WriteFile("pellix.ini", "[Homepage]\r\nby hand.htm\r\n");
    s.homePage = "from memory.htm";
    FinishSettingsOnExit(s);
    EXPECT_EQ(ReadFile("pellix.ini"), "[Homepage]\r\nby hand.htm\r\n");
}

// The editor is started and the edit flag set even though no file was written and none exists yet.
TEST_F(SettingsFile, EditConfigurationWithSavingOffDoesNotWrite) {
    AppSettings s = Load();
    s.saveSettingsOnExit = 0;
    RecordingMessageBox messages;
    RecordingLauncher launcher;
    EditConfigurationFile(s, messages, launcher);
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(launcher.launched.size(), 1u);
    EXPECT_EQ(s.configEdited, 1);
}

// A plain object without the defaults applied already has saving on, which the first check depends
// on.
TEST(SettingsCommands, ToggleFlipsTheCheckMark) {
    AppSettings s;
    EXPECT_TRUE(SaveSettingsOnExitChecked(s));
    ToggleSaveSettingsOnExit(s);
    EXPECT_EQ(s.saveSettingsOnExit, 0);
    ToggleSaveSettingsOnExit(s);
    EXPECT_EQ(s.saveSettingsOnExit, 1);
}

// Takes the place of the system's write. It lets ten bytes through and then fails as a full disk
// does: for a text of 50 bytes the first call writes 10 and returns 10, and the call for the
// remaining 40 returns -1 with ENOSPC.
ssize_t FailAfterTenBytes(int fd, const void* data, size_t size) {
    static size_t written = 0;
    if (written >= 10) {
        // The counter outlives the call, so it has to go back to zero with the failure. Otherwise
        // the next file written would fail at its first byte and not part way.
        written = 0;
        errno = ENOSPC;
        return -1;
    }
    // The check above guarantees that fewer than ten bytes have been counted, so the subtraction
    // cannot wrap below zero.
    size_t n = size < 10 - written ? size : 10 - written;
    written += n;
    return ::write(fd, data, n);
}

// A full disk: the write fails part way; the old file survives whole and no
// temporary file is left.
TEST_F(SettingsFile, FullDiskAtExitKeepsTheOldFile) {
    const std::string old = "[Homepage]\nold.htm\n[Save Settings on Exit]\nyes\n";
    // The two values take the two ways out: 1 merges all the settings into the file, 0 changes
    // just the answer. Both have to survive the failure.
    for (int16_t save : {1, 0}) {
        WriteFile("pellix.ini", old);
        AppSettings s = Load();
        s.homePage = "new.htm";
        s.saveSettingsOnExit = save;
        SetAtomicWriteFunctionForTesting(FailAfterTenBytes);
        FinishSettingsOnExit(s);
        SetAtomicWriteFunctionForTesting(nullptr);
        EXPECT_EQ(ReadFile("pellix.ini"), old);
        EXPECT_EQ(FileCount(), 1u);
    }
}

// A read-only settings directory: nothing can be created beside the file,
// so it survives whole. Root ignores directory permissions, so as root the
// exit runs in a child that has given them up.
TEST_F(SettingsFile, ReadOnlyDirectoryAtExitKeepsTheOldFile) {
    const std::string old = "[Homepage]\nold.htm\n";
    WriteFile("pellix.ini", old);
    for (int16_t save : {1, 0}) {
        // Loading comes before the directory is locked and before the fork, so the child works on
        // its own copy of settings that are already changed.
        AppSettings s = Load();
        s.homePage = "new.htm";
        s.saveSettingsOnExit = save;
        ASSERT_EQ(chmod(m_dir.c_str(), 0555), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is given up first, because a process that is no longer root may not change
            // it. A separate exit status makes the test fail if this step does not work, so that
            // an exit run as root is not mistaken for a pass.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            FinishSettingsOnExit(s);
            // Leaves without running the destructors and exit handlers inherited from the test
            // process; the child must not tidy up a directory that its parent still uses.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // Restored after the child has ended, so it could not write in the meantime. The next
        // round and the removal of the directory need the permission back.
        ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
        EXPECT_EQ(ReadFile("pellix.ini"), old);
        EXPECT_EQ(FileCount(), 1u);
    }
}

TEST_F(SettingsFile, RewriteKeepsThePermissions) {
    WriteFile("pellix.ini", "[Homepage]\nold.htm\n");
    // The file is replaced by a new one, whose mode would be its own unless it was carried over.
    // 0640 is chosen to differ from the usual 0644, so a lost mode shows.
    ASSERT_EQ(chmod(PathOf("pellix.ini").c_str(), 0640), 0);
    AppSettings s = Load();
    ASSERT_TRUE(WriteSettings(s));
    struct stat info;
    ASSERT_EQ(stat(PathOf("pellix.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A FIFO in place of pellix.ini reads as a missing file at once (it used to
// block the start for ever) and is never replaced at exit.
TEST_F(SettingsFile, FifoSettingsFileReadsAsMissing) {
    ASSERT_EQ(::mkfifo(PathOf("pellix.ini").c_str(), 0644), 0);
    // Opening a FIFO for reading waits for a writer, and none comes here, so the guard has to be
    // in place before the first load.
    BlockGuard guard(20);
    for (int16_t save : {1, 0}) {
        AppSettings s = Load();
        EXPECT_EQ(s.homePage, "homepage.htm");
        EXPECT_TRUE(s.mediaTable.empty());
        s.saveSettingsOnExit = save;
        FinishSettingsOnExit(s);
    }
    struct stat st;
    ASSERT_EQ(::lstat(PathOf("pellix.ini").c_str(), &st), 0);
    // A rewrite that put a new file under this name would leave a regular file, so the type shows
    // that the exit kept away from it.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(FileCount(), 1u);
}

// A settings file the user made read-only (mode 0444 stops root too) is
// left as it is, by the exit with saving on or off and by Edit Configuration
// File, and the program says so once in the run.
TEST_F(SettingsFile, ReadOnlySettingsFileIsLeftAlone) {
    const std::string old = "[Homepage]\nold.htm\n";
    WriteFile("pellix.ini", old);
    ASSERT_EQ(::chmod(PathOf("pellix.ini").c_str(), 0444), 0);
    const std::string told =
        "The settings file " + PathOf("pellix.ini") + " is read-only: it was left as it is.";
    for (int16_t save : {1, 0}) {
        RecordingMessageBox messages;
        AppSettings s = Load();
        s.homePage = "new.htm";
        s.saveSettingsOnExit = save;
        FinishSettingsOnExit(s, &messages);
        FinishSettingsOnExit(s, &messages);
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{told});
        EXPECT_EQ(ReadFile("pellix.ini"), old);
    }
    RecordingMessageBox messages;
    RecordingLauncher launcher;
    AppSettings s = Load();
    EditConfigurationFile(s, messages, launcher);
    s.configEdited = 0;
    FinishSettingsOnExit(s, &messages);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{told, kEditConfigurationMessage}));
    EXPECT_EQ(ReadFile("pellix.ini"), old);
    EXPECT_EQ(FileCount(), 1u);
}

// A symlinked settings file is rewritten where the link points (the
// temporary made in the target's folder); the link stays a link.
TEST_F(SettingsFile, SymlinkedSettingsFileIsRewrittenWhereItPoints) {
    std::filesystem::create_directories(PathOf("dotfiles"));
    WriteFile("dotfiles/pellix.ini", "; mine\n[Homepage]\nold.htm\n");
    // A relative link target is resolved from the folder that holds the link, so this points into
    // dotfiles below the temporary directory.
    ASSERT_EQ(::symlink("dotfiles/pellix.ini", PathOf("pellix.ini").c_str()), 0);
    AppSettings s = Load();
    EXPECT_EQ(s.homePage, "old.htm");
    s.homePage = "new.htm";
    ASSERT_TRUE(WriteSettings(s));
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("pellix.ini")));
    // Compares just the start of the file, because the sections it lacked are appended behind
    // these lines. The user's comment must still come first.
    EXPECT_EQ(ReadFile("dotfiles/pellix.ini").rfind("; mine\n[Homepage]\nnew.htm\n", 0), 0u);
    EXPECT_EQ(Load().homePage, "new.htm");
    // Both folders are searched, since a temporary could have been made beside the link or beside
    // its target.
    EXPECT_EQ(LeftOver(m_dir, {"pellix.ini", "dotfiles"}), std::vector<std::string>{});
    EXPECT_EQ(LeftOver(PathOf("dotfiles"), {"pellix.ini"}), std::vector<std::string>{});
}

}  // namespace
