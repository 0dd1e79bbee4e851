// The program's own site tools on the offscreen Qt platform, with the real
// document template, page views and file watcher:
//  - live reload: a page rewritten in place or renamed over by an editor, a
//    changed picture or map file, a file that goes and comes back, the
//    option that turns it off, bursts of writes told once;
//  - Find in Pages: the dialog's request, the results page (ranked, escaped,
//    in the history, its links leading to the pages);
//  - image maps: the hover status and pointer through the map file, and the
//    region outlines of View > Show Map Regions.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document_template.h"
#include "app/find_in_pages.h"
#include "app/main_frame.h"
#include "app/page_search.h"
#include "doc/url.h"
#include "frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "qt/dialogs/qt_find_in_pages_dialog.h"
#include "qt/qt_file_watcher.h"
#include "qt/view/qt_page_view.h"
#include "view/link_following.h"
#include "view/live_reload.h"
#include "view/map_hover.h"
#include "view/nav_history.h"
#include "view/page_view.h"
#include "view/selection.h"

namespace {

using namespace gui_test;

// Runs the event queue until done() holds or about five seconds have gone
// (a bound on a failure, not a measure of speed).
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        QTest::qWait(10);
    }
    return done();
}

// Answers Find in Pages with a preset request; records what was offered.
class ScriptedFindDialog final : public FindInPagesDialog {
public:
    std::optional<FindInPagesRequest> AskFindInPages(const FindInPagesRequest& offered) override {
        this->offered.push_back(offered);
        return answer;
    }
    std::optional<FindInPagesRequest> answer;
    std::vector<FindInPagesRequest> offered;
};

// Whether some text run of the page holds text.
bool PageShows(const PageDocument* doc, const std::string& text) {
    if (!doc) return false;
    for (const HtmlElement* e = doc->content.elementHead; e; e = e->next)
        if (e->text && e->text.view().find(text) != std::string_view::npos) return true;
    return false;
}

std::string LongPage(const std::string& first) {
    std::string page = "<title>Long page</title>\n<p>" + first + "\n";
    for (int i = 0; i < 120; ++i) page += "<p>Paragraph " + std::to_string(i) + " of the long page.\n";
    return page;
}

class SiteToolsTest : public ProgramDirTest {
protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        setenv("XDG_CACHE_HOME", (m_dir / "cache").c_str(), 1);
    }
    void TearDown() override {
        pages.reset();
        ProgramDirTest::TearDown();
        watcher.reset();
        unsetenv("XDG_CACHE_HOME");
    }

    bool StartProgram(const std::string& page) {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        app->SetHelpDirectories({std::string(PELLIX_SOURCE_DIR) + "/help"});
        app->SetFindInPagesDialog(findDialog);
        // Made once the Qt application is there: the watcher's notifier
        // needs its event loop.
        watcher = std::make_unique<QtFileWatcher>();
        app->SetFileWatcher(*watcher);
        const bool started = app->InitInstance(page);
        if (Window()) Window()->resize(800, 600);
        Settle();
        return started;
    }

    void CopyPicture(const char* name, const fs::path& to) {
        fs::copy_file(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures" / name, to,
                      fs::copy_options::overwrite_existing);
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
    std::string Status() const { return Window()->MessageText(); }
    // The page has been reloaded: a new document, "Reloaded." said.
    bool ReloadedFrom(const PageDocument* old) const { return Doc() != old && Status() == kReloadedStatus; }

    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    std::unique_ptr<QtFileWatcher> watcher;
    ScriptedFindDialog findDialog;
    std::unique_ptr<PageDocumentTemplate> pages;
};

// ---- Live reload ----

enum class SaveStyle { InPlace, RenameOver };

struct SaveRow {
    const char* name;
    SaveStyle style;
};
void PrintTo(const SaveRow& row, std::ostream* os) {
    *os << row.name;
}

