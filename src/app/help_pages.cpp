// Documented in help_pages.h
#include "app/help_pages.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

// The order decides which copy FindHelpPage takes: the one beside the program comes before the
// source tree's. A programDir of "/opt/p/bin" gives "/opt/p/share/pellix/help"; an empty argument
// adds nothing.
std::vector<std::string> HelpPageDirectories(const std::string& programDir, const std::string& sourceDir) {
    std::vector<std::string> directories;
    if (!programDir.empty()) {
        directories.push_back((fs::path(programDir) / ".." / "share" / "pellix" / "help").lexically_normal());
    }
    if (!sourceDir.empty()) directories.push_back((fs::path(sourceDir) / "help").lexically_normal());
    return directories;
}

std::string FindHelpPage(std::string_view name, const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        std::error_code error;
        const fs::path candidate = fs::path(directory) / name;
        // With an error code the test does not throw, so a missing or unreadable folder just
        // passes the search on to the next one.
        if (!fs::is_regular_file(candidate, error)) continue;
        const fs::path absolute = fs::absolute(candidate, error);
        if (error) continue;
        return absolute.lexically_normal().string();
    }
    return {};
}
