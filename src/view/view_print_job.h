// Printing and print preview of a page: the view's side of a print job (the
// job's start, each page with its preparation, the end) as a PrintClient,
// run by the platform's job loop
// (platform/print_job.h). The layout is redone once per job with printer
// fonts and fixed paper margins; each page is then a repaint pass that starts
// at the page's scroll offset, draws only the lines that fit between the
// margins and moves the offset to where the next page begins (the page-break
// rules are in render/print_hooks.h). When the job ends the screen state is
// put back and the page is laid out for the screen again.
//
// The view owns its print job object, which serves each of its jobs in turn;
// while a job has the page, the view's screen repaints borrow the page from
// it (LendToScreen).
#pragma once

#include <cstdint>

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
// count (ViewerApp::printPageCount); null: the job keeps its own.
class ViewPrintJob final : public PrintClient {
public:
    ViewPrintJob(PageView& view, int16_t* printPageCount)
        : m_view(view), m_pageCount(printPageCount ? *printPageCount : m_ownCount) {}
    ViewPrintJob(const ViewPrintJob&) = delete;
    ViewPrintJob& operator=(const ViewPrintJob&) = delete;

    // The page count of the last job, as the print dialogs offer it.
    int16_t PageCount() const { return m_pageCount; }
    // Whether a job has the page now (between OnBeginPrinting and
    // OnEndPrinting).
    bool HasPage() const { return m_printer != nullptr; }
    // A screen repaint while the job has the page: before the pass (before
    // true) the view gets the screen's rectangle, normal font, scroll
    // position and controls; afterwards the job's come back, and what the
    // repaint left (a resized window's rectangle, a scrolled position) is
    // kept for the end of the job.
    void LendToScreen(bool before);

    // printPageCount = maxScrollY / (screenLogPixelsY x 9) + 1 (one page per
    // 9 inches of the screen layout); maxPage = printPageCount.
    bool OnPreparePrinting(PrintJobInfo& info) override;
    // printing = 1; dc gets the page's text encoding; the printed page as
    // layoutRect (the screen's kept); the normal, fixed-width and header fonts
    // made again scaled for dc; the layout's printerDC = dc's attribute
    // handle; the scroll position kept and set to 0; relayoutPending set.
    // The run-time controls are kept off the printed passes (they stay where
    // the screen put them) until the job ends.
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
    // printerDC = 0; scroll position, range and layoutRect back; controls as
    // before; relayoutPending set; the window invalidated.
    void OnEndPrinting(DeviceContext& dc, PrintJobInfo& info) override;

private:
    void PrintPage(DeviceContext& dc, PrintJobInfo& info);

    PageView& m_view;
    int16_t m_ownCount = 0;
    int16_t& m_pageCount;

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
};