void Save(SaveStyle style, const fs::path& path, const std::string& text) {
    if (style == SaveStyle::InPlace) {
        WriteFile(path, text);  // truncated and written again, same file
        return;
    }
    // As many editors save: a new file beside it, renamed over it.
    const fs::path temp = path.parent_path() / ("." + path.filename().string() + ".new");
    WriteFile(temp, text);
    fs::rename(temp, path);
}

class LiveReloadSave : public SiteToolsTest, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(LiveReloadSave, ReloadsTheSamePageAtTheSamePlaceWithoutAHistoryStep) {
    const fs::path page = m_dir / "long.htm";
    WriteFile(page, LongPage("First version."));
    ASSERT_TRUE(StartProgram(page.string()));
    ASSERT_NE(View(), nullptr);
    for (int i = 0; i < 3; ++i) View()->OnVScroll(SB_PAGEDOWN, 0);
    Settle();
    const int32_t scrollY = View()->Layout().scrollY;
    ASSERT_GT(scrollY, 0);
    const int16_t historyCount = app->navHistory.count;

    // Twice: a watch that the first save ended (a rename replaces the file
    // watched) must be taken up again for the second.
    for (const char* version : {"Second version.", "Third version."}) {
        PageDocument* before = Doc();
        Save(GetParam().style, page, LongPage(version));
        ASSERT_TRUE(WaitFor([&] { return ReloadedFrom(before); })) << version << ": status " << Status();
        EXPECT_TRUE(PageShows(Doc(), version));
        EXPECT_EQ(Doc()->PathName(), page.string());
        EXPECT_EQ(View()->Layout().scrollY, scrollY);
        EXPECT_EQ(app->navHistory.count, historyCount);
        EXPECT_EQ(pages->Documents().size(), 1u);
        EXPECT_EQ(pages->Shown().Url(), "file://" + page.string());
    }
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Saves, LiveReloadSave,
                         ::testing::Values(SaveRow{"InPlace", SaveStyle::InPlace},
                                           SaveRow{"RenameOver", SaveStyle::RenameOver}),
                         [](const auto& row) { return std::string(row.param.name); });

// A page with a picture and an ismap picture whose map file is beside it.
class LiveReloadFiles : public SiteToolsTest {
protected:
    void MakeSite() {
        CopyPicture("sunset.bmp", m_dir / "sunset.bmp");
        CopyPicture("shapes.gif", m_dir / "shapes.gif");
        WriteFile(m_dir / "shapes.map", "rect a.htm 10,20 70,80\ndefault b.htm\n");
        WriteFile(m_dir / "page.htm",
                  "<title>Pictures</title>\n<img src=\"sunset.bmp\">\n"
                  "<a href=\"shapes.map\"><img src=\"shapes.gif\" ismap></a>\n");
    }
};

TEST_F(LiveReloadFiles, WatchesThePagePicturesAndMapFilesAndReloadsOnEach) {
    MakeSite();
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    ASSERT_NE(app->LiveReloader(), nullptr);
    const std::vector<std::string> files{(m_dir / "page.htm").string(), (m_dir / "sunset.bmp").string(),
                                         (m_dir / "shapes.gif").string(), (m_dir / "shapes.map").string()};
    EXPECT_EQ(app->LiveReloader()->WatchedFiles(), files);
    // The folder is watched as well as the files.
    EXPECT_TRUE(watcher->WatchedPaths().contains(QString::fromStdString(m_dir.string())));

    for (const std::string& file : files) {
        PageDocument* before = Doc();
        const std::string bytes = ReadFile(file);
        WriteFile(file, bytes + "\n");
        EXPECT_TRUE(WaitFor([&] { return ReloadedFrom(before); })) << file << ": status " << Status();
        Settle();
    }
}

TEST_F(LiveReloadFiles, AFileThatGoesLeavesThePageAndItsReturnReloadsIt) {
    MakeSite();
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    PageDocument* before = Doc();
    const fs::path picture = m_dir / "sunset.bmp";
    fs::remove(picture);
    ASSERT_TRUE(WaitFor([&] { return Status() == FileGoneStatus(picture.string()); })) << Status();
    EXPECT_EQ(Doc(), before);
    ASSERT_NE(Doc()->content.imageHead->bitmap, nullptr);  // still shown as it was

    CopyPicture("sunset.bmp", picture);
    EXPECT_TRUE(WaitFor([&] { return ReloadedFrom(before); })) << Status();
    EXPECT_TRUE(messages.texts.empty());
}

