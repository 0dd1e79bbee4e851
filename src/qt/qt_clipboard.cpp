// Documented in qt_clipboard.h
#include "qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

// Documented in clipboard.h
void QtClipboard::SetText(const std::string& utf8) {
    // The length is passed along, so a zero byte inside the text does not cut it short.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), QClipboard::Clipboard);
}

// Documented in clipboard.h
void QtClipboard::SetPrimarySelection(const std::string& utf8) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Where the platform has no primary selection nothing happens, and the ordinary clipboard
    // keeps its text.
    if (clipboard && clipboard->supportsSelection())
        clipboard->setText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), QClipboard::Selection);
}

// Documented in qt_clipboard.h
QtClipboard& TheQtClipboard() {
    static QtClipboard clipboard;
    return clipboard;
}
