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
#include "support/open_page.h"
#include "support/temp_folder.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/view_print_job.h"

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
        OpenPageOptions options;
        options.settings = [dir = m_dir](AppSettings& settings) { SetDefaultSettings(settings, dir); };
        m_page = std::make_unique<OpenPage>(html, options);
        m_view = &m_page->View();
        m_view->Layout().relayoutPending = true;
        m_view->OnPaint(m_page->Context(), nullptr);
        m_view->Layout().scrollY = 321;
        m_view->Layout().relayoutPending = false;
    }

    std::unique_ptr<OpenPage> m_page;
    PageView* m_view = nullptr;
};

TEST_F(PrintPreviewTest, PreviewShowsThePagesThatArePrinted) {
    ViewPrintJob& job = m_view->PrintJob();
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
            if (const char* png = std::getenv("PELLIX_PREVIEW_PNG"))
                dialog->grab().save(QString::fromLocal8Bit(png));
        }
        dialog->close();
    });
    EXPECT_TRUE(RunQtPrintPreview(nullptr, job));
    EXPECT_EQ(previewed, printed);
    EXPECT_EQ(m_view->Layout().scrollY, 321);
    EXPECT_EQ(m_view->Layout().printing, 0);
}

// A job that runs past the delay shows its progress over the preview, page n
// of the count, and its Cancel ends the job: the preview then holds the pages
// drawn so far. (A delay of 0 stands for a long job.)
TEST_F(PrintPreviewTest, ALongPreviewShowsItsProgressAndCancelEndsIt) {
    ViewPrintJob& printJob = m_view->PrintJob();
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
    ViewPrintJob& job = m_view->PrintJob();
    EXPECT_TRUE(RunQtPrintPreview(nullptr, job, 0));
    poll.stop();
    EXPECT_EQ(label, QStringLiteral("Previewing page 2 of %1").arg(printed));
    EXPECT_EQ(maximum, printed);
    EXPECT_EQ(previewed, 1);
    // The screen state is back after a job cut short too.
    EXPECT_EQ(m_view->Layout().scrollY, 321);
    EXPECT_EQ(m_view->Layout().printing, 0);
}

}  // namespace