// The page's own file made unreadable while it is shown: the page stays,
// the status line says so and no message box waits; a good file reloads it.
struct BadPageRow {
    const char* name;
    void (*spoil)(const fs::path& page);
};
void PrintTo(const BadPageRow& row, std::ostream* os) {
    *os << row.name;
}

class LiveReloadBadPage : public SiteToolsTest, public ::testing::WithParamInterface<BadPageRow> {};

TEST_P(LiveReloadBadPage, SaysTheFileIsNotFoundAndReloadsOnceItIsBack) {
    const fs::path page = m_dir / "page.htm";
    WriteFile(page, "<title>First</title>\n<p>First version.\n");
    ASSERT_TRUE(StartProgram(page.string()));
    PageDocument* before = Doc();
    GetParam().spoil(page);
    ASSERT_TRUE(WaitFor([&] { return Status() == FileGoneStatus(page.string()); })) << Status();
    QTest::qWait(300);
    EXPECT_EQ(Doc(), before);
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();

    fs::remove(page);
    WriteFile(page, "<title>Second</title>\n<p>Second version.\n");
    ASSERT_TRUE(WaitFor([&] { return ReloadedFrom(before); })) << Status();
    EXPECT_TRUE(PageShows(Doc(), "Second version."));
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(States, LiveReloadBadPage,
                         ::testing::Values(BadPageRow{"Fifo",
                                                      [](const fs::path& page) {
                                                          fs::remove(page);
                                                          ASSERT_EQ(mkfifo(page.c_str(), 0600), 0);
                                                      }},
                                           BadPageRow{"LinkToDevZero",
                                                      [](const fs::path& page) {
                                                          fs::remove(page);
                                                          fs::create_symlink("/dev/zero", page);
                                                      }},
                                           BadPageRow{"Deleted",
                                                      [](const fs::path& page) { fs::remove(page); }}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LiveReloadFiles, AReloadedPageShowsItsNewTitleInTheHistoryBox) {
    const fs::path page = m_dir / "page.htm";
    WriteFile(page, "<title>First title</title>\n<p>One.\n");
    ASSERT_TRUE(StartProgram(page.string()));
    PageDocument* before = Doc();
    WriteFile(page, "<title>Second title</title>\n<p>Two.\n");
    ASSERT_TRUE(WaitFor([&] { return ReloadedFrom(before); })) << Status();
    const std::optional<int> selected = Frame()->HistoryBoxSelection();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(Frame()->HistoryBoxText(*selected), "Second title");
    for (int i = 0; i < 8; ++i) EXPECT_NE(Frame()->HistoryBoxText(i), "First title") << i;
}

TEST_F(SiteToolsTest, ManyFilesOfOneFolderTakeOneWatchAndAWriteToOneIsTold) {
    // Sixty thousand pictures of one folder: the folder is watched once,
    // and the files are found among its events by a set.
    const fs::path folder = m_dir / "pictures";
    fs::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < 60'000; ++i) {
        files.push_back((folder / ("p" + std::to_string(i) + ".gif")).string());
        if (i % 1000 == 0) WriteFile(files.back(), "GIF89a");
    }
    int told = 0;
    QtFileWatcher many;
    many.SetChangeHandler([&] {
        ++told;
        return true;
    });
    many.Watch(files);
    EXPECT_EQ(many.WatchedPaths(), QStringList{QString::fromStdString(folder.string())});
    WriteFile(folder / "unrelated.txt", "x");
    QTest::qWait(400);
    EXPECT_EQ(told, 0);
    WriteFile(files[5000], "GIF89a rewritten");
    EXPECT_TRUE(WaitFor([&] { return told == 1; }));
}

TEST_F(LiveReloadFiles, TheOptionTurnsItOffAndOnAndOtherFilesOfTheFolderDoNothing) {
    MakeSite();
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_RELOAD_WHEN_FILES_CHANGE).checked);

    // A file of the folder that the page does not use.
    PageDocument* before = Doc();
    WriteFile(m_dir / "notes.txt", "unrelated\n");
    QTest::qWait(700);
    EXPECT_EQ(Doc(), before);

    Frame()->RouteCommand(ID_RELOAD_WHEN_FILES_CHANGE);
    EXPECT_FALSE(Frame()->RouteUpdateCommand(ID_RELOAD_WHEN_FILES_CHANGE).checked);
    EXPECT_TRUE(watcher->WatchedPaths().isEmpty());
    WriteFile(m_dir / "page.htm", ReadFile(m_dir / "page.htm") + "<p>Edited while off.\n");
    QTest::qWait(700);
    EXPECT_EQ(Doc(), before);

    Frame()->RouteCommand(ID_RELOAD_WHEN_FILES_CHANGE);
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_RELOAD_WHEN_FILES_CHANGE).checked);
    WriteFile(m_dir / "page.htm", ReadFile(m_dir / "page.htm") + "<p>Edited again.\n");
    EXPECT_TRUE(WaitFor([&] { return ReloadedFrom(before); }));
    EXPECT_TRUE(PageShows(Doc(), "Edited again."));
}

