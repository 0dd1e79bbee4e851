// The history commands on real pages: A, B, C then Previous, Next and Home
// with their enabling rules and the scroll place restored; thirty-three
// pages in a row; Reload adding nothing; the history box selection; Setup
// Homepage restarting the history; Stop.
#include <gtest/gtest.h>

#include "view/history_commands.h"
#include "view/link_fixture.h"

namespace links_test {
namespace {

// Runs the history commands against fake hosts, with small pages written to disk and opened
// through the same link code a click uses. A test writes its pages first, opens one with
// OpenFirst, then calls Follow, which needs a page already shown. Each open by a link or a history
// move appends an entry, while Previous, Next and Home set current among the entries already
// there. So the tests check count, current and top separately, next to the box and the shown page.
// The tests share the history, host, ui and frameHost objects that the fixture works on.
class History : public LinkStage {
protected:
    // Opens name by following a link from the page shown, as a user would.
    void Follow(const std::string& name) {
        // An ASSERT in this helper returns from the helper alone, so the calling test runs on
        // after a failure, with the old page still shown.
        FakeHost::Page* page = host.ShownFakePage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->view.content.anchorHead) << "no link on " << page->path;
        HtmlAnchor* link = page->view.content.anchorHead;
        while (link && !(link->href == name)) link = link->next;
        ASSERT_NE(link, nullptr) << name;
        // The link gets a known box so that the click at 50,10 falls inside it.
        SetBox(link, 0, 0, 100, 20);
        FollowLink(page->view, Services(), 50, 10);
    }
    std::string ShownTitle() { return host.ShownFakePage() ? host.ShownFakePage()->title : "(none)"; }
    // One letter per command in the order Home, Previous, Next, with a dash for a disabled one:
    // "HP-" means that only Next is disabled.
    std::string Enabled() {
        return std::string(CanGoHome(history) ? "H" : "-") + (CanGoPrevious(history) ? "P" : "-") +
               (CanGoNext(history) ? "N" : "-");
    }
    // The links form a ring, a to b to c and back to a, so a test can reach a.htm a second time by
    // following links.
    void WriteChain() {
        WritePage("a.htm", "A", "<a href=\"b.htm\">b</a>");
        WritePage("b.htm", "B", "<a href=\"c.htm\">c</a>");
        WritePage("c.htm", "C", "<a href=\"a.htm\">a</a>");
    }
};

TEST_F(History, PreviousNextAndHomeMoveThroughThePagesOpenedByLinks) {
    WriteChain();
    OpenFirst("a.htm");
    EXPECT_EQ(Enabled(), "---");
    Follow("b.htm");
    Follow("c.htm");
    EXPECT_EQ(history.count, 3);
    EXPECT_EQ(Enabled(), "HP-");

    GoInHistory(HistoryMove::Previous, history, host, ui);
    EXPECT_EQ(ShownTitle(), "B");
    // Previous lowers current from 2 to 1 but leaves top at 2; Next is enabled because current is
    // below top.
    EXPECT_EQ(history.current, 1);
    EXPECT_EQ(history.top, 2);
    EXPECT_EQ(Enabled(), "HPN");

    GoInHistory(HistoryMove::Next, history, host, ui);
    EXPECT_EQ(ShownTitle(), "C");
    EXPECT_EQ(Enabled(), "HP-");

    GoInHistory(HistoryMove::Home, history, host, ui);
    EXPECT_EQ(ShownTitle(), "A");
    EXPECT_EQ(history.current, 0);
    EXPECT_EQ(history.top, 2);
    EXPECT_EQ(Enabled(), "--N");
    // Every navigation opened a page and recorded it; the box lists each title once.
    EXPECT_EQ(history.count, 6);
    // Six entries come from three pages opened by links and three moves: A, B, C, B, C, A. Their
    // titles repeat, yet the box holds three.
    EXPECT_EQ(frameHost.box, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(frameHost.box[size_t(frameHost.selection)], "A");
    EXPECT_EQ(host.PageCount(), 1u);

    // Home left current at 0 and top at 2, so Next walks the first entries again, to B at 1 and C
    // at 2, and not the entries appended by the moves.
    GoInHistory(HistoryMove::Next, history, host, ui);
    EXPECT_EQ(ShownTitle(), "B");
    GoInHistory(HistoryMove::Next, history, host, ui);
    EXPECT_EQ(ShownTitle(), "C");
    EXPECT_EQ(Enabled(), "HP-");
    GoInHistory(HistoryMove::Next, history, host, ui);  // not allowed: nothing
    EXPECT_EQ(ShownTitle(), "C");
}

TEST_F(History, APageReopensWhereItWasLeft) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    // The place is planted in entry 0 once b.htm is shown, so the values that reach the view can
    // only come from the stored entry.
    history.scrollRange[0] = 2400;
    history.scrollPercent[0] = 40;
    GoInHistory(HistoryMove::Previous, history, host, ui);
    const FakeView& view = host.ShownFakePage()->view;
    // Both calls must carry the stored range 2400, and the one with the stored percentage 40 must
    // come first.
    EXPECT_EQ(view.scrollCalls, (std::vector<FakeView::ScrollCall>{{4, 40, 2400}, {10, 0, 2400}}));
}

TEST_F(History, AnEmptyScrollRangeIsRestoredAsOne) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    history.scrollRange[0] = 0;
    GoInHistory(HistoryMove::Home, history, host, ui);
    EXPECT_EQ(host.ShownFakePage()->view.maxScrollY, 1);
}

