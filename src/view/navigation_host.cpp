// Documented in navigation_host.h
#include "view/navigation_host.h"

#include "doc/shown_page.h"

// Documented in navigation_host.h
PageSwapResult NavigationHost::ReplacePage(const std::string& url, const std::string& path,
                                           const PageSwap& mode) {
    ShownPage& shown = Shown();
    PageDocument* const remembered = mode.replacing ? *mode.replacing : shown.document;
    const std::string savedUrl = shown.Url();
    if (mode.setsUrl) shown.SetUrl(url);
    PageDocument* const opened = OpenDocument(path);
    if (opened && opened != remembered) {
        // The template has closed the page shown before already; this closes
        // a replaced page it does not know as shown.
        if (remembered) CloseDocument(remembered);
        return {opened, true};
    }
    // The page replaced stays the page the user works with.
    shown.document = remembered;
    if (mode.restoresUrl) shown.SetUrl(savedUrl);
    return {opened, false};
}
