// Shared pieces of the main-window tests: a fresh program directory made the
// current directory, message boxes and a launcher that only record, a
// document template that records what it is asked to open, and the
// application started on the offscreen Qt platform.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/main_frame.h"
#include "app/settings.h"
#include "app/viewer_app.h"
#include "doc/page_document.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "qt/frame/qt_main_window.h"
#include "qt/frame/qt_program_host.h"
#include "qt/offscreen.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace gui_test {

namespace fs = std::filesystem;

// Lets the event loop run a few short turns: queued calls, timers and
// repaints that the step before posted are done afterwards.
inline void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

class RecordingMessageBox final : public MessageBox {
public:
    MessageResult Show(const std::string& text, const std::string&, MessageButtons) override {
        texts.push_back(text);
        return MessageResult::Ok;
    }
    std::vector<std::string> texts;
};

class RecordingLauncher final : public Launcher {
public:
    bool Launch(const std::string& program, const std::string& path) override {
        launches.push_back(program + " " + path);
        return true;
    }
    std::vector<std::string> launches;
};

// Opens only the paths in openable; records every request (an open of the
// page swap asks with the shown URL). The document it returns is never read:
// it is only compared.
class RecordingTemplate final : public DocumentTemplate {
public:
    struct Request {
        std::string url;
        std::string path;
    };
    PageDocument* OpenPage(const std::string& url, const std::string& path) override {
        requests.push_back({url, path});
        if (!openable.count(path)) return nullptr;
        return &document;
    }
    PageDocument* OpenDocument(const std::string& path) override { return OpenPage(shown.Url(), path); }
    PageDocument* OpenEmptyPage() override {
        ++emptyPages;
        return &document;
    }
    ShownPage& Shown() override { return shown; }
    void CloseAllDocuments() override { ++closeAllCount; }
    // Its document has no view.
    PageView* ViewOf(const PageDocument*) const override { return nullptr; }

    ShownPage shown;
    std::set<std::string> openable;
    std::vector<Request> requests;
    int closeAllCount = 0;
    int emptyPages = 0;
    PageDocument document{DocumentEnvironment{}};
};

using test_support::ReadFile;
using test_support::WriteFile;

// A fresh, empty program directory as the current directory for each test;
// the old current directory comes back afterwards.
class ProgramDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        m_oldDir = fs::current_path();
        m_folder.emplace("pellix-gui");
        ASSERT_TRUE(m_folder->Made());
        m_dir = m_folder->Path();
        fs::current_path(m_dir);
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        fs::current_path(m_oldDir, error);
        m_folder.reset();
    }

    // Starts the application (InitInstance) with the recording doubles.
    bool Start(const std::optional<std::string>& startPage = std::nullopt) {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        app->SetDocumentTemplate(&documents);
        app->SetHelpDirectories({std::string(PELLIX_SOURCE_DIR) + "/help"});
        return app->InitInstance(startPage);
    }
    QtMainWindow* Window() const { return app ? dynamic_cast<QtMainWindow*>(app->MainWindow()) : nullptr; }
    MainFrame* Frame() const { return app ? app->Frame() : nullptr; }

    std::optional<test_support::TempFolder> m_folder;
    fs::path m_dir;
    fs::path m_oldDir;
    AppSettings settings;
    QtProgramHost host;
    RecordingMessageBox messages;
    RecordingLauncher launcher;
    RecordingTemplate documents;
    std::unique_ptr<ViewerApp> app;
};

// Answers the next print dialog, once it shows, with a PDF printer writing
// path (all pages); answered says whether a print dialog came. Call before
// the command that opens the dialog.
inline void AnswerPrintDialogWithPdf(const fs::path& path, bool& answered) {
    answered = false;
    QTimer::singleShot(0, [path, &answered] {
        QWidget* modal = nullptr;
        for (int i = 0; i < 500 && !(modal = QApplication::activeModalWidget()); ++i) QTest::qWait(10);
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog) {
            if (modal) modal->close();
            return;
        }
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(QString::fromStdString(path.string()));
        dialog->printer()->setPrintRange(QPrinter::AllPages);
        answered = true;
        dialog->done(QDialog::Accepted);
    });
}

}  // namespace gui_test