TEST_F(History, AFailedOpenLeavesTheIndicesAndTheShownPage) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    PageDocument* shown = host.shown.document;
    // The file goes away after its entry was recorded, so the move has a valid target whose open
    // fails.
    fs::remove(PathOf("a.htm"));
    GoInHistory(HistoryMove::Previous, history, host, ui);
    EXPECT_EQ(history.current, 1);
    EXPECT_EQ(history.top, 1);
    // Comparing the pointer shows that the same document stayed open; a reopened b.htm would have
    // the same title.
    EXPECT_EQ(host.shown.document, shown);
    EXPECT_EQ(ShownTitle(), "B");
}

TEST_F(History, HistoryNavigationClearsAStaleStopRequest) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    RequestStop(ui);
    EXPECT_EQ(ui.stopRequest, 1);
    GoInHistory(HistoryMove::Previous, history, host, ui);
    EXPECT_EQ(ui.stopRequest, 0);
}

TEST_F(History, ThirtyThreePagesKeepTheFirstAndDropTheSecond) {
    for (int i = 0; i < 33; ++i) {
        const std::string next = "p" + std::to_string(i + 1) + ".htm";
        WritePage("p" + std::to_string(i) + ".htm", "P" + std::to_string(i),
                  "<a href=\"" + next + "\">n</a>");
    }
    OpenFirst("p0.htm");
    // The history holds 32 entries. Opening p32 as the 33rd drops entry 1 and moves the later ones
    // down, so entry 0 stays P0 and entry i from 1 on holds P(i+1).
    for (int i = 1; i < 33; ++i) Follow("p" + std::to_string(i) + ".htm");
    EXPECT_EQ(history.count, 32);
    EXPECT_EQ(history.current, 31);
    EXPECT_EQ(history.top, 31);
    EXPECT_STREQ(history.titles[0], "P0");
    EXPECT_STREQ(history.titles[1], "P2");
    EXPECT_STREQ(history.titles[31], "P32");
    EXPECT_EQ(std::count(frameHost.box.begin(), frameHost.box.end(), "P1"), 0);
    EXPECT_EQ(frameHost.box.size(), 32u);

    // Previous on the full history: the open shifts it, current and top follow.
    GoInHistory(HistoryMove::Previous, history, host, ui);
    EXPECT_EQ(ShownTitle(), "P31");
    // The target was entry 30, P31. Its open appends a 33rd entry, P2 is dropped and the rest move
    // down one, so P31 is now at 29 and top goes from 31 to 30, still on P32.
    EXPECT_EQ(history.current, 29);
    EXPECT_EQ(history.top, 30);
    EXPECT_STREQ(history.titles[history.current], "P31");
    GoInHistory(HistoryMove::Home, history, host, ui);
    EXPECT_EQ(ShownTitle(), "P0");
    EXPECT_EQ(history.current, 0);
    // Opening P0 shifts the entries once more, so top follows P32 down to 29; entry 0 is never
    // shifted.
    EXPECT_EQ(history.top, 29);
}

