// Real pages in the real program on the offscreen Qt platform: one page in
// fifty of each documentation package (the order of real_pages.h) is opened
// with File Open in the program's main window, its pictures loaded by the
// picture pass the open posts, and scrolled to its bottom by the thumb of the
// scroll bar, its arrow, and the page and arrow keys. After every scroll what
// the window shows (the window's backing store, where the scroll moved the
// old contents and the repaint filled in the uncovered band) must be, pixel
// for pixel, what a full pass at the same place paints. Then the page is
// printed with Print (its dialog answered with a PDF file) and saved with
// Save as ASCII. Each page has a time budget; a package whose pages are
// absent skips with a message.
//
// PELLIX_REALPAGES_PICTURES=DIR keeps the two pictures of a difference there.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/main_frame.h"
#include "doc/url.h"
#include "gui/frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "headless/recording_sound_player.h"
#include "platform/app_dialogs.h"
#include "platform/font_chooser.h"
#include "qt/view/qt_page_view.h"
#include "realpages/real_pages.h"
#include "view/page_view.h"
#include "view/picture_pass.h"

namespace {

using namespace gui_test;

#ifdef PELLIX_REALPAGES_SUBSET
constexpr bool kSubset = true;
#else
constexpr bool kSubset = false;
#endif

// One page in this many of each package is taken.
constexpr std::size_t kEvery = 50;
// Places on the way down the page: the thumb goes to each in turn.
constexpr int kThumbStops = 40;
// Milliseconds one page may take from its open to its saved text.
#ifdef PELLIX_SANITIZE_BUDGET
constexpr qint64 kPageBudgetMs = 240000;
#else
constexpr qint64 kPageBudgetMs = 60000;
#endif

// Runs the event queue until nothing is left to do (posted commands, the
// picture pass, paints).
void Settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

// The open dialog answers with the page of the test.
class AnsweringDialogs final : public AppDialogs {
public:
    std::optional<std::string> AskOpenFileName(const OpenFileRequest&) override { return answer; }
    void RunAboutDialog() override {}
    void RunHotListDialog(HotListLogic&) override {}
    void RunPrintSetupDialog() override {}
    std::optional<std::string> answer;
};

class NoFonts final : public FontChooser {
public:
    std::optional<ChosenFont> ChooseFont(const StyleFontSpec&, int16_t, int) override { return std::nullopt; }
};

// Counts the paints of a widget that covered less than all of it.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override {
        if (m_widget) m_widget->removeEventFilter(this);
    }
    int partial = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            if (r.height() < m_widget->height()) ++partial;
        }
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

struct Shard {
    const char* name;
    const char* package;
    int index;  // this shard takes the chosen pages whose rank % count == index
    int count;
};

void PrintTo(const Shard& shard, std::ostream* out) {
    *out << shard.name;
}

class ProgramPages : public ProgramDirTest, public testing::WithParamInterface<Shard> {
protected:
    void TearDown() override {
        m_counter.reset();
        pages.reset();
        ProgramDirTest::TearDown();
    }

    // The program with the real template and Qt page views, as main() makes
    // it, in an 800 x 600 main window.
    bool StartProgram() {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        app->SetPlatformServices(sounds, dialogs, fonts, {});
        const bool started = app->InitInstance(std::nullopt);
        if (Window()) {
            Window()->resize(800, 600);
            Window()->show();
        }
        Settle();
        return started;
    }

    PageView* View() const { return pages ? pages->ViewOf(pages->Shown().document) : nullptr; }
    QtPageView* Widget() const {
        QMdiArea* mdi = Window()->MdiArea();
        QMdiSubWindow* child = mdi->activeSubWindow();
        if (!child && !mdi->subWindowList().isEmpty()) child = mdi->subWindowList().last();
        return child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
    }

    void Command(uint16_t id) {
        QAction* action = Window()->CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        Window()->RefreshCommandStates();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        Settle();
    }

