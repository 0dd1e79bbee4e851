// Printing through the layout pass on a headless printer: the pages carry
// every line once, in order, between the margins; a page range prints the
// pages asked for; the screen state comes back after the job; a screen
// repaint during the job draws with the screen's state.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "platform/print_job.h"
#include "render/inline_page.h"
#include "support/open_page.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/view_print_job.h"

namespace {

constexpr uintptr_t kPrinterHandle = 0x5e1f;

// "<h1>Numbered</h1>" and then count lines "lineNNNNN words", one per <br>.
std::string NumberedPage(int count) {
    std::string html = "<title>T</title><h1>Numbered</h1>";
    char line[64];
    for (int i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, "line%05d a few words<br>\n", i);
        html += line;
    }
    return html;
}

// The number of a "lineNNNNN" run, or -1.
int LineNumber(const std::string& text) {
    std::size_t at = text.find("line");
    if (at == std::string::npos || text.size() < at + 9) return -1;
    return std::atoi(text.c_str() + at + 4);
}

struct PrintedPage {
    std::vector<DrawRecord> draws;
    std::vector<int> lines;  // the numbered lines on it, in drawing order
};

class PrintTest : public testing::Test {
protected:
    // The page laid out on an 800 x 600 screen, scrolled to scrollY.
    void Open(const std::string& html, int scrollY = 0, int scrollX = 0) {
        m_page = std::make_unique<OpenPage>(html);
        m_view = &m_page->View();
        m_view->Layout().relayoutPending = true;
        m_view->OnPaint(Screen(), nullptr);
        m_view->Layout().scrollY = scrollY;
        m_view->Layout().scrollX = static_cast<int16_t>(scrollX);
        m_view->Layout().relayoutPending = false;
        Screen().ClearRecords();
        m_view->OnPaint(Screen(), nullptr);
    }

    // Runs a job on a printer of dpi pixels per inch; between pages,
    // betweenPages runs (a screen repaint, say).
    std::vector<PrintedPage> Print(int dpi, int fromPage = 1, int toPage = kPrintJobLastPageMarker,
                                   const std::function<void()>& betweenPages = {}) {
        HeadlessOptions options;
        options.logPixelsX = dpi;
        options.logPixelsY = dpi;
        options.width = 17 * dpi / 2;
        options.height = 11 * dpi;
        options.attributeHandle = kPrinterHandle;
        HeadlessDeviceContext printer(options);
        ViewPrintJob& job = m_view->PrintJob();
        PrintJobInfo info;
        EXPECT_TRUE(job.OnPreparePrinting(info));
        m_estimate = info.maxPage;
        info.fromPage = fromPage;
        info.toPage = toPage;
        std::vector<PrintedPage> pages;
        auto takePage = [&] {
            PrintedPage page;
            page.draws = printer.Records();
            for (const DrawRecord& r : page.draws) {
                if (r.kind == DrawRecord::Kind::Text && LineNumber(r.text) > 0)
                    page.lines.push_back(LineNumber(r.text));
            }
            pages.push_back(std::move(page));
            printer.ClearRecords();
        };
        int printed = RunPrintJob(job, info, printer, [&] {
            takePage();
            if (betweenPages) betweenPages();
            return true;
        });
        if (printed > 0) takePage();
        EXPECT_EQ(int(pages.size()), printed);
        return pages;
    }

    HeadlessDeviceContext& Screen() { return m_page->Context(); }
    DocumentContent& Document() { return m_page->Document(); }
    const AppSettings& Settings() { return m_page->Settings(); }
    int16_t PageCount() const { return m_view->PrintJob().PageCount(); }

    std::unique_ptr<OpenPage> m_page;
    PageView* m_view = nullptr;
    int m_estimate = 0;
};

// Every numbered line once, in order, across the pages.
void ExpectEveryLineOnceInOrder(const std::vector<PrintedPage>& pages, int count) {
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        for (int line : pages[p].lines) {
            ASSERT_EQ(line, next) << "page " << p + 1;
            ++next;
        }
    }
    EXPECT_EQ(next, count + 1);
}