TEST_F(History, ASharedTitleStaysInTheBoxWhenItsEntryIsDropped) {
    for (int i = 0; i < 33; ++i) {
        const std::string next = "p" + std::to_string(i + 1) + ".htm";
        // p1 and p20 share the title "Same".
        const std::string title = (i == 1 || i == 20) ? "Same" : "P" + std::to_string(i);
        WritePage("p" + std::to_string(i) + ".htm", title, "<a href=\"" + next + "\">n</a>");
    }
    OpenFirst("p0.htm");
    for (int i = 1; i < 33; ++i) Follow("p" + std::to_string(i) + ".htm");
    // Dropping p1's entry must not take the title out of the box, because p20's entry still uses
    // it.
    EXPECT_EQ(std::count(frameHost.box.begin(), frameHost.box.end(), "Same"), 1);
}

TEST_F(History, ReloadAddsNoEntryAndLeavesTheBox) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    const auto box = frameHost.box;
    const int selection = frameHost.selection;
    FakeView& view = host.ShownFakePage()->view;
    ReloadPage(view, history, Services());
    EXPECT_EQ(history.count, 2);
    EXPECT_EQ(frameHost.box, box);
    EXPECT_EQ(frameHost.selection, selection);
    // The last open being b.htm proves that the page was read again, and that the unchanged
    // history is not just a reload that did nothing.
    EXPECT_EQ(host.opens.back(), PathOf("b.htm"));
    EXPECT_EQ(host.PageCount(), 1u);
    EXPECT_EQ(ShownTitle(), "B");
    EXPECT_FALSE(ui.reloading);
}

TEST_F(History, ReloadGivesThePagesNewTitleToItsEntriesAndTheBox) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    Follow("c.htm");
    Follow("a.htm");  // a second entry of a.htm, with the title it had
    ASSERT_EQ(history.count, 4);
    // The new title is written after both entries of a.htm exist, so only the reload can bring it
    // into entries 0 and 3.
    WritePage("a.htm", "A again", "<a href=\"b.htm\">b</a>");
    ReloadPage(host.ShownFakePage()->view, history, Services());
    EXPECT_EQ(std::string(history.titles[0]), "A again");
    EXPECT_EQ(std::string(history.titles[3]), "A again");
    EXPECT_EQ(std::string(history.titles[1]), "B");
    // The old title leaves the front of the box and the new one is added at the end, so the
    // selection has to move to it.
    EXPECT_EQ(frameHost.box, (std::vector<std::string>{"B", "C", "A again"}));
    EXPECT_EQ(frameHost.box[size_t(frameHost.selection)], "A again");
    EXPECT_EQ(history.count, 4);
}

TEST_F(History, ReloadOfAPageThatIsGoneKeepsThePage) {
    WriteChain();
    OpenFirst("a.htm");
    PageDocument* shown = host.shown.document;
    fs::remove(PathOf("a.htm"));
    ReloadPage(host.ShownFakePage()->view, history, Services());
    EXPECT_EQ(host.PageCount(), 1u);
    // No close may happen before the new open has succeeded, or the user would be left without a
    // page.
    EXPECT_TRUE(host.closes.empty());
    EXPECT_EQ(host.shown.document, shown);
}

TEST_F(History, SelectingInTheHistoryBox) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    Follow("c.htm");
    history.scrollPercent[0] = 25;
    history.scrollRange[0] = 800;
    // The title already selected: nothing.
    const size_t opens = host.opens.size();
    OnHistoryBoxSelection(history, host, ui);
    EXPECT_EQ(host.opens.size(), opens);
    // Another one: its page becomes the newest entry, at its old place.
    frameHost.selection = 0;
    OnHistoryBoxSelection(history, host, ui);
    EXPECT_EQ(ShownTitle(), "A");
    EXPECT_EQ(history.count, 4);
    // A choice in the box moves current to the appended entry 3, unlike Home, which would set it
    // to 0.
    EXPECT_EQ(history.current, 3);
    EXPECT_EQ(host.ShownFakePage()->view.scrollCalls,
              (std::vector<FakeView::ScrollCall>{{4, 25, 800}, {10, 0, 800}}));
    EXPECT_EQ(m_frame->lastHistorySelection, 0);
}

