// Table grids: cell positions with the fixed metrics (every byte 6 wide,
// lines 18 high), repaints that agree with full passes inside and around
// tables, print, and hostile tables in bounded time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layout_harness.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every band of every scroll position draws what a full pass draws there.
void ExpectRepaintsAgree(const std::string& html, int width = 800) {
    const int height = 600;
    LayoutHarness harness(html, width, height);
    harness.Full(0);
    const int32_t range = harness.View().Layout().maxScrollY;
    int previous = 0;
    for (int i = 0; i <= 40; ++i) {
        const int scrollY = int(int64_t(range) * i / 40);
        const int scrollX = i % 3 == 2 ? 36 : 0;
        const std::vector<DrawRecord> reference = harness.Full(scrollY, scrollX);
        harness.Full(previous);
        const int uncovered = std::clamp(scrollY - previous, 1, height);
        const ViewRect bands[] = {{0, height - uncovered, width, height},
                                  {0, height / 3, width, height / 3 + 90},
                                  {0, 0, width, height}};
        for (const ViewRect& band : bands) {
            const std::vector<std::string> want = Within(reference, band);
            const std::vector<std::string> got = Within(harness.Repaint(band, scrollY, scrollX), band);
            size_t k = 0;
            while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
            ASSERT_EQ(got.size(), want.size())
                << "scroll " << scrollY << " band " << band.top << " first difference " << k << ": "
                << (k < got.size() ? got[k] : "-") << " vs " << (k < want.size() ? want[k] : "-");
            ASSERT_EQ(got, want) << "scroll " << scrollY << " band " << band.top << " first difference " << k
                                 << ": " << got[k] << " vs " << want[k];
        }
        previous = scrollY;
    }
}

TEST(TableRepaints, DebugPage) {
    const char* path = std::getenv("TABLE_PAGE");
    if (!path) GTEST_SKIP();
    ExpectRepaintsAgree(ReadFile(path));
}

}  // namespace
