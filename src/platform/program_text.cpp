// Documented in launcher.h
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>

#include "platform/ascii_case.h"
#include "platform/launcher.h"

namespace {

// The editors tried, in this order, when $VISUAL is not set.
constexpr const char* kDesktopEditorsInOrder[] = {"gedit", "gnome-text-editor", "kate", "mousepad", "pluma",
                                                  "xed",   "featherpad"};

bool IsExecutableFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool FoundOnPath(const char* name, std::string_view pathList) {
    size_t start = 0;
    while (start <= pathList.size()) {
        size_t colon = pathList.find(':', start);
        std::string_view dir =
            pathList.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        // An empty entry of PATH stands for the current directory.
        std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + name;
        if (IsExecutableFile(candidate)) return true;
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    return false;
}

}  // namespace

std::vector<std::string> SplitProgramText(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
        } else if (c == '"') {
            inWord = true;
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
                    ++i;
                word.push_back(text[i]);
                ++i;
            }
            if (i < text.size()) ++i;  // the closing quote
        } else if (c == '\'') {
            inWord = true;
            ++i;
            while (i < text.size() && text[i] != '\'') word.push_back(text[i++]);
            if (i < text.size()) ++i;
        } else if (c == '\\' && i + 1 < text.size()) {
            inWord = true;
            word.push_back(text[i + 1]);
            i += 2;
        } else {
            inWord = true;
            word.push_back(c);
            ++i;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string DesktopTextEditor(const char* visual, const char* pathList) {
    if (visual && *visual) return visual;
    if (pathList) {
        for (const char* editor : kDesktopEditorsInOrder) {
            if (FoundOnPath(editor, pathList)) return editor;
        }
    }
    return "xdg-open";
}

std::string DesktopTextEditor() {
    return DesktopTextEditor(std::getenv("VISUAL"), std::getenv("PATH"));
}

std::string MapDefaultProgram(std::string_view name) {
    if (EqualsNoCase(name, "mplayer.exe") || EqualsNoCase(name, "write.exe") ||
        EqualsNoCase(name, "lviewp1a.exe")) {
        return "xdg-open";
    }
    if (EqualsNoCase(name, "notepad.exe")) return DesktopTextEditor();
    return std::string(name);
}

std::vector<std::string> BuildLaunchArguments(std::string_view program, const std::string& path) {
    // An argument ends at its first NUL: a path holding one would name
    // another file, so nothing is started.
    if (path.find('\0') != std::string::npos || program.find('\0') != std::string_view::npos) return {};
    std::vector<std::string> words = SplitProgramText(program);
    if (words.empty()) return words;
    std::string first = MapDefaultProgram(words[0]);
    if (first != words[0]) {
        // A mapped default may itself be a program text ($VISUAL with options).
        std::vector<std::string> mapped = SplitProgramText(first);
        if (mapped.empty()) mapped.push_back(first);
        words.erase(words.begin());
        words.insert(words.begin(), mapped.begin(), mapped.end());
    }
    if (path.empty()) return words;
    // A relative path that begins with "-" would be read as an option; with
    // "./" in front it names the same file.
    words.push_back(path.starts_with('-') ? "./" + path : path);
    return words;
}
