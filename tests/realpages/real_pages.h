// The pages of the real-page tests: the HTML pages a Debian documentation
// package ships, as dpkg -L lists them, in one sorted order that every test
// of this folder shares (so "every fiftieth page" names the same pages).
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace realpages {

// The HTML pages package ships under /usr/share, sorted: most under
// /usr/share/doc, debian-reference-en's in its own folder.
inline std::vector<std::string> PagesOf(const std::string& package) {
    std::vector<std::string> pages;
    std::FILE* pipe = popen(("dpkg -L " + package + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return pages;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string path(line);
        while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
        if (path.rfind("/usr/share/", 0) != 0) continue;
        const bool html = (path.size() > 5 && path.compare(path.size() - 5, 5, ".html") == 0) ||
                          (path.size() > 4 && path.compare(path.size() - 4, 4, ".htm") == 0);
        std::error_code ec;
        if (html && std::filesystem::is_regular_file(path, ec)) pages.push_back(path);
    }
    pclose(pipe);
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

inline bool ReadWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace realpages
