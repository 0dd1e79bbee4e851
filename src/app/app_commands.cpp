#include "app/app_commands.h"

#include <unistd.h>
#include <cstring>
#include <optional>

#include "app/hot_list_file.h"
#include "app/settings.h"
#include "app/viewer_app.h"
#include "doc/url.h"
#include "platform/app_dialogs.h"
#include "platform/atomic_file.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"
#include "view/nav_history.h"
#include "view/navigation_host.h"

// Documented in app_commands.h
void FileOpen(AppSettings& settings, NavigationHost& host, AppDialogs& dialogs, MessageBox& messages) {
    OpenFileRequest request;
    request.title = "Open";
    request.filter = std::string(kDocFilterName);
    request.allFilesToo = true;
    request.fileMustExist = true;
    const std::optional<std::string> chosen = dialogs.AskOpenFileName(request);
    if (!chosen || chosen->empty()) return;
    OpenChosenPath(settings, host, messages, *chosen);
}

// Documented in app_commands.h
void OpenChosenPath(AppSettings& settings, NavigationHost& host, MessageBox& messages,
                    const std::string& chosen) {
    if (chosen.empty()) return;
    // On failure the page shown stays, and so does the base of its links.
    host.ReplacePage(FileUrlForPath(chosen), chosen, kSwapOpenUrl);
    if (::chdir(settings.programDir.c_str()) != 0) messages.ShowOk(std::string(kProgramDirectoryMissing));
}

// Documented in app_commands.h
int ConvertLineEndsToCrLf(const std::string& file) {
    // The page as the viewer reads it: a FIFO, a device or a directory is
    // left alone, and so is a page too large to have been opened.
    std::string text;
    if (!ReadRegularFile(file, text, kPageFileLimit)) return -1;
    std::string converted;
    converted.reserve(text.size() + text.size() / 16 + 16);
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') converted += '\r';
        converted += c;
    }
    if (converted == text) return 0;
    return ReplaceFileAtomically(file, converted, "temp.u2d") ? 0 : -1;
}

// Documented in app_commands.h
void EditHtmlSource(const NavHistory& history, const AppSettings& settings, Launcher& launcher) {
    if (history.count <= 0 || history.current < 0 || history.current >= kHistoryCapacity) return;
    const char* slot = history.paths[history.current];
    const std::string file(slot, strnlen(slot, kHistoryPathSize));
    if (file.empty()) return;
    // The page file is handed over as it is: the editors of this desktop read
    // LF line ends, so nothing is rewritten first.
    (void)launcher.Launch(settings.htmlSourceEditor, file);
}

// Documented in app_commands.h
void EditHotListFile(const AppSettings& settings, Launcher& launcher) {
    (void)launcher.Launch(std::string(kHotListEditor), HotListPath(settings));
}
