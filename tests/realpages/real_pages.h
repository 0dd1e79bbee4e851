// The pages of the real-page tests: the HTML pages a Debian documentation
// package ships, as dpkg -L lists them, in one sorted order that every test
// of this folder shares (so "every fiftieth page" names the same pages).
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/run_tool.h"

namespace realpages {

// The HTML pages package ships under /usr/share, sorted: most under
// /usr/share/doc, debian-reference-en's in its own folder.
inline std::vector<std::string> PagesOf(const std::string& package) {
    std::vector<std::string> pages;
    std::istringstream listing(test_support::RunCommand("dpkg -L " + package).out);
    for (std::string path; std::getline(listing, path);) {
        while (!path.empty() && path.back() == '\r') path.pop_back();
        if (path.rfind("/usr/share/", 0) != 0) continue;
        const bool html = (path.size() > 5 && path.compare(path.size() - 5, 5, ".html") == 0) ||
                          (path.size() > 4 && path.compare(path.size() - 4, 4, ".htm") == 0);
        std::error_code ec;
        if (html && std::filesystem::is_regular_file(path, ec)) pages.push_back(path);
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

}  // namespace realpages