TEST_F(SiteToolsTest, TheWatcherTellsABurstOfWritesOnce) {
    const fs::path file = m_dir / "burst.htm";
    WriteFile(file, "0");
    int told = 0;
    QtFileWatcher burst;
    burst.SetChangeHandler([&] {
        ++told;
        return true;
    });
    burst.Watch({file.string()});
    for (int i = 1; i <= 8; ++i) {
        WriteFile(file, std::to_string(i));
        QTest::qWait(15);
    }
    ASSERT_TRUE(WaitFor([&] { return told > 0; }));
    QTest::qWait(600);
    EXPECT_EQ(told, 1);

    // A handler that cannot act now is asked again.
    int refused = 0;
    burst.SetChangeHandler([&] { return ++refused >= 3; });
    WriteFile(file, "again");
    EXPECT_TRUE(WaitFor([&] { return refused >= 3; }));
}

// ---- Find in Pages ----

class FindInPagesTest : public SiteToolsTest {
protected:
    void MakeSite() {
        site = m_dir / "site";
        fs::create_directories(site / "sub");
        WriteFile(site / "start.htm", "<title>Start</title>\nNothing to find here.\n");
        // Both words, often and close together: the best page.
        WriteFile(site / "sub" / "near.htm", "<title>Near</title>\nalpha beta, alpha beta, alpha beta.\n");
        // Both words, far apart; its title needs escaping.
        WriteFile(site / "far.htm",
                  "<title>Far &amp; &lt;away&gt;</title>\nalpha " + std::string(300, '.') + " beta\n");
        WriteFile(site / "one.htm", "<title>One</title>\nalpha only\n");
        // "alpha" only in markup: not shown text.
        WriteFile(site / "markup.htm", "<title>Markup</title>\n<a href=\"alpha.htm\">beta</a>\n");
    }
    std::vector<std::string> Hrefs() const {
        std::vector<std::string> hrefs;
        for (const HtmlAnchor* a = Doc()->content.anchorHead; a; a = a->next)
            if (!a->href.IsNull()) hrefs.push_back(a->href.str());
        return hrefs;
    }
    fs::path site;
};

