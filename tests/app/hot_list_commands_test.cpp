// The hot-list commands: the Hot List dialog's Add, Delete and Goto on its
// file, Setup Hot List File, and their update rule.
#include <gtest/gtest.h>

#include "app/hot_list_commands.h"
#include "app/hot_list_file.h"
#include "view/link_fixture.h"

namespace links_test {
namespace {

struct HotListStateCase {
    uint16_t id;
    int16_t busy;
    bool enabled;
};
TEST(HotListCommandState, HotListWaitsForBusySetupHotListFileNever) {
    const HotListStateCase cases[] = {
        {ID_HOT_LIST, 1, false},
        {ID_HOT_LIST, 0, true},
        {ID_SETUP_HOT_LIST, 1, true},
        {ID_SETUP_HOT_LIST, 0, true},
    };
    for (const HotListStateCase& c : cases) {
        CommandState state;
        // Starts as the opposite of what is expected, so a call that leaves the state untouched
        // fails.
        state.enabled = !c.enabled;
        ASSERT_TRUE(HotListCommandState(c.id, c.busy, &state)) << c.id;
        EXPECT_EQ(state.enabled, c.enabled) << c.id << " busy " << c.busy;
    }
    CommandState font;
    // A command that is not one of the hot list's is turned down with false, which leaves it to
    // other handlers.
    EXPECT_FALSE(HotListCommandState(ID_FONT_NORMAL, 0, &font));
}

// The Hot List dialog on its file.
class HotListCommand : public LinkStage {};

TEST_F(HotListCommand, AddSelectsAListedPageAndAppendsANewOne) {
    WriteFile("hotlist.lst", "file:///x/a.htm Page A\nfile:///x/a.htm.bak Backup copy\n");
    HotListDialog dialog(PathOf("hotlist.lst"), "file:///x/a.htm", "Page A again");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"Page A", "Backup copy"}));
    // The result is the row now selected. The page is already listed in row 0, so its new title is
    // ignored and the file stays the same.
    EXPECT_EQ(dialog.OnAdd(), 0);
    EXPECT_EQ(ReadFile("hotlist.lst"), "file:///x/a.htm Page A\nfile:///x/a.htm.bak Backup copy\n");

    // A URL that is a prefix of a listed one is a new entry.
    HotListDialog other(PathOf("hotlist.lst"), "file:///x/a.ht", "Title with  blanks");
    other.OnInitDialog();
    // The new entry follows rows 0 and 1.
    EXPECT_EQ(other.OnAdd(), 2);
    EXPECT_EQ(other.Rows().back(), "Title with  blanks");
    // A new dialog on the same file shows that the entry reached the disk, with both blanks in its
    // title.
    HotListDialog reread(PathOf("hotlist.lst"), "", "");
    reread.OnInitDialog();
    EXPECT_EQ(reread.Rows().back(), "Title with  blanks");
}

TEST_F(HotListCommand, AddWithNoPageShownAddsNothing) {
    HotListDialog dialog(PathOf("hotlist.lst"), "", "");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.OnAdd(), -1);
    EXPECT_TRUE(dialog.Rows().empty());
    // Add must not leave an empty file behind when there is no URL to store.
    EXPECT_FALSE(fs::exists(PathOf("hotlist.lst")));
}

TEST_F(HotListCommand, DeleteRewritesTheFileWithoutTheRow) {
    // The last line has no line end. The rewrite closes each remaining entry with one.
    WriteFile("hotlist.lst", "u1 One\nu2 Two\nu3 Three");
    HotListDialog dialog(PathOf("hotlist.lst"), "", "");
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.OnDelete(-1));
    EXPECT_TRUE(dialog.OnDelete(2));
    EXPECT_EQ(dialog.Rows(), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(ReadFile("hotlist.lst"), "u1 One\nu2 Two\n");
}

TEST_F(HotListCommand, GotoClosesTheDialogAndOpensTheEntry) {
    WritePage("a.htm", "A");
    WritePage("b.htm", "B");
    // The "sub/.." in the middle has to be resolved before the page is opened, so the expected
    // path is plain b.htm.
    WriteFile("hotlist.lst", "file://" + m_dir + "/sub/../b.htm Bee\n");
    OpenFirst("a.htm");
    bool closed = false;
    // Plays the user's part and runs inside RunHotListCommand, so it has to be set before that
    // call. The outcome goes into closed because the dialog is gone afterwards.
    dialogs.hotListScript = [&](HotListLogic& dialog) {
        dialog.OnInitDialog();
        // With no row selected, Goto does nothing and the dialog stays open.
        EXPECT_FALSE(dialog.OnGoto(-1));
        closed = dialog.OnGoto(0);
    };
    RunHotListCommand(dialogs, Services());
    EXPECT_TRUE(closed);
    EXPECT_EQ(host.opens.back(), PathOf("b.htm"));
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
    EXPECT_EQ(host.PageCount(), 1u);
}

TEST_F(HotListCommand, AddUsesTheShownPagesUrlAndTitle) {
    WritePage("a.htm", "Page A");
    OpenFirst("a.htm");
    dialogs.hotListScript = [](HotListLogic& dialog) {
        dialog.OnInitDialog();
        dialog.OnAdd();
        dialog.OnDone();
    };
    RunHotListCommand(dialogs, Services());
    // The hot list did not exist before, so this one line, URL, blank and title, is the whole
    // file.
    EXPECT_EQ(ReadFile("hotlist.lst"), UrlOf("a.htm") + " Page A\n");
}

TEST_F(HotListCommand, SetupHotListFileIgnoresTheSameFileInAnyCase) {
    // The same file named in two ways, as a bare name and by its full path, both in other letter
    // case. The setting must keep its own spelling each time.
    for (const std::string& chosen : {std::string("HotList.LST"), m_dir + "/home/HOTLIST.lst"}) {
        dialogs.answer = chosen;
        SetupHotListFile(settings, dialogs);
        EXPECT_EQ(settings.hotListFile, "hotlist.lst");
    }
    EXPECT_EQ(dialogs.requests.back().initialName, "hotlist.lst");
    // The user may name a list that is yet to be made.
    EXPECT_FALSE(dialogs.requests.back().fileMustExist);
    dialogs.answer = PathOf("Other/Fav.lst");
    SetupHotListFile(settings, dialogs);
    EXPECT_EQ(settings.hotListFile, PathOf("Other/Fav.lst"));  // its letter case kept
    EXPECT_EQ(HotListPath(settings), PathOf("Other/Fav.lst"));
}

}  // namespace
}  // namespace links_test
