// Documented in folder_listing.h
#include "doc/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "doc/entities.h"
#include "doc/url.h"

namespace {

// Builds the HTML page of a folder in memory. The path is first made absolute and ended with a
// slash, then the folder is read into a vector of these records, the vector is sorted, and each
// record becomes one line of a pre block. A record whose look-up fails keeps the defaults below,
// so its name still gets a line, as a file. Names and paths are escaped before they enter the
// page, and no state outlives a call.
struct Entry {
    std::string name;
    bool folder = false;
    bool known = false;  // the look-up worked: size and date are real
    std::int64_t size = 0;
    std::time_t modified = 0;
};

// Folds ASCII letters only, so the order does not depend on the locale and the bytes of multi-byte
// characters stay as they are.
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool NameBefore(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char fa = Fold(a[i]), fb = Fold(b[i]);
        // Compared as unsigned bytes: where char is signed, a byte such as 0xC3 would be negative
        // and sort before the letters.
        if (fa != fb) return static_cast<unsigned char>(fa) < static_cast<unsigned char>(fb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Only names that differ in case alone get here. The plain comparison keeps their order fixed:
    // "README" comes before "readme", as 'R' is 82 and 'r' is 114.
    return a < b;
}

std::string DateText(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return "-";
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0) return "-";
    return text;
}

// The names are padded to this many bytes, so that sizes and dates stand in
// columns; a longer name pushes its own line's columns along.
constexpr std::size_t kNameColumn = 40;

// folder must end in "/", as the entry's name is appended to it directly.
void AppendLine(std::string& html, const std::string& folder, const Entry& entry) {
    const std::string shown = entry.name + (entry.folder ? "/" : "");
    html += "<a href=\"";
    html += EscapeHtmlText(EncodedFileUrl(folder + shown));
    html += "\">";
    html += EscapeHtmlText(shown);
    html += "</a>";
    // The padding counts the bytes of the unescaped name, since a reference such as "&amp;" shows
    // as one character. "notes.txt" has 9 bytes and gets 31 spaces; a name of 40 or more gets one.
    html.append(shown.size() < kNameColumn ? kNameColumn - shown.size() : 1, ' ');
    char size[32];
    if (entry.known && !entry.folder)
        std::snprintf(size, sizeof size, "%14lld", static_cast<long long>(entry.size));
    else
        std::snprintf(size, sizeof size, "%14s", "-");
    html += size;
    html += "  ";
    html += entry.known ? DateText(entry.modified) : std::string("-");
    html += '\n';
}

}  // namespace

// Documented in folder_listing.h
bool IsFolderPath(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Documented in folder_listing.h
std::string FolderListingPath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) absolute = path;
    // Works on the text alone, without asking the disk: "/a/./b/../c" becomes "/a/c", and the
    // slash is added below.
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

// Documented in folder_listing.h
bool MakeFolderListing(const std::string& path, std::string& html, int* error) {
    html.clear();
    const std::string folder = FolderListingPath(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // Read at once, before another call can change errno.
        if (error) *error = errno;
        return false;
    }
    // The descriptor belongs to dir and ends with closedir, so the look-ups have to happen inside
    // the loop.
    const int dirFd = ::dirfd(dir);
    std::vector<Entry> entries;
    while (const dirent* item = ::readdir(dir)) {
        const std::string_view name = item->d_name;
        if (name == "." || name == "..") continue;
        Entry entry;
        // Copied, because the next readdir may overwrite the item.
        entry.name = std::string(name);
        // One look-up per name, relative to the open folder (no path to
        // build), following a link to what it names; a loop or a dangling
        // link fails here and is listed as a file.
        struct stat info {};
        if (::fstatat(dirFd, item->d_name, &info, 0) == 0) {
            entry.known = true;
            entry.folder = S_ISDIR(info.st_mode);
            entry.size = static_cast<std::int64_t>(info.st_size);
            entry.modified = info.st_mtime;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        return NameBefore(a.name, b.name);
    });

    const std::string title = EscapeHtmlText(folder);
    html.reserve(entries.size() * 120 + 512);
    html += "<html><head><title>";
    html += title;
    html += "</title></head><body>\n<h1>";
    html += title;
    html += "</h1>\n";
    if (folder != "/") {
        // Drops the final slash, then cuts after the one before it: "/home/user/" gives "/home/",
        // and "/usr/" gives "/".
        std::string parent = folder.substr(0, folder.size() - 1);
        parent = parent.substr(0, parent.find_last_of('/') + 1);
        html += "<p><a href=\"";
        html += EscapeHtmlText(EncodedFileUrl(parent));
        html += "\">../</a> (parent folder: ";
        html += EscapeHtmlText(parent);
        html += ")</p>\n";
    }
    html += "<pre>\n";
    for (const Entry& entry : entries) AppendLine(html, folder, entry);
    html += "</pre>\n<p>";
    html += std::to_string(entries.size());
    html += entries.size() == 1 ? " entry" : " entries";
    html += "</p>\n</body></html>\n";
    return true;
}