TEST_F(FindInPagesTest, ShowsTheRankedResultsAsAPageInTheHistory) {
    MakeSite();
    ASSERT_TRUE(StartProgram((site / "start.htm").string()));
    findDialog.answer = FindInPagesRequest{"Alpha beta", site.string()};
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_FIND_IN_PAGES).enabled);
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    Settle();

    // The shown page's folder was offered.
    ASSERT_EQ(findDialog.offered.size(), 1u);
    EXPECT_EQ(findDialog.offered[0].folder, site.string());
    // The results page, from the cache directory, is the newest history entry.
    const std::string results = FindResultsFile(*findDialog.answer);
    EXPECT_EQ(results.rfind((m_dir / "cache" / "pellix").string() + "/", 0), 0u) << results;
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Doc()->PathName(), results);
    EXPECT_EQ(app->navHistory.count, 2);
    EXPECT_EQ(Doc()->content.title, "Find in Pages: Alpha beta");

    // The pages that show both words, in SearchPages' order, near before far.
    std::vector<std::string> expected;
    for (const SearchHit& hit : SearchPages(site.string(), {"alpha", "beta"}, nullptr))
        expected.push_back(fs::absolute(hit.path).lexically_normal().string());
    ASSERT_EQ(expected,
              (std::vector<std::string>{(site / "sub" / "near.htm").string(), (site / "far.htm").string()}));
    EXPECT_EQ(Hrefs(), expected);
    // Every text escaped: the title shows as written in its page.
    const std::string html = ReadFile(results);
    // Each link carries a text fragment of the first word.
    EXPECT_NE(html.find((site / "far.htm").string() + "#:~:text=alpha\""), std::string::npos);
    EXPECT_NE(html.find("Far &amp; &lt;away&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<away>"), std::string::npos);
    EXPECT_TRUE(PageShows(Doc(), "Far & <away>"));
    EXPECT_TRUE(PageShows(Doc(), "alpha beta, alpha beta"));  // the line around the hit

    // A result's link opens its page; Previous comes back to the results.
    const HtmlAnchor* second = Doc()->content.anchorHead->next;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(Widget()->Client(), Qt::LeftButton, Qt::NoModifier,
                      QPoint((second->x1 + second->x2) / 2, (second->y1 + second->y2) / 2));
    Settle();
    EXPECT_EQ(Doc()->PathName(), (site / "far.htm").string());
    // ... with the first hit of the first word selected.
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->Selection().Range().Empty());
    EXPECT_EQ(View()->Selection().TextOf(View()->Selection().Range()), "alpha");
    Frame()->RouteCommand(ID_NAV_PREVIOUS);
    Settle();
    EXPECT_EQ(Doc()->PathName(), results);

    // Asked again from the results page, the folder searched is offered.
    findDialog.answer.reset();
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    ASSERT_EQ(findDialog.offered.size(), 2u);
    EXPECT_EQ(findDialog.offered[1].folder, site.string());
    EXPECT_EQ(findDialog.offered[1].words, "Alpha beta");
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(FindInPagesTest, CancelNoWordsAndNoMatchesAndAnUnreadableFolder) {
    MakeSite();
    ASSERT_TRUE(StartProgram((site / "start.htm").string()));
    PageDocument* start = Doc();
    findDialog.answer.reset();
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    EXPECT_EQ(Doc(), start);

    findDialog.answer = FindInPagesRequest{"   ", site.string()};
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    EXPECT_EQ(Doc(), start);
    EXPECT_EQ(messages.texts, std::vector<std::string>{kFindNoWordsMessage});

    findDialog.answer = FindInPagesRequest{"zebra", site.string()};
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    Settle();
    EXPECT_TRUE(PageShows(Doc(), "No page under "));
    EXPECT_TRUE(Hrefs().empty());

    findDialog.answer = FindInPagesRequest{"alpha", (m_dir / "no such folder").string()};
    Frame()->RouteCommand(ID_FIND_IN_PAGES);
    Settle();
    EXPECT_TRUE(PageShows(Doc(), "could not be searched"));
}

