// Hostile tables on the headless platform: huge spans, a row of 100,000
// cells, a million rows, tables nested thousands deep. No timings: this
// executable's short time-out is the bound (each takes well under a second),
// and a layout that walked a cell once per spanned row or column, or once
// per enclosing table, would take minutes.
#include <gtest/gtest.h>

#include <string>

#include "layout_harness.h"

namespace {

std::string Times(const std::string& unit, int n) {
    std::string out;
    out.reserve(unit.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

// Lays the page out, repaints a band in its middle and prints nothing
// outside the page's own layout: the pass ends and the range is sane.
void LayOutAndRepaint(const std::string& html) {
    LayoutHarness page(html, 800, 600);
    page.Full(0);
    const int32_t range = page.View().Layout().maxScrollY;
    EXPECT_GE(range, 1);
    const ViewRect band{0, 200, 800, 300};
    EXPECT_EQ(Within(page.Repaint(band, range / 2), band), Within(page.Full(range / 2), band));
}

TEST(HostileTables, HugeSpansAreCapped) {
    LayOutAndRepaint("<table border=1>" +
                     Times("<tr><td colspan=99999 rowspan=99999>x<td rowspan=0>y", 3000) + "</table>");
}

TEST(HostileTables, ARowOfOneHundredThousandCells) {
    LayOutAndRepaint("<table><tr>" + Times("<td>cell", 100000) + "</table>");
}

TEST(HostileTables, AMillionRows) {
    LayOutAndRepaint("<table border=1>" + Times("<tr><td>row<td>two words", 1000000) + "</table>");
}

TEST(HostileTables, NestedThousandsDeep) {
    LayOutAndRepaint(Times("<table><tr><td>a", 5000) + Times("</table>", 5000));
    LayOutAndRepaint(Times("<table><tr><td>a<td>", 5000));  // never closed
}

}  // namespace
