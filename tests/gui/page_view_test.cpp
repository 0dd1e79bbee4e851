// The real program with real pages on the offscreen Qt platform: start-up
// finds and shows the home page, a page opens with its title, status text
// and pictures, its window refuses to close, and the view scrolls by every
// code, key, thumb drag and the wheel, moving the page and its link and
// picture boxes together, and lays the page out again after a resize.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/main_frame.h"
#include "app/page_view_factory.h"
#include "doc/parser.h"
#include "doc/url.h"
#include "frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "qt/frame/qt_child_window.h"
#include "qt/view/qt_page_view.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

using namespace gui_test;

// Records what the view asks of its window and passes it on.
class RecordingWindow final : public ViewWindow {
public:
    explicit RecordingWindow(ViewWindow& inner) : m_inner(inner) {}
    ViewRect ClientRect() const override { return m_inner.ClientRect(); }
    void Invalidate(const ViewRect& rect, bool erase) override {
        bands.push_back(rect);
        m_inner.Invalidate(rect, erase);
    }
    void InvalidateAll(bool erase) override {
        ++wholeWindow;
        m_inner.InvalidateAll(erase);
    }
    void Update() override {
        ++updates;
        m_inner.Update();
    }
    void ScrollWindow(int dx, int dy) override {
        scrolls.push_back({dx, dy});
        m_inner.ScrollWindow(dx, dy);
    }
    void SetScrollPos(ScrollBar bar, int position, bool redraw) override {
        m_inner.SetScrollPos(bar, position, redraw);
    }
    int GetScrollPos(ScrollBar bar) const override { return m_inner.GetScrollPos(bar); }
    void SetScrollRange(ScrollBar bar, int minimum, int maximum, bool redraw) override {
        m_inner.SetScrollRange(bar, minimum, maximum, redraw);
    }
    void GetScrollRange(ScrollBar bar, int* minimum, int* maximum) const override {
        m_inner.GetScrollRange(bar, minimum, maximum);
    }
    void SetCursor(ViewCursor cursor) override { m_inner.SetCursor(cursor); }
    void SetScrollProportion(ScrollBar bar, int64_t visible, int64_t total) override {
        m_inner.SetScrollProportion(bar, visible, total);
    }

    void Clear() {
        bands.clear();
        scrolls.clear();
        wholeWindow = 0;
        updates = 0;
    }
    bool DrewNothing() const { return bands.empty() && scrolls.empty() && wholeWindow == 0 && updates == 0; }

    std::vector<ViewRect> bands;
    std::vector<std::pair<int, int>> scrolls;
    int wholeWindow = 0;
    int updates = 0;

private:
    ViewWindow& m_inner;
};

// The program's Qt page views, each with a RecordingWindow between the view
// and its real window (kept as long as the factory, like the test's record).
class RecordingViews final : public PageViewFactory {
public:
    std::unique_ptr<PageViewHost> CreatePageView(ChildFrameHost& frame) override {
        std::unique_ptr<PageViewHost> inner = m_qt.CreatePageView(frame);
        if (!inner) return nullptr;
        m_windows.push_back(std::make_unique<RecordingWindow>(inner->Window()));
        return std::make_unique<Host>(std::move(inner), *m_windows.back());
    }
    DeviceContext& WindowlessScreen() override { return m_qt.WindowlessScreen(); }

private:
    // The Qt host with the recording window in place of its own.
    class Host final : public PageViewHost {
    public:
        Host(std::unique_ptr<PageViewHost> inner, RecordingWindow& window)
            : m_inner(std::move(inner)), m_window(window) {}
        void Connect(PageView& view) override { m_inner->Connect(view); }
        ViewWindow& Window() override { return m_window; }
        FormControlHost* Controls() override { return m_inner->Controls(); }
        DeviceContext& ScreenContext() override { return m_inner->ScreenContext(); }
        bool PostCommand(uint16_t id) override { return m_inner->PostCommand(id); }
        void RunPrintJob(bool preview) override { m_inner->RunPrintJob(preview); }
        bool ShowMomentaryStatus(const std::string& text) override {
            return m_inner->ShowMomentaryStatus(text);
        }
        void CopyToClipboard(const std::string& text) override { m_inner->CopyToClipboard(text); }
        Clipboard* SelectionClipboard() override { return m_inner->SelectionClipboard(); }
        void OpenFindBar() override { m_inner->OpenFindBar(); }
        void ShowFindOutcome(FindOutcome outcome, bool forward) override {
            m_inner->ShowFindOutcome(outcome, forward);
        }
        bool HighlightColours(ColorRef* background, ColorRef* text) override {
            return m_inner->HighlightColours(background, text);
        }

    private:
        std::unique_ptr<PageViewHost> m_inner;
        RecordingWindow& m_window;
    };

    QtPageViewFactory m_qt;
    std::vector<std::unique_ptr<RecordingWindow>> m_windows;
};

