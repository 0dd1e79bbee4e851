// The headless device context: its fixed metrics are pellix-tool's contract,
// and its records are what layout tests and `draws` compare.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "headless/headless_device_context.h"

namespace {

// Checks a headless device context in three areas: metrics derived from font height alone, fixed
// device capabilities, and the record left by each drawing call. Most metric tests build a spec
// here, turn it into a font with CreateFont, select it and then read metrics or text widths, since
// both depend on the font selected at that moment. The tests own the fonts and hand SelectFont a
// raw pointer. The drawing test compares one session in two forms, the plain log and the JSON.
StyleFontSpec SpecOfHeight(int height) {
    StyleFontSpec spec;
    // The cast narrows to 16 bits, so heights must lie between -32768 and 32767; the "Largest" row
    // uses the lower end.
    spec.height = int16_t(height);
    return spec;
}

// One input height and the three numbers expected from it. For -13 the magnitude is 13, so the
// cell is 13 + 13 / 4 = 16, the average width 13 / 2 = 6 and the maximum 13. For -32768 the
// magnitude 32768 no longer fits in 16 bits, so the arithmetic has to be done in a wider type.
struct MetricsCase {
    const char* name;
    int logFontHeight;
    int cellHeight;
    int aveCharWidth;
    int maxCharWidth;
};

// h + h / 4, max(1, h / 2) and h, integer division; height 0 counts as 12.
const MetricsCase kMetrics[] = {
    {"Height0CountsAs12", 0, 15, 6, 12},
    {"Minus12", -12, 15, 6, 12},
    {"Minus16", -16, 20, 8, 16},
    {"Minus13TruncatesBoth", -13, 16, 6, 13},
    {"Minus1WidthAtLeastOne", -1, 1, 1, 1},
    {"Minus3", -3, 3, 1, 3},
    {"Minus7", -7, 8, 3, 7},
    {"PositiveTakenAsMagnitude", 16, 20, 8, 16},
    {"Largest", -32768, 40960, 16384, 32768},
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const MetricsCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Holds no state of its own; it only carries the table row to the test.
class FixedMetricsTest : public testing::TestWithParam<MetricsCase> {};

TEST_P(FixedMetricsTest, CellAndWidthsFollowTheFixedRule) {
    const MetricsCase& c = GetParam();
    HeadlessDeviceContext dc;
    auto font = dc.CreateFont(SpecOfHeight(c.logFontHeight));
    // Stops here on failure because selecting null brings back the default font, and the rows that
    // expect a height of 12 would then pass without testing their own font.
    ASSERT_NE(font, nullptr);
    dc.SelectFont(font.get());
    const TextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(m.height, c.cellHeight);
    // Pins only the sum, so the split between ascent and descent is left open.
    EXPECT_EQ(m.ascent + m.descent, c.cellHeight);
    EXPECT_EQ(m.aveCharWidth, c.aveCharWidth);
    EXPECT_EQ(m.maxCharWidth, c.maxCharWidth);
    // Every byte is the average width wide, whatever the byte.
    EXPECT_EQ(dc.GetTextExtent("Hello", 5), 5 * c.aveCharWidth);
    // Four bytes: a two-byte UTF-8 letter, a tab and a control byte. None is merged, expanded or
    // skipped, so at height 16 the width is 4 * 8 = 32.
    EXPECT_EQ(dc.GetTextExtent("\xC3\xA9\t\x01", 4), 4 * c.aveCharWidth);
}

// The row's name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(ToolContract, FixedMetricsTest, testing::ValuesIn(kMetrics),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HeadlessDeviceContext, WeightItalicUnderlineAndFaceChangeNoMetric) {
    HeadlessDeviceContext dc;
    StyleFontSpec plain = SpecOfHeight(-16);
    StyleFontSpec styled = plain;
    styled.weight = 700;
    styled.italic = 1;
    styled.underline = 1;
    std::strcpy(styled.faceName, "Courier New");
    auto a = dc.CreateFont(plain);
    auto b = dc.CreateFont(styled);
    dc.SelectFont(a.get());
    const TextMetrics ma = dc.GetTextMetrics();
    // Measured before the second font is selected, because the extent follows the current font.
    const int wa = dc.GetTextExtent("abc", 3);
    dc.SelectFont(b.get());
    const TextMetrics mb = dc.GetTextMetrics();
    EXPECT_EQ(ma.height, mb.height);
    EXPECT_EQ(ma.aveCharWidth, mb.aveCharWidth);
    EXPECT_EQ(ma.maxCharWidth, mb.maxCharWidth);
    EXPECT_EQ(wa, dc.GetTextExtent("abc", 3));
}

TEST(HeadlessDeviceContext, TheDefaultFontIsHeight12AndSelectReturnsThePrevious) {
    HeadlessDeviceContext dc;
    EXPECT_EQ(dc.GetTextMetrics().height, 15);
    auto font = dc.CreateFont(SpecOfHeight(-20));
    // Null comes back because no font had been selected; the default font is not reported as an
    // object. Passing null below returns to that default, whose cell is 12 + 12 / 4 = 15.
    EXPECT_EQ(dc.SelectFont(font.get()), nullptr);
    EXPECT_EQ(dc.SelectFont(nullptr), font.get());
    EXPECT_EQ(dc.GetTextMetrics().height, 15);
}

TEST(HeadlessDeviceContext, MeasuringBytesIsIndependentOfTheEncoding) {
    HeadlessDeviceContext dc;
    dc.SetTextEncoding(TextEncoding::Utf8);
    // Two bytes at the default width of 6 give 12, although in UTF-8 they form a single character.
    EXPECT_EQ(dc.GetTextExtent("\xC3\xA9", 2), 12);
}

TEST(HeadlessDeviceContext, EmptyNegativeOrNullTextMeasuresZeroAndDrawsNothing) {
    HeadlessDeviceContext dc;
    EXPECT_EQ(dc.GetTextExtent("abc", 0), 0);
    EXPECT_EQ(dc.GetTextExtent("abc", -4), 0);
    EXPECT_EQ(dc.GetTextExtent(nullptr, 3), 0);
    dc.TextOut(1, 2, "abc", 0);
    dc.TextOut(1, 2, "abc", -1);
    dc.TextOut(1, 2, nullptr, 3);
    // A call without text leaves no record at all, not a record with an empty string.
    EXPECT_TRUE(dc.Records().empty());
}

TEST(HeadlessDeviceContext, AHugeCountDoesNotOverflowTheWidth) {
    HeadlessDeviceContext dc;
    auto font = dc.CreateFont(SpecOfHeight(-32768));
    dc.SelectFont(font.get());
    // The context measures the count, it does not read the bytes.
    const char text[1] = {'x'};
    EXPECT_EQ(dc.GetTextExtent(text, 1), 16384);
    // FixedMetrics works from a spec directly, and must agree with the width measured through the
    // selected font.
    EXPECT_EQ(dc.FixedMetrics(SpecOfHeight(-32768)).aveCharWidth, 16384);
}

TEST(HeadlessDeviceContext, DeviceCapsAndAttributeHandle) {
    HeadlessDeviceContext screen;
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCap::LogPixelsX), 96);
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCap::LogPixelsY), 96);
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCap::HorzRes), 800);
    EXPECT_EQ(screen.GetDeviceCaps(DeviceCap::VertRes), 600);
    HeadlessDeviceContext other;
    // Contexts made with default options still get distinct handles, while a handle set in the
    // options is returned unchanged, as the 77 below shows.
    EXPECT_NE(screen.AttributeHandle(), other.AttributeHandle());

    HeadlessOptions printer;
    printer.logPixelsY = 600;
    printer.attributeHandle = 77;
    HeadlessDeviceContext printerDc(printer);
    EXPECT_EQ(printerDc.GetDeviceCaps(DeviceCap::LogPixelsY), 600);
    EXPECT_EQ(printerDc.AttributeHandle(), 77u);
}

