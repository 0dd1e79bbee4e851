// The print job as the platform runs it: the job's page numbers
// (PrintJobInfo), the steps the printed view takes part in (PrintClient:
// prepare, begin, prepare each page, print each page, end), and the loop that
// drives them over the pages of one printer context (RunPrintJob). The Qt
// layer runs the loop on a QPrinter for Print, Print Preview and PDF files;
// tests run it on a headless context.
#pragma once

#include <functional>

class DeviceContext;

// A maximum page of this value marks the page just printed as the last: the
// job does not go on to another page.
inline constexpr int kPrintJobLastPageMarker = 65535;

struct PrintJobInfo {
    int minPage = 1;
    // The job's maximum page: an estimate before the first page, the page
    // count once known, kPrintJobLastPageMarker after the last page.
    int maxPage = kPrintJobLastPageMarker;
    // The pages the user asked for (all of them unless a range was chosen).
    int fromPage = 1;
    int toPage = kPrintJobLastPageMarker;
    int currentPage = 1;           // the page being prepared or printed
    bool preview = false;          // the job draws a print preview
    bool continuePrinting = true;  // set by OnPrepareDC: print currentPage
};

class PrintClient {
public:
    virtual ~PrintClient() = default;
    // Before the print dialog: sets the page estimate (maxPage). false cancels.
    virtual bool OnPreparePrinting(PrintJobInfo& info) = 0;
    // Once, with the printer's context, before the first page.
    virtual void OnBeginPrinting(DeviceContext& dc, PrintJobInfo& info) = 0;
    // Before each page: decides continuePrinting. The default goes on beyond
    // the first page only while maxPage is not kPrintJobLastPageMarker.
    virtual void OnPrepareDC(DeviceContext& dc, PrintJobInfo& info) {
        (void)dc;
        info.continuePrinting = info.maxPage != kPrintJobLastPageMarker || info.currentPage == 1;
    }
    // Draws page currentPage.
    virtual void OnPrint(DeviceContext& dc, PrintJobInfo& info) = 0;
    // Once after the last page (also when no page was printed).
    virtual void OnEndPrinting(DeviceContext& dc, PrintJobInfo& info) = 0;
};

// Runs one job on dc: OnBeginPrinting; then for currentPage = fromPage, +1,
// ...: OnPrepareDC, and while continuePrinting holds and currentPage is
// within toPage and maxPage, startPage (for every page after the first
// printed; false abandons the job) and OnPrint; then OnEndPrinting. Returns
// the number of pages printed.
int RunPrintJob(PrintClient& client, PrintJobInfo& info, DeviceContext& dc,
                const std::function<bool()>& startPage);
