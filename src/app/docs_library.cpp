// Documented in docs_library.h
#include "app/docs_library.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "app/site_walk.h"
#include "app/symbol_index.h"
#include "doc/entities.h"
#include "doc/url.h"
#include "platform/ascii_case.h"
#include "platform/regular_file.h"

namespace {

using FileId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

// Fills id only on success. stat follows symbolic links, so a link to a folder yields the target's
// device and inode; Finder::seen relies on that to recognise one folder reached by two paths.
bool StatFolder(const std::string& path, FileId& id) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    id = {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)};
    return true;
}

// Tests the type without opening the file, so a FIFO cannot block the search. A link to a regular
// file counts as one.
bool IsRegular(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The size test must come first: for a text shorter than end the unsigned subtraction would wrap
// and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The names in folder, sorted; "." and ".." left out.
std::vector<std::string> FolderNames(const std::string& folder) {
    // A folder that cannot be opened gives the same empty list as an empty one, so callers simply
    // find nothing there.
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* entry = ::readdir(dir)) {
        // Copied at once, because the next readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order. Sorting makes the first match in Look and Finish, and the order
    // of the manuals, the same on every run.
    std::sort(names.begin(), names.end());
    return names;
}

// The title between <title> and </title> in the head of a page, entities
// decoded and blanks run together; empty when there is none.
std::string TitleOfPage(const std::string& path) {
    std::string head;
    if (!ReadRegularFileHead(path, head, kTitleReadBytes)) return {};
    // Lowered byte for byte, so offsets found in lower hold in head too, from which the title is
    // cut with its letter case intact.
    std::string lower(head);
    for (char& c : lower) c = LowerAscii(c);
    const std::size_t open = lower.find("<title");
    if (open == std::string::npos) return {};
    // Searching for the bracket separately lets the tag carry attributes.
    const std::size_t start = lower.find('>', open);
    if (start == std::string::npos) return {};
    const std::size_t end = lower.find("</title", start);
    // Without a closing tag, perhaps because the read stopped before it, the title runs to the end
    // of what was read.
    std::string title = head.substr(start + 1, (end == std::string::npos ? head.size() : end) - start - 1);
    // Decoded before the loop below, so blanks that come out of entities are folded as well.
    DecodeEntities(title);
    std::string out;
    for (char c : title) {
        // The cast keeps UTF-8 bytes: where char is signed, bytes from 0x80 up are negative and
        // would count as blanks. A line break, "GLib", two spaces and "Manual" come out as "GLib
        // Manual".
        const bool blank = static_cast<unsigned char>(c) <= ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out.push_back(blank ? ' ' : c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// One search over all roots. Look walks down and hands each candidate folder to Finish, which
// completes it and appends it to manuals; seen is shared by the roots, so a folder met under one
// is not taken again under another.
struct Finder {
    std::set<FileId> seen;
    std::vector<DocsManual> manuals;

    // Looks at folder (of package) for a manual, and below it when it is
    // none, depth levels more.
    void Look(const std::string& folder, const std::string& package, int depth) {
        FileId id;
        // The folder is marked before its children are visited, which is what ends a link loop.
        // The first path to reach a folder decides the package and dir it is listed with. Plain
        // files among the names drop out here too.
        if (!StatFolder(folder, id) || !seen.insert(id).second) return;
        const std::vector<std::string> names = FolderNames(folder);
        DocsManual manual;
        manual.package = package;
        manual.dir = folder;
        for (const std::string& name : names) {
            // The first name in sorted order wins, and the empty test spares the stat once one is
            // found.
            if (manual.book.empty() && EndsWith(name, ".devhelp2") && IsRegular(folder + "/" + name))
                manual.book = folder + "/" + name;
            // With both names present "index.htm" is taken, as it sorts before "index.html".
            if (manual.indexPage.empty() && (name == "index.html" || name == "index.htm") &&
                IsRegular(folder + "/" + name))
                manual.indexPage = folder + "/" + name;
        }
        if (!manual.book.empty() || !manual.indexPage.empty()) {
            Finish(manual);
            return;
        }
        // The package's own folder arrives with depth 3, its descendants with 2, 1 and 0, so the
        // search reaches three levels below the package folder.
        if (depth <= 0) return;
        // A package's examples are sample pages, not its manual.
        for (const std::string& name : names)
            if (name != "examples" && name != "example") Look(folder + "/" + name, package, depth - 1);
    }

    // Moves from manual when it is accepted, so the caller must not use it afterwards. Title
    // sources are tried in order: book, index page, package name.
    void Finish(DocsManual& manual) {
        if (!manual.book.empty()) {
            std::string bytes;
            DevhelpBook book;
            // A book that fails to read or parse is not fatal: the index page found by Look, if
            // there is one, still carries the manual.
            if (ReadRegularFile(manual.book, bytes, kInventoryTextLimit) && ParseDevhelpBook(bytes, book)) {
                manual.title = book.title;
                if (!book.link.empty()) {
                    // The fragment is cut off because the link is tested as a file name:
                    // "index.html#intro" becomes "index.html". Without a "#", find gives npos and
                    // substr keeps the whole link.
                    const std::string link = book.link.substr(0, book.link.find('#'));
                    // The book's page replaces the one Look found, but only if it exists.
                    if (IsRegular(manual.dir + "/" + link)) manual.indexPage = manual.dir + "/" + link;
                }
            }
        }
        if (manual.title.empty() && !manual.indexPage.empty()) manual.title = TitleOfPage(manual.indexPage);
        if (manual.title.empty()) manual.title = manual.package;
        if (!manual.indexPage.empty()) {
            // Taken from the page, not from manual.dir: a book link "html/index.html" puts the
            // page one folder down, and its inventory and tag file are looked for there.
            const std::string dir = manual.indexPage.substr(0, manual.indexPage.rfind('/'));
            if (IsRegular(dir + "/objects.inv")) manual.inventory = dir + "/objects.inv";
            for (const std::string& name : FolderNames(dir))
                if (manual.tagFile.empty() && EndsWith(name, ".tag") && IsRegular(dir + "/" + name))
                    manual.tagFile = dir + "/" + name;
        }
        if (manual.indexPage.empty()) return;  // a book whose pages are not here
        manuals.push_back(std::move(manual));
    }
};

}  // namespace

// Documented in docs_library.h
std::vector<std::string> DocsFolders(std::string_view dataDirs, const std::vector<std::string>& extra) {
    std::vector<std::string> folders;
    const auto add = [&folders](std::string folder) {
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        // Compared after the trailing slashes are gone, so "/usr/share/doc/" and "/usr/share/doc"
        // count as one. The first mention keeps its place in the order.
        if (folder.empty() || std::find(folders.begin(), folders.end(), folder) != folders.end()) return;
        folders.push_back(std::move(folder));
    };
    add("/usr/share/doc");
    add("/usr/share/gtk-doc/html");
    add("/usr/share/devhelp/books");
    while (!dataDirs.empty()) {
        const std::size_t colon = dataDirs.find(':');
        std::string dir(dataDirs.substr(0, colon));
        // Consumes the entry before the checks below, so their continue cannot loop forever. For
        // "/opt/share:/usr/share" the first pass takes "/opt/share" and the second the rest, whose
        // three folders add drops as already listed.
        dataDirs = colon == std::string_view::npos ? std::string_view() : dataDirs.substr(colon + 1);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        if (dir.empty() || dir[0] != '/') continue;
        add(dir + "/doc");
        add(dir + "/gtk-doc/html");
        add(dir + "/devhelp/books");
    }
    for (const std::string& folder : extra) add(folder);
    return folders;
}

// Documented in docs_library.h
std::vector<std::string> DocsFoldersInSettings(std::string_view text) {
    std::vector<std::string> folders;
    bool inSection = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        // Any bracketed line ends the current section, and a repeated documentation section adds
        // to the same list.
        if (!line.empty() && line.front() == '[') {
            std::string lower(line);
            for (char& c : lower) c = LowerAscii(c);
            inSection = lower == "[documentation folders]";
            continue;
        }
        // Requiring a leading slash is also what skips ";" comments and relative paths. Duplicates
        // stay in the list; DocsFolders removes them.
        if (inSection && !line.empty() && line.front() == '/') folders.emplace_back(line);
    }
    return folders;
}

// Documented in docs_library.h
std::vector<DocsManual> FindManuals(const std::vector<std::string>& roots) {
    Finder finder;
    for (const std::string& root : roots) {
        FileId id;
        // Roots share the seen set with the folders below them, so a root that is missing,
        // repeated or already visited is passed over. A root is not itself tested for being a
        // manual, only the folders in it.
        if (!StatFolder(root, id) || !finder.seen.insert(id).second) continue;
        for (const std::string& name : FolderNames(root))
            finder.Look(root + "/" + name, name, kManualSearchDepth);
    }
    return finder.manuals;
}

// Documented in docs_library.h
std::vector<std::string> ManualPages(const DocsManual& manual, std::string* error) {
    std::vector<std::string> pages;
    SiteFolder folder;
    std::string failure;
    if (!OpenSiteFolder(manual.dir, folder, failure)) {
        if (error) *error = failure;
        return pages;
    }
    pages.reserve(folder.pages.size());
    // The paths can be moved out because folder is local and is dropped on return.
    for (SitePage& page : folder.pages) pages.push_back(std::move(page.shown));
    return pages;
}

// Documented in docs_library.h
std::string DocsLibraryPage(const std::vector<DocsManual>& manuals, const std::vector<std::string>& roots) {
    // Holds pointers into manuals, which is not changed during the call.
    std::map<std::string, std::vector<const DocsManual*>> byPackage;  // key: lower-case name
    for (const DocsManual& manual : manuals) {
        std::string key = manual.package;
        for (char& c : key) c = LowerAscii(c);
        // The exact name after the zero byte keeps packages that differ only in case apart yet
        // adjacent: "GLib" and "glib" both sort under "glib". Zero sorts below every other byte,
        // so "glib" also comes before "glib-doc".
        byPackage[key + '\0' + manual.package].push_back(&manual);
    }
    std::string html =
        "<html><head><title>Installed Documentation</title></head><body>\n<h1>Installed Documentation</h1>\n";
    html += "<p>" + std::to_string(manuals.size()) + (manuals.size() == 1 ? " manual" : " manuals") + " in " +
            std::to_string(byPackage.size()) + (byPackage.size() == 1 ? " package" : " packages") +
            ", found under:";
    for (std::size_t i = 0; i < roots.size(); ++i) html += (i ? ", " : " ") + EscapeHtmlText(roots[i]);
    html += ".</p>\n";
    for (const auto& [key, list] : byPackage) {
        // The list has at least one entry, since a key is created only by adding a manual. The
        // heading uses the manual's own spelling, not the lowered key.
        html += "<h3>" + EscapeHtmlText(list.front()->package) + "</h3>\n<ul>\n";
        for (const DocsManual* manual : list) {
            // The path is encoded as a URL first and the result then escaped for HTML. The page
            // count is printed as it stands, and FindManuals leaves it at 0, so it has to be
            // filled in before this call.
            html += "<li><a href=\"" + EscapeHtmlText(EncodedFileUrl(manual->indexPage)) + "\">" +
                    EscapeHtmlText(manual->title) + "</a> (" + std::to_string(manual->pages) +
                    (manual->pages == 1 ? " page" : " pages") + ") " + EscapeHtmlText(manual->dir) +
                    "</li>\n";
        }
        html += "</ul>\n";
    }
    html += "</body></html>\n";
    return html;
}