// Where every link and picture box of the page is.
struct Boxes {
    std::vector<int32_t> anchorX1, anchorY1, anchorX2, anchorY2, imageX, imageY;
};

Boxes BoxesOf(const DocumentContent& content) {
    Boxes boxes;
    for (const HtmlAnchor* a = content.anchorHead; a; a = a->next) {
        boxes.anchorX1.push_back(a->x1);
        boxes.anchorY1.push_back(a->y1);
        boxes.anchorX2.push_back(a->x2);
        boxes.anchorY2.push_back(a->y2);
    }
    for (const HtmlImage* i = content.imageHead; i; i = i->next) {
        boxes.imageX.push_back(i->x);
        boxes.imageY.push_back(i->y);
    }
    return boxes;
}

// Every value of after is that of before plus delta.
::testing::AssertionResult MovedBy(const std::vector<int32_t>& before, const std::vector<int32_t>& after,
                                   int delta) {
    if (before.size() != after.size()) return ::testing::AssertionFailure() << "box count changed";
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i] != before[i] + delta)
            return ::testing::AssertionFailure() << "box " << i << ": " << before[i] << " -> " << after[i]
                                                 << ", expected a move by " << delta;
    }
    return ::testing::AssertionSuccess();
}

// A long page: many paragraphs, a link in each, pictures at the top.
std::string LongPage(int paragraphs) {
    std::string page = "<title>Long page</title>\n<img src=\"sunset.bmp\"> <img src=\"logo.gif\">\n";
    for (int i = 0; i < paragraphs; ++i)
        page += "<p>Paragraph " + std::to_string(i) + " with <a href=\"#p" + std::to_string(i) +
                "\">a link</a>.\n";
    return page;
}

class PageViewTest : public ProgramDirTest {
protected:
    void TearDown() override {
        pages.reset();
        ProgramDirTest::TearDown();
    }

    // Starts the program with the real template and Qt page views.
    bool StartProgram(const std::optional<std::string>& startPage = std::nullopt) {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        app->SetHelpDirectories({std::string(PELLIX_SOURCE_DIR) + "/help"});
        const bool started = app->InitInstance(startPage);
        if (Window()) Window()->resize(800, 600);
        Settle();
        return started;
    }

    // The site's pictures beside the pages of the test.
    void CopyPictures() {
        for (const char* name : {"sunset.bmp", "logo.gif"})
            fs::copy_file(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures" / name, m_dir / name);
    }

    PageDocument* Doc() const { return pages->Shown().document; }
    PageView* View() const { return pages ? pages->ViewOf(pages->Shown().document) : nullptr; }
    QtPageView* Widget() const {
        if (!Window()) return nullptr;
        QMdiSubWindow* child = Window()->MdiArea()->activeSubWindow();
        if (!child && !Window()->MdiArea()->subWindowList().isEmpty())
            child = Window()->MdiArea()->subWindowList().first();
        return child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
    }

    // The recording window between the view and its real window, recording
    // from now on.
    RecordingWindow& Record() {
        auto& recording = dynamic_cast<RecordingWindow&>(*View()->Window());
        recording.Clear();
        return recording;
    }

    HeadlessSaveDialog saveDialog;
    RecordingViews views;
    std::unique_ptr<PageDocumentTemplate> pages;
};

TEST_F(PageViewTest, FirstStartWithoutSettingsOrHomePageShowsTheEmptyPage) {
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(ReadFile(m_dir / "homepage.htm"), "\n");
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->PathName(), (m_dir / "homepage.htm").string());
    EXPECT_EQ(Doc()->content.elementHead, nullptr);
    ASSERT_NE(Widget(), nullptr);
    EXPECT_TRUE(Widget()->isVisible());
    EXPECT_GE(Widget()->Client()->FullPaintCount(), 1);
    // The page window fills the main window; the page tool bar is up.
    EXPECT_TRUE(dynamic_cast<QtChildWindow*>(Window()->MdiArea()->subWindowList().first())->IsFilling());
    EXPECT_EQ(Frame()->CurrentMenuSet(), MenuSet::Page);
    // The first try, the missing home page, was reported by the open.
    EXPECT_EQ(messages.texts, std::vector<std::string>{OpenFailedMessage((m_dir / "homepage.htm").string(),
                                                                         "No such file or directory")});
    EXPECT_EQ(app->navHistory.count, 1);
}

struct HomePageRow {
    const char* name;
    const char* setting;  // "@" stands for the program directory
    const char* file;     // where the page is, under the program directory
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const HomePageRow& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class HomePageLookUp : public PageViewTest, public ::testing::WithParamInterface<HomePageRow> {};

TEST_P(HomePageLookUp, OpensTheNamedPage) {
    const HomePageRow& row = GetParam();
    std::string setting = row.setting;
    if (setting[0] == '@') setting = m_dir.string() + setting.substr(1);
    fs::create_directories((m_dir / row.file).parent_path());
    WriteFile(m_dir / row.file, "<title>Start here</title>\nHello.\n");
    WriteFile(m_dir / "pellix.ini", "[Homepage]\n" + setting + "\n");
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->PathName(), (m_dir / row.file).string());
    EXPECT_EQ(pages->Shown().Url(), "file://" + (m_dir / row.file).string());
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
}

