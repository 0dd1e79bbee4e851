// Documented in qt_print_job.h
#include "qt/qt_print_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

#include "qt/qt_device_context.h"

namespace {

// How far a job has come, in a progress dialog over parent that appears only
// once the job has run for delayMs: a short job shows nothing. The dialog's
// Cancel abandons the job after the page being drawn.
class PrintProgress {
public:
    PrintProgress(QWidget* parent, bool preview, int delayMs)
        : m_parent(parent), m_preview(preview), m_delayMs(delayMs) {
        m_clock.start();
    }

    // Before page `page` of a job whose maximum page is maxPage (an estimate
    // or the marker until the count is known); false when the user cancelled.
    bool BeforePage(int page, int maxPage) {
        if (m_delayMs < 0) return true;
        if (!m_dialog) {
            if (m_clock.elapsed() < m_delayMs) return true;
            m_dialog = std::make_unique<QProgressDialog>(m_parent);
            m_dialog->setObjectName(QStringLiteral("printProgress"));
            m_dialog->setWindowTitle(m_preview ? QStringLiteral("Print Preview") : QStringLiteral("Print"));
            m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
            m_dialog->setWindowModality(Qt::WindowModal);
            m_dialog->setMinimumDuration(0);
            m_dialog->setAutoClose(false);
            m_dialog->setAutoReset(false);
        }
        if (m_dialog->wasCanceled()) return false;
        // The page count is known after the first page; before that, and once
        // the marker ends the job, the page itself is the most there is.
        const int count = maxPage == kPrintJobLastPageMarker ? page : std::max(page, maxPage);
        m_dialog->setMaximum(count);
        m_dialog->setLabelText(QStringLiteral("%1 page %2 of %3")
                                   .arg(m_preview ? QStringLiteral("Previewing") : QStringLiteral("Printing"))
                                   .arg(page)
                                   .arg(count));
        m_dialog->setValue(page - 1);
        // A window-modal dialog lets the events through in setValue; this
        // makes sure the dialog is drawn and its button heard either way.
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }

private:
    QWidget* m_parent;
    bool m_preview;
    int m_delayMs;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

// Runs the job on printer; info carries the pages asked for. Returns the
// number of pages drawn, or -1 when painting on the printer cannot start.
// With a progress, each page after the first is announced to it first, and
// a cancel there ends the job.
int RunOnPrinter(QPrinter& printer, PrintClient& client, PrintJobInfo info,
                 PrintProgress* progress = nullptr) {
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    QtDeviceContext dc(painter);
    int pages = RunPrintJob(client, info, dc, [&printer, &info, progress] {
        if (progress && !progress->BeforePage(info.currentPage, info.maxPage)) return false;
        return printer.newPage();
    });
    painter.end();
    return pages;
}

// The printer of Print, Print Preview and Print Setup: one for the whole
// run, as the framework keeps one, so that the setup carries over to the
// jobs. The PDF file of pellix-tool gets a printer of its own. It is never
// deleted: a printer must not outlive the application object, and this one
// lives as long as the process.
QPrinter& ProgramPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

}  // namespace

// Documented in qt_print_job.h
bool RunQtPrintSetup(QWidget* parent) {
    QPageSetupDialog dialog(&ProgramPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}

// Documented in qt_print_job.h
bool RunQtPrint(QWidget* parent, PrintClient& client, int progressDelayMs) {
    PrintJobInfo info;
    if (!client.OnPreparePrinting(info)) return false;
    QPrinter& printer = ProgramPrinter();
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(info.minPage, info.maxPage);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        info.fromPage = printer.fromPage();
        info.toPage = printer.toPage() >= printer.fromPage() ? printer.toPage() : printer.fromPage();
    }
    PrintProgress progress(parent, false, progressDelayMs);
    return RunOnPrinter(printer, client, info, &progress) >= 0;
}

// Documented in qt_print_job.h
bool RunQtPrintPreview(QWidget* parent, PrintClient& client, int progressDelayMs) {
    PrintJobInfo info;
    if (!client.OnPreparePrinting(info)) return false;
    info.preview = true;
    QPrinter& printer = ProgramPrinter();
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&client, info, &dialog, progressDelayMs](QPrinter* target) {
                         // Over the preview window, which is up (empty) while its pages are drawn.
                         PrintProgress progress(&dialog, true, progressDelayMs);
                         RunOnPrinter(*target, client, info, &progress);
                     });
    dialog.exec();
    return true;
}

// Documented in qt_print_job.h
int RunQtPrintToPdf(const std::string& path, PrintClient& client, int resolution) {
    PrintJobInfo info;
    if (!client.OnPreparePrinting(info)) return -1;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFile::decodeName(path.c_str()));
    printer.setResolution(resolution);
    // A quarter inch of unprintable edge, as on an office printer; the page
    // layout adds its own margins inside the printable area.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    return RunOnPrinter(printer, client, info);
}
