// The repaint property: for generated pages of every kind of content, at many
// scroll positions and for many bands, a repaint pass draws inside its band
// exactly the calls that a full pass at the same scroll position draws there.
// The repaints run long after the full pass that made the checkpoints, at
// other scroll positions, as scrolling leaves them.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "layout_harness.h"
#include "render/style_fonts.h"

namespace {

// A page generator: words, long words, bold, italic, links, FONT sizes, TT,
// headings, paragraphs, breaks, rules, nested lists of all kinds (deeper than
// ten now and then, with stray items and surplus end tags), definition lists,
// preformatted text with tabs, forms and a title, centred and right-aligned
// blocks, and paragraphs that start list items.
class PageMaker {
public:
    explicit PageMaker(unsigned seed, bool floats = false) : m_random(seed), m_floats(floats) {}

    std::string Make(int blocks) {
        std::string page = "<title>generated page</title>";
        // Side bars: floats to both sides (nested, with negative margins),
        // blocks with side margins among them, and clears.
        if (m_floats)
            page +=
                "<style>.fl{float:left;width:30%;margin-right:8px}.fr{float:right;width:150px;margin:4px}"
                ".wide{float:left;width:100%}.back{float:left;width:120px;margin-left:-100%}"
                ".in{margin-left:130px}.clr{clear:both}.cl{clear:left}</style>";
        for (int i = 0; i < blocks; ++i) Block(page, 0);
        if (Chance(10)) page += "<plaintext>" + Words(30, true);
        return page;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::string Word() {
        static const char* const kWords[] = {"a",          "to",   "the",         "layout",   "pen",
                                             "checkpoint", "band", "of",          "repaint",  "words",
                                             "x",          "list", "caf\xc3\xa9", "\xe9t\xe9"};
        if (Chance(3)) return std::string(40 + Pick(160), char('m' + Pick(5)));
        return kWords[Pick(sizeof kWords / sizeof kWords[0])];
    }

    std::string Words(int n, bool lineEnds = false) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            s += Word();
            s += lineEnds && Chance(15) ? "\n" : (Chance(10) ? "  \t " : " ");
        }
        return s;
    }

    void Inline(std::string& page) {
        switch (Pick(9)) {
            case 0:
                page += "<b>" + Words(1 + Pick(4)) + "</b>";
                break;
            case 1:
                page += "<i>" + Words(1 + Pick(4)) + "</i>";
                break;
            case 2:
                page += "<a href=\"x.htm\">" + Words(1 + Pick(8)) + "</a>";
                break;
            case 3:
                page += "<font size=" + std::to_string(Pick(11) - 3) + ">" + Words(1 + Pick(5)) + "</font>";
                break;
            case 4:
                page += "<tt>" + Words(1 + Pick(4)) + "</tt>";
                break;
            case 5:
                page += "<br>";
                break;
            case 6:
                page += "<a name=n" + std::to_string(Pick(9)) + ">" + Words(1) + "</a>";
                break;
            default:
                page += Words(3 + Pick(20));
                break;
        }
    }

    void List(std::string& page, int depth) {
        static const char* const kKinds[] = {"ul", "ol", "menu", "dir"};
        const char* kind = kKinds[Pick(4)];
        page += std::string("<") + kind + ">";
        int items = 1 + Pick(4);
        for (int i = 0; i < items; ++i) {
            page += "<li>";
            if (Chance(15)) page += "<p>";
            if (Chance(10)) page += "<b>";
            Inline(page);
            if (depth < 12 && Chance(depth < 3 ? 40 : 25)) List(page, depth + 1);
            if (Chance(30)) Inline(page);
        }
        page += std::string("</") + kind + ">";
        if (Chance(5)) page += "</ul>";  // surplus end tag
    }