TEST_F(SiteToolsTest, TheQtDialogOffersTheRequestAndReturnsWhatWasTyped) {
    QtFindInPagesDialogs dialogs;
    std::optional<FindInPagesRequest> offeredSeen;
    QTimer::singleShot(0, [&] {
        QWidget* modal = nullptr;
        for (int i = 0; i < 500 && !(modal = QApplication::activeModalWidget()); ++i) QTest::qWait(10);
        auto* dialog = qobject_cast<QtFindInPagesDialog*>(modal);
        if (!dialog) {
            if (modal) modal->close();
            return;
        }
        offeredSeen = dialog->Request();
        dialog->WordsEdit()->setText(QStringLiteral("map regions"));
        dialog->FolderEdit()->setText(QStringLiteral("/srv/pages"));
        dialog->accept();
    });
    const std::optional<FindInPagesRequest> chosen = dialogs.AskFindInPages({"old words", "/home/ann/web"});
    ASSERT_TRUE(offeredSeen.has_value());
    EXPECT_EQ(offeredSeen->words, "old words");
    EXPECT_EQ(offeredSeen->folder, "/home/ann/web");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->words, "map regions");
    EXPECT_EQ(chosen->folder, "/srv/pages");
}

// ---- Image maps ----

class MapPageTest : public SiteToolsTest {
protected:
    void MakePage(const std::optional<std::string>& map) {
        CopyPicture("shapes.gif", m_dir / "shapes.gif");
        if (map) WriteFile(m_dir / "shapes.map", *map);
        WriteFile(m_dir / "map.htm",
                  "<title>Map</title>\n<p><a href=\"shapes.map\"><img src=\"shapes.gif\" ismap></a>\n");
        WriteFile(m_dir / "shapes.htm", "<title>Shapes</title>\nShapes.\n");
        ASSERT_TRUE(StartProgram((m_dir / "map.htm").string()));
    }
    const HtmlImage& Picture() const { return *Doc()->content.imageHead; }
    void MoveTo(int dx, int dy) {
        const QPoint at(Picture().x + dx, Picture().y + dy);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(Widget()->Client()->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Widget()->Client(), &move);
    }
    bool LinkCursorShown() const { return Widget()->Client()->testAttribute(Qt::WA_SetCursor); }
};

constexpr const char* kGoodMap =
    "rect shapes.htm#square 10,20 70,80\ncircle shapes.htm#circle 120,50 150,50\n"
    "poly shapes.htm#triangle 170,80 200,20 230,80\ndefault far.htm\n";

struct HoverRow {
    const char* name;
    std::optional<std::string> map;  // nothing: no map file
    int dx, dy;
    const char* status;  // "@" stands for "file://" + the test's folder
    bool linkCursor;
};
void PrintTo(const HoverRow& row, std::ostream* os) {
    *os << row.name;
}

class MapHover : public MapPageTest, public ::testing::WithParamInterface<HoverRow> {};

