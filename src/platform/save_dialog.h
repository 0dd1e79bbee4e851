// SaveDialog: the platform's file-save dialog and wait cursor, as the save
// commands use them. The Qt layer shows a QFileDialog and the override
// cursor; the headless version answers with a preset name and records what
// it was asked.
#pragma once

#include <optional>
#include <string>

// What the dialog shows.
struct SaveDialogRequest {
    std::string title;         // the window title ("Save As")
    std::string proposedName;  // the file name offered, possibly with a directory
    std::string filter;        // one filter, "Name (*.ext)"
};

class SaveDialog {
public:
    virtual ~SaveDialog() = default;

    // Asks the user for the name of a file to write. The dialog hides the
    // read-only choice and accepts only names in an existing directory.
    // Returns the chosen name, or nothing when the user cancelled.
    virtual std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) = 0;

    // The wait cursor over the program while a save runs; Begin and End come
    // in pairs.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};
