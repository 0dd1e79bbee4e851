// Documented in print_job.h
#include "platform/print_job.h"

int RunPrintJob(PrintClient& client, PrintJobInfo& info, DeviceContext& dc,
                const std::function<bool()>& startPage) {
    client.OnBeginPrinting(dc, info);
    int printed = 0;
    if (info.fromPage < info.minPage) info.fromPage = info.minPage;
    for (int page = info.fromPage; page <= info.toPage; ++page) {
        info.currentPage = page;
        client.OnPrepareDC(dc, info);
        if (!info.continuePrinting) break;
        // The last-page marker is not a page count: the page after it is
        // refused by OnPrepareDC above, not here.
        if (info.maxPage != kPrintJobLastPageMarker && page > info.maxPage) break;
        if (printed > 0 && startPage && !startPage()) break;
        client.OnPrint(dc, info);
        ++printed;
    }
    client.OnEndPrinting(dc, info);
    return printed;
}
