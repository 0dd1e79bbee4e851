// The SVG probe: the size a document is drawn at, and the documents it
// refuses before any renderer sees them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "image/picture_header.h"
#include "image/svg_picture.h"

namespace {

// Feeds short SVG texts to ProbeSvg and compares its status and pixel size with a table. Each row
// of kCases becomes one SvgProbeTest run. The plain tests after the table cover the byte limit,
// how ProbePictureBytes passes SVG results on, and input cut off at every length. Limits are
// written through the kSvg constants, so the rows built from them follow when one changes.
struct ProbeCase {
    const char* name;
    std::string svg;
    SvgProbeStatus status;
    std::uint32_t width, height;  // when Ok
};
void PrintTo(const ProbeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class SvgProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(SvgProbeTest, SizeOrRefusal) {
    const ProbeCase& c = GetParam();
    const SvgProbe probe = ProbeSvg(c.svg);
    EXPECT_EQ(probe.status, c.status);
    // Refused rows carry 0, 0 only to fill the fields, so their size is not compared.
    if (c.status == SvgProbeStatus::Ok) {
        EXPECT_EQ(probe.width, c.width);
        EXPECT_EQ(probe.height, c.height);
    }
}

// Sizes are rounded to whole pixels: 12.6 gives 13 and 165.2 gives 165. An inch is 96 pixels, so
// 12pt is 12 * 96 / 72 = 16. A missing side follows the viewBox ratio: width 80 with a 40 by 30
// box gives 80 * 30 / 40 = 60. The root counts towards the depth, so kSvgMaxDepth groups inside it
// are one level too many and kSvgMaxDepth - 1 just fit.
const ProbeCase kCases[] = {
    {"WidthAndHeight", "<svg width=\"100\" height=\"50\"/>", SvgProbeStatus::Ok, 100, 50},
    {"PixelsAndBlanks", "<svg width=' 12.6px ' height='7px'></svg>", SvgProbeStatus::Ok, 13, 7},
    {"Units", "<svg width=\"1in\" height=\"12pt\"></svg>", SvgProbeStatus::Ok, 96, 16},
    {"ViewBoxAlone", "<svg viewBox=\"0 0 540.5 165.2\"></svg>", SvgProbeStatus::Ok, 541, 165},
    {"ViewBoxWithCommas", "<svg viewBox=\"-5,-5,20,10\"></svg>", SvgProbeStatus::Ok, 20, 10},
    {"WidthAndViewBox", "<svg width=\"80\" viewBox=\"0 0 40 30\"></svg>", SvgProbeStatus::Ok, 80, 60},
    {"HeightAndViewBox", "<svg height=\"60\" viewBox=\"0 0 40 30\"></svg>", SvgProbeStatus::Ok, 80, 60},
    {"PercentIsNoSize", "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 4 3\"></svg>", SvgProbeStatus::Ok,
     4, 3},
    {"NoSizeAtAll", "<svg></svg>", SvgProbeStatus::Ok, 300, 150},
    {"HugeSidesClamped", "<svg width=\"1e9\" height=\"2\"/>", SvgProbeStatus::Ok, kSvgMaxSide, 2},
    {"PrefixedRootAfterProlog",
     "\xef\xbb\xbf<?xml version=\"1.0\"?><!-- c --><!DOCTYPE svg [ <!ATTLIST a b CDATA \"x>\"> ]>"
     "<s:svg width=\"3\" height=\"4\"></s:svg>",
     SvgProbeStatus::Ok, 3, 4},
    {"OtherRootIsNoSvg", "<html><svg/></html>", SvgProbeStatus::NotSvg, 0, 0},
    {"TextIsNoSvg", "just text", SvgProbeStatus::NotSvg, 0, 0},
    {"EntityBomb", "<!DOCTYPE svg [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><svg>&b;</svg>",
     SvgProbeStatus::Entities, 0, 0},
    {"DeepNesting", "<svg>" + Repeat("<g>", kSvgMaxDepth) + "</svg>", SvgProbeStatus::TooDeep, 0, 0},
    {"DeepButWithinTheLimit",
     "<svg width=\"1\" height=\"1\">" + Repeat("<g>", kSvgMaxDepth - 1) + Repeat("</g>", kSvgMaxDepth - 1) +
         "</svg>",
     SvgProbeStatus::Ok, 1, 1},
    {"SelfClosedElementsNestNothing", "<svg>" + Repeat("<g/>", 1000) + "</svg>", SvgProbeStatus::Ok, 300,
     150},
    {"TooManyElements", "<svg>" + Repeat("<g/>", kSvgMaxElements) + "</svg>", SvgProbeStatus::TooMany, 0, 0},
    {"QuotedGreaterThanInTag", "<svg width=\"5\" title=\"a>b\" height=\"6\"></svg>", SvgProbeStatus::Ok, 5,
     6},
};
INSTANTIATE_TEST_SUITE_P(Documents, SvgProbeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProbeCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

TEST(SvgProbe, LargerThanTheFileLimitIsRefusedUnread) {
    // One byte over the limit and nothing but blanks, so TooLarge has to come from the length and
    // not from the content.
    const std::string big(kSvgFileLimit + 1, ' ');
    EXPECT_EQ(ProbeSvg(big).status, SvgProbeStatus::TooLarge);
}

// The picture probe that Save as HTML and the site check ask knows SVG
// files, at their drawn size, and refuses the hostile ones.
TEST(SvgProbe, PictureHeaderKnowsSvg) {
    const PictureHeader header = ProbePictureBytes("<svg width=\"7\" height=\"3\"/>");
    EXPECT_EQ(header.kind, PictureKind::Svg);
    EXPECT_EQ(header.width, 7u);
    EXPECT_EQ(header.height, 3u);
    EXPECT_TRUE(IsWithinPictureLimit(header));
    // The same document as the DeepNesting row: here the refusal shows as kind None, without the
    // reason.
    EXPECT_EQ(ProbePictureBytes("<svg>" + Repeat("<g>", kSvgMaxDepth) + "</svg>").kind, PictureKind::None);
}

// Every prefix of a document probes within its bytes.
TEST(SvgProbe, EveryPrefixProbes) {
    const std::string svg =
        "<?xml?><!--c--><!DOCTYPE s [x]><svg width=\"1.5e1\" viewBox=\"0 0 1 1\"><![CDATA[<]]><g "
        "a='>'/></svg>";
    // The end is included, so both the empty text and the whole document are probed. No result is
    // compared; each call only has to return.
    for (std::size_t n = 0; n <= svg.size(); ++n) ProbeSvg(std::string_view(svg.data(), n));
}

}  // namespace
