// Documented in view_print_job.h
#include "view/view_print_job.h"

#include <algorithm>
#include <iterator>

#include "doc/app_settings.h"
#include "platform/device_context.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"
#include "view/page_view.h"

namespace {

// The style fonts a job makes again for the printer: all but the terminal
// style, which is never drawn with.
constexpr int kPrintedStyles[] = {STYLE_NORMAL,  STYLE_FIXEDWIDTH, STYLE_HEADER1, STYLE_HEADER2,
                                  STYLE_HEADER3, STYLE_HEADER4,    STYLE_HEADER5, STYLE_HEADER6};

// A context that measures with the printer's and draws nothing: the pages
// before the first one asked for are laid out on it. Fonts are the
// printer's own (it makes and selects them), so the layout is the same.
class MeasureOnlyContext final : public DeviceContext {
public:
    explicit MeasureOnlyContext(DeviceContext& printer) : m_printer(printer) {}

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override {
        return m_printer.CreateFont(spec);
    }
    DeviceFont* SelectFont(DeviceFont* font) override { return m_printer.SelectFont(font); }
    bool HasFontFamily(std::string_view family) override { return m_printer.HasFontFamily(family); }
    void SetTextColor(ColorRef) override {}
    void SetBkColor(ColorRef) override {}
    void SetTextEncoding(TextEncoding) override {}
    void TextOut(int, int, const char*, int) override {}
    int GetTextExtent(const char* text, int count) override { return m_printer.GetTextExtent(text, count); }
    TextMetrics GetTextMetrics() override { return m_printer.GetTextMetrics(); }
    void SetROP2(PenMode) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    int GetDeviceCaps(DeviceCap cap) override { return m_printer.GetDeviceCaps(cap); }
    uintptr_t AttributeHandle() const override { return m_printer.AttributeHandle(); }
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override {
        return m_printer.CreateBitmap(width, height, pixels);
    }
    void DrawBitmap(const DeviceBitmap&, int, int, int, int, int, int) override {}

private:
    DeviceContext& m_printer;
};

// Puts a style font back to its screen description. The font itself is made
// by the next context that selects it (the screen's), so no font of the
// printer's context outlives the job.
void BackToScreenFont(StyleFontObject& font, const StyleFontSpec& spec) {
    font.font.reset();
    font.spec = spec;
    font.made = true;
    font.madeBy = nullptr;
}

// The run fonts were made on the printer's context; they go with it.
void DropRunFonts(PageLayout& layout) {
    layout.runFonts.clear();
    layout.runFontsMadeBy = nullptr;
}

}  // namespace

// Documented in view_print_job.h
void ViewPrintJob::LendToScreen(bool before) {
    PageView& view = m_view;
    PageLayout& layout = view.Layout();
    if (before) {
        m_printerRect = layout.layoutRect;
        layout.layoutRect = m_savedScreenRect;
        BackToScreenFont(layout.styleFont[STYLE_NORMAL], view.Settings().styleFonts[STYLE_NORMAL]);
        m_printerScrollY = layout.scrollY;
        layout.scrollY = m_savedScrollY;
        view.Controls().SetWindows(m_screenControls);
        // The job's pending full pass is for the printer: the screen gets a
        // repaint, and the next page takes the full pass.
        if (layout.relayoutPending) {
            m_fullPassOwed = true;
            layout.relayoutPending = false;
        }
        DropRunFonts(layout);
    } else {
        m_savedScreenRect = layout.layoutRect;
        layout.layoutRect = m_printerRect;
        if (m_printer != nullptr)
            RecreateStyleFontForDevice(*m_printer, layout.styleFont[STYLE_NORMAL],
                                       view.Settings().styleFonts[STYLE_NORMAL], layout.screenLogPixelsY);
        m_savedScrollY = layout.scrollY;
        layout.scrollY = m_printerScrollY;
        view.Controls().SetWindows(nullptr);
        DropRunFonts(layout);
    }
}

// Documented in view_print_job.h
ViewRect PrintedPageRect(int lpx, int lpy) {
    ViewRect rect;
    rect.left = lpx / 3;
    rect.top = lpy / 2;
    rect.right = 7 * lpx + lpx / 3;
    rect.bottom = lpy * 19 / 2 + lpy / 2;
    return rect;
}

// Documented in view_print_job.h
bool ViewPrintJob::OnPreparePrinting(PrintJobInfo& info) {
    const int64_t perPage = std::max<int64_t>(1, int64_t(m_view.Layout().screenLogPixelsY) * 9);
    m_pageCount = Clamp16(int64_t(m_view.Layout().maxScrollY) / perPage + 1);
    info.maxPage = std::max<int>(1, m_pageCount);
    return true;
}

