// Documented in printing.h
#include "render/printing.h"

#include <algorithm>
#include <functional>

#include "doc/app_settings.h"
#include "platform/device_context.h"
#include "render/layout_globals.h"
#include "render/layout_pen.h"
#include "render/style_fonts.h"
#include "view/quillet_view.h"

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

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override { return m_printer.CreateFont(spec); }
    DeviceFont* SelectFont(DeviceFont* font) override { return m_printer.SelectFont(font); }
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
void DropRunFonts(CQuilletView& view) {
    view.runFonts.clear();
    view.runFontsMadeBy = nullptr;
}

// The draw override's steps 2 and 7 for a screen repaint while a job runs:
// before the pass the view gets the screen's rectangle, normal font, scroll
// position and controls; afterwards the job's come back, and what the
// repaint left (a resized window's rectangle, a scrolled position) is kept
// for the end of the job.
void SwapScreenState(CQuilletView& view, bool before) {
    PrintState& state = ThePrintState();
    if (before) {
        state.printerRect = view.layoutRect;
        view.layoutRect = state.savedScreenRect;
        BackToScreenFont(view.styleFont[STYLE_NORMAL], view.settings.styleFonts[STYLE_NORMAL]);
        state.printerScrollY = view.scrollY;
        view.scrollY = state.savedScrollY;
        view.controls = state.screenControls;
        // The job's pending full pass is for the printer: the screen gets a
        // repaint, and the next page takes the full pass.
        if (view.relayoutPending) {
            state.fullPassOwed = true;
            view.relayoutPending = 0;
        }
        DropRunFonts(view);
    } else {
        state.savedScreenRect = view.layoutRect;
        view.layoutRect = state.printerRect;
        if (state.printer != nullptr)
            RecreateStyleFontForDevice(*state.printer, view.styleFont[STYLE_NORMAL],
                                       view.settings.styleFonts[STYLE_NORMAL]);
        state.savedScrollY = view.scrollY;
        view.scrollY = state.printerScrollY;
        view.controls = nullptr;
        DropRunFonts(view);
    }
}

// The draw override of the view before the job, put back at its end.
std::function<void(bool)>& SavedPrintSwap() {
    static std::function<void(bool)> saved;
    return saved;
}

}  // namespace

// Documented in printing.h
PrintState& ThePrintState() {
    static PrintState state;
    return state;
}

// Documented in printing.h
ViewRect PrintedPageRect(int lpx, int lpy) {
    ViewRect rect;
    rect.left = lpx / 3;
    rect.top = lpy / 2;
    rect.right = 7 * lpx + lpx / 3;
    rect.bottom = lpy * 19 / 2 + lpy / 2;
    return rect;
}

// Documented in printing.h
bool ViewPrintJob::OnPreparePrinting(PrintJobInfo& info) {
    const int64_t perPage = std::max<int64_t>(1, int64_t(TheLayoutGlobals().screenLogPixelsY) * 9);
    m_printPageCount = Clamp16(int64_t(m_view.maxScrollY) / perPage + 1);
    info.maxPage = std::max<int>(1, m_printPageCount);
    return true;
}

// Documented in printing.h
void ViewPrintJob::OnBeginPrinting(DeviceContext& dc, PrintJobInfo& info) {
    (void)info;
    PrintState& state = ThePrintState();
    CQuilletView& view = m_view;
    view.printing = 1;
    // The page's text encoding, as every paint's context gets it.
    dc.SetTextEncoding(view.textEncoding);
    const int lpx = dc.GetDeviceCaps(DeviceCap::LogPixelsX);
    const int lpy = dc.GetDeviceCaps(DeviceCap::LogPixelsY);
    state.printerLogPixelsY = Clamp16(lpy);
    state.savedScreenRect = view.layoutRect;
    view.layoutRect = PrintedPageRect(lpx, lpy);
    for (int style : kPrintedStyles) RecreateStyleFontForDevice(dc, view.styleFont[style], view.settings.styleFonts[style]);
    DropRunFonts(view);
    TheLayoutGlobals().printerDC = dc.AttributeHandle();
    state.savedScrollY = view.scrollY;
    state.savedScrollX = view.scrollX;
    state.savedMaxScrollY = view.maxScrollY;
    view.scrollY = 0;
    view.scrollX = 0;
    view.relayoutPending = 1;

    state.printer = &dc;
    state.screenControls = view.controls;
    view.controls = nullptr;
    state.fullPassOwed = false;
    state.laidOutPages = 0;
    state.documentEnded = false;
    SavedPrintSwap() = view.printSwap;
    view.printSwap = [&view](bool before) { SwapScreenState(view, before); };
}

