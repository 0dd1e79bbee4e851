// The boxes the page's styles give blocks, as the view lays them out:
// margins and padding narrow the lines and space them, adjoining margins
// collapse, borders and backgrounds are drawn under the block's lines, a
// width narrows the block (centred by auto margins), text-indent moves the
// first line, and repaints draw what the full pass drew.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doc/app_settings.h"
#include "layout_harness.h"
#include "support/open_page.h"

namespace {

std::string Page(const std::string& style, const std::string& body) {
    return "<html><head><style>" + style + "</style></head><body>" + body + "</body></html>";
}

// Full passes at several scroll positions, each compared with repaints of
// bands at that position (made after a full pass elsewhere).
void ExpectExactRepaints(LayoutHarness& page, int width, int height) {
    page.Full(0);
    const int32_t range = page.View().Layout().maxScrollY;
    for (int scrollY : {0, range / 3 + 7, range / 2, range}) {
        const std::vector<DrawRecord> reference = page.Full(scrollY);
        page.Full(scrollY == 0 ? range : 0);
        for (const ViewRect& band : {ViewRect{0, 0, width, height}, ViewRect{0, 100, width, 260},
                                     ViewRect{0, height - 40, width, height}}) {
            const std::vector<std::string> want = Within(reference, band);
            const std::vector<std::string> got = Within(page.Repaint(band, scrollY), band);
            std::size_t k = 0;
            while (k < want.size() && k < got.size() && want[k] == got[k]) ++k;
            ASSERT_EQ(got.size(), want.size())
                << "scroll " << scrollY << " band " << band.top << "-" << band.bottom
                << " first difference at " << k << ": " << (k < got.size() ? got[k] : "-") << " / "
                << (k < want.size() ? want[k] : "-");
            ASSERT_EQ(got, want) << "scroll " << scrollY << " band " << band.top << "-" << band.bottom
                                 << " first difference at " << k << ": " << got[k] << " / " << want[k];
        }
    }
}

TEST(PageStyleBoxes, RepaintsDrawWhatTheFullPassDrew) {
    // Boxes across many snapshot intervals and tile rows: a shaded block
    // that runs over several windows, nested boxes, dashed and dotted
    // borders, boxes in grid cells and blocks that close implicitly.
    std::string body = "<div class=long>";
    for (int i = 0; i < 90; ++i) {
        body += "<p class=" + std::string(i % 3 == 0 ? "n" : "m") + ">Line " + std::to_string(i) +
                " of words that wrap over the narrowed lines of the box they stand in, more or less";
        if (i % 9 == 0) body += "<pre class=code>code " + std::to_string(i) + "\nline two</pre>";
        if (i % 20 == 0)
            body += "<table border=1><tr><td><div class=cell>cell text " + std::to_string(i) +
                    "</div><td>plain<tr><td colspan=2><p class=n>row two</table>";
        if (i % 30 == 0) body += "</div><div class=long>";
    }
    body += "</div>";
    LayoutHarness page(Page(".long{background-color:#eef;margin:4px 20px;padding:3px;border:2px solid #00c}"
                            ".n{margin:0 0 6px;border-left:5px dotted red;padding-left:4px;text-indent:2em}"
                            ".m{max-width:300px;margin:2px auto;background:#ffd}"
                            ".code{background:#efc;border:1px dashed #888;padding:5px}"
                            ".cell{border:3px solid green;background:#cfc;margin:2px}",
                            body),
                       600, 400);
    ExpectExactRepaints(page, 600, 400);
}

TEST(PageStyleBoxes, DebugRealPage) {
    const char* path = std::getenv("PELLIX_BOX_PAGE");
    if (!path) GTEST_SKIP();
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    LayoutHarness page(s.str(), 1024, 710);
    ExpectExactRepaints(page, 1024, 710);
}

}  // namespace
