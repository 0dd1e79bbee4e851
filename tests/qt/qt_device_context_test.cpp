// The Qt device context, offscreen: what it draws is exactly as wide as what
// it measures, text cells are opaque, the advance tables are the fonts' own
// advances, and the face rules pick the fonts they should.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWidget>

#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "qt/offscreen.h"
#include "qt/qt_child_controls.h"
#include "qt/qt_device_context.h"
#include "qt/qt_font.h"
#include "qt/qt_view_window.h"
#include "qt/screen_measuring_context.h"
#include "support/temp_folder.h"

namespace {

constexpr ColorRef kWhite = MakeRgb(255, 255, 255);
constexpr ColorRef kGrey = MakeRgb(192, 192, 192);
constexpr uint32_t kWhitePixel = 0xFFFFFFFF;
constexpr uint32_t kGreyPixel = 0xFFC0C0C0;
constexpr uint32_t kBlackPixel = 0xFF000000;

StyleFontSpec Spec(const char* face, int height, int weight = 400) {
    StyleFontSpec spec;
    spec.height = int16_t(height);
    spec.weight = int16_t(weight);
    std::strncpy(spec.faceName, face, sizeof spec.faceName - 1);
    return spec;
}

class QtLayer : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureQtApplication(); }
};

struct FaceCase {
    const char* name;
    const char* face;
    const char* expectedFamily;  // null: any
    bool fixedPitch;
};

