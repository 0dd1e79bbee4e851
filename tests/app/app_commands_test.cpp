// The application's commands: File Open (of another page, of the page
// already shown, cancelled, with the program directory gone), the line-end
// conversion of a file to CR LF (written safely), Edit HTML Source (which
// leaves the page untouched), Edit Hot List File,
// and the shortcut table.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>

#include "app/app_commands.h"
#include "platform/atomic_file.h"
#include "view/link_fixture.h"

namespace links_test {
namespace {

class AppCommands : public LinkStage {};

TEST_F(AppCommands, FileOpenReplacesThePage) {
    WritePage("a.htm", "A");
    WritePage("b.htm", "B");
    OpenFirst("a.htm");
    dialogs.answer = PathOf("b.htm");
    FileOpen(settings, host, dialogs, messages);
    // An ASSERT, since the lines below index requests[0], which must not be touched when no dialog
    // was asked for.
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Open");
    EXPECT_EQ(dialogs.requests[0].filter, "HTML Documents (*.htm *.html)");
    EXPECT_TRUE(dialogs.requests[0].allFilesToo);
    EXPECT_TRUE(dialogs.requests[0].fileMustExist);
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
    // Just the old page is closed, and once; the new one must not appear here.
    EXPECT_EQ(host.closes, std::vector<std::string>{PathOf("a.htm")});
    EXPECT_EQ(host.ShownFakePage()->title, "B");
    EXPECT_EQ(fs::current_path(), fs::path(m_dir));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(AppCommands, FileOpenOfThePageAlreadyShownKeepsIt) {
    WritePage("a.htm", "A");
    FakeHost::Page* page = OpenFirst("a.htm");
    // Everything but OpenDocument and the cursor and idle calls goes on to the real fake, so the
    // checks on host below still see what FileOpen did.
    PageDocument* shown = page->view.document;
    // A template that finds the file open already gives its document back.
    struct SameDocument : NavigationHost {
        FakeHost& inner;
        PageDocument* same;
        SameDocument(FakeHost& h, PageDocument* d) : inner(h), same(d) {}
        PageDocument* OpenDocument(const std::string& path) override {
            // The attempt is still recorded, although no second page is made.
            inner.opens.push_back(path);
            return same;
        }
        void CloseDocument(PageDocument* d) override { inner.CloseDocument(d); }
        PageViewInterface* ViewOf(PageDocument* d) override { return inner.ViewOf(d); }
        std::string TitleOf(PageDocument* d) override { return inner.TitleOf(d); }
        void SetStatusText(const std::string& t) override { inner.SetStatusText(t); }
        void BeginWaitCursor() override {}
        void EndWaitCursor() override {}
        void IdleUpdate() override {}
        HistoryBox* HistoryTitles() override { return inner.HistoryTitles(); }
        ShownPage& Shown() override { return inner.Shown(); }
    } sameHost(host, shown);
    dialogs.answer = PathOf("a.htm");
    FileOpen(settings, sameHost, dialogs, messages);
    // Old and new document are the same pointer here, so closing the "old" one would take away the
    // page on show.
    EXPECT_TRUE(host.closes.empty());
    EXPECT_EQ(host.PageCount(), 1u);
    EXPECT_EQ(host.shown.document, shown);
    EXPECT_EQ(host.shown.Url(), UrlOf("a.htm"));
}

TEST_F(AppCommands, FileOpenThatFailsOrIsCancelledKeepsThePageAndItsUrl) {
    WritePage("a.htm", "A");
    FakeHost::Page* page = OpenFirst("a.htm");
    PageDocument* shown = page->view.document;
    // This file was never written, so the dialog gives an answer but the opening fails.
    dialogs.answer = PathOf("gone.htm");
    FileOpen(settings, host, dialogs, messages);
    EXPECT_EQ(host.shown.Url(), UrlOf("a.htm"));
    EXPECT_EQ(host.shown.document, shown);
    // An empty answer is the cancelled dialog.
    dialogs.answer.reset();
    FileOpen(settings, host, dialogs, messages);
    // One open for a.htm and one for the failed gone.htm; the cancelled dialog adds none.
    EXPECT_EQ(host.opens.size(), 2u);
    EXPECT_TRUE(host.closes.empty());
}

TEST_F(AppCommands, FileOpenWithTheProgramDirectoryGoneSaysSo) {
    WritePage("a.htm", "A");
    OpenFirst("a.htm");
    settings.programDir = PathOf("no-such-dir");
    // The chosen file does exist, so the message can come from the missing directory alone.
    dialogs.answer = PathOf("a.htm");
    FileOpen(settings, host, dialogs, messages);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Can't find program's cache directory !"});
}

// The contents are std::string and not char pointers so that a case can hold NUL bytes.
struct LineEndCase {
    const char* name;
    std::string before;
    std::string after;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// LinkStage already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class LineEnds : public LinkStage, public testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnds, ConvertLineEndsToCrLf) {
    WriteFile("page.htm", GetParam().before);
    EXPECT_EQ(ConvertLineEndsToCrLf(PathOf("page.htm")), 0);
    EXPECT_EQ(ReadFile("page.htm"), GetParam().after);
    // No temporary file is left beside the page.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// Each LF ends up with exactly one CR before it, other CRs vanish, and a last line without LF gets
// no ending: "a\r\nb\nc" gains a single byte. The NUL case passes its lengths, 4 and 5, because a
// plain literal would stop at the NUL.
const LineEndCase kLineEnds[] = {
    {"LfOnly", "<p>a\n<p>b\n", "<p>a\r\n<p>b\r\n"},
    {"CrLfStaysTheSame", "<p>a\r\n<p>b\r\n", "<p>a\r\n<p>b\r\n"},
    {"MixedEnds", "a\r\nb\nc", "a\r\nb\r\nc"},
    {"LoneCrIsDropped", "a\rb\n", "ab\r\n"},
    {"Empty", "", ""},
    {"NulBytesKept", std::string("a\0b\n", 4), std::string("a\0b\r\n", 5)},
};
// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, LineEnds, testing::ValuesIn(kLineEnds),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AppCommands, AConversionThatCannotWriteLeavesThePageWhole) {
    WriteFile("ro/page.htm", "a\nb\n");
    // With the directory read-only no temporary file can be made in it, while page.htm itself
    // stays writable; a rewrite in place would therefore succeed and be noticed.
    ASSERT_EQ(chmod(PathOf("ro").c_str(), 0555), 0);
    if (access(PathOf("ro").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: the directory stays writable";
    EXPECT_EQ(ConvertLineEndsToCrLf(PathOf("ro/page.htm")), -1);
    EXPECT_EQ(ReadFile("ro/page.htm"), "a\nb\n");
    // Write permission returns so that the directory's contents can be deleted again.
    chmod(PathOf("ro").c_str(), 0755);
}

TEST_F(AppCommands, AConversionWhoseWriteFailsLeavesThePageWhole) {
    WriteFile("page.htm", "a\nb\n");
    // Fails as write does on a full disk. The replacement holds until null is set, hence the reset
    // straight after the call.
    SetAtomicWriteFunctionForTesting([](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    });
    const int result = ConvertLineEndsToCrLf(PathOf("page.htm"));
    SetAtomicWriteFunctionForTesting(nullptr);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ReadFile("page.htm"), "a\nb\n");
    // Only page.htm remains: the failed attempt has removed its temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(AppCommands, AMissingFileIsNotCreated) {
    EXPECT_EQ(ConvertLineEndsToCrLf(PathOf("none.htm")), -1);
    EXPECT_FALSE(fs::exists(PathOf("none.htm")));
}

TEST_F(AppCommands, EditHtmlSourceStartsTheEditorOnTheShownPageLeavingItUntouched) {
    WritePage("a.htm", "A", "\n<p>x\n");
    WritePage("b.htm", "B");
    // b.htm is opened first so that the test tells the page on show from the first one in the
    // history.
    OpenFirst("b.htm");
    OpenFirst("a.htm");
    settings.htmlSourceEditor = "my-editor --new";
    EditHtmlSource(history, settings, launcher);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].program, "my-editor --new");
    EXPECT_EQ(launcher.calls[0].path, PathOf("a.htm"));
    // The bare LFs would have become CR LF if the command converted the file.
    EXPECT_EQ(ReadFile("a.htm"), "<title>A</title>\n<p>x\n");
    EXPECT_EQ(ReadFile("b.htm"), "<title>B</title>");
}

TEST_F(AppCommands, EditHtmlSourceWithoutAPageDoesNothing) {
    EditHtmlSource(history, settings, launcher);
    EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(AppCommands, EditHotListFileStartsTheTextEditorOnTheHotList) {
    EditHotListFile(settings, launcher);
    // The setting is read at each call, and an absolute path reaches the launcher as it stands.
    settings.hotListFile = "/elsewhere/fav.lst";
    EditHotListFile(settings, launcher);
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].program, "notepad.exe");
    EXPECT_EQ(launcher.calls[0].path, m_dir + "/hotlist.lst");
    EXPECT_EQ(launcher.calls[1].path, "/elsewhere/fav.lst");
}

TEST(CommandShortcuts, TheKeysALinuxUserExpects) {
    const std::pair<uint16_t, const char*> expected[] = {
        {ID_FILE_OPEN, "Ctrl+O"},
        {ID_FILE_PRINT, "Ctrl+P"},
        {ID_APP_EXIT, "Ctrl+Q"},
        {ID_NAV_PREVIOUS, "Alt+Left"},
        {ID_NAV_NEXT, "Alt+Right"},
        {ID_NAV_HOME, "Alt+Home"},
        {ID_RELOAD, "F5"},
        {ID_STOP, "Esc"},
        {ID_HELP_INDEX, "F1"},
        {ID_EDIT_COPY, "Ctrl+C"},
        {ID_EDIT_SELECT_ALL, "Ctrl+A"},
        {ID_EDIT_FIND, "Ctrl+F"},
        {ID_FIND_NEXT, "F3"},
        {ID_FIND_PREVIOUS, "Shift+F3"},
        {ID_VIEW_ZOOM_IN, "Ctrl++"},
        {ID_VIEW_ZOOM_OUT, "Ctrl+-"},
        {ID_VIEW_ZOOM_RESET, "Ctrl+0"},
        {ID_FIND_IN_PAGES, "Ctrl+Shift+F"},
        {ID_GO_TO_SYMBOL, "Ctrl+K"},
    };
    for (const auto& [id, keys] : expected) EXPECT_EQ(CommandShortcutKeys(id), keys) << id;
    EXPECT_EQ(CommandShortcutKeys(ID_HOT_LIST), "");
    // With the loop above, the equal count means that no shortcut exists outside this list, so a
    // new one has to be added here too.
    EXPECT_EQ(CommandShortcuts().size(), std::size(expected));
}

}  // namespace
}  // namespace links_test