    // What the window shows of the page: its client area as the backing
    // store of the main window holds it.
    QImage Shown() const {
        QWidget* client = Widget()->Client();
        QWidget* top = client->window();
        const QPoint at = client->mapTo(top, QPoint(0, 0));
        QScreen* screen = top->screen();
        return screen->grabWindow(top->winId(), at.x(), at.y(), client->width(), client->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // After a scroll: what the window shows must be what a full pass at the
    // same place paints. A horizontal rule is drawn between the margins of
    // the window whatever the sideways scroll, so after a sideways scroll the
    // window shows it where the scroll moved it: sideways, the rows of the
    // rules (a black row across the margins, a white one two rows below) are
    // left out.
    void ExpectShownIsFullPass(const std::string& page, const char* move, bool sideways = false) {
        Settle();
        PageView& view = *View();
        const int32_t y = view.Layout().scrollY;
        const int x = view.Layout().scrollX;
        QImage scrolled = Shown();
        view.Layout().relayoutPending = true;
        Widget()->Client()->repaint();
        Settle();
        const QImage full = Shown();
        ASSERT_EQ(view.Layout().scrollY, y) << page << ": the full pass moved the page";
        ASSERT_FALSE(full.isNull());
        ASSERT_EQ(full.size(), scrolled.size());
        ++m_compared;
        if (sideways) {
            const auto across = [&full](int row, QRgb color) {
                for (int col = 12; col < full.width() - 12; ++col)
                    if ((full.pixel(col, row) & 0xffffff) != (color & 0xffffff)) return false;
                return true;
            };
            for (int row = 0; row + 2 < full.height(); ++row) {
                if (!across(row, qRgb(0, 0, 0)) || !across(row + 2, qRgb(255, 255, 255))) continue;
                for (int r : {row, row + 2})
                    for (int col = 0; col < full.width(); ++col)
                        scrolled.setPixel(col, r, full.pixel(col, r));
            }
        }
        if (scrolled == full) return;
        int first = -1, last = -1, count = 0;
        for (int row = 0; row < std::min(full.height(), scrolled.height()); ++row) {
            bool differs = false;
            for (int col = 0; col < std::min(full.width(), scrolled.width()); ++col)
                if (full.pixel(col, row) != scrolled.pixel(col, row)) {
                    differs = true;
                    ++count;
                }
            if (differs) {
                if (first < 0) first = row;
                last = row;
            }
        }
        if (const char* keep = std::getenv("PELLIX_REALPAGES_PICTURES")) {
            const std::string stem = std::string(keep) + "/" + fs::path(page).stem().string() + "-" +
                                     std::to_string(y) + "-" + std::to_string(m_compared);
            scrolled.save(QString::fromStdString(stem + "-scrolled.png"));
            full.save(QString::fromStdString(stem + "-full.png"));
        }
        ADD_FAILURE() << page << ": after " << move << " to " << y << "," << x << " the window shows "
                      << count << " pixels other than a full pass, rows " << first << "-" << last << " of "
                      << full.height();
    }

    // Opens page as File Open does, lets the picture pass run and the page
    // lay out and paint.
    void Open(const std::string& page) {
        dialogs.answer = page;
        Command(ID_FILE_OPEN);
        QElapsedTimer wait;
        wait.start();
        while (Window()->MessageText() != kDocumentDone && wait.elapsed() < 20000) Settle();
        EXPECT_EQ(Window()->MessageText(), kDocumentDone) << page;
        ASSERT_NE(View(), nullptr) << page;
        ASSERT_NE(Widget(), nullptr) << page;
        ASSERT_EQ(pages->Shown().Url(), FileUrlForPath(page)) << page << ": not opened";
        ASSERT_FALSE(View()->Layout().relayoutPending) << page << ": not laid out";
    }

    // Sends key (count times, as one auto-repeated press) to the page.
    void Key(Qt::Key key, int count = 1) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), count > 1, ushort(count));
        QApplication::sendEvent(Widget()->Client(), &press);
    }

    // Drags the vertical thumb to percent and lets it go.
    void Thumb(int percent) {
        QScrollBar* bar = Widget()->VerticalBar();
        bar->setSliderDown(true);
        bar->setSliderPosition(percent);  // the drag: track positions
        bar->setSliderDown(false);        // the release: position, end scroll
    }

    // Scrolls page to its bottom, comparing after every scroll.
    void ScrollDown(const std::string& page, const QElapsedTimer& clock) {
        PageView& view = *View();
        m_counter = std::make_unique<PaintCounter>(Widget()->Client());
        const int32_t pageStep = view.ScrollState(ScrollAxis::Vertical).pageStep;
        ExpectShownIsFullPass(page, "the open");
        for (int stop = 1; stop <= kThumbStops && view.Layout().scrollY < view.Layout().maxScrollY; ++stop) {
            if (clock.elapsed() > kPageBudgetMs) {
                ADD_FAILURE() << page << ": still scrolling after " << clock.elapsed() << " ms";
                return;
            }
            // A long page: the thumb carries it most of the way to the stop.
            const int percent = stop * 100 / kThumbStops;
            if (int64_t(percent) * view.Layout().maxScrollY / 100 > view.Layout().scrollY + 2 * pageStep) {
                Thumb(percent);
                ExpectShownIsFullPass(page, "the thumb");
            }
            Key(Qt::Key_PageDown);
            ExpectShownIsFullPass(page, "Page Down");
            if (stop % 2 == 0) {
                Key(Qt::Key_Down, 3);
                ExpectShownIsFullPass(page, "three Downs");
            } else {
                Widget()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
                ExpectShownIsFullPass(page, "the arrow of the bar");
            }
            if (stop % 5 == 0) {
                Key(Qt::Key_Up, 2);
                ExpectShownIsFullPass(page, "two Ups");
                Key(Qt::Key_Right);
                ExpectShownIsFullPass(page, "Right", true);
                Key(Qt::Key_Left);
                ExpectShownIsFullPass(page, "Left", true);
            }
            if (HasFailure()) return;
        }
        Key(Qt::Key_End);
        ExpectShownIsFullPass(page, "End");
        EXPECT_EQ(view.Layout().scrollY, view.Layout().maxScrollY) << page;
        // The band path ran: some repaints covered less than the window.
        if (view.Layout().maxScrollY > pageStep) {
            EXPECT_GT(m_counter->partial, 0) << page;
        }
        m_counter.reset();
    }

    // Print, its dialog answered with a PDF file; then Save as ASCII.
    void PrintAndSave(const std::string& page) {
        const fs::path pdf = m_dir / "page.pdf";
        bool answered = false;
        AnswerPrintDialogWithPdf(pdf, answered);
        Command(ID_FILE_PRINT);
        EXPECT_TRUE(answered) << page << ": no print dialog";
        std::error_code ec;
        EXPECT_GT(fs::file_size(pdf, ec), 0u) << page << ": no PDF";

        const fs::path text = m_dir / "page.txt";
        saveDialog.answer = text.string();
        Command(ID_SAVE_AS_ASCII);
        const std::string saved = ReadFile(text);
        EXPECT_EQ(saved.rfind("file://" + page + "\n", 0), 0u) << page << ": ASCII text without its URL line";
    }

    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    std::unique_ptr<PageDocumentTemplate> pages;
    AnsweringDialogs dialogs;
    NoFonts fonts;
    RecordingSoundPlayer sounds;
    std::unique_ptr<PaintCounter> m_counter;
    int m_compared = 0;
};