TEST_F(History, SetupHomepageRestartsTheHistoryWithTheChosenPage) {
    WriteChain();
    WritePage("home2.htm", "Home two");
    OpenFirst("a.htm");
    Follow("b.htm");
    dialogs.answer = PathOf("home2.htm");
    // The cache directory exists here so that a change into it would show in the current path
    // checked below.
    fs::create_directories(PathOf("cache"));
    SetupHomepage(history, settings, host, dialogs, messages);
    EXPECT_EQ(settings.homePage, PathOf("home2.htm"));
    EXPECT_EQ(host.shown.Url(), UrlOf("home2.htm"));
    EXPECT_EQ(history.count, 1);
    EXPECT_EQ(history.current, 0);
    EXPECT_STREQ(history.paths[0], PathOf("home2.htm").c_str());
    EXPECT_EQ(frameHost.box, std::vector<std::string>{"Home two"});
    EXPECT_EQ(host.PageCount(), 1u);
    // The current directory does not move into a cache directory.
    EXPECT_EQ(fs::current_path(), fs::path(m_dir));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(History, SetupHomepageWithTheHomePageAlreadySetChangesNothing) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    // Both spellings differ from homepage.htm in case, and the second also has a directory;
    // neither may restart the history, so its two entries stay.
    for (const std::string& chosen : {std::string("HOMEPAGE.HTM"), m_dir + "/home/HomePage.htm"}) {
        dialogs.answer = chosen;
        SetupHomepage(history, settings, host, dialogs, messages);
        EXPECT_EQ(settings.homePage, "homepage.htm");
        EXPECT_EQ(history.count, 2);
    }
    dialogs.answer.reset();  // cancel
    SetupHomepage(history, settings, host, dialogs, messages);
    EXPECT_EQ(history.count, 2);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(History, SetupHomepageWhoseOpenFailsKeepsTheOldPageAsTheOnlyEntry) {
    WriteChain();
    OpenFirst("a.htm");
    Follow("b.htm");
    PageDocument* shown = host.shown.document;
    dialogs.answer = PathOf("vanished.htm");
    SetupHomepage(history, settings, host, dialogs, messages);
    EXPECT_EQ(history.count, 1);
    // The history is restarted even though the open fails, and the page still shown, B, moves from
    // entry 1 to entry 0.
    EXPECT_STREQ(history.titles[0], "B");
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
    EXPECT_EQ(host.shown.document, shown);
    EXPECT_EQ(frameHost.box, std::vector<std::string>{"B"});
    // The missing page is reported by its open; there is no cache directory
    // to change into, and no message says there is none.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{});
    EXPECT_EQ(fs::current_path(), fs::path(m_dir));
}

// The return value tells whether the id is a history command, and s.enabled whether it is allowed.
// Next needs current below top: 1 of 2 is enabled, 2 of 2 is not. ID_RELOAD gives false, so s is
// not read after it.
TEST(HistoryCommandState, RulesOfTheThreeCommands) {
    NavHistory h;
    h.count = 3;
    h.current = 1;
    h.top = 2;
    CommandState s;
    ASSERT_TRUE(HistoryCommandState(ID_NAV_HOME, h, &s));
    EXPECT_TRUE(s.enabled);
    ASSERT_TRUE(HistoryCommandState(ID_NAV_NEXT, h, &s));
    EXPECT_TRUE(s.enabled);
    h.current = 2;
    ASSERT_TRUE(HistoryCommandState(ID_NAV_NEXT, h, &s));
    EXPECT_FALSE(s.enabled);
    h.count = 1;
    h.current = 0;
    ASSERT_TRUE(HistoryCommandState(ID_NAV_PREVIOUS, h, &s));
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(HistoryCommandState(ID_RELOAD, h, &s));
}

}  // namespace
}  // namespace links_test