TEST_F(PrintTest, ShortPageIsOnePageAndNotPrintedTwice) {
    Open(NumberedPage(5));
    std::vector<PrintedPage> pages = Print(96);
    ASSERT_EQ(pages.size(), 1u);
    ExpectEveryLineOnceInOrder(pages, 5);
    EXPECT_EQ(m_estimate, 1);
    // The page count of the full pass: no break, so maxScrollY / body + 2.
    EXPECT_EQ(PageCount(), 2);
}

TEST_F(PrintTest, LongPageCarriesEveryLineOnceBetweenTheMargins) {
    Open(NumberedPage(300));
    for (int dpi : {96, 150}) {
        SCOPED_TRACE(dpi);
        std::vector<PrintedPage> pages = Print(dpi);
        ASSERT_GE(pages.size(), 4u);
        ExpectEveryLineOnceInOrder(pages, 300);
        const ViewRect page = PrintedPageRect(dpi, dpi);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            int cellHeight = 0;
            for (const DrawRecord& r : pages[p].draws) {
                if (r.kind != DrawRecord::Kind::Text) continue;
                cellHeight =
                    HeadlessDeviceContext::FixedMetrics(StyleFontSpec{.height = int16_t(r.fontHeight)})
                        .height;
                // Nothing closer than 12 pixels to the top of the page body,
                // no cell running past its bottom edge.
                EXPECT_GE(r.y, page.top + 12);
                EXPECT_LE(r.y + cellHeight, page.bottom - 42);
                EXPECT_GE(r.x, page.left + 12);
            }
            // Pages after the first begin with the line that did not fit, at
            // the top of the page body.
            if (p > 0) {
                ASSERT_FALSE(pages[p].draws.empty());
                EXPECT_EQ(pages[p].draws.front().y, page.top + 15);
            }
        }
    }
}

// A side bar prints beside the text as on the screen: a float of the whole
// width whose text keeps a left margin, and a side bar brought back to the
// left beside it, both longer than a page. Every line of each prints once,
// in order; the bar's first line stands level with the text's, to its left.
TEST_F(PrintTest, SideBarsPrintBesideTheTextOnEveryPage) {
    std::string html =
        "<style>.w{float:left;width:100%}.m{margin-left:230px}"
        ".bar{float:left;width:200px;margin-left:-100%}</style><div class=w><div class=m>";
    char line[64];
    for (int i = 1; i <= 300; ++i) {
        std::snprintf(line, sizeof line, "line%05d a few words<br>\n", i);
        html += line;
    }
    html += "</div></div><div class=bar>";
    for (int i = 1; i <= 200; ++i) {
        std::snprintf(line, sizeof line, "side%05d<br>\n", i);
        html += line;
    }
    html += "</div><p>after";
    Open(html);
    for (int dpi : {96, 150}) {
        SCOPED_TRACE(dpi);
        const std::vector<PrintedPage> pages = Print(dpi);
        ASSERT_GE(pages.size(), 4u);
        ExpectEveryLineOnceInOrder(pages, 300);
        int nextSide = 1;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            int lineY = -1;
            int lineX = -1;
            for (const DrawRecord& r : pages[p].draws) {
                if (r.kind != DrawRecord::Kind::Text) continue;
                if (LineNumber(r.text) > 0 && lineY < 0) {
                    lineY = r.y;
                    lineX = r.x;
                }
                const std::size_t at = r.text.find("side");
                if (at == std::string::npos) continue;
                EXPECT_EQ(std::atoi(r.text.c_str() + at + 4), nextSide) << "page " << p + 1;
                ++nextSide;
                if (p == 0 && nextSide == 2) {
                    EXPECT_EQ(r.y, pages[0].draws.front().y);
                    EXPECT_LT(r.x, lineX < 0 ? 0 : lineX);
                }
            }
            if (p == 0) {
                EXPECT_GE(lineX, 230 * dpi / 96);
            }
        }
        EXPECT_EQ(nextSide, 201);
    }
}

