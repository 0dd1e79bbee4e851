// The listing page of a folder: what a page shows when the path it opens
// names a folder instead of a file. The page is HTML made here, in memory,
// and parsed like any page, so it has a history entry, prints and saves as
// text like any other:
//   - the folder's path (absolute, ending in "/") as its title and heading;
//   - a link to the parent folder (none for the root);
//   - the subfolders, then the files, each sorted by name (letters A to Z
//     compared without case, then byte by byte), each a link to itself with
//     its size in bytes (folders "-") and its modification date, local time
//     "YYYY-MM-DD HH:MM". Folder names end in "/".
//
// Names come from the disk and are outside input: each link is the file
// URL of its entry with every byte a URL cannot hold written "%XX"
// (EncodedFileUrl), so a name holding "#", a backslash, a line end or any
// other byte opens the file it names; and "&", "<", ">" and quotes are
// written as character references, so no name can make markup. Symbolic links are listed as what they point
// to; the listing never descends into a folder, so a loop of links costs one failed look-up, shown as a file
// without size or date.
#pragma once

#include <string>
#include <string_view>

// Whether path names a folder (symbolic links followed).
bool IsFolderPath(const std::string& path);

// The folder's path as the listing names it: absolute, without "." and ".."
// parts, ending in "/".
std::string FolderListingPath(const std::string& path);

// The HTML of the listing page of the folder at path into html. False, with
// html empty and *error the system's error number, when the folder cannot
// be read.
bool MakeFolderListing(const std::string& path, std::string& html, int* error = nullptr);
