// Real pages: the HTML pages of a few Debian documentation packages (found
// with dpkg -L, under /usr/share) of many ages and styles. For every page
// pellix-tool layout --metrics screen and pellix-tool text run as processes,
// each killed after a bounded time, and must exit 0; in process the page is
// laid out with the headless context and scrolled to its bottom in steps,
// where repaint passes of bands must draw what the full pass draws there.
// One page in fifty is also printed to PDF (pellix-tool print) and saved as
// ASCII. A package whose pages are absent skips with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "doc/save_ascii.h"
#include "realpages/real_pages.h"
#include "render/layout_harness.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

using realpages::PagesOf;
using test_support::ShellQuoted;
using test_support::TryReadFile;

#ifdef PELLIX_REALPAGES_SUBSET
constexpr bool kSubset = true;
#else
constexpr bool kSubset = false;
#endif

// Seconds a tool process may take on one page before it is killed.
constexpr int kProcessSeconds = 20;
// Scroll positions compared per page (evenly spread from top to bottom).
constexpr int kScrollSteps = 40;

// Runs pellix-tool with args in dir, killed after kProcessSeconds; returns
// its exit status (124 when it ran out of time, 128 + n for signal n).
int RunTool(const std::string& dir, const std::string& args) {
    const std::string watchdog = "timeout -s KILL " + std::to_string(kProcessSeconds) + " ";
    return test_support::RunTool(dir, args + " >/dev/null 2>/dev/null", {.prefix = watchdog}).status;
}

// Scrolls the page from top to bottom; at each position a repaint of the
// band that scrolling uncovers, of a middle band and of the whole view (every
// third position also scrolled sideways), each
// run after a full pass at the previous position, must draw what a full
// pass at this position draws in that band.
void ExpectRepaintsAgree(const std::string& page, const std::string& html, int width) {
    const int height = 600;
    LayoutHarness harness(html, width, height);
    harness.Full(0);
    const int32_t range = harness.View().Layout().maxScrollY;
    std::vector<int> positions;
    for (int i = 0; i <= kScrollSteps; ++i) positions.push_back(int(int64_t(range) * i / kScrollSteps));
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    int previous = 0;
    int step = 0;
    for (int scrollY : positions) {
        // Every third position is also scrolled sideways.
        const int scrollX = step++ % 3 == 2 ? 36 : 0;
        const std::vector<DrawRecord> reference = harness.Full(scrollY, scrollX);
        harness.Full(previous);
        const int uncovered = std::clamp(scrollY - previous, 1, height);
        const ViewRect bands[] = {{0, height - uncovered, width, height},
                                  {0, height / 3, width, height / 3 + 90},
                                  {0, 0, width, height}};
        for (const ViewRect& band : bands) {
            const std::vector<DrawRecord>& repaint = harness.Repaint(band, scrollY, scrollX);
            ASSERT_EQ(Within(repaint, band), Within(reference, band))
                << page << " scroll " << scrollY << "," << scrollX << " after " << previous << " band "
                << band.top << "-" << band.bottom;
        }
        previous = scrollY;
    }
}

// The print and Save as ASCII of one page.
void ExpectPrintsAndSaves(const std::string& dir, const std::string& page, const std::string& html) {
    const std::string pdf = dir + "/page.pdf";
    std::error_code ec;
    std::filesystem::remove(pdf, ec);
    EXPECT_EQ(RunTool(dir, "print " + ShellQuoted(page) + " page.pdf"), 0) << page << ": print";
    EXPECT_GT(std::filesystem::file_size(pdf, ec), 0u) << page << ": no PDF";

    DocumentContent document;
    ParseDocument(document, html.data(), html.size());
    std::string text;
    WriteAsciiText(document, "file://" + page, nullptr, text);
    EXPECT_EQ(text.rfind("file://" + page + "\n", 0), 0u) << page << ": ASCII text without its URL line";
}

struct Shard {
    const char* name;
    const char* package;
    int index;  // this shard takes the pages whose position % count == index
    int count;
};

// The shard's name, for test listings.
void PrintTo(const Shard& shard, std::ostream* out) {
    *out << shard.name;
}

class RealPages : public testing::TestWithParam<Shard> {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }

    test_support::TempFolder m_folder{"pellix-realpages"};
    const std::string m_dir = m_folder.Path().string();
};

TEST_P(RealPages, EveryPageOpensScrollsPrintsAndSaves) {
    const Shard& shard = GetParam();
    const std::vector<std::string> pages = PagesOf(shard.package);
    if (pages.empty())
        GTEST_SKIP() << "no HTML pages of " << shard.package << " installed (scripts/setup installs them)";
    int tested = 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (int(i % std::size_t(shard.count)) != shard.index) continue;
        if (kSubset && i % 5 != 0) continue;
        const std::string& page = pages[i];
        std::string html;
        ASSERT_TRUE(TryReadFile(page, html)) << page;
        SCOPED_TRACE(page);
        EXPECT_EQ(RunTool(m_dir, "layout " + ShellQuoted(page) + " --metrics screen"), 0)
            << page << ": layout";
        EXPECT_EQ(RunTool(m_dir, "text " + ShellQuoted(page)), 0) << page << ": text";
        // The usual width, and a narrow window where long words and
        // preformatted lines overflow.
        ExpectRepaintsAgree(page, html, 800);
        if (i % 4 == 0) ExpectRepaintsAgree(page, html, 300);
        if (i % 50 == 0) ExpectPrintsAndSaves(m_dir, page, html);
        ++tested;
        if (HasFatalFailure()) return;
    }
    RecordProperty("pages", tested);
    std::printf("%s: %d pages of %zu\n", shard.name, tested, pages.size());
}

const Shard kShards[] = {
    {"PythonDoc0", "python3.11-doc", 0, 6},
    {"PythonDoc1", "python3.11-doc", 1, 6},
    {"PythonDoc2", "python3.11-doc", 2, 6},
    {"PythonDoc3", "python3.11-doc", 3, 6},
    {"PythonDoc4", "python3.11-doc", 4, 6},
    {"PythonDoc5", "python3.11-doc", 5, 6},
    {"DebianReference", "debian-reference-en", 0, 1},
    {"GnuStandards", "gnu-standards", 0, 1},
    {"MaintGuide", "maint-guide", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Packages, RealPages, testing::ValuesIn(kShards),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
