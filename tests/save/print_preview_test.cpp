// Print Preview on Qt: the preview dialog draws its pages through the same
// job as printing, so it shows as many pages as the PDF printer writes, and
// the screen state is back once it closes. Set PELLIX_PREVIEW_PNG to a file
// name to keep a picture of the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/settings.h"
#include "doc/parser.h"
#include "headless/headless_device_context.h"
#include "qt/offscreen.h"
#include "qt/qt_print_job.h"
#include "support/temp_folder.h"
#include "view/view_print_job.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

class PrintPreviewTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        EnsureQtApplication();
        std::string html = "<title>T</title><h1>Preview</h1>";
        char line[64];
        for (int i = 1; i <= 200; ++i) {
            std::snprintf(line, sizeof line, "line%03d of the previewed page<br>\n", i);
            html += line;
        }
        SetDefaultSettings(m_settings, m_dir);
        ParseDocument(m_document, html.data(), html.size());
        SetHistoryEntry(m_history, 0, "/page.htm", "page", "file:///page.htm");
        m_history.count = 1;
        m_view = std::make_unique<PageView>(m_settings, m_history, m_ui, m_services);
        m_view->document = &m_document;
        m_view->OnCreate(m_screen);
        m_view->layout.layoutRect = ViewRect{0, 0, 800, 600};
        m_view->layout.relayoutPending = 1;
        m_view->OnPaint(m_screen, nullptr);
        m_view->layout.scrollY = 321;
        m_view->layout.relayoutPending = 0;
    }

    AppSettings m_settings;
    NavHistory m_history;
    UiState m_ui;
    ViewServices m_services;
    DocumentContent m_document;
    HeadlessDeviceContext m_screen;
    std::unique_ptr<PageView> m_view;
    int16_t m_printPageCount = 0;
};

TEST_F(PrintPreviewTest, PreviewShowsThePagesThatArePrinted) {
    ViewPrintJob job(*m_view, m_printPageCount);
    const int printed = RunQtPrintToPdf(PathOf("out.pdf"), job);
    ASSERT_GE(printed, 4);

    int previewed = -1;
    QTimer::singleShot(300, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) {
            widget->updatePreview();
            previewed = widget->pageCount();
            dialog->resize(900, 1000);
            widget->fitInView();
            if (const char* png = std::getenv("PELLIX_PREVIEW_PNG")) dialog->grab().save(QString::fromLocal8Bit(png));
        }
        dialog->close();
    });
    EXPECT_TRUE(RunQtPrintPreview(nullptr, job));
    EXPECT_EQ(previewed, printed);
    EXPECT_EQ(m_view->layout.scrollY, 321);
    EXPECT_EQ(m_view->layout.printing, 0);
}

// A job that runs past the delay shows its progress over the preview, page n
// of the count, and its Cancel ends the job: the preview then holds the pages
// drawn so far. (A delay of 0 stands for a long job.)
TEST_F(PrintPreviewTest, ALongPreviewShowsItsProgressAndCancelEndsIt) {
    ViewPrintJob printJob(*m_view, m_printPageCount);
    const int printed = RunQtPrintToPdf(PathOf("out.pdf"), printJob);
    ASSERT_GE(printed, 4);

    QString label;
    int maximum = -1;
    int previewed = -1;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* preview = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QPrintPreviewDialog*>(top)) preview = top;
        }
        if (!preview) return;
        if (auto* progress = preview->findChild<QProgressDialog*>(QStringLiteral("printProgress"));
            progress && progress->isVisible() && label.isEmpty()) {
            label = progress->labelText();
            maximum = progress->maximum();
            progress->cancel();
            return;
        }
        auto* widget = preview->findChild<QPrintPreviewWidget*>();
        if (!label.isEmpty() && widget && widget->pageCount() > 0 && preview->isVisible()) {
            previewed = widget->pageCount();
            preview->close();
        }
    });
    poll.start();
    ViewPrintJob job(*m_view, m_printPageCount);
    EXPECT_TRUE(RunQtPrintPreview(nullptr, job, 0));
    poll.stop();
    EXPECT_EQ(label, QStringLiteral("Previewing page 2 of %1").arg(printed));
    EXPECT_EQ(maximum, printed);
    EXPECT_EQ(previewed, 1);
    // The screen state is back after a job cut short too.
    EXPECT_EQ(m_view->layout.scrollY, 321);
    EXPECT_EQ(m_view->layout.printing, 0);
}

}  // namespace
