// The layout pass on its own record: RunLayoutPass needs no view, only a
// PageLayout and its PassInputs, and tells its caller what it found through
// PassResult (the scroll range of a full pass, the end of the document on a
// printed page) instead of writing it anywhere else.
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "image/shared_palette.h"
#include "render/layout_pass.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"

namespace {

// A page and its layout record, without a view.
class BarePage {
public:
    BarePage(const std::string& html, ViewRect rect) {
        SetDefaultSettings(m_settings, "/nonexistent");
        ParseDocument(m_document, html.data(), html.size());
        CreateStyleFonts(m_layout, m_settings, m_dc);
        m_layout.layoutRect = rect;
    }
    // One pass as the draw override starts it: the normal font, its line.
    PassResult Pass(const ViewRect* band, bool printing) {
        SelectStyleFont(m_layout, m_dc, STYLE_NORMAL);
        m_layout.lineHeight = static_cast<int16_t>(m_dc.GetTextMetrics().height + kNormalLeading);
        m_layout.extraLeading = kNormalLeading;
        PassInputs inputs;
        inputs.band = band;
        inputs.printing = printing;
        inputs.settings = &m_settings;
        inputs.formControls = &m_controls;
        inputs.palette = &m_palette;
        const PassResult result = RunLayoutPass(m_dc, m_document, m_layout, inputs);
        m_layout.relayoutPending = false;
        return result;
    }
    PageLayout& Layout() { return m_layout; }

private:
    AppSettings m_settings;
    DocumentContent m_document;
    HeadlessDeviceContext m_dc;
    PageLayout m_layout;
    FormControlSet m_controls;
    SharedPalette m_palette;
};

std::string Lines(int n) {
    std::string html;
    for (int i = 0; i < n; ++i) html += "<p>line " + std::to_string(i);
    return html;
}

TEST(BarePass, AFullPassReportsTheRangeItSetARepaintNone) {
    BarePage page(Lines(100), ViewRect{0, 0, 800, 600});
    const PassResult full = page.Pass(nullptr, false);
    EXPECT_TRUE(full.rangeFound);
    EXPECT_GT(full.maxScrollY, 1);
    EXPECT_EQ(full.maxScrollY, page.Layout().maxScrollY);
    EXPECT_FALSE(full.documentEnded);

    const ViewRect band{0, 100, 800, 200};
    const PassResult repaint = page.Pass(&band, false);
    EXPECT_FALSE(repaint.rangeFound);
    EXPECT_EQ(page.Layout().maxScrollY, full.maxScrollY);
}

TEST(BarePass, AnEmptyPageSetsNoRange) {
    BarePage page("", ViewRect{0, 0, 800, 600});
    EXPECT_FALSE(page.Pass(nullptr, false).rangeFound);
    EXPECT_EQ(page.Layout().maxScrollY, 1);
}

// A printed page body of 600 - 42 pixels: the long page breaks after the
// first page, the short one ends on it.
TEST(BarePass, APrintedPageSaysWhetherTheDocumentEndedOnIt) {
    struct Row {
        int lines;
        bool ended;
    };
    for (const Row row : {Row{200, false}, Row{3, true}}) {
        SCOPED_TRACE(row.lines);
        BarePage page(Lines(row.lines), ViewRect{0, 0, 800, 600});
        EXPECT_EQ(page.Pass(nullptr, true).documentEnded, row.ended);
        // The full pass leaves the offset at the first page break.
        EXPECT_EQ(page.Layout().scrollY > 0, !row.ended);
        page.Layout().scrollY = 0;
        const ViewRect band = page.Layout().layoutRect;
        EXPECT_EQ(page.Pass(&band, true).documentEnded, row.ended);
    }
}

}  // namespace