// Documented in view_print_job.h
void ViewPrintJob::OnBeginPrinting(DeviceContext& dc, PrintJobInfo& info) {
    (void)info;
    PageView& view = m_view;
    PageLayout& layout = view.Layout();
    layout.printing = 1;
    // The page's text encoding, as every paint's context gets it.
    dc.SetTextEncoding(view.Encoding());
    const int lpx = dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    const int lpy = dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    m_savedScreenRect = layout.layoutRect;
    layout.layoutRect = PrintedPageRect(lpx, lpy);
    for (int style : kPrintedStyles)
        RecreateStyleFontForDevice(dc, layout.styleFont[style], view.Settings().styleFonts[style],
                                   layout.screenLogPixelsY);
    DropRunFonts(layout);
    layout.printerDC = dc.AttributeHandle();
    m_savedScrollY = layout.scrollY;
    m_savedScrollX = layout.scrollX;
    m_savedMaxScrollY = layout.maxScrollY;
    layout.scrollY = 0;
    layout.scrollX = 0;
    layout.relayoutPending = true;

    m_printer = &dc;
    m_screenControls = view.Controls().Windows();
    view.Controls().SetWindows(nullptr);
    m_fullPassOwed = false;
    m_laidOutPages = 0;
    // A job object serves every job of its view: nothing of the last one
    // is carried over.
    std::fill(std::begin(m_pageStart), std::end(m_pageStart), 0);
}

// Documented in view_print_job.h
void ViewPrintJob::OnPrepareDC(DeviceContext& dc, PrintJobInfo& info) {
    const int page = info.currentPage;
    if (page > m_laidOutPages + 1 && info.maxPage != kPrintJobLastPageMarker) {
        MeasureOnlyContext silent(dc);
        for (int k = m_laidOutPages + 1; k < page && info.maxPage != kPrintJobLastPageMarker; ++k) {
            info.currentPage = k;
            PrintPage(silent, info);
        }
        info.currentPage = page;
        // The fonts are the printer's again for the page that is drawn.
        DropRunFonts(m_view.Layout());
    }
    PrintClient::OnPrepareDC(dc, info);
}

// Documented in view_print_job.h
void ViewPrintJob::OnPrint(DeviceContext& dc, PrintJobInfo& info) {
    PrintPage(dc, info);
}

// Prints page info.currentPage on dc (OnPrint, and the silent pages of
// OnPrepareDC).
void ViewPrintJob::PrintPage(DeviceContext& dc, PrintJobInfo& info) {
    PageView& view = m_view;
    PageLayout& layout = view.Layout();
    const int n = info.currentPage;

    if (m_fullPassOwed) {
        layout.relayoutPending = true;
        m_fullPassOwed = false;
    }
    const bool fullPass = layout.relayoutPending;
    if (n <= 1) {
        layout.scrollY = 0;
    } else if (n - 1 < kPageStartEntries && m_pageStart[n - 1] != 0) {
        layout.scrollY = m_pageStart[n - 1];
    }
    // Otherwise the offset stays where the previous page left it.

    const ViewRect band = layout.layoutRect;
    const PassResult found = view.OnDraw(dc, &band);

    if (fullPass) {
        const int64_t body =
            std::max<int64_t>(1, int64_t(layout.layoutRect.bottom) - layout.layoutRect.top - 40);
        m_pageCount =
            Clamp16(std::min<int64_t>(int64_t(layout.maxScrollY) / body + 2, kPrintJobLastPageMarker - 1));
        info.maxPage = m_pageCount;
        const int clear = std::min<int>(m_pageCount, kPageStartEntries);
        std::fill(m_pageStart, m_pageStart + clear, 0);
    }
    if (n >= 0 && n < kPageStartEntries) m_pageStart[n] = layout.scrollY;
    m_laidOutPages = std::max(m_laidOutPages, n);
    // The job ends with the page on which the document ended. The count is
    // an estimate (a page holds less than its body's height when lines
    // break early), so reaching it with text left gives one more page
    // instead of losing the rest.
    if (found.documentEnded) {
        info.maxPage = kPrintJobLastPageMarker;
    } else if (n >= m_pageCount) {
        m_pageCount = Clamp16(int64_t(n) + 1);
        info.maxPage = std::max<int>(m_pageCount, n + 1);
    }
}

// Documented in view_print_job.h
void ViewPrintJob::OnEndPrinting(DeviceContext& dc, PrintJobInfo& info) {
    (void)dc;
    (void)info;
    PageView& view = m_view;
    PageLayout& layout = view.Layout();
    layout.printing = 0;
    for (int style : kPrintedStyles)
        BackToScreenFont(layout.styleFont[style], view.Settings().styleFonts[style]);
    DropRunFonts(layout);
    layout.printerDC = 0;
    layout.scrollY = m_savedScrollY;
    layout.scrollX = m_savedScrollX;
    layout.maxScrollY = std::max<int32_t>(1, m_savedMaxScrollY);
    layout.relayoutPending = true;
    layout.layoutRect = m_savedScreenRect;
    view.Controls().SetWindows(m_screenControls);
    m_printer = nullptr;
    m_screenControls = nullptr;
    m_fullPassOwed = false;
    if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
}
