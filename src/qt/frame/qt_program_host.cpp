// Documented in qt_program_host.h
#include "qt/frame/qt_program_host.h"

#include <QApplication>
#include <QPalette>

#include "qt/frame/qt_main_window.h"
#include "qt/link_cursor.h"

void QtProgramHost::SetDialogColours(DialogRgb background, DialogRgb text) {
    const QColor back(background.red, background.green, background.blue);
    const QColor fore(text.red, text.green, text.blue);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::ButtonText, fore);
    palette.setColor(QPalette::Text, fore);
    // Every dialog and message box (QMessageBox is a QDialog); the widgets in
    // them take the dialog's palette.
    QApplication::setPalette(palette, "QDialog");
}

std::unique_ptr<FrameHost> QtProgramHost::CreateMainWindow(FrameEvents& frame) {
    return std::make_unique<QtMainWindow>(frame);
}

bool QtProgramHost::LoadLinkCursor() {
    return !LinkCursor().pixmap().isNull() || !LinkCursor().bitmap().isNull();
}
