// Map-file reading, the region tests and the lookup with its three failure
// messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "doc/fifo_feeder.h"
#include "support/temp_folder.h"
#include "view/image_map.h"
#include "view/recording_message_box.h"

namespace {

namespace fs = std::filesystem;

class MapFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }

    std::string Write(const std::string& text, const std::string& name = "m.map") {
        return m_folder.Write(name, text);
    }

    // The lookup's result, or "!" + the message shown.
    std::string Lookup(const std::string& text, double x, double y) {
        std::string path = Write(text);
        RecordingMessageBox messages;
        std::optional<std::string> target = LookupImageMap(path, x, y, messages);
        if (target) {
            // Every lookup made through this helper also checks the message rule: a found target
            // shows no box, a failed lookup exactly one.
            EXPECT_TRUE(messages.shown.empty());
            return *target;
        }
        EXPECT_EQ(messages.shown.size(), 1u);
        // The size check above does not stop the test, so an empty list is caught here before
        // shown[0] is read; the bare "!" then fails the caller's comparison as well.
        return messages.shown.empty() ? "!" : "!" + messages.shown[0].text;
    }

    std::string Url(const std::string& name) const { return "file://" + m_dir + "/" + name; }

    test_support::TempFolder m_folder{"pellix-map"};
    const std::string m_dir = m_folder.Path().string();
};

struct LookupCase {
    const char* name;
    // A C string, so a map text in this table ends at its first NUL; the NUL case is tested on
    // ReadMapLine with an explicit length instead.
    const char* map;
    double x;
    double y;
    const char* target;  // beside the map file; "!" + message for a failure
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// MapFile already derives from testing::Test, so the row comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class LookupTest : public MapFile, public testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, PicksTheTarget) {
    const LookupCase& c = GetParam();
    // The directory's name differs from run to run, so a row holds the bare file name and the URL
    // is built here. A message is compared as it stands, with its "!".
    std::string expected = c.target[0] == '!' ? std::string(c.target) : Url(c.target);
    EXPECT_EQ(Lookup(c.map, c.x, c.y), expected);
}

