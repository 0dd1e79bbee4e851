// Documented in qt_save_dialog.h
#include "qt/qt_save_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>

// Asks for a file name through a modal dialog, where cancelling gives nullopt instead of an empty
// name, and switches the wait cursor.
std::optional<std::string> QtSaveDialog::AskSaveFileName(const SaveDialogRequest& request) {
    QString name = QFileDialog::getSaveFileName(m_parent, QString::fromStdString(request.title),
                                                QFile::decodeName(request.proposedName.c_str()),
                                                QString::fromStdString(request.filter));
    if (name.isEmpty()) return std::nullopt;
    return QFile::encodeName(name).toStdString();
}

// Qt stacks override cursors, so each call needs its own EndWaitCursor; nested pairs keep the wait
// cursor until the outermost one ends.
void QtSaveDialog::BeginWaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtSaveDialog::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}