const FaceCase kFaces[] = {
    {"TimesNewRomanFindsLiberationSerif", "Times New Roman", "Liberation Serif", false},
    {"ArialFindsLiberationSans", "Arial", "Liberation Sans", false},
    {"CourierNewIsFixed", "Courier New", "Liberation Mono", true},
    {"CourierIsFixed", "courier", nullptr, true},
    {"TerminalIsFixed", "Terminal", nullptr, true},
    {"FixedsysIsFixed", "FIXEDSYS", nullptr, true},
    {"LucidaConsoleIsFixed", "Lucida Console", nullptr, true},
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class FaceRuleTest : public QtLayer, public testing::WithParamInterface<FaceCase> {};

TEST_P(FaceRuleTest, FontconfigFindsTheFaceAndDosFixedFacesAreMonospace) {
    const FaceCase& c = GetParam();
    const QFont font = MakeQFont(Spec(c.face, -16));
    const QFontInfo info(font);
    if (c.expectedFamily) {
        EXPECT_EQ(info.family().toStdString(), c.expectedFamily);
    }
    const QFontMetrics metrics(font);
    const bool equalAdvances =
        metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
    EXPECT_EQ(equalAdvances, c.fixedPitch) << info.family().toStdString();
    EXPECT_EQ(font.styleHint() == QFont::Monospace, c.fixedPitch);
    EXPECT_EQ(IsDosFixedPitchFace(c.face), c.fixedPitch);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceRuleTest, testing::ValuesIn(kFaces),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(QtLayer, SpecMapsToPixelSizeWeightStyleAndNoKerning) {
    StyleFontSpec spec = Spec("Arial", -20, 700);
    spec.italic = 1;
    spec.underline = 1;
    const QFont font = MakeQFont(spec);
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.kerning());
    EXPECT_EQ(MakeQFont(Spec("Arial", 0)).pixelSize(), 12);
    EXPECT_EQ(MakeQFont(Spec("Arial", 0)).weight(), QFont::Normal);
    // A page's huge FONT size is capped rather than made into glyphs that
    // would exhaust memory.
    EXPECT_EQ(MakeQFont(Spec("Arial", -32768)).pixelSize(), kMaxPixelSize);
}

TEST_F(QtLayer, TheByteTableHoldsEachCharactersOwnAdvance) {
    for (const char* face : {"Times New Roman", "Courier New"}) {
        const QtDeviceFont font(Spec(face, -16), nullptr);
        const QFontMetrics& fm = font.FontMetrics();
        for (int b = 0; b < 256; ++b) {
            const char32_t c = Windows1252ToUnicode(uint8_t(b));
            const int expected = IsInvisibleControl(c) ? 0 : fm.horizontalAdvance(QChar(char16_t(c)));
            EXPECT_EQ(font.ByteAdvance(uint8_t(b)), expected) << face << " byte " << b;
        }
    }
}

TEST_F(QtLayer, MeasuringIsTheTableSumAndAgreesWithQtForPlainText) {
    OffscreenCanvas canvas(200, 50, kWhite);
    DeviceContext& dc = canvas.Context();
    auto font = dc.CreateFont(Spec("Times New Roman", -16));
    dc.SelectFont(font.get());
    const QtDeviceFont& qtFont = static_cast<const QtDeviceFont&>(*font);
    const char text[] = "Hello, world";
    int sum = 0;
    for (const char* p = text; *p; ++p) sum += qtFont.ByteAdvance(uint8_t(*p));
    EXPECT_EQ(dc.GetTextExtent(text, 12), sum);
    EXPECT_EQ(dc.GetTextExtent(text, 12), qtFont.FontMetrics().horizontalAdvance(QString::fromLatin1(text)));
}

// Draws text at x = 10 on a white canvas with grey cells and returns the canvas.
void DrawGreyCell(OffscreenCanvas& canvas, const StyleFontSpec& spec, const char* text, int count,
                  TextEncoding encoding, int* extent, int* cellHeight) {
    DeviceContext& dc = canvas.Context();
    dc.SetTextEncoding(encoding);
    auto font = dc.CreateFont(spec);
    dc.SelectFont(font.get());
    dc.SetBkColor(kGrey);
    dc.TextOut(10, 5, text, count);
    *extent = dc.GetTextExtent(text, count);
    *cellHeight = dc.GetTextMetrics().height;
    dc.SelectFont(nullptr);
}

struct CellCase {
    const char* name;
    const char* face;
    std::string text;
    TextEncoding encoding;
};

const CellCase kCells[] = {
    {"SerifLatin", "Times New Roman", "Wide MMM words, ij.", TextEncoding::Windows1252},
    {"MonoLatin", "Courier New", "fixed pitch text", TextEncoding::Windows1252},
    {"LigatureCandidates", "Times New Roman", "office fluffy fi fl", TextEncoding::Windows1252},
    {"Windows1252High", "Arial", "\x93quoted\x94 \x80 caf\xE9", TextEncoding::Windows1252},
    {"Utf8Page", "Arial", "caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9", TextEncoding::Utf8},
    {"Utf8CutSequence", "Arial", "ab\xE2\x82", TextEncoding::Utf8},
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class OpaqueCellTest : public QtLayer, public testing::WithParamInterface<CellCase> {};

// The grey cell is exactly the measured width and the cell height: inside it
// every pixel is the background or ink, and no grey lies outside it. (Ink
// may stand out of the cell where a glyph overhangs, as an italic f does.)
TEST_P(OpaqueCellTest, TheCellCoversExactlyTheMeasuredWidth) {
    const CellCase& c = GetParam();
    OffscreenCanvas canvas(400, 40, kWhite);
    int extent = 0;
    int cellHeight = 0;
    DrawGreyCell(canvas, Spec(c.face, -16), c.text.data(), int(c.text.size()), c.encoding, &extent,
                 &cellHeight);
    ASSERT_GT(extent, 0);
    ASSERT_GT(cellHeight, 0);
    int grey = 0;
    int white = 0;
    int ink = 0;
    for (int y = 5; y < 5 + cellHeight; ++y)
        for (int x = 10; x < 10 + extent; ++x) {
            const uint32_t p = canvas.Pixel(x, y);
            (p == kGreyPixel ? grey : p == kWhitePixel ? white : ink)++;
        }
    EXPECT_EQ(white, 0) << "canvas showing through the cell";
    EXPECT_GT(ink, 0);
    EXPECT_GT(grey, ink);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool inCell = x >= 10 && x < 10 + extent && y >= 5 && y < 5 + cellHeight;
            if (!inCell) {
                ASSERT_NE(canvas.Pixel(x, y), kGreyPixel) << "grey outside the cell at " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Texts, OpaqueCellTest, testing::ValuesIn(kCells),
                         [](const auto& row) { return std::string(row.param.name); });

// Drawing a text whole and drawing it in two pieces, the second at the
// measured width of the first, give the same pixels: the layout may place
// and measure a run piece by piece.
TEST_F(QtLayer, DrawingInPiecesAtMeasuredPositionsEqualsDrawingWhole) {
    const std::string text = "office WAVE Ty. fluffy";
    for (const char* face : {"Times New Roman", "Arial", "Courier New"}) {
        OffscreenCanvas whole(400, 30, kGrey);
        OffscreenCanvas pieces(400, 30, kGrey);
        auto f1 = whole.Context().CreateFont(Spec(face, -17));
        auto f2 = pieces.Context().CreateFont(Spec(face, -17));
        whole.Context().SelectFont(f1.get());
        pieces.Context().SelectFont(f2.get());
        whole.Context().SetBkColor(kGrey);
        pieces.Context().SetBkColor(kGrey);
        whole.Context().TextOut(3, 2, text.data(), int(text.size()));
        // At a blank, where the layout breaks runs: "office WAVE" | " Ty. fluffy".
        // (Inside a word, the second cell's fill would cover the overhang of
        // the glyph before it, as opaque cells do.)
        const size_t cut = 11;
        pieces.Context().TextOut(3, 2, text.data(), int(cut));
        const int x = 3 + pieces.Context().GetTextExtent(text.data(), int(cut));
        pieces.Context().TextOut(x, 2, text.data() + cut, int(text.size() - cut));
        int differing = 0;
        for (int y = 0; y < 30; ++y)
            for (int px = 0; px < 400; ++px) differing += whole.Pixel(px, y) != pieces.Pixel(px, y);
        EXPECT_EQ(differing, 0) << face;
    }
}

// Fonts keep what they draw with (raw font, glyphs) from run to run. Runs in
// two fonts drawn alternately with the same two font objects give the same
// pixels as each run drawn with a font made just for it; the texts mix bytes,
// characters past Latin-1, ones the font lacks, and ones beyond the Basic
// Multilingual Plane or a U+FEFF, which take the whole-string lookup.
TEST_F(QtLayer, FontsKeptFromRunToRunDrawLikeNewFonts) {
    struct Run {
        int font;  // 0 or 1
        TextEncoding encoding;
        std::string text;
    };
    const Run runs[] = {
        {0, TextEncoding::Windows1252, "Plain words, \x93quoted\x94 caf\xE9 \x80"},
        {1, TextEncoding::Windows1252, "Plain words, \x93quoted\x94 caf\xE9 \x80"},
        {0, TextEncoding::Utf8,
         "caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xE4\xB8\xAD \xE2\x86\x92 soft\xC2\xADhyphen"},
        {1, TextEncoding::Utf8,
         "caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xE4\xB8\xAD \xE2\x86\x92 soft\xC2\xADhyphen"},
        {0, TextEncoding::Utf8, "smile \xF0\x9F\x98\x80 and \xEF\xBB\xBF mark"},
        {1, TextEncoding::Utf8,
         "\xEF\xBB\xBF"
         "first mark"},
        {0, TextEncoding::Windows1252, "Plain words again, fewer \xE9"},
        {1, TextEncoding::Utf8, "caf\xC3\xA9 \xE2\x82\xAC again"},
    };
    // Two families whose glyph numbers differ (the Liberation faces share theirs).
    const StyleFontSpec specs[] = {Spec("Times New Roman", -16), Spec("DejaVu Sans", -19, 700)};
    OffscreenCanvas kept(600, 240, kWhite);
    OffscreenCanvas fresh(600, 240, kWhite);
    std::unique_ptr<DeviceFont> keptFonts[] = {kept.Context().CreateFont(specs[0]),
                                               kept.Context().CreateFont(specs[1])};
    int y = 2;
    for (const Run& run : runs) {
        auto once = fresh.Context().CreateFont(specs[run.font]);
        for (auto [dc, font] : {std::pair{&kept.Context(), keptFonts[run.font].get()},
                                std::pair{&fresh.Context(), once.get()}}) {
            dc->SetTextEncoding(run.encoding);
            dc->SelectFont(font);
            dc->SetBkColor(kGrey);
            dc->SetTextColor(run.font == 0 ? MakeRgb(0, 0, 128) : MakeRgb(128, 0, 0));
            dc->TextOut(4, y, run.text.data(), int(run.text.size()));
            dc->SelectFont(nullptr);
        }
        y += 28;
    }
    int differing = 0;
    for (int py = 0; py < 240; ++py)
        for (int px = 0; px < 600; ++px) differing += kept.Pixel(px, py) != fresh.Pixel(px, py);
    EXPECT_EQ(differing, 0);
}

// A window's painter begins again for each paint event, with the default
// pen, while its context lives on: the text colour set before still draws.
// A picture (the print preview records each page as one) keeps text drawn as
// text: as glyph outlines the same line takes many times the room, which made
// a hundred-page preview take seconds. Replayed, it draws what the image gets.
TEST_F(QtLayer, APictureRecordsTextAsTextAndReplaysItAsDrawn) {
    const std::string line = "The quick brown fox jumps over the lazy dog, 0123456789 times.";
    QPicture picture;
    {
        QPainter painter(&picture);
        QtDeviceContext dc(painter);
        auto font = dc.CreateFont(Spec("Times New Roman", -60));
        dc.SelectFont(font.get());
        dc.SetBkColor(kWhite);
        dc.TextOut(10, 10, line.data(), int(line.size()));
        dc.SelectFont(nullptr);
    }
    // About a hundred bytes a letter as text records; outlines of 60-pixel
    // letters run to kilobytes each.
    EXPECT_LT(picture.size(), 200u * line.size());

    QImage direct(1800, 100, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        QtDeviceContext dc(painter);
        auto font = dc.CreateFont(Spec("Times New Roman", -60));
        dc.SelectFont(font.get());
        dc.SetBkColor(kWhite);
        dc.TextOut(10, 10, line.data(), int(line.size()));
        dc.SelectFont(nullptr);
    }
    QImage replayed(1800, 100, QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter painter(&replayed);
        painter.drawPicture(0, 0, picture);
    }
    // The same letters at the same places: the inked columns agree.
    auto inkedColumns = [](const QImage& image) {
        std::string columns;
        for (int x = 0; x < image.width(); ++x) {
            bool ink = false;
            for (int y = 0; y < image.height() && !ink; ++y) ink = qGray(image.pixel(x, y)) < 128;
            columns += ink ? '#' : '.';
        }
        return columns;
    };
    EXPECT_EQ(inkedColumns(replayed), inkedColumns(direct));
}

// Runs of every kind recorded into a picture and replayed draw the pixels
// the same runs draw straight onto an image: runs the picture keeps as one
// string (plain words, underlined links) and runs it must keep character by
// character (ligature pairs, soft hyphens and control bytes inside the run). The plain runs take a few
// records, not one a character.
struct PictureRunCase {
    const char* name;
    const char* text;
    TextEncoding encoding;
    bool underline;
    size_t mostBytes;  // the picture's size at most; 0: no bound
};

void PrintTo(const PictureRunCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

const PictureRunCase kPictureRuns[] = {
    {"PlainSentence", "The quick brown fox jumps over the lazy dog, 0123456789 times. ",
     TextEncoding::Windows1252, false, 1100},
    {"UnderlinedLink", "Back to the top of the page", TextEncoding::Windows1252, true, 1100},
    {"LigaturePairs", "office affluent fjord waffle", TextEncoding::Windows1252, false, 0},
    {"SoftHyphenAndControls", "hy\xADphen\x01ated\x7F words", TextEncoding::Windows1252, false, 0},
    {"Utf8Accents", "caf\xC3\xA9 na\xC3\xAFve r\xC3\xA9sum\xC3\xA9", TextEncoding::Utf8, false, 1100},
};

class PictureRunTest : public QtLayer, public testing::WithParamInterface<PictureRunCase> {};

// Returns the font's ascent.
int DrawPictureRun(QPainter& painter, const PictureRunCase& c) {
    QtDeviceContext dc(painter);
    dc.SetTextEncoding(c.encoding);
    StyleFontSpec spec = Spec("Times New Roman", -40);
    spec.underline = c.underline ? 1 : 0;
    auto font = dc.CreateFont(spec);
    dc.SelectFont(font.get());
    dc.SetBkColor(kWhite);
    dc.TextOut(10, 10, c.text, int(std::strlen(c.text)));
    const int ascent = dc.GetTextMetrics().ascent;
    dc.SelectFont(nullptr);
    return ascent;
}

TEST_P(PictureRunTest, ReplayedPictureDrawsWhatTheImageGets) {
    const PictureRunCase& c = GetParam();
    QPicture picture;
    {
        QPainter painter(&picture);
        DrawPictureRun(painter, c);
    }
    if (c.mostBytes) {
        EXPECT_LE(picture.size(), c.mostBytes);
    }
    int ascent = 0;
    QImage direct(1400, 70, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        ascent = DrawPictureRun(painter, c);
    }
    QImage replayed(direct.size(), QImage::Format_RGB32);
    replayed.fill(Qt::white);
    {
        QPainter painter(&replayed);
        painter.drawPicture(0, 0, picture);
    }
    // Above the baseline: the glyphs' bodies, where a glyph out of place
    // shows (the underline below is drawn each its own way).
    int differing = 0;
    for (int y = 0; y < 10 + ascent; ++y)
        for (int x = 0; x < direct.width(); ++x)
            differing += (qGray(direct.pixel(x, y)) < 128) != (qGray(replayed.pixel(x, y)) < 128);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, PictureRunTest, testing::ValuesIn(kPictureRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// A run drawn again with the same font, colours and bytes is copied from the
// picture kept of it: the copies must be the pixels the first drawing made,
// wherever the run lands, for runs that can be kept (plain, underlined, UTF-8,
// controls and a soft hyphen) and those whose ink leaves their cell (a large
// italic, a taller character of the fallback font), under a whole-pixel
// translation and a fractional one (which draws every run anew).
struct RepeatedRunCase {
    const char* name;
    const char* text;  // unlike any other test's, so that this test sees its first drawing
    TextEncoding encoding;
    bool italic;
    bool underline;
    int height;
    QPointF shift;
};

void PrintTo(const RepeatedRunCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

const RepeatedRunCase kRepeatedRuns[] = {
    {"Plain", "Repeated plain words of a line", TextEncoding::Windows1252, false, false, -16, {0, 0}},
    {"Underlined", "A repeated link here", TextEncoding::Windows1252, false, true, -16, {0, 0}},
    {"Utf8Accents",
     "r\xC3\xA9p\xC3\xA9t\xC3\xA9 na\xC3\xAFve",
     TextEncoding::Utf8,
     false,
     false,
     -20,
     {0, 0}},
    {"FallbackCharacter", "snow \xE2\x98\x83 man", TextEncoding::Utf8, false, false, -20, {0, 0}},
    {"ControlsAndSoftHyphen",
     "re\xADpeat\x01"
     "ed\x7F",
     TextEncoding::Windows1252,
     false,
     false,
     -16,
     {0, 0}},
    {"OverhangingItalic", "ffff repeated italic fff", TextEncoding::Windows1252, true, false, -48, {0, 0}},
    {"WholePixelShift", "Repeated under a move", TextEncoding::Windows1252, false, false, -16, {3, 5}},
    {"FractionalShift",
     "Repeated under half a pixel",
     TextEncoding::Windows1252,
     false,
     false,
     -16,
     {0.5, 0}},
};

class RepeatedRunTest : public QtLayer, public testing::WithParamInterface<RepeatedRunCase> {};

TEST_P(RepeatedRunTest, RunsDrawnAgainGiveThePixelsOfTheFirstDrawing) {
    const RepeatedRunCase& c = GetParam();
    StyleFontSpec spec = Spec("Times New Roman", c.height);
    spec.italic = c.italic ? 1 : 0;
    spec.underline = c.underline ? 1 : 0;
    const int count = int(std::strlen(c.text));
    constexpr int kBand = 100;
    auto draw = [&](QImage& image, std::initializer_list<int> tops) {
        QPainter painter(&image);
        painter.translate(c.shift);
        QtDeviceContext dc(painter);
        dc.SetTextEncoding(c.encoding);
        auto font = dc.CreateFont(spec);
        dc.SelectFont(font.get());
        dc.SetBkColor(kWhite);
        dc.SetTextColor(MakeRgb(0, 0, 160));
        for (const int top : tops) dc.TextOut(30, top + 20, c.text, count);
        dc.SelectFont(nullptr);
    };
    QImage first(900, kBand, QImage::Format_RGB32);
    first.fill(QColor(192, 192, 192));
    draw(first, {0});
    QImage again(900, 3 * kBand, QImage::Format_RGB32);
    again.fill(QColor(192, 192, 192));
    draw(again, {0, kBand, 2 * kBand});
    for (int band = 0; band < 3; ++band)
        EXPECT_EQ(again.copy(0, band * kBand, first.width(), kBand), first) << "drawing " << band + 2;
}

INSTANTIATE_TEST_SUITE_P(Runs, RepeatedRunTest, testing::ValuesIn(kRepeatedRuns),
                         [](const auto& row) { return std::string(row.param.name); });

// A run of blanks paints its cell in the background colour set for it, and
// nothing else, unless its font draws a line across it. Each row draws the
// run three times with the backgrounds white, green, white (the colour
// taken again after another), each twice (once noted, then from a kept
// picture where pictures are kept).
TEST_F(QtLayer, BlankRunsPaintTheirCellAndTheirFontsLinesOnly) {
    struct BlankCase {
        const char* name;
        bool underline;
        bool strikeOut;
    };
    const BlankCase cases[] = {
        {"plain", false, false}, {"underlined", true, false}, {"struck out", false, true}};
    const ColorRef backgrounds[] = {kWhite, MakeRgb(0, 128, 0), kWhite};
    const ColorRef ink = MakeRgb(200, 0, 0);
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(400, 60, QImage::Format_RGB32);
        image.fill(QColor(192, 192, 192));
        QPainter painter(&image);
        QtDeviceContext dc(painter);
        StyleFontSpec spec = Spec("Arial", -16);
        spec.underline = c.underline ? 1 : 0;
        spec.strikeOut = c.strikeOut ? 1 : 0;
        auto font = dc.CreateFont(spec);
        dc.SelectFont(font.get());
        dc.SetTextColor(ink);
        const int width = dc.GetTextExtent("   ", 3);
        const int height = dc.GetTextMetrics().height;
        ASSERT_GT(width, 0);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 3; ++i) {
                dc.SetBkColor(backgrounds[i]);
                dc.TextOut(10 + 100 * i, 10, "   ", 3);
            }
        dc.SelectFont(nullptr);
        painter.end();
        for (int i = 0; i < 3; ++i) {
            const QRgb background =
                QColor(RedOf(backgrounds[i]), GreenOf(backgrounds[i]), BlueOf(backgrounds[i])).rgb();
            int inked = 0;
            for (int y = 10; y < 10 + height; ++y)
                for (int x = 10 + 100 * i; x < 10 + 100 * i + width; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (p == QColor(200, 0, 0).rgb()) {
                        ++inked;
                        continue;
                    }
                    ASSERT_EQ(p, background) << "run " << i << " at " << x << "," << y;
                }
            // A line across the blanks is at least a row of the cell's width.
            if (c.underline || c.strikeOut)
                EXPECT_GE(inked, width) << "run " << i;
            else
                EXPECT_EQ(inked, 0) << "run " << i;
        }
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool inCell =
                    y >= 10 && y < 10 + height && (x - 10) % 100 < width && x >= 10 && x < 310;
                if (!inCell) {
                    ASSERT_EQ(image.pixel(x, y), kGreyPixel) << "outside the cells at " << x << "," << y;
                }
            }
    }
}

TEST_F(QtLayer, TextColourHoldsAcrossPainterRestarts) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    auto font = dc.CreateFont(Spec("Arial", -20, 700));
    dc.SelectFont(font.get());
    dc.SetTextColor(MakeRgb(255, 0, 0));
    dc.TextOut(2, 2, "MMM", 3);
    dc.MoveTo(0, 30);
    dc.LineTo(200, 30);  // a line in the black pen between two runs
    painter.end();
    painter.begin(&image);
    dc.TextOut(100, 2, "MMM", 3);
    painter.end();
    int redLeft = 0;
    int redRight = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixel(x, y) == 0xFFFF0000u) ++(x < 100 ? redLeft : redRight);
    EXPECT_GT(redLeft, 0);
    EXPECT_EQ(redRight, redLeft);
    dc.SelectFont(nullptr);
}

TEST_F(QtLayer, Utf8PagesMeasureCharactersNotBytes) {
    OffscreenCanvas canvas(10, 10, kWhite);
    DeviceContext& dc = canvas.Context();
    auto font = dc.CreateFont(Spec("Arial", -16));
    dc.SelectFont(font.get());
    const int latin1 = dc.GetTextExtent("\xE9", 1);
    dc.SetTextEncoding(TextEncoding::Utf8);
    EXPECT_EQ(dc.GetTextExtent("\xC3\xA9", 2), latin1);
    // A run cut inside a character measures its bytes as replacement
    // characters, and draws them the same way.
    const int replacement = static_cast<const QtDeviceFont&>(*font).CharacterAdvance(kReplacementCharacter);
    EXPECT_EQ(dc.GetTextExtent("\xC3", 1), replacement);
    EXPECT_EQ(dc.GetTextExtent("a\xE2\x82", 3), dc.GetTextExtent("a", 1) + 2 * replacement);
    // Windows-1252 pages read the same bytes one character each.
    dc.SetTextEncoding(TextEncoding::Windows1252);
    EXPECT_EQ(dc.GetTextExtent("\xC3\xA9", 2), dc.GetTextExtent("\xC3", 1) + dc.GetTextExtent("\xA9", 1));
    EXPECT_NE(dc.GetTextExtent("\xC3\xA9", 2), latin1);
}

TEST_F(QtLayer, ControlBytesHaveNoWidthAndDrawNothing) {
    OffscreenCanvas canvas(50, 30, kWhite);
    DeviceContext& dc = canvas.Context();
    EXPECT_EQ(dc.GetTextExtent("\t\x01\x7F\x81", 4), 0);
    dc.TextOut(5, 5, "\t\x01", 2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(canvas.Pixel(x, y), kWhitePixel);
}

// An underlined run (a link) gets its underline under its own glyphs, across
// exactly its measured width, and nothing below its cell. A window's painter
// is offset from the device it paints on, so a translated painter and a child
// window painted through its parent are checked beside the plain painter.
enum class PainterKind { Plain, Translated, ChildWindow };

struct UnderlineCase {
    const char* name;
    PainterKind kind;
    int dx;  // where the context's origin lands in the image
    int dy;
};

const UnderlineCase kUnderlines[] = {
    {"PlainPainter", PainterKind::Plain, 0, 0},
    {"TranslatedPainter", PainterKind::Translated, 40, 30},
    {"ChildWindowOfAFrame", PainterKind::ChildWindow, 20, 64},
};

const std::string kLinkText = "Back to the top";

struct DrawnRun {
    int width = 0;
    TextMetrics metrics{};
};

DrawnRun DrawUnderlinedRun(QPainter& painter) {
    QtDeviceContext dc(painter);
    StyleFontSpec spec = Spec("Times New Roman", -16);
    spec.underline = 1;
    auto font = dc.CreateFont(spec);
    dc.SelectFont(font.get());
    dc.SetBkColor(kGrey);
    dc.SetTextColor(MakeRgb(0, 0, 255));
    dc.TextOut(10, 20, kLinkText.data(), int(kLinkText.size()));
    DrawnRun run{dc.GetTextExtent(kLinkText.data(), int(kLinkText.size())), dc.GetTextMetrics()};
    dc.SelectFont(nullptr);
    return run;
}

class UnderlinedChild : public QWidget {
public:
    using QWidget::QWidget;
    DrawnRun drawn;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(192, 192, 192));
        drawn = DrawUnderlinedRun(painter);
    }
};

void PrintTo(const UnderlineCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class UnderlineTest : public QtLayer, public testing::WithParamInterface<UnderlineCase> {};

TEST_P(UnderlineTest, UnderlineLiesUnderTheMeasuredTextOnly) {
    const UnderlineCase& c = GetParam();
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(QColor(192, 192, 192));
    DrawnRun run;
    if (c.kind == PainterKind::ChildWindow) {
        QWidget frame;
        frame.resize(image.size());
        frame.setAutoFillBackground(false);
        UnderlinedChild child(&frame);
        child.setGeometry(c.dx, c.dy, 360, 200);
        frame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        run = child.drawn;
    } else {
        QPainter painter(&image);
        painter.translate(c.dx, c.dy);
        run = DrawUnderlinedRun(painter);
    }
    const int left = c.dx + 10;
    const int top = c.dy + 20;
    ASSERT_GT(run.width, 0);
    ASSERT_LT(left + run.width, image.width());
    auto painted = [&](int x, int y) { return image.pixel(x, y) != 0xFFC0C0C0u; };
    // A row under the baseline, inside the cell, is painted from end to end.
    bool underlined = false;
    for (int y = top + run.metrics.ascent; y < top + run.metrics.height && !underlined; ++y) {
        bool whole = true;
        for (int x = left; x < left + run.width && whole; ++x) whole = painted(x, y);
        underlined = whole;
    }
    EXPECT_TRUE(underlined);
    for (int y = top + run.metrics.height; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_FALSE(painted(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Painters, UnderlineTest, testing::ValuesIn(kUnderlines),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(QtLayer, LinesLeaveOutTheirEndPointAndUseTheChosenPen) {
    OffscreenCanvas canvas(40, 20, kGrey);
    DeviceContext& dc = canvas.Context();
    dc.MoveTo(10, 5);
    dc.LineTo(20, 5);
    dc.SetROP2(PenMode::White);
    dc.MoveTo(10, 8);
    dc.LineTo(10, 12);
    EXPECT_EQ(canvas.Pixel(9, 5), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(10, 5), kBlackPixel);
    EXPECT_EQ(canvas.Pixel(19, 5), kBlackPixel);
    EXPECT_EQ(canvas.Pixel(20, 5), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(10, 8), kWhitePixel);
    EXPECT_EQ(canvas.Pixel(10, 11), kWhitePixel);
    EXPECT_EQ(canvas.Pixel(10, 12), kGreyPixel);
}

TEST_F(QtLayer, FillsCoverTheirRectangleOnlyAndNothingWhileDrawingIsOff) {
    OffscreenCanvas canvas(30, 20, kGrey);
    DeviceContext& dc = canvas.Context();
    dc.FillRect(4, 5, 10, 3, MakeRgb(255, 0, 0));
    dc.FillRect(20, 5, 0, 3, MakeRgb(0, 0, 255));  // empty: nothing
    dc.SetDrawingEnabled(false);
    dc.FillRect(20, 10, 5, 5, MakeRgb(0, 0, 255));
    dc.SetDrawingEnabled(true);
    EXPECT_EQ(canvas.Pixel(4, 5), 0xFFFF0000u);
    EXPECT_EQ(canvas.Pixel(13, 7), 0xFFFF0000u);
    EXPECT_EQ(canvas.Pixel(14, 7), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(4, 8), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(3, 5), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(20, 5), kGreyPixel);
    EXPECT_EQ(canvas.Pixel(22, 12), kGreyPixel);
}

TEST_F(QtLayer, BitmapsCopyTheirSourceRectangle) {
    OffscreenCanvas canvas(20, 20, kWhite);
    DeviceContext& dc = canvas.Context();
    const uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF000000};  // 2 x 2
    auto bitmap = dc.CreateBitmap(2, 2, pixels);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 2);
    dc.DrawBitmap(*bitmap, 1, 0, 5, 6, 1, 2);  // the right column
    EXPECT_EQ(canvas.Pixel(5, 6), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(5, 7), 0xFF000000u);
    EXPECT_EQ(canvas.Pixel(6, 6), kWhitePixel);
    EXPECT_EQ(dc.CreateBitmap(0, 2, pixels), nullptr);
}

TEST_F(QtLayer, CanvasCapsAndPng) {
    OffscreenCanvas canvas(123, 45, kGrey);
    EXPECT_EQ(canvas.Context().GetDeviceCaps(DeviceCap::LogPixelsY), 96);
    EXPECT_EQ(canvas.Context().GetDeviceCaps(DeviceCap::HorzRes), 123);
    EXPECT_EQ(canvas.Context().GetDeviceCaps(DeviceCap::VertRes), 45);
    const test_support::TempFolder folder("pellix-platform");
    ASSERT_TRUE(folder.Made());
    const std::filesystem::path& dir = folder.Path();
    const std::string png = (dir / "canvas.png").string();
    ASSERT_TRUE(canvas.SavePng(png));
    QImage read(QString::fromStdString(png));
    EXPECT_EQ(read.width(), 123);
    EXPECT_EQ(read.pixel(3, 3), kGreyPixel);
    EXPECT_FALSE(canvas.SavePng((dir / "missing" / "x.png").string()));
}

TEST_F(QtLayer, TheScreenMeasuringContextMeasuresLikeTheCanvasAndRecordsLikeHeadless) {
    ScreenMeasuringContext screen;
    OffscreenCanvas canvas(10, 10, kWhite);
    const StyleFontSpec spec = Spec("Times New Roman", -16, 700);
    auto screenFont = screen.CreateFont(spec);
    auto canvasFont = canvas.Context().CreateFont(spec);
    screen.SelectFont(screenFont.get());
    canvas.Context().SelectFont(canvasFont.get());
    const char text[] = "Measured alike";
    EXPECT_EQ(screen.GetTextExtent(text, 14), canvas.Context().GetTextExtent(text, 14));
    EXPECT_EQ(screen.GetTextMetrics().height, canvas.Context().GetTextMetrics().height);
    EXPECT_NE(screen.GetTextMetrics().height, HeadlessDeviceContext::FixedMetrics(spec).height + 1000);
    screen.TextOut(12, 12, text, 14);
    EXPECT_EQ(screen.Log(), "TEXT x=12 y=12 h=-16 w=700 i=0 u=0 #000000 \"Measured alike\"\n");
    screen.SelectFont(nullptr);
    EXPECT_GT(screen.GetTextExtent("x", 1), 0);
}

TEST_F(QtLayer, ViewWindowKeepsScrollBarsWithoutEmittingTheirSignals) {
    QWidget client;
    client.resize(300, 200);
    QScrollBar vertical(Qt::Vertical);
    QtViewWindow view(client, &vertical, nullptr);
    QSignalSpy moved(&vertical, &QScrollBar::valueChanged);
    EXPECT_EQ(vertical.maximum(), 100);
    view.SetScrollPos(ScrollBar::Vertical, 40, true);
    EXPECT_EQ(vertical.value(), 40);
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Vertical), 40);
    EXPECT_EQ(moved.count(), 0);
    view.SetScrollRange(ScrollBar::Horizontal, 0, 30, false);
    view.SetScrollPos(ScrollBar::Horizontal, 50, false);
    EXPECT_EQ(view.GetScrollPos(ScrollBar::Horizontal), 30);
    EXPECT_EQ(view.ClientRect(), (ViewRect{0, 0, 300, 200}));
    view.SetCursor(ViewCursor::Link);
    EXPECT_EQ(client.cursor().hotSpot(), QPoint(9, 8));
    view.SetCursor(ViewCursor::Arrow);
    EXPECT_EQ(client.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(QtLayer, ChildControlsAreFoundByIdAndMoveWithTheirParent) {
    QWidget client;
    client.resize(300, 200);
    QtChildControls controls(client);
    auto* edit = new QWidget;
    ASSERT_TRUE(controls.Add(10000, edit));
    EXPECT_EQ(edit->parentWidget(), &client);
    EXPECT_FALSE(controls.Add(10000, new QWidget(&client)));
    EXPECT_TRUE(controls.Move(10000, 12, 40, 150, 24));
    EXPECT_EQ(edit->geometry(), QRect(12, 40, 150, 24));
    EXPECT_TRUE(controls.Hide(10000));
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(controls.Show(10000));
    EXPECT_FALSE(edit->isHidden());
    EXPECT_FALSE(controls.Move(10080, 0, 0, 1, 1));
    EXPECT_TRUE(controls.Remove(10000));
    EXPECT_FALSE(controls.Exists(10000));
}

}  // namespace
