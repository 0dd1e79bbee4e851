// Documented in qt_print_job.h
#include "platform/qt/qt_print_job.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/qt/qt_device_context.h"

namespace {

// Runs the job on printer; info carries the pages asked for. Returns the
// number of pages drawn, or -1 when painting on the printer cannot start.
int RunOnPrinter(QPrinter& printer, PrintClient& client, PrintJobInfo info) {
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    QtDeviceContext dc(painter);
    int pages = RunPrintJob(client, info, dc, [&printer] { return printer.newPage(); });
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
bool RunQtPrint(QWidget* parent, PrintClient& client) {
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
    return RunOnPrinter(printer, client, info) >= 0;
}

// Documented in qt_print_job.h
bool RunQtPrintPreview(QWidget* parent, PrintClient& client) {
    PrintJobInfo info;
    if (!client.OnPreparePrinting(info)) return false;
    info.preview = true;
    QPrinter& printer = ProgramPrinter();
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                     [&client, info](QPrinter* target) { RunOnPrinter(*target, client, info); });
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
