// The two save commands of a page: Save as HTML (ID_SAVE_AS_HTML) and Save as
// ASCII (ID_SAVE_AS_ASCII). They propose a file name, ask for the name in the save
// dialog, refuse the page's own file, and write the chosen file with the
// writers of doc/save_html.h and doc/save_ascii.h under the wait cursor,
// reporting a failure in a message box.
//
// The file is written whole to a temporary file beside it and renamed over
// the chosen name only when every byte is written, so a failed save leaves
// no half-written file behind and an existing file of that name unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "doc/document_content.h"

class FormControlSet;
class MessageBox;
class SaveDialog;

// The save modes: which writer the save runs.
inline constexpr int16_t kSaveModeHtml = 1;
inline constexpr int16_t kSaveModeAscii = 2;

// The failure messages (plain OK boxes) and the dialog's title.
inline constexpr const char* kSaveHtmlFailedMessage = "Save as HTML failed.";
inline constexpr const char* kSaveAsciiFailedMessage = "Save as ASCII failed.";
inline constexpr const char* kSaveDialogTitle = "Save As";
// The dialog's filters: the document template's for Save as HTML, text
// files for Save as ASCII.
inline constexpr const char* kSaveDialogFilter = "HTML Document (*.htm)";
inline constexpr const char* kSaveAsciiDialogFilter = "Text (*.txt)";

// How a save that wrote nothing ended: cancelled in the dialog (nothing to
// report), or failed with the file it meant to write and the reason.
struct SaveFailure {
    bool cancelled = false;
    std::string path;    // the chosen name, made absolute
    std::string reason;  // the system's reason ("Permission denied"), or why it was refused
};

// The message of a failed save: the failure text, then on a second line the
// file's path and the reason ("Save as HTML failed.\n/x/a.htm: Permission
// denied").
std::string SaveFailedMessage(const char* failedText, const SaveFailure& failure);

// What the save commands need of the page's document.
struct SavePage {
    DocumentContent& content;
    std::string documentPath;   // the page's own file (the document path); empty for an untitled page
    std::string documentTitle;  // the document title (the window caption)
    std::string currentUrl;  // the shown page's URL: the first line of the text, the base of picture sources
    std::string programDir;  // where "cache" lies
    FormControlSet* controls = nullptr;  // the page's run-time controls, or null
};

// The name DoSave proposes. path when it is not empty; else the document
// path; else (an untitled page) the document title cut to 8 characters and
// cut again before its first space, "#", "%", ";", "/" or backslash,
// followed by ".htm". When replace is false (Save as ASCII) the extension
// becomes "txt": the bytes after the last "." of the file name are replaced
// (".../INDEX.HTM" gives ".../INDEX.txt", "a.html" gives "a.txt"), and a
// name without one gets ".txt" appended.
std::string ProposedSaveName(std::string_view path, bool replace, std::string_view documentPath,
                             std::string_view documentTitle);

// Whether name denotes the file at documentPath: the two made absolute are
// equal with letters A to Z compared without case, or both name the same
// existing file (through a link, say). false when documentPath is empty.
bool IsPageOwnFile(const std::string& name, const std::string& documentPath);

// Serialize, storing: appends to archive what the page's save writes for
// mode: the ASCII text for kSaveModeAscii, the HTML copy (its pictures
// copied beside saveTarget, the saved file's absolute name, which the
// copies rewrite) for kSaveModeHtml, nothing for any other value.
void SerializeStore(SavePage& page, int16_t mode, std::string& saveTarget, std::string& archive);

// DoSave(mode, path, replace): writes the page under a chosen name with the
// writer of mode (the chosen name made absolute, not cut: a POSIX path is
// used whole, is the save target of SerializeStore). With path empty the name is asked for in the save
// dialog, offering ProposedSaveName; with a path the proposed name is used as it stands. Returns false
// without writing when the dialog is cancelled, the name is empty or denotes the page's own file or something
// other than a regular file or a symlink (a device, a FIFO, a directory, which are never replaced); false
// also when the file cannot be written completely (nothing is left under that name then, and a file that was
// there keeps its old contents). The document path and title do not change. failure, when given, tells why
// nothing was written. The dialog offers kSaveDialogFilter when replace is true, else kSaveAsciiDialogFilter.
bool DoSave(SavePage& page, int16_t mode, const std::string& path, bool replace, SaveDialog& dialog,
            SaveFailure* failure = nullptr);

// ID_SAVE_AS_HTML, Save as HTML: DoSave(kSaveModeHtml, no path, replace).
// A cancelled dialog does nothing more; any other failure shows
// SaveFailedMessage("Save as HTML failed.", ...). Returns DoSave's result.
bool OnSaveAsHtml(SavePage& page, SaveDialog& dialog, MessageBox& messages);
// ID_SAVE_AS_ASCII, Save as ASCII: DoSave(kSaveModeAscii, no path, no
// replace); the same with "Save as ASCII failed.".
bool OnSaveAsAscii(SavePage& page, SaveDialog& dialog, MessageBox& messages);