// Lines are spaced by the printer's cell height and the screen's 3 pixels
// of leading scaled to the printer (to the nearest pixel); at low
// resolutions a line is at most 3 pixels high, and the line above a page's
// first one (15 below the page top, 12 being the body's top) belongs to the
// page before: each page break neither repeats nor loses a line.
TEST_F(PrintTest, LinesKeepTheScreenLeadingAndBreakOnceAtAnyResolution) {
    Open(NumberedPage(400));
    struct Case {
        int dpi;
        int pitch;  // between two numbered lines
    };
    for (const Case c : {Case{12, 1}, Case{16, 3}, Case{24, 4}, Case{96, 18}, Case{192, 36}, Case{300, 55}}) {
        SCOPED_TRACE(c.dpi);
        const std::vector<PrintedPage> pages = Print(c.dpi);
        ASSERT_GE(pages.size(), 2u);
        ExpectEveryLineOnceInOrder(pages, 400);
        std::vector<int> y;
        for (const DrawRecord& r : pages[0].draws)
            if (r.kind == DrawRecord::Kind::Text && LineNumber(r.text) > 0) y.push_back(r.y);
        ASSERT_GE(y.size(), 2u);
        EXPECT_EQ(y[1] - y[0], c.pitch);
        for (std::size_t p = 1; p < pages.size(); ++p) {
            if (pages[p].draws.empty() && p + 1 == pages.size()) break;  // a last line at the foot
            ASSERT_FALSE(pages[p].draws.empty()) << "page " << p + 1;
            EXPECT_EQ(pages[p].draws.front().y, PrintedPageRect(c.dpi, c.dpi).top + 15) << "page " << p + 1;
        }
    }
}

TEST_F(PrintTest, PageRangePrintsThePagesAskedFor) {
    Open(NumberedPage(300));
    std::vector<PrintedPage> all = Print(96);
    ASSERT_GE(all.size(), 4u);
    std::vector<PrintedPage> range = Print(96, 3, 4);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0].draws, all[2].draws);
    EXPECT_EQ(range[1].draws, all[3].draws);
    // A range beyond the last page prints nothing.
    EXPECT_TRUE(Print(96, int(all.size()) + 1, int(all.size()) + 3).empty());
}

TEST_F(PrintTest, MoreThan255PagesPrintEveryLineOnce) {
    // At 24 pixels per inch a page holds 42 lines.
    Open(NumberedPage(12000));
    std::vector<PrintedPage> pages = Print(24);
    ASSERT_GT(pages.size(), 256u);
    ExpectEveryLineOnceInOrder(pages, 12000);
    // Pages from 256 on are reached from the page before them.
    std::vector<PrintedPage> range = Print(24, 280, 281);
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range[0].draws, pages[279].draws);
    EXPECT_EQ(range[1].draws, pages[280].draws);
}

TEST_F(PrintTest, ScreenStateComesBackAfterTheJob) {
    Open(NumberedPage(300), 700, 30);
    // A full pass at that position, as the paint after the job will be.
    m_view->Layout().relayoutPending = true;
    Screen().ClearRecords();
    m_view->OnPaint(Screen(), nullptr);
    const std::string before = Screen().Log();
    const ViewRect rect = m_view->Layout().layoutRect;
    const int32_t range = m_view->Layout().maxScrollY;
    Print(150);
    EXPECT_EQ(m_view->Layout().scrollY, 700);
    EXPECT_EQ(m_view->Layout().scrollX, 30);
    EXPECT_EQ(m_view->Layout().maxScrollY, range);
    EXPECT_EQ(m_view->Layout().layoutRect.right, rect.right);
    EXPECT_EQ(m_view->Layout().layoutRect.bottom, rect.bottom);
    EXPECT_EQ(m_view->Layout().printing, 0);
    EXPECT_TRUE(m_view->Layout().relayoutPending);
    EXPECT_EQ(m_view->Layout().printerDC, 0u);
    EXPECT_EQ(m_view->Layout().styleFont[STYLE_NORMAL].spec, Settings().styleFonts[STYLE_NORMAL]);
    EXPECT_EQ(m_view->Layout().styleFont[STYLE_HEADER1].spec, Settings().styleFonts[STYLE_HEADER1]);
    // The paint after the job lays the page out for the screen again, with
    // the screen's fonts: the same drawing as before the job.
    Screen().ClearRecords();
    m_view->OnPaint(Screen(), nullptr);
    EXPECT_EQ(Screen().Log(), before);
}

