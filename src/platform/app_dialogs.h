// AppDialogs: the platform's dialogs that the application's commands show:
// the standard file-open dialog, the About box (dialog 100), the Hot List
// dialog (dialog 105) and Print Setup. The Qt layer shows a QFileDialog and its own dialogs;
// tests answer with preset names and record what was asked. HotListLogic:
// what the Hot List dialog shows and does, as the core decides it
// (HotListDialog implements it).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The logic behind the Hot List dialog: the rows its list box shows, in file
// order, and the handlers of its buttons. The selected row is the one the
// handlers return or take; -1 is no row.
class HotListLogic {
public:
    virtual ~HotListLogic() = default;

    // The dialog opens: the list is read.
    virtual void OnInitDialog() = 0;
    // The rows the list box shows, one at a time.
    virtual size_t RowCount() const = 0;
    virtual std::string_view RowText(size_t row) const = 0;
    // Add: returns the row to select, or -1.
    virtual int OnAdd() = 0;
    // Delete of row: returns whether a row was removed.
    virtual bool OnDelete(int row) = 0;
    // Goto (or a double click) on row: true when the dialog is to close.
    virtual bool OnGoto(int row) = 0;
    // Done, Escape or the close box.
    virtual void OnDone() = 0;
};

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
    virtual void RunHotListDialog(HotListLogic& dialog) = 0;
    // Print Setup: lets the user choose the paper and its orientation for
    // the program's printer, which Print and Print Preview then use.
    virtual void RunPrintSetupDialog() = 0;
};