INSTANTIATE_TEST_SUITE_P(Names, HomePageLookUp,
                         ::testing::Values(HomePageRow{"BareName", "start.htm", "start.htm"},
                                           HomePageRow{"Path", "@/sub/start.htm", "sub/start.htm"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PageViewTest, APageOpensWithItsTitleStatusTextAndPictures) {
    CopyPictures();
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\n<a href=\"pics.htm\">Pictures</a>\n");
    WriteFile(m_dir / "pics.htm",
              "<title>Two pictures</title>\n<img src=\"sunset.bmp\"> <img src=\"logo.gif\">"
              " <img src=\"http://example.com/far.gif\">\n");
    ASSERT_TRUE(StartProgram());
    ASSERT_EQ(Window()->HistoryBoxCount(), 1);
    EXPECT_EQ(Window()->HistoryBoxText(0), "Home");

    const std::string path = (m_dir / "pics.htm").string();
    PageDocument* home = Doc();
    PageDocument* pics = pages->OpenPage("file://" + path, path);
    ASSERT_NE(pics, nullptr);
    // Until the posted picture pass runs, the status line shows the read.
    EXPECT_EQ(Window()->MessageText(), "Reading file: " + path + " ... ");
    Settle();
    EXPECT_EQ(Window()->MessageText(), "Document Done.");
    EXPECT_EQ(Doc(), pics);
    EXPECT_EQ(pages->Documents(), std::vector<PageDocument*>{pics});
    EXPECT_NE(home, pics);
    EXPECT_EQ(pics->content.title, "Two pictures");
    // The caption is the page's URL; the history box shows the title.
    EXPECT_EQ(pics->Title(), "file://" + path);
    ASSERT_EQ(Window()->HistoryBoxCount(), 2);
    EXPECT_EQ(Window()->HistoryBoxText(Window()->HistoryBoxSelection()), "Two pictures");
    EXPECT_EQ(app->navHistory.count, 2);
    EXPECT_EQ(app->navHistory.current, 1);

    std::vector<bool> loaded;
    for (const HtmlImage* image = pics->content.imageHead; image; image = image->next)
        loaded.push_back(image->bitmap != nullptr);
    EXPECT_EQ(loaded, (std::vector<bool>{true, true, false}));
}

// A file opened again takes the URL the history remembers for it before it
// is read, so its pictures resolve against that URL (here a folder where the
// picture is, not the file's own folder), and the caption shows it.
TEST_F(PageViewTest, AFileOpenedAgainResolvesItsPicturesAgainstItsRememberedUrl) {
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\nText.\n");
    fs::create_directories(m_dir / "site");
    fs::create_directories(m_dir / "elsewhere");
    WriteFile(m_dir / "site/a.htm", "<title>A</title>\n<img src=\"sunset.bmp\">\n");
    fs::copy_file(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures/sunset.bmp",
                  m_dir / "elsewhere/sunset.bmp");
    ASSERT_TRUE(StartProgram());
    const std::string path = (m_dir / "site/a.htm").string();
    const std::string remembered = "file://" + (m_dir / "elsewhere/a.htm").string();
    auto pictureLoaded = [](const PageDocument* doc) {
        return doc && doc->content.imageHead && doc->content.imageHead->bitmap != nullptr;
    };

    ASSERT_NE(pages->OpenPage(remembered, path), nullptr);
    EXPECT_TRUE(pictureLoaded(Doc()));
    Settle();
    const std::string home = (m_dir / "homepage.htm").string();
    ASSERT_NE(pages->OpenPage("file://" + home, home), nullptr);
    Settle();

    PageDocument* again = pages->OpenPage("file://" + path, path);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pages->Shown().Url(), remembered);
    // Loaded by the open itself, before the posted picture pass runs.
    EXPECT_TRUE(pictureLoaded(again));
    Settle();
    EXPECT_EQ(again->Title(), remembered);
}

TEST_F(PageViewTest, AFileThatCannotBeReadKeepsThePageShown) {
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\nText.\n");
    ASSERT_TRUE(StartProgram());
    PageDocument* home = Doc();
    const std::string missing = (m_dir / "missing.htm").string();
    EXPECT_EQ(pages->OpenPage("file://" + missing, missing), nullptr);
    Settle();
    EXPECT_EQ(Doc(), home);
    EXPECT_EQ(pages->Documents(), std::vector<PageDocument*>{home});
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Failed to open document.\n" + missing +
                                                       ": No such file or directory"});
    EXPECT_EQ(app->navHistory.count, 1);
    EXPECT_EQ(Window()->MdiArea()->subWindowList().size(), 1);
}

