// AppDialogs: the platform's dialogs that the application's commands show:
// the standard file-open dialog, the About box (dialog 100), the Hot List
// dialog (dialog 105) and Print Setup. The Qt layer shows a QFileDialog and its own dialogs;
// tests answer with preset names and record what was asked.
#pragma once

#include <optional>
#include <string>

class HotListDialog;

struct OpenFileRequest {
    std::string title;        // the window title ("Open")
    std::string initialName;  // the file name offered, possibly with a directory; may be empty
    std::string filter;       // one filter, "Name (*.ext)"; empty for none
    bool allFilesToo = true;  // an "All Files (*)" filter follows
    // true: only an existing file may be chosen; false: a file in an existing
    // directory may be named that does not exist yet.
    bool fileMustExist = true;
};

class AppDialogs {
public:
    virtual ~AppDialogs() = default;

    // Asks for a file to open, the read-only choice hidden. Returns the chosen
    // path, or nothing when the user cancelled.
    virtual std::optional<std::string> AskOpenFileName(const OpenFileRequest& request) = 0;
    // Runs the About box modally.
    virtual void RunAboutDialog() = 0;
    // Runs the Hot List dialog on dialog modally; returns when it has ended.
    virtual void RunHotListDialog(HotListDialog& dialog) = 0;
    // Print Setup: lets the user choose the paper and its orientation for
    // the program's printer, which Print and Print Preview then use.
    virtual void RunPrintSetupDialog() = 0;
};
