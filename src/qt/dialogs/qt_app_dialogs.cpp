// Documented in qt_app_dialogs.h
#include "qt/dialogs/qt_app_dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QStringList>

#include "qt/dialogs/qt_about_dialog.h"
#include "qt/dialogs/qt_hot_list_dialog.h"
#include "qt/qt_print_job.h"

// Runs the application's dialogs one at a time: the file, about and hot list dialogs live on the
// stack, and exec returns only once they are closed. m_parent is read at each call, so a new
// parent takes effect from the next dialog on.
std::optional<std::string> QtAppDialogs::AskOpenFileName(const OpenFileRequest& request) {
    QFileDialog dialog(m_parent, QString::fromStdString(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    if (!request.filter.empty()) filters << QString::fromStdString(request.filter);
    if (request.allFilesToo) filters << QStringLiteral("All Files (*)");
    // With no filter asked for, the dialog keeps its own default.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!request.initialName.empty()) dialog.selectFile(QFile::decodeName(request.initialName.c_str()));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // Back to the file system's encoding, the reverse of decodeName above.
    return QFile::encodeName(files.first()).toStdString();
}

void QtAppDialogs::RunAboutDialog() {
    QtAboutDialog dialog(m_parent);
    dialog.exec();
}

void QtAppDialogs::RunHotListDialog(HotListLogic& dialog) {
    QtHotListDialog window(dialog, m_parent);
    window.exec();
}

void QtAppDialogs::RunPrintSetupDialog() {
    RunQtPrintSetup(m_parent);
}