TEST_F(PageViewTest, ClosingThePageWindowShowsTheMessageAndKeepsIt) {
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\nText.\n");
    ASSERT_TRUE(StartProgram());
    QMdiSubWindow* child = Window()->MdiArea()->subWindowList().first();
    PageDocument* home = Doc();
    EXPECT_FALSE(child->close());
    Settle();
    EXPECT_EQ(messages.texts, std::vector<std::string>{kCannotCloseMessage});
    ASSERT_EQ(Window()->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Window()->MdiArea()->subWindowList().first()->isVisible());
    EXPECT_EQ(Doc(), home);
}

TEST_F(PageViewTest, ALargePageShowsItsFirstPartAtOnceAndTheWholePageAfter) {
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\nText.\n");
    ASSERT_TRUE(StartProgram());
    pages->showLargePagesEarly = true;
    // One line wider than the window: the range of each layout shows the
    // horizontal bar, which makes the client lower while it is painted.
    std::string big = "<title>Big</title>\n<pre>" + std::string(400, 'w') + "</pre>\n";
    for (int i = 0; big.size() < PageDocumentTemplate::kEarlyShowBytes + 100000; ++i)
        big += "<p>Paragraph " + std::to_string(i) + " of a large page, with a few words.\n";
    WriteFile(m_dir / "big.htm", big);
    const std::string path = (m_dir / "big.htm").string();
    PageDocument* first = pages->OpenPage("file://" + path, path);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->firstPartOnly);
    // One turn of the event loop paints the first part; the End key is
    // answered at once, at the end of what is read so far.
    QCoreApplication::processEvents();
    ASSERT_EQ(Doc(), first);
    const int32_t firstRange = View()->Layout().maxScrollY;
    ASSERT_GT(firstRange, 1000);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(Widget()->Client(), &end);
    EXPECT_EQ(Doc(), first);
    const int32_t atEnd = View()->Layout().scrollY;
    EXPECT_GT(atEnd, 0);
    // The rest is read from the event loop; the whole page then shows
    // where the first part was, in the same page window and history entry.
    for (int turn = 0; turn < 2000 && Doc() == first; ++turn) QTest::qWait(2);
    ASSERT_NE(Doc(), first);
    EXPECT_FALSE(Doc()->firstPartOnly);
    EXPECT_EQ(Doc()->PathName(), path);
    Settle();
    EXPECT_GT(View()->Layout().maxScrollY, 10 * firstRange);
    EXPECT_EQ(View()->Layout().scrollY, atEnd);
    EXPECT_EQ(app->navHistory.count, 2);
    EXPECT_EQ(Window()->MdiArea()->subWindowList().size(), 1);
    DocumentContent whole;
    ParseDocument(whole, big.data(), big.size());
    int wholeCount = 0, shownCount = 0;
    for (const HtmlElement* e = whole.elementHead; e; e = e->next) ++wholeCount;
    for (const HtmlElement* e = Doc()->content.elementHead; e; e = e->next) ++shownCount;
    EXPECT_EQ(shownCount, wholeCount);
    // The whole page is laid out once: neither the bar it shows nor the
    // picture pass after its first paint (no picture loaded) asks for a
    // second full pass, and its range is the one a layout at the lower
    // client gives.
    EXPECT_TRUE(Widget()->HorizontalBar()->isVisible());
    EXPECT_EQ(Widget()->Client()->FullPaintCount(), 1);
    const int32_t range = View()->Layout().maxScrollY;
    View()->Layout().relayoutPending = true;
    Widget()->Client()->repaint();
    EXPECT_EQ(View()->Layout().maxScrollY, range);
}

// Vertical scrolling ------------------------------------------------------------

class ScrollTest : public PageViewTest {
protected:
    void SetUp() override {
        PageViewTest::SetUp();
        CopyPictures();
        WriteFile(m_dir / "homepage.htm", LongPage(300));
        ASSERT_TRUE(StartProgram());
        ASSERT_NE(View(), nullptr);
        ASSERT_GT(View()->Layout().maxScrollY, 2000);
    }
    // Scrolls to y the way a user would not: straight through the handlers,
    // so that the boxes stay consistent; the window is repainted.
    void ScrollTo(int32_t y) {
        View()->ScrollState(ScrollAxis::Vertical).pendingValid = 0;
        View()->OnVScroll(SB_TOP, 0);
        while (View()->Layout().scrollY < y) {
            const int32_t before = View()->Layout().scrollY;
            View()->OnVScroll(SB_LINEDOWN, 0);
            if (View()->Layout().scrollY == before) break;
        }
        Settle();
    }
};

// What each vertical code does from a start position (in steps: line, page).
struct VScrollRow {
    const char* name;
    int start;  // 0 top, 1 one page down, 2 bottom
    int code;
    int position;  // thumb position, percent
    int expected;  // 0 top, 1 start, 2 bottom, 3 start + line, 4 start - line, 5 start + page,
                   // 6 start - page, 7 position percent of the range
    bool draws;    // anything scrolled or repainted
    bool updates;  // repainted at once
};

