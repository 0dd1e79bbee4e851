// The print job on Qt's printers: Print (QPrintDialog, then the job on the
// chosen printer, with the page range the user asked for), Print Preview
// (QPrintPreviewDialog, which draws the pages through the same job) and a PDF
// file written without a dialog (pellix-tool print). Every one runs the
// platform's job loop (platform/print_job.h) with a Qt device context on the
// printer, so the preview shows exactly the pages that are printed.
#pragma once

#include <string>

#include "platform/print_job.h"

class QWidget;

// A print or preview job that runs longer than this shows a progress dialog
// (page n of the count, with Cancel, which ends the job after that page).
inline constexpr int kPrintProgressDelayMs = 500;

// Print Setup: the page setup dialog over parent on the program's printer,
// the one printer that Print and Print Preview use, so the paper and
// orientation chosen here are those of the next job. Returns false when the
// user cancelled.
bool RunQtPrintSetup(QWidget* parent);

// Print: the client's OnPreparePrinting, then the Print dialog over parent
// (pages 1 to the estimate; a range may be chosen), then the job. Returns
// false when the preparation or the dialog was cancelled or the printer
// could not be started. progressDelayMs: see kPrintProgressDelayMs (0 shows
// the progress from the second page on, -1 never).
bool RunQtPrint(QWidget* parent, PrintClient& client, int progressDelayMs = kPrintProgressDelayMs);

// Print Preview: the client's OnPreparePrinting, then the preview dialog over
// parent, which runs a whole job each time it draws its pages. Returns when
// the dialog is closed; false when the preparation was cancelled. Drawing
// the pages shows a progress over the preview as Print does.
bool RunQtPrintPreview(QWidget* parent, PrintClient& client, int progressDelayMs = kPrintProgressDelayMs);

// The job onto a PDF file at path, US Letter pages at resolution dots per
// inch, without a dialog. Returns the number of pages written, or -1 when
// the file cannot be written.
int RunQtPrintToPdf(const std::string& path, PrintClient& client, int resolution = 300);
