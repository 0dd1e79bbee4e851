// The headless program opens a page through the program's document template:
// the page gets the factory's view window, context and controls host, the
// form controls are made on that host, the open is recorded in the history,
// and a file that cannot be read leaves the page shown before, with the
// program's message.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings.h"
#include "app/viewer_app.h"
#include "doc/page_document.h"
#include "headless/headless_device_context.h"
#include "headless/headless_form_controls.h"
#include "headless/headless_program.h"
#include "support/temp_folder.h"
#include "view/history_commands.h"
#include "view/nav_history.h"
#include "view/navigation_host.h"
#include "view/page_view.h"
#include "view/scroll_model.h"

namespace {

class HeadlessProgramTest : public testing::Test {
protected:
    void SetUp() override {
        SetDefaultSettings(settings, "/nonexistent");
        ASSERT_TRUE(m_temp.Made());
        m_folder = m_temp.Path().string();
    }
    std::string Write(const std::string& name, const std::string& html) { return m_temp.Write(name, html); }

    AppSettings settings;
    HeadlessDeviceContext screen;
    HeadlessFormControls controls;
    HeadlessPageViewFactory views{screen, &controls, 640, 480};
    test_support::TempFolder m_temp{"pellix-program"};
    std::string m_folder;
};

TEST_F(HeadlessProgramTest, OpensThePageAsTheProgramDoes) {
    const std::string path = Write(
        "form.htm",
        "<title>T</title><form action=x><input name=a size=10><select name=s><option>x</select></form>");
    HeadlessProgram program(settings, views);
    PageDocument* document = program.Open("file://" + path, path);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(program.Document(), document);
    PageView* view = program.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Content(), &document->content);
    ASSERT_NE(view->Window(), nullptr);
    EXPECT_EQ(view->Window()->ClientRect().right, 640);
    EXPECT_EQ(view->Controls().Set().Host(), &controls);
    // The controls are made on the factory's host; a pass places them.
    view->Layout().layoutRect = view->Window()->ClientRect();
    view->Layout().relayoutPending = true;
    view->OnPaint(screen, nullptr);
    EXPECT_EQ(controls.Windows().All().size(), 2u);
    EXPECT_EQ(program.Pages().Shown().Url(), "file://" + path);
    const NavHistory& history = program.App().navHistory;
    ASSERT_EQ(history.count, 1);
    EXPECT_EQ(std::string(history.paths[0]), path);
    EXPECT_EQ(std::string(history.urls[0]), "file://" + path);
    EXPECT_TRUE(program.Messages().empty());
}

TEST_F(HeadlessProgramTest, AFileThatCannotBeReadLeavesThePageBefore) {
    const std::string path = Write("a.htm", "a");
    HeadlessProgram program(settings, views);
    PageDocument* first = program.Open("file://" + path, path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(program.Open("file://" + m_folder + "/missing.htm", m_folder + "/missing.htm"), nullptr);
    // The page before stays shown; the URL asked for stays (OpenPage's rule).
    EXPECT_EQ(program.Document(), first);
    EXPECT_EQ(program.Pages().Shown().Url(), "file://" + m_folder + "/missing.htm");
    ASSERT_EQ(program.Messages().size(), 1u);
    EXPECT_EQ(program.Messages()[0],
              OpenFailedMessage(m_folder + "/missing.htm", "No such file or directory"));
    EXPECT_EQ(program.App().navHistory.count, 1);
}

// A long page left a few lines past a whole percent comes back to the same
// pixel with Previous and with Next, while the bar and the history show the
// percent.
TEST_F(HeadlessProgramTest, PreviousAndNextReturnToTheExactPixel) {
    std::string html = "<a href=b.htm>b</a>";
    for (int i = 0; i < 3000; ++i) html += "<p>line " + std::to_string(i) + "\n";
    const std::string a = Write("a.htm", html);
    const std::string b = Write("b.htm", "<a href=a.htm>a</a>");
    HeadlessProgram program(settings, views);
    ASSERT_NE(program.Open("file://" + a, a), nullptr);
    auto paint = [&] {
        PageView* view = program.View();
        view->Layout().layoutRect = view->Window()->ClientRect();
        view->OnPaint(screen, nullptr);
        return view;
    };
    PageView* view = paint();
    const int32_t range = view->Layout().maxScrollY;
    ASSERT_GT(range, 20000);
    view->OnVScroll(SB_THUMBTRACK, 50);
    view->OnVScroll(SB_ENDSCROLL, 0);
    for (int i = 0; i < 3; ++i) view->OnVScroll(SB_LINEDOWN, 0);
    const int32_t left = view->Layout().scrollY;
    ASSERT_NE(left, range / 2);
    NavHistory& history = program.App().navHistory;
    const int16_t percent = history.scrollPercent[history.current];

    NavigationHost& host = program.App().Navigation();
    ASSERT_NE(host.ReplacePage("file://" + b, b, kSwapOpenUrl).opened, nullptr);
    paint();
    UiState& ui = program.App().Ui();
    GoInHistory(HistoryMove::Previous, history, host, ui);
    view = paint();
    EXPECT_EQ(view->Layout().scrollY, left);
    EXPECT_EQ(view->Layout().maxScrollY, range);
    EXPECT_EQ(history.scrollPercent[history.current], percent);
    EXPECT_EQ(view->Window()->GetScrollPos(ScrollBar::Vertical), percent);

    GoInHistory(HistoryMove::Next, history, host, ui);
    paint();
    GoInHistory(HistoryMove::Previous, history, host, ui);
    EXPECT_EQ(paint()->Layout().scrollY, left);
}

}  // namespace