TEST_P(MapHover, TheStatusLineShowsWhatAClickThereWouldDo) {
    const HoverRow& row = GetParam();
    MakePage(row.map);
    ASSERT_NE(Picture().bitmap, nullptr);
    MoveTo(row.dx, row.dy);
    std::string status = row.status;
    if (const size_t at = status.find('@'); at != std::string::npos)
        status.replace(at, 1, row.map ? "file://" + m_dir.string() : m_dir.string());
    EXPECT_EQ(Status(), status);
    EXPECT_EQ(LinkCursorShown(), row.linkCursor);
    // The lookup's messages go to the status line, never to a box.
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Maps, MapHover,
    ::testing::Values(
        HoverRow{"InRect", kGoodMap, 40, 50, "Click here to go to: @/shapes.htm#square", true},
        HoverRow{"OnCircleLine", kGoodMap, 150, 50, "Click here to go to: @/shapes.htm#circle", true},
        HoverRow{"InPoly", kGoodMap, 200, 70, "Click here to go to: @/shapes.htm#triangle", true},
        HoverRow{"Default", kGoodMap, 100, 95, "Click here to go to: @/far.htm", true},
        HoverRow{"NearestPoint", std::string("point a.htm 10,10\npoint b.htm 200,90\n"), 190, 80,
                 "Click here to go to: @/b.htm", true},
        HoverRow{"RemoteTarget", std::string("default http://example.com/x.htm\n"), 5, 5,
                 "Click here to go to: http://example.com/x.htm", false},
        HoverRow{"MissingY", std::string("rect a.htm 5,5 7\ndefault b.htm\n"), 5, 5, "Missing Y Coordinate",
                 false},
        HoverRow{"NoDefault", std::string("rect a.htm 10,20 70,80\n"), 100, 95, "No default specified.",
                 false},
        HoverRow{"NoMapFile", std::nullopt, 5, 5, "Couldn't open configuration file: @/shapes.map", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MapPageTest, AClickGoesWhereTheHoverSaid) {
    MakePage(std::string(kGoodMap));
    MoveTo(40, 50);
    const std::string shown = Status();
    QTest::mouseClick(Widget()->Client(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Picture().x + 40, Picture().y + 50));
    Settle();
    EXPECT_EQ(shown,
              std::string(kLinkStatusPrefix) + "file://" + (m_dir / "shapes.htm").string() + "#square");
    EXPECT_EQ(Doc()->PathName(), (m_dir / "shapes.htm").string());
}

TEST_F(MapPageTest, ShowMapRegionsOutlinesEveryRegionInBlackAndWhite) {
    MakePage(std::string(kGoodMap));
    EXPECT_FALSE(Frame()->RouteUpdateCommand(ID_SHOW_MAP_REGIONS).checked);
    const QImage plain = Widget()->Client()->grab().toImage();
    Frame()->RouteCommand(ID_SHOW_MAP_REGIONS);
    Settle();
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_SHOW_MAP_REGIONS).checked);
    const QImage outlined = Widget()->Client()->grab().toImage();
    const int px = Picture().x, py = Picture().y;

    // Black and white pieces along a line of the picture's pixels.
    const auto pieces = [&](const QImage& image, std::vector<QPoint> points) {
        int black = 0, white = 0;
        for (const QPoint& p : points) {
            const QRgb c = image.pixel(px + p.x(), py + p.y());
            if (c == qRgb(0, 0, 0)) ++black;
            if (c == qRgb(255, 255, 255)) ++white;
        }
        return std::pair{black, white};
    };
    std::vector<QPoint> rectLeft, circleTop, polyBase;
    for (int y = 30; y < 70; ++y) rectLeft.push_back({10, y});      // the square's left edge
    for (int x = 115; x <= 125; ++x) circleTop.push_back({x, 20});  // top of the circle
    for (int x = 180; x < 220; ++x) polyBase.push_back({x, 80});    // the triangle's base
    for (const auto& line : {rectLeft, circleTop, polyBase}) {
        const auto [black, white] = pieces(outlined, line);
        EXPECT_GT(black, 0);
        EXPECT_GT(white, 0);
        EXPECT_EQ(pieces(plain, line).first, 0);  // no black there on the picture itself
    }
    // The default target is named in the top-left corner.
    int labelDark = 0;
    for (int y = 2; y < 16; ++y)
        for (int x = 2; x < 60; ++x) labelDark += qGray(outlined.pixel(px + x, py + y)) < 80;
    EXPECT_GT(labelDark, 20);

    // Off again: the picture as it was.
    Frame()->RouteCommand(ID_SHOW_MAP_REGIONS);
    Settle();
    EXPECT_EQ(Widget()->Client()->grab().toImage(), plain);
}

// The switch is the program's, not the page view's: the view a reload makes
// outlines the regions too, and the switch's check mark stays on.
TEST_F(MapPageTest, ShowMapRegionsHoldsForThePageViewMadeNext) {
    MakePage(std::string(kGoodMap));
    const QImage plain = Widget()->Client()->grab().toImage();
    Frame()->RouteCommand(ID_SHOW_MAP_REGIONS);
    Settle();
    const QImage outlined = Widget()->Client()->grab().toImage();
    ASSERT_NE(outlined, plain);
    const PageDocument* before = Doc();
    Frame()->RouteCommand(ID_RELOAD);
    Settle();
    ASSERT_NE(Doc(), before);
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_SHOW_MAP_REGIONS).checked);
    EXPECT_EQ(Widget()->Client()->grab().toImage(), outlined);
}

}  // namespace