    void Float(std::string& page, int depth) {
        static const char* const kKinds[] = {"fl", "fr", "clr", "cl"};
        if (Chance(15)) {
            page += "<div class=wide><div class=in>";
            for (int i = 0, n = 1 + Pick(4); i < n; ++i) Block(page, depth + 1);
            page += "</div></div><div class=back>" + Words(3 + Pick(20)) + "</div><div class=clr></div>";
            return;
        }
        page += std::string("<div class=") + kKinds[Pick(4)] + ">";
        Inline(page);
        if (depth < 3 && Chance(40)) Block(page, depth + 1);
        Inline(page);
        page += "</div>";
    }

    void Block(std::string& page, int depth) {
        if (m_floats && Chance(20)) {
            Float(page, depth);
            return;
        }
        switch (Pick(14)) {
            case 0:
                page += "<h" + std::to_string(1 + Pick(6)) + ">" + Words(1 + Pick(5)) + "</h1>";
                break;
            case 1:
                page += "<p>";
                break;
            case 2:
                List(page, depth);
                break;
            case 3:
                page += "<hr>";
                break;
            case 4: {
                page += "<pre>";
                int lines = 1 + Pick(6);
                for (int i = 0; i < lines; ++i) {
                    page += Chance(30) ? "\t" : "";
                    page += Words(1 + Pick(4));
                    page += Chance(40) ? "\tcol\t\tx" : "";
                    page += "\n";
                }
                page += "</pre>";
                break;
            }
            case 5:
                page += "<dl><dt>" + Words(2) + "<dd>" + Words(5 + Pick(10)) + "</dl>";
                break;
            case 6:
                page += "<blockquote>" + Words(5 + Pick(30)) + "</blockquote>";
                break;
            case 7:
                page += "<form action=\"f\">" + Words(4) + "<br>" + Words(4) + "</form>";
                break;
            case 8:
                page += "<li>" + Words(3);
                break;  // an item outside any list
            case 9:
                page += Chance(50) ? "<center>" : "<div align=right>";
                Inline(page);
                if (depth < 3 && Chance(40)) Block(page, depth + 1);
                Inline(page);
                page += Chance(50) ? "</center>" : "</div>";
                break;
            case 10:
                page += Chance(50) ? "<p align=center>" : "<h3 align=right>";
                Inline(page);
                break;
            default: {
                int n = 1 + Pick(8);
                for (int i = 0; i < n; ++i) Inline(page);
                break;
            }
        }
    }

    std::mt19937 m_random;
    bool m_floats = false;
};

struct PageSeed {
    unsigned seed;
    int blocks;
    int width;
    bool floats = false;
    bool flowSheet = false;  // with a sheet that changes the flow of the generated tags
};

// Display and list markers changed on the tags the generator writes.
constexpr const char* kFlowSheet =
    "<style>b{display:block} i{display:list-item} h3,h5{display:inline} p{display:inline}"
    " ol{list-style-type:lower-roman} ul ul{list-style-type:none} li li li{list-style-type:upper-alpha}"
    " dd{display:inline} tt{display:block;white-space:pre-wrap} a{white-space:nowrap}"
    " blockquote{white-space:pre-line} h4{white-space:pre} li,blockquote,div{text-align:justify}</style>";

// Test names and failure messages show a case by its seed, not its bytes.
void PrintTo(const PageSeed& c, std::ostream* os) {
    *os << "seed " << c.seed;
}

class RepaintProperty : public testing::TestWithParam<PageSeed> {};

// With a selection, the range runs from one of the first elements over many
// more, so it shows at the top and reaches down the page.
// A sheet that gives the generated blocks margins, padding, borders,
// backgrounds, widths and first-line indents.
constexpr const char kBoxSheet[] =
    "<style>p{margin:4px 0 6px;padding-left:8px;text-indent:12px}"
    "pre{background-color:#eeeeff;border:1px dashed #888888;padding:3px}"
    "blockquote{border-left:4px solid #cccccc;margin:0 30px;background-color:#ffffdd}"
    "div{border:2px dotted red;padding:2px;max-width:400px}center{background-color:#ddffdd}"
    "li{margin-bottom:3px}ul{padding-left:14px}dd{margin-left:24px;background-color:#f0f0f0}"
    "h1,h2,h3{margin:0;border-bottom:1px solid #000080}form{width:50%;margin:0 auto}</style>";

