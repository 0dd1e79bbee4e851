// The picture pass (ID_LOAD_PAGE_PICTURES, LoadPagePictures), posted to a
// page view once its page has been painted for the first time: every local
// GIF or BMP picture that the document's open left without a bitmap is tried
// again, then the status line says "Document Done." and, when one was
// loaded, the page is laid out again.
// A raised stopRequest ends the pass early, without the message.
#pragma once

#include <string>
#include <string_view>

class PageViewInterface;
class NavigationHost;
struct DocumentContent;

inline constexpr std::string_view kDocumentDone = "Document Done.";

// Runs the pass on view's page. Dropped while busy; busy is raised while it
// runs (the idle update shows that at once) and dropped at its end. Each
// picture without a bitmap whose src names a GIF or BMP file and resolves
// (against the shown page's URL) to a file URL is loaded as the document's
// open loads it. Before each picture a raised stopRequest ends the pass: busy and
// stopRequest 0, the page laid out again and repainted whole. At the end:
// "Document Done." in the status line (PicturePassStatusText), and, when a
// picture was loaded, the page laid out again and repainted whole.
void LoadPagePictures(PageViewInterface& view, NavigationHost& host);

// The status text the pass ends with: "Document Done.", followed, when the
// page refused pictures because their memory would pass the page's budget,
// by the reason (kPagePictureBudgetText), so the user knows why those
// pictures show their alt text.
std::string PicturePassStatusText(const DocumentContent* content);
