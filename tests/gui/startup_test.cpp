// Start-up and the end of the run: the home page and its fallbacks, the page
// named on the command line, the settings read when the main frame is made
// and finished when it goes, the help pages, and closing without questions.
#include <stdlib.h>
#include <ostream>

#include <QCoreApplication>
#include <QPalette>
#include <QTest>

#include "app/help_pages.h"
#include "app/page_window.h"
#include "frame_fixture.h"
#include "platform/command_ids.h"

namespace gui_test {
namespace {

using StartupTest = ProgramDirTest;

// No path is in documents.openable here, so both requests are refused, yet Start() still succeeds:
// a home page that won't open does not stop the program.
TEST_F(StartupTest, FirstStartWithNothingCreatesAnEmptyHomePageAndShowsTheWindowMaximized) {
    ASSERT_TRUE(Start());
    const std::string home = (m_dir / "homepage.htm").string();
    EXPECT_EQ(ReadFile(home), "\n");
    // The home page from the settings (missing), then the created fallback.
    ASSERT_EQ(documents.requests.size(), 2u);
    // The default home page name resolves to the same file as the fallback, so both requests look
    // alike and only the count of two shows that the second attempt was made.
    for (const auto& request : documents.requests) {
        EXPECT_EQ(request.path, home);
        EXPECT_EQ(request.url, "file://" + home);
    }
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isMaximized());
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("PELLIX"));
    EXPECT_EQ(Window()->MessageText(), "Welcome to Pellix.  For help, press F1");
    EXPECT_EQ(app->linkCursor, ViewCursor::Link);
}