void PrintTo(const VScrollRow& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class VScrollCodes : public ScrollTest, public ::testing::WithParamInterface<VScrollRow> {};

TEST_P(VScrollCodes, MovePageAndBoxesTogether) {
    const VScrollRow& row = GetParam();
    PageView& view = *View();
    const int32_t pageStep = view.ScrollState(ScrollAxis::Vertical).pageStep;
    const int32_t line = view.LineStep();
    const int32_t starts[] = {0, pageStep, view.Layout().maxScrollY};
    ScrollTo(starts[row.start]);
    const int32_t start = view.Layout().scrollY;
    const int32_t max = view.Layout().maxScrollY;
    const int32_t targets[] = {0,
                               start,
                               max,
                               std::min(max, start + line),
                               std::max(0, start - line),
                               std::min(max, start + pageStep),
                               std::max(0, start - pageStep),
                               int32_t(int64_t(row.position) * max / 100)};
    const Boxes before = BoxesOf(*view.Content());
    RecordingWindow& window = Record();

    view.OnVScroll(row.code, row.position);
    if (row.code == SB_THUMBPOSITION) {
        // A thumb position alone moves nothing; the end of the drag does.
        EXPECT_EQ(view.Layout().scrollY, start);
        EXPECT_TRUE(window.DrewNothing());
        view.OnVScroll(SB_ENDSCROLL, 0);
    }
    EXPECT_EQ(view.Layout().scrollY, targets[row.expected]);
    const int delta = start - view.Layout().scrollY;
    const Boxes after = BoxesOf(*view.Content());
    EXPECT_TRUE(MovedBy(before.anchorY1, after.anchorY1, delta));
    EXPECT_TRUE(MovedBy(before.anchorY2, after.anchorY2, delta));
    EXPECT_TRUE(MovedBy(before.imageY, after.imageY, delta));
    EXPECT_TRUE(MovedBy(before.anchorX1, after.anchorX1, 0));
    EXPECT_EQ(!window.DrewNothing(), row.draws);
    EXPECT_EQ(window.updates > 0, row.updates);
    if (row.draws) {
        ASSERT_EQ(window.scrolls.size(), 1u);
        EXPECT_EQ(window.scrolls[0], std::make_pair(0, delta));
        const ViewRect& r = view.Layout().layoutRect;
        const ViewRect band =
            delta > 0 ? ViewRect{r.left, r.top, r.right, r.top + std::min(delta + 2, r.bottom)}
                      : ViewRect{r.left, r.bottom + std::min(delta - 2, r.top), r.right, r.bottom};
        EXPECT_EQ(window.bands, std::vector<ViewRect>(1, band));
        // A dragged thumb stays where the pointer holds it.
        if (row.code != SB_THUMBTRACK) {
            EXPECT_EQ(Widget()->VerticalBar()->value(), int(int64_t(view.Layout().scrollY) * 100 / max));
        }
        EXPECT_EQ(app->navHistory.scrollPercent[app->navHistory.current],
                  int(int64_t(view.Layout().scrollY) * 100 / max));
    }
    // What the window shows after the repaint is the layout of the new place.
    Settle();
    const Boxes settled = BoxesOf(*view.Content());
    EXPECT_TRUE(MovedBy(after.anchorY1, settled.anchorY1, 0));
}

INSTANTIATE_TEST_SUITE_P(Codes, VScrollCodes,
                         ::testing::Values(VScrollRow{"LineUpAtTop", 0, SB_LINEUP, 0, 1, false, false},
                                           VScrollRow{"LineUp", 1, SB_LINEUP, 0, 4, true, true},
                                           VScrollRow{"LineDown", 0, SB_LINEDOWN, 0, 3, true, true},
                                           VScrollRow{"LineDownAtBottom", 2, SB_LINEDOWN, 0, 1, false, false},
                                           VScrollRow{"PageUp", 1, SB_PAGEUP, 0, 6, true, true},
                                           VScrollRow{"PageUpAtTop", 0, SB_PAGEUP, 0, 1, false, false},
                                           VScrollRow{"PageDown", 0, SB_PAGEDOWN, 0, 5, true, true},
                                           VScrollRow{"PageDownAtBottom", 2, SB_PAGEDOWN, 0, 1, false, false},
                                           VScrollRow{"ThumbPosition", 0, SB_THUMBPOSITION, 3, 7, true, true},
                                           VScrollRow{"ThumbTrack", 1, SB_THUMBTRACK, 1, 7, true, true},
                                           VScrollRow{"Top", 1, SB_TOP, 0, 0, true, true},
                                           VScrollRow{"TopAtTop", 0, SB_TOP, 0, 1, false, false},
                                           VScrollRow{"Bottom", 1, SB_BOTTOM, 0, 2, true, true},
                                           VScrollRow{"BottomAtBottom", 2, SB_BOTTOM, 0, 1, false, false},
                                           VScrollRow{"EndScrollWithoutThumb", 1, SB_ENDSCROLL, 0, 1, true,
                                                      true},
                                           VScrollRow{"CodeNine", 1, 9, 0, 1, true, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ScrollTest, CodeTenAppliesTheThumbWithoutRepaintingAtOnce) {
    PageView& view = *View();
    RecordingWindow& window = Record();
    view.OnVScroll(SB_THUMBPOSITION, 2);
    view.OnVScroll(SB_APPLYPENDING, 0);
    EXPECT_EQ(view.Layout().scrollY, int32_t(int64_t(2) * view.Layout().maxScrollY / 100));
    EXPECT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.bands.size(), 1u);
    EXPECT_EQ(window.updates, 0);
}

struct KeyRow {
    const char* name;
    Qt::Key key;
    int repeat;
    int start;     // 0 top, 1 three pages down
    int expected;  // 0 top, 1 bottom, 2 start + n lines, 3 start - n lines, 4 start + n pages, 5 start - n
                   // pages
    int times;     // n
};

void PrintTo(const KeyRow& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ScrollKeys : public ScrollTest, public ::testing::WithParamInterface<KeyRow> {};

TEST_P(ScrollKeys, ScrollTheirCountCutAtFive) {
    const KeyRow& row = GetParam();
    PageView& view = *View();
    const int32_t pageStep = view.ScrollState(ScrollAxis::Vertical).pageStep;
    ScrollTo(row.start == 0 ? 0 : 3 * pageStep);
    const int32_t start = view.Layout().scrollY;
    const int32_t line = view.LineStep();
    const int32_t expected[] = {0,
                                view.Layout().maxScrollY,
                                std::min(view.Layout().maxScrollY, start + row.times * line),
                                std::max(0, start - row.times * line),
                                std::min(view.Layout().maxScrollY, start + row.times * pageStep),
                                std::max(0, start - row.times * pageStep)};
    const Boxes before = BoxesOf(*view.Content());
    QKeyEvent press(QEvent::KeyPress, row.key, Qt::NoModifier, QString(), false, ushort(row.repeat));
    QApplication::sendEvent(Widget()->Client(), &press);
    EXPECT_EQ(view.Layout().scrollY, expected[row.expected]);
    const Boxes after = BoxesOf(*view.Content());
    EXPECT_TRUE(MovedBy(before.anchorY1, after.anchorY1, start - view.Layout().scrollY));
    EXPECT_TRUE(MovedBy(before.imageY, after.imageY, start - view.Layout().scrollY));
}

INSTANTIATE_TEST_SUITE_P(Keys, ScrollKeys,
                         ::testing::Values(KeyRow{"PageDown", Qt::Key_PageDown, 1, 0, 4, 1},
                                           KeyRow{"TwelvePageDownsScrollFive", Qt::Key_PageDown, 12, 0, 4, 5},
                                           KeyRow{"PageUpTwice", Qt::Key_PageUp, 2, 1, 5, 2},
                                           KeyRow{"Down", Qt::Key_Down, 1, 0, 2, 1},
                                           KeyRow{"DownFive", Qt::Key_Down, 5, 0, 2, 5},
                                           KeyRow{"DownSevenIsFive", Qt::Key_Down, 7, 0, 2, 5},
                                           KeyRow{"Up", Qt::Key_Up, 3, 1, 3, 3},
                                           KeyRow{"HomeOnceWhateverTheCount", Qt::Key_Home, 9, 1, 0, 1},
                                           KeyRow{"End", Qt::Key_End, 4, 0, 1, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// Jumps back and forth, also across a new full layout (which lists the
// links afresh), keep every box where the page's own walk would put it.
TEST_F(ScrollTest, RepeatedJumpsKeepEveryBoxWithThePage) {
    PageView& view = *View();
    const Boxes top = BoxesOf(*view.Content());
    const int max = view.Layout().maxScrollY;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        view.OnVScroll(SB_BOTTOM, 0);
        ASSERT_EQ(view.Layout().scrollY, max);
        const Boxes bottom = BoxesOf(*view.Content());
        EXPECT_TRUE(MovedBy(top.anchorY1, bottom.anchorY1, -max));
        EXPECT_TRUE(MovedBy(top.anchorY2, bottom.anchorY2, -max));
        view.OnVScroll(SB_TOP, 0);
        const Boxes back = BoxesOf(*view.Content());
        EXPECT_TRUE(MovedBy(top.anchorY1, back.anchorY1, 0));
        EXPECT_TRUE(MovedBy(top.anchorY2, back.anchorY2, 0));
        EXPECT_TRUE(MovedBy(top.imageY, back.imageY, 0));
        // A new full pass at the top between rounds.
        view.Layout().relayoutPending = true;
        view.Window()->InvalidateAll(true);
        Settle();
    }
}

TEST_F(ScrollTest, HorizontalKeysMoveLinksAndTheRepaintMovesPictures) {
    PageView& view = *View();
    const Boxes before = BoxesOf(*view.Content());
    RecordingWindow& window = Record();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(Widget()->Client(), &right);
    const int dx = -std::min<int>(view.Layout().maxScrollX, view.LineStep());
    EXPECT_EQ(view.Layout().scrollX, -dx);
    const Boxes after = BoxesOf(*view.Content());
    EXPECT_TRUE(MovedBy(before.anchorX1, after.anchorX1, dx));
    EXPECT_TRUE(MovedBy(before.anchorX2, after.anchorX2, dx));
    // The handler leaves picture boxes alone; the full-height band it
    // repaints at once reaches every picture and writes its new x.
    EXPECT_TRUE(MovedBy(before.imageX, after.imageX, dx));
    EXPECT_TRUE(MovedBy(before.anchorY1, after.anchorY1, 0));
    ASSERT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.scrolls[0], std::make_pair(dx, 0));
    const ViewRect& r = view.Layout().layoutRect;
    const std::vector<ViewRect> band{ViewRect{r.right + dx - 2, r.top, r.right, r.bottom}};
    EXPECT_EQ(window.bands, band);
    // Back to the left edge; a second press there does nothing.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), false, 5);
    QApplication::sendEvent(Widget()->Client(), &left);
    EXPECT_EQ(view.Layout().scrollX, 0);
    EXPECT_TRUE(MovedBy(before.anchorX1, BoxesOf(*view.Content()).anchorX1, 0));
}

// Dragging the thumb scrolls the page while it moves; the release leaves it
// there. The thumb's size is the share of the page the window shows.
TEST_F(ScrollTest, TheThumbMovesThePageWhileItIsDragged) {
    PageView& view = *View();
    QScrollBar* bar = Widget()->VerticalBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    const QRect thumb =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    ASSERT_FALSE(thumb.isEmpty());
    const Boxes before = BoxesOf(*view.Content());

    // The window shows height of height + maxScrollY pixels: Qt's page step
    // gives the thumb that share of the track.
    const int64_t height = view.Layout().layoutRect.bottom - view.Layout().layoutRect.top;
    EXPECT_EQ(bar->pageStep(), int(100 * height / view.Layout().maxScrollY));
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, thumb.center());
    QTest::mouseMove(bar, thumb.center() + QPoint(0, bar->height() / 8));
    Settle();
    EXPECT_GT(bar->sliderPosition(), 0);
    const int dragged = bar->sliderPosition();
    EXPECT_EQ(view.Layout().scrollY, int32_t(int64_t(dragged) * view.Layout().maxScrollY / 100));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, thumb.center() + QPoint(0, bar->height() / 8));
    EXPECT_EQ(view.Layout().scrollY, int32_t(int64_t(dragged) * view.Layout().maxScrollY / 100));
    EXPECT_GT(view.Layout().scrollY, 0);
    EXPECT_TRUE(MovedBy(before.anchorY1, BoxesOf(*view.Content()).anchorY1, -view.Layout().scrollY));
    EXPECT_TRUE(MovedBy(before.imageY, BoxesOf(*view.Content()).imageY, -view.Layout().scrollY));
}

// The horizontal bar shows only while the page is wider than the window: a
// page of wrapped text has none, a preformatted line wider than the window
// brings it.
TEST_F(PageViewTest, TheHorizontalBarShowsOnlyForAPageWiderThanTheWindow) {
    WriteFile(m_dir / "homepage.htm", "<p>Short text that wraps as it must.\n");
    WriteFile(m_dir / "wide.htm", "<pre>" + std::string(400, 'w') + "</pre>\n");
    ASSERT_TRUE(StartProgram());
    Settle();
    EXPECT_FALSE(Widget()->HorizontalBar()->isVisible());
    ASSERT_NE(View(), nullptr);
    EXPECT_LE(View()->Layout().pageWidth, View()->Layout().layoutRect.right);
    PageDocument* before = pages->Shown().document;
    ASSERT_NE(app->Navigation().OpenDocument((m_dir / "wide.htm").string()), nullptr);
    app->Navigation().CloseDocument(before);
    Settle();
    ASSERT_NE(View(), nullptr);
    EXPECT_GT(View()->Layout().pageWidth, View()->Layout().layoutRect.right);
    EXPECT_TRUE(Widget()->HorizontalBar()->isVisible());
}

// The start page comes up with the horizontal bar it ends with: a page that
// fits the window is laid out and painted in full once, with no bar to take
// down and no second pass for the taller client.
TEST_F(PageViewTest, AStartPageThatFitsIsPaintedInFullOnceWithoutAHorizontalBar) {
    WriteFile(m_dir / "homepage.htm", "<h1>Title</h1><p>Short text that wraps as it must.\n");
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(Widget(), nullptr);
    EXPECT_LE(View()->Layout().pageWidth, View()->Layout().layoutRect.right);
    EXPECT_FALSE(Widget()->HorizontalBar()->isVisible());
    EXPECT_EQ(Widget()->Client()->FullPaintCount(), 1);
    // The client has the whole height the bar would have taken.
    EXPECT_EQ(Widget()->Client()->height(), Widget()->height());
}

// The page does not look different with or without the keyboard focus:
// the focus leaving the page and coming back repaints nothing of it.
TEST_F(PageViewTest, TheFocusLeavingAndComingBackRepaintsNothingOfThePage) {
    WriteFile(m_dir / "homepage.htm", "<h1>Title</h1><p>Text and <a href=\"x.htm\">a link</a>.\n");
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Widget(), nullptr);
    QWidget* client = Widget()->Client();
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    client->setFocus(Qt::OtherFocusReason);
    Settle();
    ASSERT_TRUE(client->hasFocus());
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    client->installEventFilter(&counter);
    client->clearFocus();
    Settle();
    EXPECT_FALSE(client->hasFocus());
    client->setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_TRUE(client->hasFocus());
    client->removeEventFilter(&counter);
    EXPECT_EQ(counter.paints, 0);
}

TEST_F(ScrollTest, ArrowOfTheBarAndTheWheelScrollLines) {
    PageView& view = *View();
    Widget()->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.Layout().scrollY, view.LineStep());
    EXPECT_EQ(Widget()->VerticalBar()->value(),
              int(int64_t(view.Layout().scrollY) * 100 / view.Layout().maxScrollY));
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Widget()->Client(), &wheel);
    EXPECT_EQ(view.Layout().scrollY, view.LineStep() * (1 + kWheelLinesPerNotch));
}

