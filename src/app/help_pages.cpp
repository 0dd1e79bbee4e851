// Documented in help_pages.h
#include "app/help_pages.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Whether folder is within (or is) tree, both absolute, compared by their
// lexically normal components.
bool LiesIn(const std::string& folder, const std::string& tree) {
    if (folder.empty() || tree.empty()) return false;
    // Both paths are normalised first, so that "." and ".." parts cannot make a folder look inside
    // or outside the tree wrongly.
    const fs::path a = fs::path(folder).lexically_normal();
    const fs::path b = fs::path(tree).lexically_normal();
    if (!a.is_absolute() || !b.is_absolute()) return false;
    auto ai = a.begin();
    // Whole components are compared, not characters: "/src/build/bin" lies in "/src/build", but
    // "/src/build2" does not, though its text begins the same.
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) continue;  // a trailing separator
        if (ai == a.end() || *ai != *bi) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> HelpPageDirectories(const std::string& programDir, const std::string& sourceDir,
                                             const std::string& buildDir) {
    std::vector<std::string> directories;
    if (!programDir.empty()) {
        // A programDir of "/usr/bin" gives "/usr/share/pellix/help". Whether the directory exists
        // is left to FindHelpPage.
        directories.push_back((fs::path(programDir) / ".." / "share" / "pellix" / "help").lexically_normal());
    }
    if (!sourceDir.empty() && LiesIn(programDir, buildDir))
        directories.push_back((fs::path(sourceDir) / "help").lexically_normal());
    return directories;
}

std::string FindHelpPage(std::string_view name, const std::vector<std::string>& directories) {
    for (const std::string& directory : directories) {
        std::error_code error;
        const fs::path candidate = fs::path(directory) / name;
        // A missing directory or an unreadable entry only moves the search on, as the error code
        // form does not throw.
        if (!fs::is_regular_file(candidate, error)) continue;
        const fs::path absolute = fs::absolute(candidate, error);
        if (error) continue;
        return absolute.lexically_normal().string();
    }
    return {};
}