TEST_F(PrintTest, PrintingScrolledSidewaysPrintsFromTheLeftMargin) {
    Open(NumberedPage(20), 0, 40);
    std::vector<PrintedPage> pages = Print(96);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].draws.front().x, PrintedPageRect(96, 96).left + 12);
    EXPECT_EQ(m_view->Layout().scrollX, 40);
}

TEST_F(PrintTest, ScreenRepaintDuringTheJobUsesTheScreenState) {
    Open(NumberedPage(300), 500);
    const std::vector<PrintedPage> undisturbed = Print(150);
    Screen().ClearRecords();
    m_view->Layout().relayoutPending = false;
    m_view->OnPaint(Screen(), nullptr);
    const std::string screenPaint = Screen().Log();

    const ViewRect band{0, 0, 800, 600};
    int repaints = 0;
    std::vector<PrintedPage> pages = Print(150, 1, kPrintJobLastPageMarker, [&] {
        Screen().ClearRecords();
        m_view->OnPaint(Screen(), &band);
        ++repaints;
        // Drawn with the screen's rectangle, scroll position and normal font
        // (height -12 on the 96 pixel-per-inch screen): the same lines as a
        // screen repaint outside a job.
        EXPECT_EQ(Screen().Log(), screenPaint);
    });
    EXPECT_GT(repaints, 0);
    // And the job's pages are those of a job without the repaints.
    ASSERT_EQ(pages.size(), undisturbed.size());
    for (std::size_t p = 0; p < pages.size(); ++p) EXPECT_EQ(pages[p].draws, undisturbed[p].draws) << p + 1;
    EXPECT_EQ(m_view->Layout().scrollY, 500);
}

// A picture keeps its screen size on paper: printed at 300 pixels per inch
// from a 96 pixel-per-inch screen, a 48 x 24 picture fills 150 x 75 printer
// pixels, its box says so, and the text after it starts beyond it (after the
// joining blank of the printer's normal font). At the screen's own
// resolution nothing is scaled.
TEST_F(PrintTest, PicturesKeepTheirScreenSizeOnPaper) {
    Open("<title>T</title><img src=a.bmp>after");
    Document().imageHead->bitmap = forms_test::MakeBitmap(48, 24);
    struct Case {
        int dpi, width, height, blank;
    };
    for (const Case c : {Case{96, 48, 24, 6}, Case{300, 150, 75, 18}, Case{150, 75, 37, 9}}) {
        SCOPED_TRACE(c.dpi);
        const std::vector<PrintedPage> pages = Print(c.dpi);
        ASSERT_FALSE(pages.empty());
        const DrawRecord* picture = nullptr;
        const DrawRecord* after = nullptr;
        for (const DrawRecord& r : pages[0].draws) {
            if (r.kind == DrawRecord::Kind::Bitmap) picture = &r;
            if (r.kind == DrawRecord::Kind::Text && r.text == "after") after = &r;
        }
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        EXPECT_EQ(after->x, picture->x + c.width + c.blank);
    }
    // The full pass after the job puts the screen size back into the box.
    m_view->Layout().relayoutPending = true;
    m_view->OnPaint(Screen(), nullptr);
    EXPECT_EQ(Document().imageHead->width, 48);
    EXPECT_EQ(Document().imageHead->height, 24);
}