TEST_F(StartupTest, AnExistingHomepageFileIsNotRewritten) {
    // The text differs from the single newline a created home page gets, so an overwrite would
    // show.
    WriteFile(m_dir / "homepage.htm", "<title>Mine</title>\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadFile(m_dir / "homepage.htm"), "<title>Mine</title>\n");
}

TEST_F(StartupTest, DialogsAreLightGreyWithBlackText) {
    ASSERT_TRUE(Start());
    // Asks for the palette registered under the class name, so no dialog has to be built.
    const QPalette palette = QApplication::palette("QDialog");
    EXPECT_EQ(palette.color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(StartupTest, APageOnTheCommandLineIsOpenedInsteadOfTheHomePage) {
    WriteFile(m_dir / "page.htm", "<title>Page</title>\n");
    const std::string page = (m_dir / "page.htm").string();
    // The argument is the relative "page.htm", but the request must carry the full path, so the
    // full path is what is made openable.
    documents.openable.insert(page);
    ASSERT_TRUE(Start("page.htm"));
    ASSERT_EQ(documents.requests.size(), 1u);
    EXPECT_EQ(documents.requests[0].path, page);
    EXPECT_EQ(documents.requests[0].url, "file://" + page);
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
}

TEST_F(StartupTest, APageOnTheCommandLineThatCannotBeOpenedFallsBackToTheHomePage) {
    const std::string home = (m_dir / "homepage.htm").string();
    // The home page exists and can be opened, so the run ends after two requests: the refused
    // page, then this one.
    WriteFile(home, "\n");
    documents.openable.insert(home);
    ASSERT_TRUE(Start("/nonexistent/page.htm"));
    ASSERT_EQ(documents.requests.size(), 2u);
    EXPECT_EQ(documents.requests[0].path, "/nonexistent/page.htm");
    EXPECT_EQ(documents.requests[1].path, home);
}

// Without a home page to fall back on, a start page that cannot be opened
// leaves an empty page: no second open, no homepage.htm made. A homepage.htm
// that cannot be opened either (here a folder) leaves an empty page too.
TEST_F(StartupTest, WithNoPageToShowTheWindowGetsAnEmptyPage) {
    ASSERT_TRUE(Start("nosuch.htm"));
    ASSERT_EQ(documents.requests.size(), 1u);
    EXPECT_EQ(documents.requests[0].path, (m_dir / "nosuch.htm").string());
    EXPECT_EQ(documents.emptyPages, 1);
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));

    app.reset();
    documents.requests.clear();
    documents.emptyPages = 0;
    fs::create_directory(m_dir / "homepage.htm");
    ASSERT_TRUE(Start());
    EXPECT_EQ(documents.requests.size(), 2u);
    EXPECT_EQ(documents.emptyPages, 1);
}

// The home-page name rule: a bare name is looked up in the program
// directory; a name holding "/" or "\" is used as it stands.
struct HomePageCase {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* homePage;  // as written in pellix.ini; "@" stands for the program directory
    const char* expected;  // the path asked for, "@" again the program directory
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const HomePageCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class HomePageRuleTest : public ProgramDirTest, public ::testing::WithParamInterface<HomePageCase> {};

// Replaces only the first "@" and returns text without one unchanged. With dir "/tmp/t",
// "@/web/index.htm" becomes "/tmp/t/web/index.htm", while "Start.htm" stays a bare name for the
// program to resolve.
std::string Expand(const std::string& text, const fs::path& dir) {
    std::string result = text;
    if (const size_t at = result.find('@'); at != std::string::npos) result.replace(at, 1, dir.string());
    return result;
}

TEST_P(HomePageRuleTest, OpensTheFileTheNameStandsFor) {
    const HomePageCase& row = GetParam();
    // Two rows put their page in this folder, so it must exist before the page is written.
    fs::create_directories(m_dir / "web");
    const std::string homePage = Expand(row.homePage, m_dir);
    WriteFile(m_dir / "pellix.ini", "[Homepage]\n" + homePage + "\n");
    const std::string expected = Expand(row.expected, m_dir);
    // The page must exist and be openable, or the fallback would add a second request. In the
    // backslash row this makes one file named "web\index.htm" directly in the program directory,
    // because a backslash is an ordinary character in a POSIX file name.
    WriteFile(expected, "\n");
    documents.openable.insert(expected);
    ASSERT_TRUE(Start());
    ASSERT_EQ(documents.requests.size(), 1u);
    EXPECT_EQ(documents.requests[0].path, expected);
    EXPECT_EQ(documents.requests[0].url, "file://" + expected);
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, HomePageRuleTest,
    ::testing::Values(HomePageCase{"BareNameInProgramDir", "Start.htm", "@/Start.htm"},
                      HomePageCase{"AbsolutePath", "@/web/index.htm", "@/web/index.htm"},
                      HomePageCase{"RelativePathWithSlash", "web/index.htm", "@/web/index.htm"},
                      HomePageCase{"BackslashKeptAsItStands", "web\\index.htm", "@/web\\index.htm"}),
    [](const ::testing::TestParamInfo<HomePageCase>& row) { return std::string(row.param.name); });

TEST_F(StartupTest, WithoutAnyCurrentDirectoryTheProgramSaysSoAndCloses) {
    // $HOME stands in for the program directory when the current directory
    // is gone; keep it inside the test's directory.
    const char* oldHome = getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards oldHome
    // serves only to tell whether HOME was set at all.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", m_dir.c_str(), 1);
    fs::create_directory(m_dir / "gone");
    // The directory has to be entered first and removed second: the process is then left in a
    // directory that no longer exists, and asking for the current path fails.
    fs::current_path(m_dir / "gone");
    fs::remove(m_dir / "gone");

    ASSERT_TRUE(Start());
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Couldn't find homepage.  Program exits.");
    EXPECT_TRUE(Window()->isVisible());
    // The close arrives through the event queue, so the window is still visible right after
    // Start() and goes only once events are processed.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window()->isVisible());

    // A HOME that was unset is unset again, not left as an empty string, so later tests see the
    // same environment.
    if (oldHome) {
        setenv("HOME", savedHome.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

// The settings are read when the main frame is made and finished when it
// goes: rewritten from memory with saving on, kept (save answer "no") with
// saving off.
struct SettingsLifeCase {
    const char* name;
    const char* saveLine;  // the line after [Save Settings on Exit]
    const char* homeInFileAfter;
};

void PrintTo(const SettingsLifeCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class SettingsLifeTest : public ProgramDirTest, public ::testing::WithParamInterface<SettingsLifeCase> {};

TEST_P(SettingsLifeTest, FrameReadsAtConstructionAndFinishesAtDestruction) {
    const SettingsLifeCase& row = GetParam();
    WriteFile(m_dir / "pellix.ini",
              std::string("[Homepage]\nmine.htm\n\n[Save Settings on Exit]\n") + row.saveLine + "\n");
    {
        MainFrame frame(settings);
        EXPECT_EQ(settings.homePage, "mine.htm");
        EXPECT_EQ(settings.programDir, m_dir.string());
        settings.homePage = "changed.htm";
    }
    const std::string file = ReadFile(m_dir / "pellix.ini");
    EXPECT_NE(file.find(row.homeInFileAfter), std::string::npos) << file;
}

INSTANTIATE_TEST_SUITE_P(SaveOnExit, SettingsLifeTest,
                         ::testing::Values(SettingsLifeCase{"SavingOnWritesMemory", "yes", "changed.htm"},
                                           SettingsLifeCase{"SavingOffKeepsTheFile", "no", "mine.htm"}),
                         [](const ::testing::TestParamInfo<SettingsLifeCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(StartupTest, SettingsAreFinishedOnlyAfterTheWindowIsGone) {
    ASSERT_TRUE(Start());
    settings.homePage = "later.htm";
    // Starting alone writes no settings file, so the one read below must come from ExitInstance().
    EXPECT_FALSE(fs::exists(m_dir / "pellix.ini"));
    app->ExitInstance();
    EXPECT_EQ(app->MainWindow(), nullptr);
    EXPECT_NE(ReadFile(m_dir / "pellix.ini").find("[Homepage]\nlater.htm\n"), std::string::npos);
}

TEST_F(StartupTest, ClosingTheMainWindowClosesEveryPageWithoutAQuestion) {
    ASSERT_TRUE(Start());
    int questions = 0;
    PageWindow child;
    child.SetCloseQuery([&](PageWindow&) {
        ++questions;
        return false;
    });
    ASSERT_TRUE(child.Create(*Window(), "Page"));
    child.ShowMaximized();
    EXPECT_TRUE(Window()->close());
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(documents.closeAllCount, 1);
    EXPECT_EQ(child.Host(), nullptr);
    EXPECT_TRUE(messages.texts.empty());
}

// Help > Index and Help > Using Help open the program's own pages.
struct HelpCase {
    const char* name;
    uint16_t id;
    const char* page;
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class HelpCommandTest : public ProgramDirTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpCommandTest, OpensTheHelpPageFromTheSourceTree) {
    ASSERT_TRUE(Start());
    // Start() has already asked for the home page; clearing leaves only the command's own request
    // to count.
    documents.requests.clear();
    EXPECT_TRUE(Frame()->RouteCommand(GetParam().id));
    ASSERT_EQ(documents.requests.size(), 1u);
    const fs::path expected = (fs::path(PELLIX_SOURCE_DIR) / "help" / GetParam().page).lexically_normal();
    EXPECT_EQ(documents.requests[0].path, expected.string());
    EXPECT_EQ(documents.requests[0].url, "file://" + expected.string());
    EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(Menu, HelpCommandTest,
                         ::testing::Values(HelpCase{"Index", ID_HELP_INDEX, "index.htm"},
                                           HelpCase{"UsingHelp", ID_HELP_USING, "using_help.htm"}),
                         [](const ::testing::TestParamInfo<HelpCase>& row) {
                             return std::string(row.param.name);
                         });

// The idle text promises help on F1: the key opens the help index.
TEST_F(StartupTest, F1OpensTheHelpIndex) {
    ASSERT_TRUE(Start());
    documents.requests.clear();
    Window()->activateWindow();
    // Activation is asynchronous and Qt shortcuts need an active window, so the key is sent only
    // once the window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(Window(), Qt::Key_F1);
    ASSERT_EQ(documents.requests.size(), 1u);
    EXPECT_EQ(fs::path(documents.requests[0].path).filename(), "index.htm");
}

// Run from its build tree the program finds the pages installed beside it
// first, then the source tree's; installed elsewhere, only its own.
TEST_F(StartupTest, HelpPagesComeFromWhereTheProgramIsInstalled) {
    fs::create_directories(m_dir / "build/bin");
    fs::create_directories(m_dir / "build/share/pellix/help");
    WriteFile(m_dir / "build/share/pellix/help/index.htm", "\n");
    const std::string build = (m_dir / "build").string();
    const auto fromBuild =
        HelpPageDirectories((m_dir / "build/bin").string(), PELLIX_SOURCE_DIR, build + "/");
    EXPECT_EQ(FindHelpPage(kHelpIndexPage, fromBuild),
              (m_dir / "build/share/pellix/help/index.htm").string());
    EXPECT_EQ(FindHelpPage(kHelpUsingPage, fromBuild),
              (fs::path(PELLIX_SOURCE_DIR) / "help/using_help.htm").lexically_normal().string());
    EXPECT_EQ(FindHelpPage("missing.htm", fromBuild), "");

    fs::create_directories(m_dir / "usr/bin");
    const auto installed = HelpPageDirectories((m_dir / "usr/bin").string(), PELLIX_SOURCE_DIR, build);
    EXPECT_EQ(installed, std::vector<std::string>{(m_dir / "usr/share/pellix/help").string()});
    EXPECT_EQ(FindHelpPage(kHelpUsingPage, installed), "");
    // A folder whose name only begins like the build tree's is not in it.
    EXPECT_EQ(HelpPageDirectories((m_dir / "build2/bin").string(), PELLIX_SOURCE_DIR, build).size(), 1u);
}

// The help says what the program does: the pictures it shows, and a Stop
// button only where a page's tool bar has one (Esc stops either way).
TEST_F(StartupTest, TheHelpPagesSayWhatTheProgramDoes) {
    const fs::path help = fs::path(PELLIX_SOURCE_DIR) / "help";
    const std::string index = ReadFile(help / "index.htm");
    for (const char* format : {"GIF", "BMP", "PNG", "JPEG", "SVG"})
        EXPECT_NE(index.find(format), std::string::npos) << format;
    bool pageStop = false;
    for (const ToolBarItem& item : PageToolBar()) pageStop = pageStop || item.id == ID_STOP;
    if (!pageStop) {
        for (const auto& entry : fs::directory_iterator(help))
            EXPECT_EQ(ReadFile(entry.path()).find("<b>Stop</b>"), std::string::npos) << entry.path();
    }
}

TEST_F(StartupTest, EveryHelpPageLinksOnlyToHelpPagesThatExist) {
    const fs::path help = fs::path(PELLIX_SOURCE_DIR) / "help";
    for (const auto& entry : fs::directory_iterator(help)) {
        const std::string text = ReadFile(entry.path());
        // Finds only lower-case href attributes in double quotes. Searching again from at + 1
        // moves past the current match; searching from at would find it forever.
        for (size_t at = text.find("href=\""); at != std::string::npos; at = text.find("href=\"", at + 1)) {
            // 6 is the length of href=" with its quote. For href="index.htm" found at 10, start is
            // 16, the closing quote is at 25, and the target is the 9 characters between.
            const size_t start = at + 6;
            const size_t end = text.find('"', start);
            ASSERT_NE(end, std::string::npos);
            const std::string target = text.substr(start, end - start);
            // The target is joined to the folder as written, so a link with a "#" fragment or a
            // web address fails here unless a file has that very name.
            EXPECT_TRUE(fs::is_regular_file(help / target)) << entry.path() << " links to " << target;
        }
    }
}

}  // namespace
}  // namespace gui_test