TEST_F(PageViewTest, AJumpOf32000PixelsRepaintsTheWholeWindow) {
    WriteFile(m_dir / "homepage.htm", LongPage(3000));
    ASSERT_TRUE(StartProgram());
    PageView& view = *View();
    ASSERT_GE(view.Layout().maxScrollY, 32000);
    const Boxes before = BoxesOf(*view.Content());
    RecordingWindow& window = Record();
    view.OnVScroll(SB_BOTTOM, 0);
    EXPECT_EQ(view.Layout().scrollY, view.Layout().maxScrollY);
    EXPECT_TRUE(window.scrolls.empty());
    EXPECT_TRUE(window.bands.empty());
    EXPECT_EQ(window.wholeWindow, 1);
    EXPECT_TRUE(MovedBy(before.anchorY1, BoxesOf(*view.Content()).anchorY1, -view.Layout().maxScrollY));
    // A smaller jump scrolls the contents.
    window.Clear();
    view.OnVScroll(SB_PAGEUP, 0);
    EXPECT_EQ(window.scrolls.size(), 1u);
    EXPECT_EQ(window.wholeWindow, 0);
}

TEST_F(PageViewTest, TheLinkBoxesAreListedOnceTheFirstFrameIsShown) {
    // Listed then, the first jump does not walk every link of a long page
    // before its frame.
    WriteFile(m_dir / "homepage.htm", LongPage(300));
    ASSERT_TRUE(StartProgram());
    PageView& view = *View();
    const LayoutMemo& memo = view.Layout().layoutMemo;
    ASSERT_TRUE(memo.anchorsListed);
    EXPECT_EQ(memo.anchors.size(), BoxesOf(*view.Content()).anchorY1.size());
    const Boxes before = BoxesOf(*view.Content());
    view.OnVScroll(SB_BOTTOM, 0);
    EXPECT_TRUE(MovedBy(before.anchorY1, BoxesOf(*view.Content()).anchorY1, -view.Layout().maxScrollY));
}

