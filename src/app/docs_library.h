// The library of installed documentation: the manuals found under the
// machine's documentation folders, and the page that lists them (Help >
// Installed Documentation, pellix --docs).
//
// A manual is a folder that holds an "index.html" or "index.htm", or a
// ".devhelp2" book. The folders are looked at, never every page: under each
// documentation folder, each package's folder is searched down to
// kManualSearchDepth levels for the first folder that is a manual, and a
// manual's folder is not searched further, nor is a folder named "examples"
// or "example" (sample pages, not a manual). Folders are walked once each by
// device and inode, so a loop of symbolic links ends and a manual reached
// by two roads (/usr/share/devhelp/books/glib is a link into gtk-doc) is
// listed once. Only folders and regular files are looked at; a FIFO, a
// device or a socket is passed over unopened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kManualSearchDepth = 3;

struct DocsManual {
    std::string package;    // the folder under the documentation folder ("python3.11-doc")
    std::string title;      // the index page's title or the book's title; the package when it has none
    std::string dir;        // the manual's folder, absolute
    std::string indexPage;  // the page it opens at (its index page, or the book's link)
    std::string book;       // the .devhelp2 book, or empty
    std::string inventory;  // Sphinx's objects.inv beside the index page, or empty
    std::string tagFile;    // a Doxygen tag file (*.tag) beside the index page, or empty
    std::size_t pages = 0;  // its .htm and .html files (counted by CountManualPages)
};

// The documentation folders: /usr/share/doc, /usr/share/gtk-doc/html,
// /usr/share/devhelp/books, then "doc", "gtk-doc/html" and "devhelp/books"
// under each folder of dataDirs (the value of $XDG_DATA_DIRS, ":"
// separated; empty entries skipped), then extra (the folders the user
// named), each once, in that order.
std::vector<std::string> DocsFolders(std::string_view dataDirs, const std::vector<std::string>& extra);

// The folders listed in the section "[documentation folders]" of a settings
// file's text: one absolute path a line, up to the next section; blank lines
// and lines starting with ";" skipped. Older readers of the file keep the
// section as another program's and take nothing from it.
std::vector<std::string> DocsFoldersInSettings(std::string_view settingsText);

// The manuals under roots, in root order, then by package and folder. Fills
// everything but pages; the title is read from each index page's head
// (at most kTitleReadBytes of it) or from the book.
inline constexpr std::size_t kTitleReadBytes = 64 * 1024;
std::vector<DocsManual> FindManuals(const std::vector<std::string>& roots);

// The pages of manual: the .htm and .html files under its folder, walked as
// the site walk walks a folder (links followed only inside it, loops ended),
// sorted by path. Empty, with the reason in *error when given, when its
// folder cannot be read.
std::vector<std::string> ManualPages(const DocsManual& manual, std::string* error = nullptr);

// The library page: one entry per manual, grouped by package (packages
// sorted by name, letter case aside), each its title as a link to its index
// page, its size in pages and its folder; every text escaped.
std::string DocsLibraryPage(const std::vector<DocsManual>& manuals, const std::vector<std::string>& roots);
