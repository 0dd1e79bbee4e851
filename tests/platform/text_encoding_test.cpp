// The once-per-page encoding choice and the decoding the Qt context shows
// and measures with.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/text_encoding.h"

namespace {

// Checks the functions that turn page bytes into characters: ChooseTextEncoding settles one
// encoding for a whole buffer, Windows1252ToUnicode maps a single byte, and DecodeUtf8Character
// takes one sequence at a time. In the table, UTF-8 is chosen only for bytes that are valid
// throughout and hold at least one multi-byte sequence. The decoder has its own table with
// malformed input, because a run of text can end inside a character.
struct ChoiceCase {
    const char* name;
    std::string bytes;
    TextEncoding expected;
};

// One bad byte outweighs the good ones: ValidThenInvalid has a correct C3 A9 but ends in a lone
// E9. The edges are exact: F4 8F BF BF is U+10FFFF, the last code point, and F4 90 80 80 would be
// U+110000. ED A0 80 and ED BF BF would be the surrogates U+D800 and U+DFFF. The NUL row passes
// its length, since a plain literal would end at the NUL.
const ChoiceCase kChoices[] = {
    {"Empty", "", TextEncoding::Windows1252},
    {"AsciiOnly", "<p>Hello, world</p>\n", TextEncoding::Windows1252},
    {"TwoByte", "caf\xC3\xA9", TextEncoding::Utf8},
    {"ThreeByteEuro", "\xE2\x82\xAC 5", TextEncoding::Utf8},
    {"FourByteEmoji", "\xF0\x9F\x98\x80", TextEncoding::Utf8},
    {"HighestCodePoint", "\xF4\x8F\xBF\xBF", TextEncoding::Utf8},
    {"LatinOneE9", "caf\xE9", TextEncoding::Windows1252},
    {"StrayContinuation", "a\x80 b", TextEncoding::Windows1252},
    {"TruncatedAtEnd", "ok \xC3", TextEncoding::Windows1252},
    {"TruncatedThreeByte", "\xE2\x82 x", TextEncoding::Windows1252},
    {"OverlongSlash", "\xC0\xAF", TextEncoding::Windows1252},
    {"OverlongC1", "\xC1\xBF", TextEncoding::Windows1252},
    {"OverlongThreeByte", "\xE0\x80\xAF", TextEncoding::Windows1252},
    {"OverlongFourByte", "\xF0\x80\x80\xAF", TextEncoding::Windows1252},
    {"SurrogateHigh", "\xED\xA0\x80", TextEncoding::Windows1252},
    {"SurrogateLow", "\xED\xBF\xBF", TextEncoding::Windows1252},
    {"AboveUnicode", "\xF4\x90\x80\x80", TextEncoding::Windows1252},
    {"F5Lead", "\xF5\x80\x80\x80", TextEncoding::Windows1252},
    {"FFByte", "\xFF", TextEncoding::Windows1252},
    {"ValidThenInvalid", "\xC3\xA9 then \xE9", TextEncoding::Windows1252},
    {"NulBytesAreAscii", std::string("a\0\xC3\xA9", 4), TextEncoding::Utf8},
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class EncodingChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(EncodingChoiceTest, ChoosesAsThePlatformRuleSays) {
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(ChooseTextEncoding(c.bytes.data(), c.bytes.size()), c.expected);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(PageBytes, EncodingChoiceTest, testing::ValuesIn(kChoices),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ChooseTextEncoding, NullWithZeroLengthIsWindows1252) {
    EXPECT_EQ(ChooseTextEncoding(nullptr, 0), TextEncoding::Windows1252);
}

TEST(ChooseTextEncoding, ReadsNoFurtherThanTheLength) {
    // The two-byte sequence is cut by the length: only its lead byte counts.
    const char bytes[] = "\xC3\xA9";
    // With length 2 the same bytes would be UTF-8, as in the TwoByte row.
    EXPECT_EQ(ChooseTextEncoding(bytes, 1), TextEncoding::Windows1252);
}

TEST(Windows1252ToUnicode, HighControlsLatinOneAndUndefinedBytes) {
    EXPECT_EQ(Windows1252ToUnicode(0x41), U'A');
    EXPECT_EQ(Windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Windows1252ToUnicode(0x93), U'\u201C');
    EXPECT_EQ(Windows1252ToUnicode(0x9F), U'\u0178');
    // 0x81 and 0x9D have no character in Windows-1252 and keep their own value; from 0xA0 up the
    // byte equals the code point.
    EXPECT_EQ(Windows1252ToUnicode(0x81), char32_t(0x81));
    EXPECT_EQ(Windows1252ToUnicode(0x9D), char32_t(0x9D));
    EXPECT_EQ(Windows1252ToUnicode(0xA0), char32_t(0xA0));
    EXPECT_EQ(Windows1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(Windows1252ToUnicode(0xFF), U'\u00FF');
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    int used;
    char32_t character;
};

// A malformed sequence uses up one byte, whatever its lead byte promised, so a caller stepping by
// the result always moves on. E2 82 gives a replacement for E2, and the next call meets 82 as a
// stray continuation. The z after C3 A9 must stay unread.
const DecodeCase kDecodes[] = {
    {"Ascii", "A", 1, U'A'},
    {"TwoByte", "\xC3\xA9z", 2, U'\u00E9'},
    {"ThreeByte", "\xE2\x82\xAC", 3, U'\u20AC'},
    {"FourByte", "\xF0\x9F\x98\x80", 4, char32_t(0x1F600)},
    {"CutByTheEndOfARun", "\xE2\x82", 1, kReplacementCharacter},
    {"StrayContinuation", "\xA9", 1, kReplacementCharacter},
    {"Overlong", "\xC0\xAF", 1, kReplacementCharacter},
    {"Surrogate", "\xED\xA0\x80", 1, kReplacementCharacter},
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, OneCharacterOrOneReplacedByte) {
    const DecodeCase& c = GetParam();
    // Starts at 0 so that a decoder that stored nothing would fail rows such as Ascii.
    char32_t character = 0;
    EXPECT_EQ(DecodeUtf8Character(c.bytes.data(), c.bytes.size(), &character), c.used);
    EXPECT_EQ(character, c.character);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DecodeUtf8Test, testing::ValuesIn(kDecodes),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