TEST_P(ProgramPages, OpenScrollPrintAndSaveInTheProgram) {
    const Shard& shard = GetParam();
    const std::vector<std::string> all = realpages::PagesOf(shard.package);
    if (all.empty())
        GTEST_SKIP() << "no HTML pages of " << shard.package << " installed (scripts/setup installs them)";
    ASSERT_TRUE(StartProgram());
    int tested = 0;
    int rank = 0;
    for (std::size_t i = 0; i < all.size(); i += kEvery, ++rank) {
        if (rank % shard.count != shard.index) continue;
        // Under the sanitizers: the first page of each shard only.
        if (kSubset && tested > 0) break;
        const std::string& page = all[i];
        SCOPED_TRACE(page);
        QElapsedTimer clock;
        clock.start();
        Open(page);
        if (HasFatalFailure()) return;
        ScrollDown(page, clock);
        if (HasFatalFailure()) return;
        PrintAndSave(page);
        EXPECT_LE(clock.elapsed(), kPageBudgetMs) << page << ": over its time";
        std::printf("%s: %lld ms, %d comparisons\n", page.c_str(), static_cast<long long>(clock.elapsed()),
                    m_compared);
        m_compared = 0;
        ++tested;
        if (HasFailure()) return;
    }
    RecordProperty("pages", tested);
    std::printf("%s: %d pages of %zu\n", shard.name, tested, all.size());
}

const Shard kShards[] = {
    {"PythonDoc0", "python3.11-doc", 0, 3},  {"PythonDoc1", "python3.11-doc", 1, 3},
    {"PythonDoc2", "python3.11-doc", 2, 3},  {"DebianReference", "debian-reference-en", 0, 1},
    {"GnuStandards", "gnu-standards", 0, 1}, {"MaintGuide", "maint-guide", 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Packages, ProgramPages, testing::ValuesIn(kShards),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
