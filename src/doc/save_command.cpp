// Documented in save_command.h
#include "doc/save_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "doc/save_ascii.h"
#include "doc/save_html.h"
#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/save_dialog.h"

namespace {

// An untitled page's proposed name keeps at most this many characters of
// the title, as a DOS file name had.
constexpr std::size_t kTitleNameMax = 8;

std::string AbsoluteName(const std::string& name) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(name, ec);
    if (ec) return name;
    return absolute.lexically_normal().string();
}

// Holds the wait cursor for as long as it lives.
class WaitCursor {
public:
    explicit WaitCursor(SaveDialog& dialog) : m_dialog(dialog) { m_dialog.BeginWaitCursor(); }
    ~WaitCursor() { m_dialog.EndWaitCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    SaveDialog& m_dialog;
};

// The temporary file's stem: a hidden name after the target's own.
std::string TempStemFor(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return "." + (slash == std::string::npos ? name : name.substr(slash + 1)) + ".part";
}

}  // namespace

// Documented in save_command.h
std::string ProposedSaveName(std::string_view path, bool replace, std::string_view documentPath,
                             std::string_view documentTitle) {
    std::string name(path);
    if (name.empty()) name = documentPath;
    if (name.empty()) {
        std::string_view title = documentTitle.substr(0, std::min(documentTitle.size(), kTitleNameMax));
        std::size_t stop = title.find_first_of(" #%;/\\");
        if (stop != std::string_view::npos) title = title.substr(0, stop);
        name = std::string(title) + ".htm";
    }
    if (!replace) {
        // The extension of the file name, not of a directory above it.
        std::size_t slash = name.rfind('/');
        std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
            name.resize(dot + 1);
            name += "txt";
        } else {
            name += ".txt";
        }
    }
    return name;
}

// Documented in save_command.h
bool IsPageOwnFile(const std::string& name, const std::string& documentPath) {
    if (documentPath.empty() || name.empty()) return false;
    if (EqualsNoCase(AbsoluteName(name), AbsoluteName(documentPath))) return true;
    std::error_code ec;
    return std::filesystem::equivalent(name, documentPath, ec) && !ec;
}

// Documented in save_command.h
void SerializeStore(SavePage& page, int16_t mode, std::string& saveTarget, std::string& archive) {
    if (mode == kSaveModeAscii) {
        WriteAsciiText(page.content, page.currentUrl, page.controls, archive);
    } else if (mode == kSaveModeHtml) {
        WriteHtmlCopy(page.documentPath, page.currentUrl, HtmlCopyTarget{saveTarget, page.programDir},
                      archive);
    }
}

// Documented in save_command.h
std::string SaveFailedMessage(const char* failedText, const SaveFailure& failure) {
    std::string text(failedText);
    text += '\n';
    text += failure.path;
    text += ": ";
    text += failure.reason;
    return text;
}

// Documented in save_command.h
bool DoSave(SavePage& page, int16_t mode, const std::string& path, bool replace, SaveDialog& dialog,
            SaveFailure* failure) {
    SaveFailure local;
    SaveFailure& why = failure != nullptr ? *failure : local;
    why = SaveFailure{};
    std::string chosen = ProposedSaveName(path, replace, page.documentPath, page.documentTitle);
    if (path.empty()) {
        std::optional<std::string> answer = dialog.AskSaveFileName(SaveDialogRequest{
            kSaveDialogTitle, chosen, replace ? kSaveDialogFilter : kSaveAsciiDialogFilter});
        if (!answer || answer->empty()) {
            why.cancelled = true;
            return false;
        }
        chosen = *answer;
    }
    if (chosen.empty()) {
        why.reason = "no file name";
        return false;
    }
    const std::string target = AbsoluteName(chosen);
    why.path = target;
    if (IsPageOwnFile(chosen, page.documentPath)) {
        why.reason = "this is the page's own file";
        return false;
    }

    // The saved file replaces what the name holds; a device, a FIFO or a
    // directory there is refused rather than replaced by a plain file.
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        why.reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file";
        return false;
    }

    WaitCursor wait(dialog);
    // The save target is rewritten by the picture copies; the file written
    // is the chosen one.
    std::string saveTarget = target;
    std::string archive;
    SerializeStore(page, mode, saveTarget, archive);
    // The whole text goes to a temporary file that replaces the chosen name
    // only once it is complete: a failure leaves no half-written file.
    errno = 0;
    if (ReplaceFileAtomically(target, archive, TempStemFor(target))) return true;
    why.reason = errno != 0 ? std::strerror(errno) : "the file could not be written";
    return false;
}

namespace {

bool RunSave(SavePage& page, int16_t mode, SaveDialog& dialog, MessageBox& messages, bool replace,
             const char* failedText) {
    SaveFailure failure;
    const bool saved = DoSave(page, mode, std::string(), replace, dialog, &failure);
    // Cancelling the dialog is the user's choice, not a failure.
    if (!saved && !failure.cancelled) messages.ShowOk(SaveFailedMessage(failedText, failure));
    return saved;
}

}  // namespace

// Documented in save_command.h
bool OnSaveAsHtml(SavePage& page, SaveDialog& dialog, MessageBox& messages) {
    return RunSave(page, kSaveModeHtml, dialog, messages, true, kSaveHtmlFailedMessage);
}

// Documented in save_command.h
bool OnSaveAsAscii(SavePage& page, SaveDialog& dialog, MessageBox& messages) {
    return RunSave(page, kSaveModeAscii, dialog, messages, false, kSaveAsciiFailedMessage);
}
