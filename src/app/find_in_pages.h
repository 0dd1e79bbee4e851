// Find in Pages (Navigate > Find in Pages..., Ctrl+Shift+F): asks for words
// and a folder (the shown page's folder unless another is chosen), searches
// every page under it with SearchPages (app/page_search.h), and shows the
// result as a page the program makes: each matching page's title as a link
// to it, the line of text around its first hit and its path, best first.
//
// The results page is HTML made in memory with every text escaped, written
// to the user's cache directory ($XDG_CACHE_HOME/pellix/, else
// ~/.cache/pellix/) under a name made from the folder and the words, and
// opened from there as any page is: it is in the history, and Previous
// comes back to it. Searching the same words in the same folder again writes
// the same file anew.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/page_search.h"

class MessageBox;
struct LinkServices;

struct FindInPagesRequest {
    std::string words;   // as typed: words separated by blanks
    std::string folder;  // the folder whose pages are searched
};

// The dialog that asks for the request, as the platform shows it.
class FindInPagesDialog {
public:
    virtual ~FindInPagesDialog() = default;
    // Shows offered and returns what the user chose, or nothing on Cancel.
    virtual std::optional<FindInPagesRequest> AskFindInPages(const FindInPagesRequest& offered) = 0;
};

// At most this many pages are listed; the page says how many more matched.
inline constexpr std::size_t kFindResultsListed = 1000;

inline constexpr const char* kFindNoWordsMessage = "Type the words to find.";

// The fragment a result's link carries, "#:~:text=WORD" with the first of
// words percent-encoded: the page opens with that word's first occurrence
// selected and scrolled into view (a text fragment, as today's browsers read
// them). Empty when words holds no word.
std::string TextFragmentFor(std::string_view words);

// The results page for request: its words and folder, the pages that could
// not be searched (unreadable, at most kFindResultsListed) and the hits in
// order (at most kFindResultsListed), or error when the folder could not be
// read. Each hit links to its file by EncodedUrlPath (doc/url.h), so any
// byte of its path opens the file it names.
// heading names the command in the page's title and heading.
std::string FindResultsPage(const FindInPagesRequest& request, const std::vector<SearchHit>& hits,
                            const std::string& error, const std::vector<SearchFailure>& unreadable = {},
                            std::string_view heading = "Find in Pages");

// The folder the results pages are written to, with its final "/": the
// user's cache directory followed by "pellix/". Empty when there is none.
std::string FindResultsFolder();
// The file of the results page of request in FindResultsFolder().
std::string FindResultsFile(const FindInPagesRequest& request);

// The folder offered for a page shown from pagePath: its own folder; for a
// folder listing the folder it lists; the folder searched last when the
// page shown is a results page.
std::string OfferedFolder(const std::string& pagePath, const std::string& lastFolder);

// The command: asks with dialog (offering offered), searches (with cache),
// writes the results page and opens it through services (as the hot list
// opens a page). A request with no words, or a results page that cannot be
// written, gives a message on messages. Returns the request searched.
std::optional<FindInPagesRequest> RunFindInPages(FindInPagesDialog& dialog, const FindInPagesRequest& offered,
                                                 PageTextCache& cache, const LinkServices& services,
                                                 MessageBox& messages);
