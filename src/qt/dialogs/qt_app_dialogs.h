// QtAppDialogs: the application's dialogs on Qt: QFileDialog for the open
// dialogs, QtAboutDialog and QtHotListDialog, all modal over parent.
#pragma once

#include "platform/app_dialogs.h"

class QWidget;

class QtAppDialogs final : public AppDialogs {
public:
    explicit QtAppDialogs(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    std::optional<std::string> AskOpenFileName(const OpenFileRequest& request) override;
    void RunAboutDialog() override;
    void RunHotListDialog(HotListLogic& dialog) override;
    void RunPrintSetupDialog() override;

private:
    QWidget* m_parent;
};
