// Documented in find_in_pages.h
#include "app/find_in_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "doc/entities.h"
#include "doc/folder_listing.h"
#include "doc/url.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "view/link_following.h"

namespace fs = std::filesystem;

namespace {

// The shown name of a hit: its title, else its file's name.
std::string HitName(const SearchHit& hit) {
    // A title that is empty or holds only blanks and tabs counts as missing, since a link with
    // such a text would show nothing to click.
    bool blank = true;
    for (char c : hit.title)
        if (c != ' ' && c != '\t') blank = false;
    if (!blank) return hit.title;
    // The part after the last slash: "/docs/a.htm" gives "a.htm", and a path without a slash is
    // taken whole.
    const size_t slash = hit.path.find_last_of('/');
    return slash == std::string::npos ? hit.path : hit.path.substr(slash + 1);
}

// Relative paths are taken from the current directory, and a path that cannot be made absolute
// comes back as it was given. The normal form is worked out from the text alone: "/a/./b/../c.htm"
// becomes "/a/c.htm", and symbolic links are not followed.
std::string AbsolutePathOf(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    return error ? path : absolute.lexically_normal().string();
}

// The pages that could not be searched, with why; empty when there are none.
std::string UnreadableList(const std::vector<SearchFailure>& unreadable) {
    if (unreadable.empty()) return {};
    std::string list = "<p>" + std::to_string(unreadable.size()) +
                       (unreadable.size() == 1 ? " page" : " pages") + " could not be searched:</p>\n<ul>\n";
    // The sentence above gives the full count even when the list below it is cut.
    const size_t listed = std::min(unreadable.size(), kFindResultsListed);
    for (size_t i = 0; i < listed; ++i)
        list += "<li><i>" + EscapeHtmlText(unreadable[i].path) +
                "</i>: " + EscapeHtmlText(unreadable[i].reason) + "\n";
    return list + "</ul>\n";
}

}  // namespace