TEST_F(PageViewTest, AResizeLaysThePageOutAgain) {
    WriteFile(m_dir / "homepage.htm", LongPage(100));
    ASSERT_TRUE(StartProgram());
    PageView& view = *View();
    const QWidget* client = Widget()->Client();
    EXPECT_EQ(view.Layout().layoutRect, (ViewRect{0, 0, client->width(), client->height()}));
    const int32_t wideRange = view.Layout().maxScrollY;
    const int paints = Widget()->Client()->FullPaintCount();

    Window()->resize(420, 500);
    Settle();
    EXPECT_EQ(view.Layout().layoutRect, (ViewRect{0, 0, client->width(), client->height()}));
    EXPECT_GT(Widget()->Client()->FullPaintCount(), paints);
    EXPECT_FALSE(view.Layout().relayoutPending);
    // Narrower lines wrap more often: the page gets longer.
    EXPECT_GT(view.Layout().maxScrollY, wideRange);
    const int32_t pt = settings.stylePointSize[STYLE_NORMAL];
    const int32_t dpi = view.Layout().screenLogPixelsY;
    EXPECT_EQ(view.ScrollState(ScrollAxis::Vertical).pageStep, client->height() - pt * dpi * 2 / 72);
    EXPECT_EQ(view.ScrollState(ScrollAxis::Horizontal).pageStep, client->width() / 2);
    EXPECT_EQ(view.Layout().maxScrollX, std::max(1, pt * 3 * dpi / 72));
}

}  // namespace