// Documented in printing.h
void ViewPrintJob::OnPrepareDC(DeviceContext& dc, PrintJobInfo& info) {
    PrintState& state = ThePrintState();
    const int page = info.currentPage;
    if (page > state.laidOutPages + 1 && info.maxPage != kPrintJobLastPageMarker) {
        MeasureOnlyContext silent(dc);
        for (int k = state.laidOutPages + 1; k < page && info.maxPage != kPrintJobLastPageMarker; ++k) {
            info.currentPage = k;
            PrintPage(silent, info);
        }
        info.currentPage = page;
        // The fonts are the printer's again for the page that is drawn.
        DropRunFonts(m_view);
    }
    PrintClient::OnPrepareDC(dc, info);
}

// Documented in printing.h
void ViewPrintJob::OnPrint(DeviceContext& dc, PrintJobInfo& info) { PrintPage(dc, info); }

// Steps 1 to 6 of printing page info.currentPage on dc.
void ViewPrintJob::PrintPage(DeviceContext& dc, PrintJobInfo& info) {
    PrintState& state = ThePrintState();
    CQuilletView& view = m_view;
    LayoutGlobals& globals = TheLayoutGlobals();
    const int n = info.currentPage;

    if (state.fullPassOwed) {
        view.relayoutPending = 1;
        state.fullPassOwed = false;
    }
    const bool fullPass = view.relayoutPending != 0;
    if (n <= 1) {
        view.scrollY = 0;
    } else if (n - 1 < kPageStartEntries && state.pageStart[n - 1] != 0) {
        view.scrollY = state.pageStart[n - 1];
    }
    // Otherwise the offset stays where the previous page left it.

    state.documentEnded = false;
    ViewRect band = view.layoutRect;
    globals.clipRect = &band;
    view.OnDraw(dc);
    globals.clipRect = nullptr;

    if (fullPass) {
        const int64_t body = std::max<int64_t>(1, int64_t(view.layoutRect.bottom) - view.layoutRect.top - 40);
        m_printPageCount = Clamp16(std::min<int64_t>(int64_t(view.maxScrollY) / body + 2, kPrintJobLastPageMarker - 1));
        info.maxPage = m_printPageCount;
        const int clear = std::min<int>(m_printPageCount, kPageStartEntries);
        std::fill(state.pageStart, state.pageStart + clear, 0);
    }
    if (n >= 0 && n < kPageStartEntries) state.pageStart[n] = view.scrollY;
    state.laidOutPages = std::max(state.laidOutPages, n);
    // The job ends with the page on which the document ended. The count is
    // an estimate (a page holds less than its body's height when lines
    // break early), so reaching it with text left gives one more page
    // instead of losing the rest.
    if (state.documentEnded) {
        info.maxPage = kPrintJobLastPageMarker;
    } else if (n >= m_printPageCount) {
        m_printPageCount = Clamp16(int64_t(n) + 1);
        info.maxPage = std::max<int>(m_printPageCount, n + 1);
    }
}

// Documented in printing.h
void ViewPrintJob::OnEndPrinting(DeviceContext& dc, PrintJobInfo& info) {
    (void)dc;
    (void)info;
    PrintState& state = ThePrintState();
    CQuilletView& view = m_view;
    view.printing = 0;
    for (int style : kPrintedStyles) BackToScreenFont(view.styleFont[style], view.settings.styleFonts[style]);
    DropRunFonts(view);
    TheLayoutGlobals().printerDC = 0;
    view.scrollY = state.savedScrollY;
    view.scrollX = state.savedScrollX;
    view.maxScrollY = std::max<int32_t>(1, state.savedMaxScrollY);
    view.relayoutPending = 1;
    view.layoutRect = state.savedScreenRect;
    view.controls = state.screenControls;
    view.printSwap = SavedPrintSwap();
    SavedPrintSwap() = nullptr;
    state.printer = nullptr;
    state.screenControls = nullptr;
    state.fullPassOwed = false;
    ViewWindow* window = m_window != nullptr ? m_window : view.window;
    if (window != nullptr) window->InvalidateAll(true);
}
