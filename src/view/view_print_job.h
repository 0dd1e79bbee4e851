// Printing and print preview of a page: the view's four printing steps (and
// its page preparation) as a PrintClient, run by the platform's job loop
// (platform/print_job.h). The layout is redone once per job with printer
// fonts and fixed paper margins; each page is then a repaint pass that starts
// at the page's scroll offset, draws only the lines that fit between the
// margins and moves the offset to where the next page begins (the page-break
// rules are in render/print_hooks.h). When the job ends the screen state is
// put back and the page is laid out for the screen again.
//
// The job's state is its own (the members below): it lives as long as the
// job object, which must outlive the job it runs, since the view's screen
// repaints borrow it while the job has the page.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/print_job.h"
#include "platform/view_window.h"

class PageView;
class ChildControls;
class DeviceContext;

// pageStart has this many entries: entry n is the scroll offset at which
// page n + 1 begins. Pages from 256 on have no entry; they are reached by
// going on from the page before (the offset it leaves behind).
inline constexpr int kPageStartEntries = 256;

// layoutRect of a printed page for a printer of lpx x lpy pixels per inch:
// left lpx / 3, top lpy / 2, right 7 lpx + lpx / 3, bottom 9.5 lpy + lpy / 2
// (integer divisions): a text column 7 inches wide and a page body from half
// an inch to 10 inches from the top of the printable area.
ViewRect PrintedPageRect(int lpx, int lpy);

// The printing steps of one view. printPageCount is the application's page
// count (ViewerApp::printPageCount); window (the view's own when null) is
// invalidated when the job ends.
class ViewPrintJob final : public PrintClient {
public:
    ViewPrintJob(PageView& view, int16_t& printPageCount, ViewWindow* window = nullptr)
        : m_view(view), m_printPageCount(printPageCount), m_window(window) {}

    // printPageCount = maxScrollY / (screenLogPixelsY x 9) + 1 (one page per
    // 9 inches of the screen layout); maxPage = printPageCount.
    bool OnPreparePrinting(PrintJobInfo& info) override;
    // printing = 1; dc gets the page's text encoding; the printed page as
    // layoutRect (the screen's kept); the normal, fixed-width and header fonts
    // made again scaled for dc; the layout's printerDC = dc's attribute
    // handle; the scroll position kept and set to 0; relayoutPending = 1. The run-time controls are kept off
    // the printed passes (they stay where the screen put them), and the screen-repaint swap of the draw
    // override is installed.
    void OnBeginPrinting(DeviceContext& dc, PrintJobInfo& info) override;
    // Page preparation: a job asked to start at page n > 1 first lays out the
    // pages before n that it has not laid out yet, on dc but drawing nothing,
    // so that page n starts where it would in a job from page 1. Then the
    // default rule: go on beyond page 1 only while maxPage is not the marker.
    void OnPrepareDC(DeviceContext& dc, PrintJobInfo& info) override;
    // Prints page currentPage: the scroll offset from pageStart (0 for page
    // 1), one pass whose band is layoutRect; after the full pass of page 1
    // the page count maxScrollY / (page height - 40) + 2 becomes maxPage and
    // the entries it needs are cleared; pageStart[n] = the offset the pass
    // left. The page is the last (maxPage = marker) when n reaches the count
    // or when its pass reached the end of the document.
    void OnPrint(DeviceContext& dc, PrintJobInfo& info) override;
    // printing = 0; the style fonts back to their screen descriptions;
    // printerDC = 0; scroll position, range and layoutRect back; controls and
    // draw override as before; relayoutPending = 1; the window invalidated.
    void OnEndPrinting(DeviceContext& dc, PrintJobInfo& info) override;

private:
    void PrintPage(DeviceContext& dc, PrintJobInfo& info);
    // The draw override's steps 2 and 7 for a screen repaint while the job
    // runs (see SwapScreenState in the .cpp).
    void SwapScreenState(bool before);

    PageView& m_view;
    int16_t& m_printPageCount;
    ViewWindow* m_window;

    ViewRect m_savedScreenRect;  // the screen's layoutRect for the time of the job
    int32_t m_savedScrollY = 0;
    int32_t m_savedMaxScrollY = 0;
    int16_t m_savedScrollX = 0;
    int32_t m_pageStart[kPageStartEntries] = {};  // 0 = not yet set
    DeviceContext* m_printer = nullptr;           // the printer's context while the job runs
    ChildControls* m_screenControls = nullptr;    // the view's controls, kept off the printed passes
    ViewRect m_printerRect;                       // layoutRect and scrollY of the job while a
    int32_t m_printerScrollY = 0;                 //   screen repaint borrows the view
    bool m_fullPassOwed = false;                  // a screen repaint took the job's pending full pass
    int m_laidOutPages = 0;                       // pages of this job laid out so far (1 to n, in order)
    // The draw override's swap of the view before the job, put back at its end.
    std::function<void(bool)> m_savedPrintSwap;
};