// styled: the page's own sizes, faces, line heights and sub and super on
// the bold, italic and fixed-width runs and the paragraphs; boxes: the box
// sheet above.
void CheckRepaints(const PageSeed& p, bool withSelection, int16_t zoomPercent = 100, bool styled = false,
                   bool boxes = false) {
    PageMaker maker(p.seed, p.floats);
    std::string html = (p.flowSheet ? std::string(kFlowSheet) : std::string()) +
                       (boxes ? std::string(kBoxSheet) : std::string()) + maker.Make(p.blocks);
    if (styled) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"<b>", "<b class=big>"},
                                       {"<i>", "<i class=up>"},
                                       {"<tt>", "<tt class=lh>"}}) {
            for (std::size_t at = html.find(from); at != std::string::npos;
                 at = html.find(from, at + to.size()))
                html.replace(at, from.size(), to);
        }
        html =
            "<style>p, li, dd, blockquote{font-size:90%} p{line-height:1.5} b.big{font-size:180%}"
            " i.up{vertical-align:super;font-size:smaller} h2{font-size:12px}"
            " tt.lh{line-height:30px;font-family:\"DejaVu Sans Mono\",monospace}</style>" +
            html;
    }
    const int height = 600;
    LayoutHarness page(html, p.width, height, zoomPercent);

    page.Full(0);
    if (p.flowSheet) {
        EXPECT_FALSE(page.Document().flowStyles.Empty());
    }
    int highlighted = 0;
    if (withSelection) {
        std::mt19937 pick(p.seed * 31u + 5);
        const uint32_t first = std::uniform_int_distribution<uint32_t>(0, 20)(pick);
        const uint32_t length = std::uniform_int_distribution<uint32_t>(50, 400)(pick);
        page.View().Selection().Set(
            TextRange{TextPosition{first, std::uniform_int_distribution<uint32_t>(0, 6)(pick)},
                      TextPosition{first + length, std::uniform_int_distribution<uint32_t>(0, 6)(pick)}});
    }
    const int32_t range = page.View().Layout().maxScrollY;
    std::mt19937 random(p.seed * 7919u + 1);
    std::vector<int> scrolls = {0, range / 2, range, range / 3 + 17};
    for (int i = 0; i < 6; ++i) scrolls.push_back(std::uniform_int_distribution<int>(0, range)(random));
    std::vector<int> sideways = {0, 0, 0, 36};

    int compared = 0;
    for (size_t s = 0; s < scrolls.size(); ++s) {
        int scrollY = scrolls[s];
        int scrollX = sideways[s % sideways.size()];
        const std::vector<DrawRecord> reference = page.Full(scrollY, scrollX);
        for (const DrawRecord& r : reference) {
            if (r.kind == DrawRecord::Kind::Text &&
                r.background == page.View().Selection().Paint().background)
                ++highlighted;
        }
        // The checkpoints come from a full pass at another position.
        page.Full(scrolls[(s + 1) % scrolls.size()], 0);
        std::vector<ViewRect> bands = {
            {0, 0, p.width, height}, {0, 0, p.width, 40}, {0, height - 30, p.width, height}};
        for (int b = 0; b < 8; ++b) {
            int top = std::uniform_int_distribution<int>(0, height - 1)(random);
            int bottom = std::min(height, top + 1 + std::uniform_int_distribution<int>(0, 250)(random));
            bands.push_back(ViewRect{0, top, p.width, bottom});
        }
        for (const ViewRect& band : bands) {
            const std::vector<DrawRecord>& repaint = page.Repaint(band, scrollY, scrollX);
            ASSERT_EQ(Within(repaint, band), Within(reference, band))
                << "seed " << p.seed << " scroll " << scrollY << "," << scrollX << " band " << band.top << "-"
                << band.bottom;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
    if (withSelection) {
        EXPECT_GT(highlighted, 0);
    }
}

TEST_P(RepaintProperty, RepaintDrawsWhatFullPassDrew) {
    CheckRepaints(GetParam(), false);
}

TEST_P(RepaintProperty, RepaintDrawsTheSelectionAsTheFullPassDrewIt) {
    CheckRepaints(GetParam(), true);
}

// The same at 150 % zoom: the zoomed fonts make other lines and other
// checkpoints, and the repaints must still agree with the full pass.
class ZoomedRepaintProperty : public testing::TestWithParam<PageSeed> {};

TEST_P(ZoomedRepaintProperty, RepaintDrawsWhatFullPassDrew) {
    CheckRepaints(GetParam(), false, 150);
}

// Pages with the page's own font sizes, faces, line heights and sub and
// super, at 100 % and at 150 %.
class StyledFontRepaintProperty : public testing::TestWithParam<PageSeed> {};

TEST_P(StyledFontRepaintProperty, RepaintDrawsWhatFullPassDrew) {
    CheckRepaints(GetParam(), false, GetParam().seed % 2 ? 100 : 150, true);
}

// The same with the page's styles giving its blocks boxes.
class BoxedRepaintProperty : public testing::TestWithParam<PageSeed> {};

TEST_P(BoxedRepaintProperty, RepaintDrawsWhatFullPassDrew) {
    CheckRepaints(GetParam(), GetParam().seed % 2 == 0, 100, false, true);
}

std::vector<PageSeed> Seeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 1; i <= 40; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(GeneratedPages, RepaintProperty, testing::ValuesIn(Seeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

std::vector<PageSeed> ZoomedSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 101; i <= 116; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800});
    return seeds;
}