TEST(HeadlessDeviceContext, FontCreationCanBeMadeToFail) {
    HeadlessDeviceContext dc;
    // The switch acts on later CreateFont calls until it is turned off again, so one context can
    // show both outcomes.
    dc.SetFontCreationFails(true);
    EXPECT_EQ(dc.CreateFont(SpecOfHeight(-16)), nullptr);
    dc.SetFontCreationFails(false);
    EXPECT_NE(dc.CreateFont(SpecOfHeight(-16)), nullptr);
}

// A small drawing session covering each kind of record and the state each
// record takes from the context at the time of the call.
TEST(HeadlessDeviceContext, RecordsEveryDrawingCallInOrderWithItsState) {
    HeadlessDeviceContext dc;
    StyleFontSpec boldLink = SpecOfHeight(-16);
    boldLink.weight = 700;
    boldLink.underline = 1;
    auto font = dc.CreateFont(boldLink);

    dc.SetBkColor(MakeRgb(192, 192, 192));
    // Drawn before any font is selected, so its record shows height 0 and weight 0, not the 12
    // used for measuring.
    dc.TextOut(12, 12, "plain", 5);
    dc.SelectFont(font.get());
    dc.SetTextColor(MakeRgb(0, 0, 255));
    // The count is in bytes: four letters, a space, three for the quoted x and one for 0xE9 make
    // 9.
    dc.TextOut(42, 12, "link \"x\"\xE9", 9);
    dc.SetROP2(PenMode::White);
    dc.MoveTo(12, 40);
    dc.LineTo(788, 40);
    dc.SetROP2(PenMode::Black);
    dc.LineTo(788, 41);  // continues from the end of the last line
    const uint32_t pixels[6] = {};
    auto bitmap = dc.CreateBitmap(3, 2, pixels);
    ASSERT_NE(bitmap, nullptr);
    dc.DrawBitmap(*bitmap, 0, 0, 100, 50, 3, 2);

    // MoveTo and the state setters leave no lines of their own; their effect shows in the next
    // drawing call. The log writes quotes and high bytes as hex escapes, whereas the JSON below
    // uses its own escape forms.
    EXPECT_EQ(dc.Log(),
              "TEXT x=12 y=12 h=0 w=0 i=0 u=0 #000000 \"plain\"\n"
              "TEXT x=42 y=12 h=-16 w=700 i=0 u=1 #0000ff \"link \\x22x\\x22\\xe9\"\n"
              "LINE 12,40 788,40 white\n"
              "LINE 788,40 788,41 black\n"
              "BITMAP x=100 y=50 3x2\n");
    EXPECT_EQ(DrawRecordsJson(dc.Records()),
              "[[\"text\",12,12,\"plain\",0,0,0,0,\"#000000\"],"
              "[\"text\",42,12,\"link \\\"x\\\"\\u00e9\",-16,700,0,1,\"#0000ff\"],"
              "[\"line\",12,40,788,40,\"white\"],"
              "[\"line\",788,40,788,41,\"black\"],"
              "[\"bitmap\",100,50,3,2]]");
    ASSERT_EQ(dc.Records().size(), 5u);
    // Neither text form shows the background colour, so it is read from the record itself.
    EXPECT_EQ(dc.Records()[0].background, MakeRgb(192, 192, 192));

    dc.ClearRecords();
    EXPECT_TRUE(dc.Records().empty());
}

TEST(HeadlessDeviceContext, ABitmapWithoutPixelsOrSizeIsRefused) {
    HeadlessDeviceContext dc;
    const uint32_t pixel = 0;
    // Each call has just one bad argument, so each refusal has a single cause.
    EXPECT_EQ(dc.CreateBitmap(0, 1, &pixel), nullptr);
    EXPECT_EQ(dc.CreateBitmap(1, -1, &pixel), nullptr);
    EXPECT_EQ(dc.CreateBitmap(1, 1, nullptr), nullptr);
}

TEST(DrawRecordJson, PageBytesBecomeCodePointsEscapedAsJsonRequires) {
    EXPECT_EQ(JsonByteString(std::string("a\\b\"c\n\x7f\x80\xff", 9)),
              "\"a\\\\b\\\"c\\u000a\\u007f\\u0080\\u00ff\"");
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // before it.
    EXPECT_EQ(JsonByteString(std::string("\0x", 2)), "\"\\u0000x\"");
}

}  // namespace