// Documented in find_in_pages.h
std::string TextFragmentFor(std::string_view words) {
    // The first word: the page opens selecting its first occurrence.
    const std::vector<std::string> split = SplitSearchWords({std::string(words)});
    if (split.empty()) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#:~:text=";
    // Each byte is read as unsigned: a plain char may be negative for bytes above 127, and the
    // shift below would then index outside kHex.
    for (unsigned char c : split.front()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_';
        if (plain) {
            out += char(c);
        } else {
            // Two hex digits for each byte, high half first: byte 0xC3 gives index 12, then 3, so
            // "%C3". A character of several UTF-8 bytes becomes several such groups.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Documented in find_in_pages.h
std::string FindResultsPage(const FindInPagesRequest& request, const std::vector<SearchHit>& hits,
                            const std::string& error, const std::vector<SearchFailure>& unreadable,
                            std::string_view heading) {
    // Escaped once here, because these three go into the markup in several places below. The raw
    // request.words is still needed for the link fragments.
    const std::string words = EscapeHtmlText(request.words);
    const std::string folder = EscapeHtmlText(request.folder);
    const std::string name = EscapeHtmlText(heading);
    std::string page;
    page += "<title>" + name + ": " + words + "</title>\n";
    page += "<h1>" + name + "</h1>\n";
    // A folder that could not be read ends the page here, so an empty hit list is not reported as
    // a search that found nothing.
    if (!error.empty()) {
        page +=
            "<p>The folder <b>" + folder + "</b> could not be searched: " + EscapeHtmlText(error) + "</p>\n";
        return page;
    }
    // Placed before the test for no hits, so that a search without a match still tells which pages
    // it could not look into.
    page += UnreadableList(unreadable);
    if (hits.empty()) {
        page += "<p>No page under <b>" + folder + "</b> holds every word of <b>" + words + "</b>.</p>\n";
        return page;
    }
    page += "<p>" + std::to_string(hits.size()) + (hits.size() == 1 ? " page" : " pages") + " under <b>" +
            folder + "</b> " + (hits.size() == 1 ? "holds" : "hold") + " every word of <b>" + words +
            "</b>, best first.</p>\n<ol>\n";
    const size_t listed = std::min(hits.size(), kFindResultsListed);
    for (size_t i = 0; i < listed; ++i) {
        const SearchHit& hit = hits[i];
        // An absolute path: the link resolves against the root, whatever
        // folder this page itself lies in; every byte of the path is kept
        // by its escape.
        const std::string target = AbsolutePathOf(hit.path);
        // Two escapes in a fixed order: the path is percent-encoded for the URL first, then the
        // whole link is escaped for the HTML attribute. The fragment is added after the path's
        // encoding, so its "#" still separates it from the path.
        page += "<li><a href=\"" + EscapeHtmlText(EncodedUrlPath(target) + TextFragmentFor(request.words)) +
                "\">" + EscapeHtmlText(HitName(hit)) + "</a><br>\n";
        page += EscapeHtmlText(hit.context) + "<br>\n";
        page += "<i>" + EscapeHtmlText(target) + "</i>\n";
    }
    page += "</ol>\n";
    // With 1200 hits and a limit of 1000, the page ends by telling of the other 200.
    if (listed < hits.size())
        page += "<p>" + std::to_string(hits.size() - listed) + " more pages match and are not listed.</p>\n";
    return page;
}

// Documented in find_in_pages.h
std::string FindResultsFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // Only an absolute path is accepted; an unset, empty or relative value falls back to HOME,
    // which has to be absolute as well.
    if (cache && cache[0] == '/') {
        base = cache;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return {};
        base = std::string(home) + "/.cache";
    }
    // base is not empty here, as both branches leave a text that begins with "/". "/tmp/c" and
    // "/tmp/c/" therefore both give "/tmp/c/pellix/".
    if (base.back() != '/') base += '/';
    return base + "pellix/";
}

// Documented in find_in_pages.h
std::string FindResultsFile(const FindInPagesRequest& request) {
    const std::string folder = FindResultsFolder();
    if (folder.empty()) return {};
    // The folder is made absolute first, so the same folder named relatively or in full leads to
    // the same file. The line break keeps folder and words apart: without it, "/a" with "bc" and
    // "/ab" with "c" would give the same key.
    const size_t key = std::hash<std::string>{}(AbsolutePathOf(request.folder) + '\n' + request.words);
    char name[40];
    std::snprintf(name, sizeof name, "find-%016zx.htm", key);
    return folder + name;
}

// Documented in find_in_pages.h
std::string OfferedFolder(const std::string& pagePath, const std::string& lastFolder) {
    const std::string results = FindResultsFolder();
    // Tested before the page's own folder is considered, or a search begun from a results page
    // would offer the cache directory. An empty results folder has to be ruled out, because every
    // path starts with an empty text.
    if (!results.empty() && pagePath.starts_with(results) && !lastFolder.empty()) return lastFolder;
    // A folder listing's page is the folder itself: that folder is offered.
    if (!pagePath.empty() && IsFolderPath(pagePath)) {
        std::string folder = FolderListingPath(pagePath);
        // The length test keeps the root folder "/" from becoming empty.
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    const size_t slash = pagePath.find_last_of('/');
    if (slash == std::string::npos) return lastFolder.empty() ? std::string(".") : lastFolder;
    // "/docs/a.htm" gives "/docs"; for "/a.htm" the cut would leave nothing, so the root is named
    // outright.
    return slash == 0 ? std::string("/") : pagePath.substr(0, slash);
}

// Documented in find_in_pages.h
std::optional<FindInPagesRequest> RunFindInPages(FindInPagesDialog& dialog, const FindInPagesRequest& offered,
                                                 PageTextCache& cache, const LinkServices& services,
                                                 MessageBox& messages) {
    const std::optional<FindInPagesRequest> request = dialog.AskFindInPages(offered);
    if (!request) return std::nullopt;
    const std::vector<std::string> words = SplitSearchWords({request->words});
    if (words.empty()) {
        messages.ShowOk(kFindNoWordsMessage);
        return std::nullopt;
    }
    std::string error;
    std::vector<SearchFailure> unreadable;
    // A folder that cannot be searched does not stop the command: error and unreadable are handed
    // to FindResultsPage, which tells the user in the page itself.
    const std::vector<SearchHit> hits = SearchPages(request->folder, words, &cache, &error, 0, &unreadable);
    const std::string file = FindResultsFile(*request);
    std::error_code made;
    // The result in made is not looked at: if the directory is missing afterwards, the write below
    // fails and gives the message.
    if (!file.empty()) fs::create_directories(FindResultsFolder(), made);
    if (file.empty() ||
        !ReplaceFileAtomically(file, FindResultsPage(*request, hits, error, unreadable), "find")) {
        messages.ShowOk("Can't write the results page " + (file.empty() ? FindResultsFolder() : file) + ".");
        // The search itself was done, so the caller still gets the request, unlike after Cancel or
        // a request without words.
        return request;
    }
    // Comes after the write has succeeded, since the page is opened from that file.
    OpenUrlByType(FileUrlForPath(file), false, services);
    return request;
}
