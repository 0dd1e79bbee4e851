// QtSaveDialog: the save dialog and wait cursor of the Qt program. The
// dialog is Qt's file-save dialog (which asks before it replaces a file that
// exists); the wait cursor is the application's override cursor.
#pragma once

#include "platform/save_dialog.h"

class QWidget;

class QtSaveDialog final : public SaveDialog {
public:
    // parent: the window the dialog is shown over; may be null.
    explicit QtSaveDialog(QWidget* parent) : m_parent(parent) {}

    // Names are file-system bytes: shown through QFile::decodeName and
    // returned through QFile::encodeName.
    std::optional<std::string> AskSaveFileName(const SaveDialogRequest& request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    QWidget* m_parent;
};