const LookupCase kLookupCases[] = {
    {"OnlyDefault", "default d.htm\n", 5, 5, "d.htm"},
    {"RectEdgeIncluded", "rect r.htm 10,10 20,20\ndefault d.htm\n", 10, 20, "r.htm"},
    {"RectOutside", "rect r.htm 10,10 20,20\ndefault d.htm\n", 21, 20, "d.htm"},
    {"RectCornersReversedHoldNothing", "rect r.htm 20,20 10,10\ndefault d.htm\n", 15, 15, "d.htm"},
    {"CircleLineIncluded", "circle c.htm 50,50 60,50\ndefault d.htm\n", 60, 50, "c.htm"},
    {"CircleOutside", "circle c.htm 50,50 60,50\ndefault d.htm\n", 61, 50, "d.htm"},
    {"PolygonInside", "poly p.htm 0,0 100,0 50,100\ndefault d.htm\n", 50, 50, "p.htm"},
    {"PolygonOutside", "poly p.htm 0,0 100,0 50,100\ndefault d.htm\n", 90, 90, "d.htm"},
    {"FirstRegionWins", "rect a.htm 0,0 50,50\nrect b.htm 0,0 100,100\n", 10, 10, "a.htm"},
    {"NearestPoint", "point a.htm 0,0\npoint b.htm 100,100\n", 90, 90, "b.htm"},
    {"PointTieGoesToFirst", "point a.htm 0,0\npoint b.htm 20,0\n", 10, 0, "a.htm"},
    {"DefaultAfterPointIgnored", "point a.htm 0,0\ndefault d.htm\n", 90, 90, "a.htm"},
    {"PointOverridesEarlierDefault", "default d.htm\npoint a.htm 0,0\n", 90, 90, "a.htm"},
    {"MissingYEvenWithoutMatch", "rect r.htm 5,5 7\ndefault d.htm\n", 50, 50, "!Missing Y Coordinate"},
    {"MissingYAfterComma", "rect r.htm 5,5,7,\ndefault d.htm\n", 50, 50, "!Missing Y Coordinate"},
    {"MatchBeforeMissingY", "rect r.htm 0,0 9,9\nrect s.htm 5,5 7\n", 1, 1, "r.htm"},
    {"NoDefault", "rect r.htm 10,10 20,20\n", 50, 50, "!No default specified."},
    {"LastLineWithoutLineFeedIgnored", "rect r.htm 0,0 9,9\ndefault d.htm", 50, 50, "!No default specified."},
    {"TypeIsCaseSensitive", "RECT r.htm 0,0 9,9\ndefault d.htm\n", 1, 1, "d.htm"},
    {"CommentsAndBlankLines", "# rect r.htm 0,0 9,9\n\nunknown u.htm 0,0\ndefault d.htm\n", 1, 1, "d.htm"},
    {"CrLfLines", "rect r.htm 0,0 9,9\r\ndefault d.htm\r\n", 1, 1, "r.htm"},
    {"EndOfTransmissionEndsLine",
     "rect r.htm 0,0 9,9\x04"
     "default d.htm\n",
     50, 50, "d.htm"},
    {"SeparatorsMixed", "rect r.htm  0 , 0\t,9,,9\ndefault d.htm\n", 9, 9, "r.htm"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LookupTest, testing::ValuesIn(kLookupCases),
                         [](const testing::TestParamInfo<LookupCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(MapFile, TargetBesideMapFileResolvesIntoItsDirectory) {
    std::string path = Write("default x.htm\n", "maps.map");
    RecordingMessageBox messages;
    // Comparing the optional with a string fails for an empty optional too, so no separate check
    // for a result is needed.
    EXPECT_EQ(LookupImageMap(path, 0, 0, messages), "file://" + m_dir + "/x.htm");
}

TEST_F(MapFile, ParentTargetIsNormalised) {
    // Write does not create folders, so sub has to exist before the map file goes into it.
    fs::create_directory(m_dir + "/sub");
    std::string path = Write("default ../x.htm\n", "sub/m.map");
    RecordingMessageBox messages;
    EXPECT_EQ(LookupImageMap(path, 0, 0, messages), "file://" + m_dir + "/x.htm");
}

TEST_F(MapFile, MissingFileShowsItsPath) {
    RecordingMessageBox messages;
    std::string path = m_dir + "/none.map";
    EXPECT_EQ(LookupImageMap(path, 0, 0, messages), std::nullopt);
    // An ASSERT, because the next lines index shown[0] and must not run on an empty list.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Couldn't open configuration file: " + path);
    EXPECT_EQ(messages.shown[0].buttons, MessageButtons::Ok);
}

// A map file that is no regular file fails as a missing one does, at once:
// a FIFO is not waited on, /dev/zero is not read forever.
struct UnreadableMapCase {
    const char* name;
    const char* device;  // a device path, or null for a FIFO or a directory
    // Tells the two kinds with a null device apart: true makes a directory, false a FIFO.
    bool directory;
};

void PrintTo(const UnreadableMapCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MapFileThatIsNoRegularFile : public MapFile, public testing::WithParamInterface<UnreadableMapCase> {};

TEST_P(MapFileThatIsNoRegularFile, FailsAsAMissingFileDoes) {
    const UnreadableMapCase& c = GetParam();
    // A FIFO or directory is made under m_dir, so TearDown removes it; a device path is used where
    // it is.
    std::string path = c.device != nullptr ? c.device : m_dir + "/m.map";
    if (c.directory) fs::create_directory(path);
    // The feeder gives a map file with a default to a reader that opens the
    // FIFO, so taking it as a file shows as a found target.
    std::unique_ptr<FifoFeeder> feeder;
    // The feeder is declared outside this block so that it lives until the lookup has returned and
    // been checked.
    if (c.device == nullptr && !c.directory) {
        feeder = std::make_unique<FifoFeeder>(path, "default fed.htm\n");
        ASSERT_TRUE(feeder->Made());
    }
    RecordingMessageBox messages;
    EXPECT_EQ(LookupImageMap(path, 1, 1, messages), std::nullopt);
    // Compares the whole list, so a second box fails the test as surely as a wrong text.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Couldn't open configuration file: " + path});
}

const UnreadableMapCase kUnreadableMapCases[] = {
    {"Fifo", nullptr, false},
    {"DevZero", "/dev/zero", false},
    {"Directory", nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Kinds, MapFileThatIsNoRegularFile, testing::ValuesIn(kUnreadableMapCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(MapFile, LinesAcrossTheReadBlocksAreWhole) {
    // Lines of many lengths, so that line ends fall at every offset of the
    // reader's blocks; the one region holding the point comes last.
    std::string text;
    for (int i = 0; text.size() < 200000; ++i)
        text += "rect r" + std::to_string(i) + ".htm 0,0 " + std::string(size_t(i % 37), ' ') + "1,1\n";
    text += "rect hit.htm 50,50 60,60\n";
    EXPECT_EQ(Lookup(text, 55, 55), Url("hit.htm"));
}

struct TargetCase {
    const char* name;
    const char* url;
    const char* expected;
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MapTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(MapTargetTest, ResolvesAgainstTheMapFile) {
    // The map path is just a string here, with no file written for it, so the table can hold
    // complete URLs.
    EXPECT_EQ(ResolveMapTarget("/home/ann/maps/m.map", GetParam().url), GetParam().expected);
}

const TargetCase kTargetCases[] = {
    {"DosAbsolutePath", "c:/pages/x.htm", "file:///c:/pages/x.htm"},
    {"DosAbsoluteBackslash", "c:\\pages\\x.htm", "file:///c:\\pages\\x.htm"},
    {"SchemeTakenWhole", "http://h/a/../b", "http://h/b"},
    {"Relative", "x.htm", "file:///home/ann/maps/x.htm"},
    {"Parent", "../x.htm", "file:///home/ann/x.htm"},
    {"RootRelativeIsFileSystemRoot", "/srv/x.htm", "file:///srv/x.htm"},
    // A target names a file: "!", '"' and "$" are part of its name.
    {"NameWithDollar", "a$b.htm", "file:///home/ann/maps/a$b.htm"},
    {"NameWithBang", "bang!.htm", "file:///home/ann/maps/bang!.htm"},
    {"NameWithQuote", "q\"uote.htm", "file:///home/ann/maps/q\"uote.htm"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapTargetTest, testing::ValuesIn(kTargetCases),
                         [](const testing::TestParamInfo<TargetCase>& row) {
                             return std::string(row.param.name);
                         });

// ReadMapLine's buffer: 255 characters; the 256th is dropped and the rest of
// the physical line comes as the next line.
TEST(ReadMapLineLimits, LongLineIsSplitAndOneCharacterDropped) {
    // The 255 letters fill the buffer, X is the character lost, and the second call goes on with
    // bcd up to the line feed. The third call finds the stream at its end.
    std::string physical = std::string(255, 'a') + "X" + "bcd\n";
    std::istringstream in(physical);
    std::string line;
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, std::string(255, 'a'));
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "bcd");
    EXPECT_FALSE(ReadMapLine(in, line));
}

TEST(ReadMapLineLimits, CarriageReturnIsReplacedByTheNextCharacter) {
    // The b takes the first return's place, giving ab. The second return is replaced by the line
    // feed, which ends the line, so CR LF leaves no stray character behind.
    std::istringstream in("a\rb\r\nc\n");
    std::string line;
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "ab");
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "c");
}

TEST(ReadMapLineLimits, NulEndsTheLineText) {
    // The length 15 counts the NUL inside; without it the string would stop after rect. The rest
    // of that physical line is consumed, so junk does not turn up as a line of its own.
    std::istringstream in(std::string("rect\0junk\nnext\n", 15));
    std::string line;
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "rect");
    ASSERT_TRUE(ReadMapLine(in, line));
    EXPECT_EQ(line, "next");
}

// What MapLineReader gives for a map text: each line as
// "start:type|url|pairs" ("!" after the pairs when a y is missing), joined by
// "; ", then " ~" and the unused last line when the text does not end with a
// line feed.
std::string ReadLines(const std::string& text) {
    std::istringstream in(text);
    MapLineReader reader(in);
    MapLine line;
    std::string out;
    while (reader.Next(line)) {
        if (!out.empty()) out += "; ";
        out += std::to_string(reader.Start()) + ":" + std::string(line.type) + "|" + std::string(line.url) +
               "|" + std::to_string(line.coordinates.count) + (line.coordinatesComplete ? "" : "!");
    }
    if (!reader.Text().empty())
        out += " ~" + std::to_string(reader.Start()) + ":" + std::string(reader.Text());
    return out;
}

struct ReaderCase {
    const char* name;
    const char* map;
    const char* lines;  // as ReadLines writes them
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class MapLineReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(MapLineReaderTest, GivesEachLinesParts) {
    EXPECT_EQ(ReadLines(GetParam().map), GetParam().lines);
}

const ReaderCase kReaderCases[] = {
    {"Empty", "", ""},
    {"TypeUrlAndPairs", "rect r.htm 1,2 3,4\n", "0:rect|r.htm|2"},
    {"CommentsAndEmptyLinesPassedOver", "# rect r 1,2\n\ncircle c 5 6 7 8\n", "14:circle|c|2"},
    {"WhiteSpaceOfAnyKindSeparates", "poly\tu\v1,1\f2,2 \t 3,3\n", "0:poly|u|3"},
    {"LeadingBlankGivesAnEmptyType", " lead 1,2\n", "0:|lead|1"},
    {"WordsAfterTheUrlHoldNoPairs", "rect r.htm words 1,2\n", "0:rect|r.htm|0"},
    {"NoUrl", "default\n", "0:default||0"},
    {"LoneXIsIncomplete", "point p.htm 5\n", "0:point|p.htm|0!"},
    {"DefaultLinesAreSplitToo", "default d.htm 7\npoint p 1,1\n", "0:default|d.htm|0!; 16:point|p|1"},
    {"TypeKeepsItsCase", "RECT r 1,1\n", "0:RECT|r|1"},
    {"CrLfEndsALine", "rect a 1,1\r\nrect b 2,2\r\n", "0:rect|a|1; 12:rect|b|1"},
    {"EndOfTransmissionEndsALine", "rect a 1,1\x04rect b 2,2\n", "0:rect|a|1; 11:rect|b|1"},
    {"LastLineWithoutLineFeedIsLeftUnused", "default d\nrect r 1,2 3,4", "0:default|d|0 ~10:rect r 1,2 3,4"},
    {"LastCommentWithoutLineFeedIsShownToo", "default d\n# note", "0:default|d|0 ~10:# note"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MapLineReaderTest, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& row) {
                             return std::string(row.param.name);
                         });

// A line longer than the reader's buffer comes in two, as ReadMapLine cuts
// it: the second part is split as a line of its own.
TEST(MapLineReaderLimits, LongLineSplitsIntoTwoLines) {
    const std::string map = "rect " + std::string(250, 'u') + "X" + "poly v 1,1\n";
    EXPECT_EQ(ReadLines(map), "0:rect|" + std::string(250, 'u') + "|0; 256:poly|v|1");
}

// The table holds 99 pairs: pairs beyond are read and dropped, and the end
// marker stays after the 99th.
TEST(MapCoordinatesLimits, ThousandsOfPairsKeepTheFirst99) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += std::to_string(i) + "," + std::to_string(i + 1) + " ";
    MapCoordinates table;
    ASSERT_TRUE(ReadMapCoordinates(text, table));
    EXPECT_EQ(table.count, kMapPairsMax);
    // Pair i is (i, i+1), so index 98 holds the 99th pair and index 99 the end marker, whose x is
    // -1.
    EXPECT_EQ(table.pairs[98].x, 98);
    EXPECT_EQ(table.pairs[99].x, -1);
}

TEST(MapCoordinatesLimits, LoneXBeyond99PairsIsStillMissingY) {
    std::string text;
    for (int i = 0; i < 150; ++i) text += "1,1 ";
    text += "7";
    MapCoordinates table;
    // Pairs beyond the table are still parsed: the 7 after 150 full pairs has no partner and fails
    // the whole line.
    EXPECT_FALSE(ReadMapCoordinates(text, table));
}

TEST(MapCoordinatesLimits, FourHundredDigitNumberIsHuge) {
    MapCoordinates table;
    ASSERT_TRUE(ReadMapCoordinates(std::string(400, '9') + ",1", table));
    EXPECT_EQ(table.count, 1u);
    // 400 digits exceed the range of a double, about 1.8e308, so the test asks for a very large
    // value, which infinity also meets.
    EXPECT_TRUE(table.pairs[0].x > 1e300);
}

TEST(MapRegionTests, PolygonWithFewVerticesIsEmpty) {
    MapCoordinates none;
    EXPECT_EQ(PointInPolygon(0, 0, none), 0);
    MapCoordinates one;
    ASSERT_TRUE(ReadMapCoordinates("5,5", one));
    // The point equals the single vertex and is still outside, since one vertex encloses nothing.
    EXPECT_EQ(PointInPolygon(5, 5, one), 0);
}

// A vertex at the point's own height counts as below it: a ray through the
// apex of a triangle crosses it once, not twice.
TEST(MapRegionTests, PolygonVertexAtPointHeight) {
    MapCoordinates diamond;
    ASSERT_TRUE(ReadMapCoordinates("50,0 100,50 50,100 0,50", diamond));
    EXPECT_EQ(PointInPolygon(50, 50, diamond), 1);
    EXPECT_EQ(PointInPolygon(10, 50, diamond), 1);
    // At height 50 the diamond spans x 0 to 100, with a vertex at each end. Whichever way the ray
    // runs, from one of the two outside points it passes through both vertices and must still
    // count as outside.
    EXPECT_EQ(PointInPolygon(-10, 50, diamond), 0);
    EXPECT_EQ(PointInPolygon(110, 50, diamond), 0);
}

// A non-convex polygon, checked against a hand count.
TEST(MapRegionTests, PolygonConcave) {
    MapCoordinates u;
    ASSERT_TRUE(ReadMapCoordinates("0,0 30,0 30,30 20,30 20,10 10,10 10,30 0,30", u));
    EXPECT_EQ(PointInPolygon(5, 20, u), 1);
    // The notch between the arms: the edges at x 10 and 20 both lie between this point and the
    // outer sides, so a ray either way crosses two edges and the even count means outside.
    EXPECT_EQ(PointInPolygon(15, 20, u), 0);
    EXPECT_EQ(PointInPolygon(25, 20, u), 1);
    EXPECT_EQ(PointInPolygon(15, 5, u), 1);
}

TEST_F(MapFile, HostileFilesNeverCrash) {
    std::string binary;
    // 131 is odd, so the products run through all 256 byte values, 16 times each, with NUL, line
    // feed and carriage return among them.
    for (int i = 0; i < 4096; ++i) binary.push_back(char((i * 131) & 0xff));
    std::string longLine = "poly p.htm " + std::string(10000, '1') + "\ndefault d.htm\n";
    std::string noLineEnds(20000, 'x');
    std::string pairs = "poly p.htm";
    for (int i = 0; i < 3000; ++i) pairs += " 1,2";
    pairs += "\ndefault d.htm\n";
    for (const std::string& text : {binary, longLine, noLineEnds, pairs}) {
        RecordingMessageBox messages;
        // The result is ignored: for these texts it is enough that the lookup returns.
        LookupImageMap(Write(text), 1, 1, messages);
    }
    // The 255-character limit cuts the line into pieces; those after the first start with ",2",
    // which is no region type. The first piece repeats one point and so encloses nothing, which
    // leaves the default.
    EXPECT_EQ(Lookup(pairs, 1, 1), Url("d.htm"));
    EXPECT_EQ(Lookup(noLineEnds, 1, 1), "!No default specified.");
}

}  // namespace
