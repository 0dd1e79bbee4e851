// main() of pellix: makes the Qt application, the application object with
// its platform, runs start-up and the event loop, and ends the run.
//
// pellix [PAGE]: PAGE, when given (a desktop file association passes it), is
// opened at start-up instead of the home page.
#include <QApplication>
#include <QMessageBox>
#include <filesystem>
#include <optional>
#include <string>

#include "app/command_ids.h"
#include "app/help_pages.h"
#include "app/settings.h"
#include "app/viewer_app.h"
#include "doc/document_template.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/qt/frame/qt_program_host.h"
#include <QCursor>
#include "platform/qt/dialogs/qt_app_dialogs.h"
#include "platform/qt/qt_font_chooser.h"
#include "platform/qt/qt_save_dialog.h"
#include "platform/qt/qt_sound_player.h"
#include "platform/qt/view/qt_page_view.h"

namespace {

// Message boxes as QMessageBox, parented to the active window.
class QtMessageBoxes final : public MessageBox {
public:
    MessageResult Show(const std::string& text, const std::string& caption, MessageButtons buttons) override {
        QMessageBox::StandardButtons shown = QMessageBox::Ok;
        if (buttons == MessageButtons::YesNo) shown = QMessageBox::Yes | QMessageBox::No;
        if (buttons == MessageButtons::OkCancel) shown = QMessageBox::Ok | QMessageBox::Cancel;
        QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text), shown,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        switch (box.exec()) {
            case QMessageBox::Cancel: return MessageResult::Cancel;
            case QMessageBox::Yes: return MessageResult::Yes;
            case QMessageBox::No: return MessageResult::No;
            default: return MessageResult::Ok;
        }
    }
};

// The source tree this program was built from, for running it from its build
// tree (the help pages are then found in the source's help/ folder).
std::string SourceTreeDir() {
    namespace fs = std::filesystem;
    // This file is src/platform/qt/program/main.cpp of the tree.
    const fs::path file(__FILE__);
    if (!file.is_absolute()) return {};
    return file.parent_path().parent_path().parent_path().parent_path().parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kMainWindowTitle.data(), kMainWindowTitle.size()));
    QApplication::setDesktopFileName(QStringLiteral("pellix"));

    // QApplication has taken its own options out of argv; what is left after
    // the program name is the optional page.
    std::optional<std::string> startPage;
    if (argc > 1 && argv[1] && argv[1][0] != '\0') startPage = argv[1];

    AppSettings settings;
    QtProgramHost host;
    QtMessageBoxes messages;
    PosixLauncher launcher;
    CViewerApp viewer(host, settings, messages, launcher);
    // Pages open through the template, with Qt page views; the save dialog
    // is shown over whichever window is active.
    QtSaveDialog saveDialog(nullptr);
    QtPageViewFactory views(&viewer.printPageCount);
    QuilletDocumentTemplate documents(viewer, settings, messages, &saveDialog, &views);
    viewer.SetHelpDirectories(
        HelpPageDirectories(QCoreApplication::applicationDirPath().toStdString(), SourceTreeDir()));
    // Sounds, the application's dialogs and the font dialog of link following
    // and the commands; the dialogs open over the main window.
    QtSoundPlayer sound;
    QtAppDialogs dialogs;
    QtFontChooser fonts;
    viewer.SetPlatformServices(sound, dialogs, fonts, [](bool begin) {
        if (begin)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    });
    if (!viewer.InitInstance(startPage)) return 1;
    dialogs.SetParent(dynamic_cast<QWidget*>(viewer.MainWindow()));
    const int result = QApplication::exec();
    viewer.ExitInstance();
    return result;
}