// Pages with side bars: the lines beside a float, the float's column and
// what goes back up beside it after its end.
std::vector<PageSeed> FloatSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 201; i <= 300; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800, true});
    // A float that goes back up beside the end of a float whose own line
    // had moved below floats.
    seeds.push_back(PageSeed{470, 20 + 470 % 7 * 25, 300, true});
    return seeds;
}

// Pages whose sheet changes the display, list markers, white space and
// alignment of the generated tags.
std::vector<PageSeed> FlowSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 201; i <= 216; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800, false, true});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(GeneratedPagesWithFloats, RepaintProperty, testing::ValuesIn(FloatSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

INSTANTIATE_TEST_SUITE_P(FlowStyledPages, RepaintProperty, testing::ValuesIn(FlowSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

INSTANTIATE_TEST_SUITE_P(GeneratedPagesAt150, ZoomedRepaintProperty, testing::ValuesIn(ZoomedSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

std::vector<PageSeed> StyledSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 201; i <= 216; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(StyledPages, StyledFontRepaintProperty, testing::ValuesIn(StyledSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

std::vector<PageSeed> BoxedSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 201; i <= 224; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(GeneratedBoxedPages, BoxedRepaintProperty, testing::ValuesIn(BoxedSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

// Side bars among shaded boxes: a repaint that jumps ahead in a float's
// column must not fill the boxes it is inside over what it has drawn.
std::vector<PageSeed> FloatsAmongBoxesSeeds() {
    std::vector<PageSeed> seeds;
    for (unsigned i = 301; i <= 340; ++i)
        seeds.push_back(PageSeed{i, 20 + int(i % 7) * 25, i % 5 == 0 ? 300 : 800, true});
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(FloatsAmongBoxes, BoxedRepaintProperty, testing::ValuesIn(FloatsAmongBoxesSeeds()),
                         [](const auto& row) { return "Seed" + std::to_string(row.param.seed); });

}  // namespace
