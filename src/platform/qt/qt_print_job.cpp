// Documented in qt_print_job.h
#include "platform/qt/qt_print_job.h"

#include <QFile>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRawFont>

#include <unordered_map>
#include <vector>

#include "platform/qt/qt_device_context.h"

namespace {

// The printer's context: as the Qt device context, but a text run is drawn
// as one glyph run with each glyph at the position the advance tables give,
// instead of one text item per character. The positions are the same; a
// printer (a PDF file above all) gets one text object per run, which makes
// printing several times faster. Characters the font has no glyph for are
// drawn one by one as the screen context draws them (through the fallback
// fonts).
class QtPrinterContext final : public QtDeviceContext {
public:
    explicit QtPrinterContext(QPainter& painter) : QtDeviceContext(painter), m_painter(painter) {}

    void SetTextColor(ColorRef colour) override {
        QtDeviceContext::SetTextColor(colour);
        m_textColour = QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
    }
    void SetBkColor(ColorRef colour) override {
        QtDeviceContext::SetBkColor(colour);
        m_background = QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
    }
    void SetTextEncoding(TextEncoding encoding) override {
        QtDeviceContext::SetTextEncoding(encoding);
        m_encoding = encoding;
    }

    void TextOut(int x, int y, const char* text, int count) override {
        if (text == nullptr || count <= 0) return;
        const QtDeviceFont& font = SelectedFont();
        const QRawFont& raw = RawFontOf(font);
        if (!raw.isValid()) {
            QtDeviceContext::TextOut(x, y, text, count);
            return;
        }
        const TextMetrics metrics = font.Metrics();
        const int width = font.Measure(text, count, m_encoding);
        m_painter.fillRect(QRect(x, y, width, metrics.height), m_background);
        m_painter.setFont(font.Font());
        m_painter.setPen(m_textColour);
        const int baseline = y + metrics.ascent;

        m_characters.clear();
        m_offsets.clear();
        font.ForEachCharacter(text, count, m_encoding, [&](char32_t character, int offset, int) {
            if (IsInvisibleControl(character)) return;
            // A soft hyphen is shown, as the page bytes are drawn as they stand.
            if (character == U'\u00AD') character = U'-';
            m_characters.push_back(character);
            m_offsets.push_back(offset);
        });
        if (m_characters.empty()) return;
        const QString string = QString::fromUcs4(m_characters.data(), qsizetype(m_characters.size()));
        QList<quint32> indexes = raw.glyphIndexesForString(string);
        // One glyph per character: a string with surrogate pairs gives more
        // indexes than characters, and is then drawn character by character.
        if (indexes.size() != qsizetype(m_characters.size())) {
            QtDeviceContext::TextOut(x, y, text, count);
            return;
        }
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(indexes.size());
        positions.reserve(indexes.size());
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const char32_t character = m_characters[size_t(i)];
            const int offset = m_offsets[size_t(i)];
            if (indexes[i] == 0 && character != U' ') {
                // Not in this font: the fallback font draws it, alone.
                m_painter.drawText(QPoint(x + offset, baseline), QString::fromUcs4(&character, 1));
                continue;
            }
            glyphs.push_back(indexes[i]);
            positions.push_back(QPointF(offset, 0));
        }
        if (glyphs.isEmpty()) return;
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(font.Font().underline());
        run.setStrikeOut(font.Font().strikeOut());
        m_painter.drawGlyphRun(QPointF(x, baseline), run);
    }

private:
    // The raw font of a device font, made once per font.
    const QRawFont& RawFontOf(const QtDeviceFont& font) {
        auto found = m_rawFonts.find(&font);
        if (found != m_rawFonts.end() && found->second.font == font.Font()) return found->second.raw;
        RawEntry entry{font.Font(), QRawFont::fromFont(font.Font())};
        return (m_rawFonts[&font] = std::move(entry)).raw;
    }

    struct RawEntry {
        QFont font;  // the font the raw font was made from (a freed font's address may come back)
        QRawFont raw;
    };

    QPainter& m_painter;
    QColor m_textColour{0, 0, 0};
    QColor m_background{255, 255, 255};
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::unordered_map<const QtDeviceFont*, RawEntry> m_rawFonts;
    std::vector<char32_t> m_characters;
    std::vector<int> m_offsets;
};

// Runs the job on printer; info carries the pages asked for. Returns the
// number of pages drawn, or -1 when painting on the printer cannot start.
int RunOnPrinter(QPrinter& printer, PrintClient& client, PrintJobInfo info) {
    QPainter painter;
    if (!painter.begin(&printer)) return -1;
    QtPrinterContext dc(painter);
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