// On paper a list level and a definition are indented by the screen's 20
// pixels scaled to the printer, as fonts and pictures are: 40 at 192 pixels
// per inch, two levels 80.
TEST_F(PrintTest, IndentsKeepTheirScreenSizeOnPaper) {
    Open("<title>T</title><ul><li>one<ul><li>two</ul></ul><dl><dt>term<dd>data</dl>");
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const std::vector<PrintedPage> pages = Print(dpi);
        ASSERT_FALSE(pages.empty());
        const int margin = PrintedPageRect(dpi, dpi).left + 12;
        const int step = 20 * dpi / 96;
        std::map<std::string, int> x;
        for (const DrawRecord& r : pages[0].draws)
            if (r.kind == DrawRecord::Kind::Text && !x.count(r.text)) x[r.text] = r.x;
        EXPECT_EQ(x["* "], margin + step);
        EXPECT_EQ(x["term"], margin);
        EXPECT_EQ(x["data"], margin + step);
        ASSERT_TRUE(x.count("two"));
        EXPECT_GT(x["two"], margin + 2 * step);
        EXPECT_LT(x["two"], margin + 2 * step + 3 * step);
    }
}

// On paper, too, the text before and after a picture taller than the line
// shares one baseline: the picture's foot, less the printer's line height.
TEST_F(PrintTest, TextAroundAPictureSharesItsBaselineOnPaper) {
    Open("<title>T</title>before <img src=a.bmp> after");
    Document().imageHead->bitmap = forms_test::MakeBitmap(48, 24);
    for (const int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const std::vector<PrintedPage> pages = Print(dpi);
        ASSERT_FALSE(pages.empty());
        std::map<std::string, int> y;
        int pictureBottom = 0;
        for (const DrawRecord& r : pages[0].draws) {
            if (r.kind == DrawRecord::Kind::Text) y[r.text] = r.y;
            if (r.kind == DrawRecord::Kind::Bitmap) pictureBottom = r.y + r.height;
        }
        EXPECT_EQ(y["before"], y["after"]);
        // The printer's normal font is -12 * dpi / 96: its cell 15 * dpi / 96,
        // and the leading 3 * dpi / 96.
        EXPECT_EQ(y["after"], pictureBottom - (15 * dpi / 96 + 3 * dpi / 96));
    }
}

}  // namespace

// A table row that fits on a page is never cut: it goes whole to the next
// page, so every row's first cell ("lineN") and the last line of its second
// cell ("endN") are on the same page, and every row is printed once.
TEST_F(PrintTest, TableRowsMoveWholeToTheNextPage) {
    std::string html = "<table border=1>";
    char row[128];
    for (int i = 1; i <= 200; ++i) {
        std::snprintf(row, sizeof row, "<tr><td>line%05d<td>", i);
        html += row;
        for (int k = 0; k < i % 7; ++k) html += "a<br>";
        std::snprintf(row, sizeof row, "end%05d\n", i);
        html += row;
    }
    html += "</table>";
    Open(html);
    std::vector<PrintedPage> pages = Print(96);
    ASSERT_GE(pages.size(), 3u);
    ExpectEveryLineOnceInOrder(pages, 200);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        std::vector<int> ends;
        for (const DrawRecord& r : pages[p].draws)
            if (r.kind == DrawRecord::Kind::Text && r.text.rfind("end", 0) == 0)
                ends.push_back(std::atoi(r.text.c_str() + 3));
        EXPECT_EQ(ends, pages[p].lines) << "page " << p + 1;
    }
}

namespace {

// The page's font sizes scale to the printer as the style fonts do: 32 px
// is twice the normal style on screen (12 pixels at 96 dpi) and on paper.
TEST_F(PrintTest, PageFontSizesScaleWithTheStyleFonts) {
    Open(
        "<html><head><style>.b{font-size:32px}</style></head><body><p>plain <span class=b>big</span></p>"
        "</body></html>");
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        std::vector<PrintedPage> pages = Print(dpi);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::pair<std::string, int>> heights;
        for (const DrawRecord& r : pages[0].draws)
            if (r.kind == DrawRecord::Kind::Text && r.text != " ") heights.emplace_back(r.text, r.fontHeight);
        const int normal = -12 * dpi / 96;
        EXPECT_EQ(heights,
                  (std::vector<std::pair<std::string, int>>{{"plain", normal}, {"big", 2 * normal}}));
    }
}

}  // namespace
