// Documented in launcher.h
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/ascii_case.h"
#include "platform/launcher.h"

namespace {

// The content types that run code when a desktop opens them. Scripts of
// every language are kinds of application/x-executable in the shared MIME
// database (shell, Python, Perl, Ruby, Lua, awk), so that name covers them;
// the others have no common parent. Names the database has used for the same
// types are listed too (x-pie-executable, text/x-shellscript), so that an
// older or newer database answers alike.
constexpr std::string_view kProgramContentTypes[] = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "text/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/vnd.microsoft.portable-executable",
    "application/x-msi",
    "application/x-mach-binary",
    "application/vnd.appimage",
    "application/x-iso9660-appimage",
    "application/x-java-archive",
};

// The name endings of desktop entries.
constexpr std::string_view kDesktopEntrySuffixes[] = {".desktop", ".kdelnk"};

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

bool NamesDesktopEntry(std::string_view path) {
    for (std::string_view suffix : kDesktopEntrySuffixes) {
        if (EndsWithNoCase(path, suffix)) return true;
    }
    return false;
}

// The path of the file that path leads to, every symbolic link resolved;
// empty when it cannot be had.
std::string ResolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

class NoTypes final : public ContentTypeProbe {
public:
    std::vector<std::string> ContentTypesOf(const std::string&) const override { return {}; }
};

}  // namespace

const ContentTypeProbe& NoContentTypeProbe() {
    static const NoTypes none;
    return none;
}

bool IsProgramContentType(std::string_view type) {
    for (std::string_view program : kProgramContentTypes) {
        if (EqualsNoCase(type, program)) return true;
    }
    return false;
}

bool IsProgramFile(const std::string& path, const ContentTypeProbe& probe) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    // A folder's execute bits let it be entered; its listing runs nothing.
    if (S_ISDIR(info.st_mode)) return false;
    if ((info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return true;
    // The link's own name decides for a desktop that goes by names, the
    // name of what it leads to for one that resolves it first.
    if (NamesDesktopEntry(path) || NamesDesktopEntry(ResolvedPath(path))) return true;
    if (!S_ISREG(info.st_mode)) return false;
    for (const std::string& type : probe.ContentTypesOf(path)) {
        if (IsProgramContentType(type)) return true;
    }
    return false;
}

bool HandsFileToDesktop(std::string_view program) {
    const std::vector<std::string> words = BuildLaunchArguments(program, "");
    if (words.empty()) return false;
    const std::string_view first = words[0];
    return first == "xdg-open" || first.ends_with("/xdg-open");
}
