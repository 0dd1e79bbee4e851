// The pages of a folder, for the site checker and the search across pages,
// and the small worker pool both run them on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct SitePage {
    std::string shown;   // as the folder was given, plus "/" and the relative path
    std::string normal;  // absolute and lexically normal
};

struct SiteFolder {
    std::string shownDir;  // the folder as given, without trailing slashes ("/" stays)
    std::string absDir;    // absolute and lexically normal, no trailing slash ("/" stays)
    std::vector<SitePage> pages;  // sorted by shown path
};

// Whether name ends in ".htm" or ".html", in any letter case.
bool IsSitePageName(const std::string& name);

// Every regular file under dir (folders walked recursively, symbolic links
// followed, each folder once by its device and inode so that a link back up
// the tree ends there, unreadable folders below dir skipped) whose name
// IsSitePageName. False with error set when dir itself cannot be read as a
// folder.
bool OpenSiteFolder(const std::string& dir, SiteFolder& folder, std::string& error);

// Calls work(i) for every i below count, on up to threads threads (0: one
// per processor this process may run on; never more than count). Returns
// when all are done; an exception thrown by work stops the others taking
// more work and is thrown again here.
void ForEachInParallel(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);
