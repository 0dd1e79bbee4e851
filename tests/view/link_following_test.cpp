// FollowLink, OpenUrlByType, the pointer-move handler and the right button
// on real pages in a fresh program directory: the order of the decisions
// (fragment, mail, scheme, image map, media table, sound, video, page, the
// "downloaded" message), letter case (classified on the lowered copy,
// opened and launched as written), busy, the fragment scroll arithmetic,
// failed opens, file names holding "$", '"', "!" and shell characters
// (each reaching its own file), and real programs that record their
// arguments.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <ostream>
#include <thread>

#include "view/link_fixture.h"
#include "view/link_hit_test.h"

namespace links_test {
namespace {

// What a click or an open did, in one line: launches, sounds, opens after
// the first page, messages, and the status texts that tell of a hand-over.
std::string Outcome(const LinkStage& stage, const FakeHost& host, const RecordingLauncher& launcher,
                    const RecordingSoundPlayer& sound, const RecordingMessageBox& messages,
                    size_t firstOpens) {
    (void)stage;
    std::string log;
    auto add = [&log](const std::string& s) { log += (log.empty() ? "" : "; ") + s; };
    for (const auto& call : launcher.calls) add("launch " + call.program + " " + call.path);
    for (const auto& path : sound.played) add("play " + path);
    for (size_t i = firstOpens; i < host.opens.size(); ++i) add("open " + host.opens[i]);
    for (const auto& text : messages.Texts()) add("message " + text);
    for (const auto& text : host.status) {
        if (text.starts_with("Opened with") || text.starts_with("Handed to") ||
            text.starts_with("Cannot open"))
            add("status " + text);
    }
    return log.empty() ? "nothing" : log;
}

struct DecisionCase {
    const char* name;
    const char* link;  // the href as written in the page
    std::vector<MediaAssociation> table;
    const char* followOutcome;  // with $D for the directory
    const char* openOutcome;    // OpenUrlByType of the same target; null: not a file URL case
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class Decisions : public LinkStage, public testing::WithParamInterface<DecisionCase> {
protected:
    void SetUp() override {
        LinkStage::SetUp();
        for (const char* name :
             {"b.htm", "B.HTM", "C.Html", "v.avi.htm", "Pic.JPG", "s.wav", "v.avi", "f.zip"})
            WritePage(name, name);
        fs::create_directories(PathOf("sub"));
    }
};

TEST_P(Decisions, FollowLinkDecidesInItsOrder) {
    const DecisionCase& c = GetParam();
    settings.mediaTable = c.table;
    WritePage("a.htm", "A", std::string("<a href=\"") + c.link + "\">x</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    ASSERT_NE(page, nullptr);
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    const size_t before = host.opens.size();
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_EQ(Outcome(*this, host, launcher, sound, messages, before), Expand(c.followOutcome, m_dir));
    EXPECT_EQ(ui.busy, 0);
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_P(Decisions, OpenUrlByTypeDecidesInItsOrder) {
    const DecisionCase& c = GetParam();
    if (!c.openOutcome) GTEST_SKIP() << "not a file URL";
    settings.mediaTable = c.table;
    WritePage("a.htm", "A");
    ASSERT_NE(OpenFirst("a.htm"), nullptr);
    const size_t before = host.opens.size();
    OpenUrlByType(UrlOf(c.link), false, Services());
    EXPECT_EQ(Outcome(*this, host, launcher, sound, messages, before), Expand(c.openOutcome, m_dir));
}

const DecisionCase kDecisions[] = {
    {"Page", "b.htm", {}, "open $D/b.htm", "open $D/b.htm"},
    {"UpperCasePage", "B.HTM", {}, "open $D/B.HTM", "open $D/B.HTM"},
    {"MixedCaseHtmlWithEmptyTable",
     "C.Html",
     {},
     "launch xdg-open $D/C.Html; status Opened with the desktop's default program: $D/C.Html",
     "nothing"},
    {"MixedCaseHtmlLoweredByAFourCharacterEntry",
     "C.Html",
     {{".jpg", "viewer"}},
     "open $D/C.Html",
     "open $D/C.Html"},
    {"MediaTableWinsOverThePageRule",
     "b.htm",
     {{".htm", "editor"}},
     "launch editor $D/b.htm",
     "launch editor $D/b.htm"},
    {"MediaTableLaunchesThePathAsWritten",
     "Pic.JPG",
     {{".gif", "a"}, {".jpg", "viewer"}},
     "launch viewer $D/Pic.JPG",
     "launch viewer $D/Pic.JPG"},
    {"EmptyExtensionMatchesNothing", "b.htm", {{"", "all"}}, "open $D/b.htm", "open $D/b.htm"},
    {"Sound", "s.wav", {}, "play $D/s.wav", "play $D/s.wav"},
    {"Video", "v.avi", {}, "launch mplayer.exe $D/v.avi", "launch mplayer.exe $D/v.avi"},
    {"VideoBeforePageHereButPageBeforeVideoThere",
     "v.avi.htm",
     {},
     "launch mplayer.exe $D/v.avi.htm",
     "open $D/v.avi.htm"},
    // Nothing was downloaded: a file of another type goes to the desktop's
    // default program, a folder to its file manager, a missing file nowhere.
    {"AnythingElse",
     "f.zip",
     {},
     "launch xdg-open $D/f.zip; status Opened with the desktop's default program: $D/f.zip",
     "nothing"},
    // A folder opens as its listing page.
    {"Folder", "sub/", {}, "open $D/sub/", "open $D/sub/"},
    {"MissingFileOfAnotherType",
     "gone.zip",
     {},
     "status Cannot open $D/gone.zip: No such file or directory",
     "nothing"},
    // Mail and web addresses go to the desktop's programs as they stand.
    {"WebLink",
     "http://example.org/b.htm",
     {},
     "launch xdg-open http://example.org/b.htm; status Handed to the desktop's web browser: "
     "http://example.org/b.htm",
     nullptr},
    {"SecureLinkAsWritten",
     "HTTPS://example.org/",
     {},
     "launch xdg-open HTTPS://example.org/; status Handed to the desktop's web browser: HTTPS://example.org/",
     nullptr},
    {"OtherSchemesDoNothing", "gopher://example.org/", {}, "nothing", nullptr},
    {"MailLink",
     "mailto:ann@example.org",
     {},
     "launch xdg-open mailto:ann@example.org; status Handed to the desktop's mail program: "
     "mailto:ann@example.org",
     nullptr},
    {"MailAnywhereInTheLink",
     "x/MAILTO:ann",
     {},
     "launch xdg-open MAILTO:ann; status Handed to the desktop's mail program: MAILTO:ann",
     nullptr},
};
INSTANTIATE_TEST_SUITE_P(Table, Decisions, testing::ValuesIn(kDecisions),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LinkStage, APageLinkReplacesTheClickedPage) {
    WritePage("a.htm", "A", "<a href=\"sub/../b.htm\">b</a>");
    WritePage("b.htm", "B");
    FakeHost::Page* page = OpenFirst("a.htm");
    PageDocument* clicked = page->view.document;
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_EQ(host.shown.Url(), UrlOf("b.htm"));
    EXPECT_EQ(host.closes, std::vector<std::string>{PathOf("a.htm")});
    EXPECT_EQ(host.PageCount(), 1u);
    EXPECT_NE(host.shown.document, clicked);
    // busy was raised for the action and dropped at its end.
    ASSERT_GE(host.busyAtIdle.size(), 2u);
    EXPECT_EQ(host.busyAtIdle.front(), 1);
    EXPECT_EQ(host.busyAtIdle.back(), 0);
}

TEST_F(LinkStage, AFailedOpenKeepsTheShownPageAndItsUrl) {
    WritePage("a.htm", "A", "<a href=\"missing.htm\">m</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    PageDocument* clicked = page->view.document;
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_EQ(host.shown.Url(), UrlOf("a.htm"));
    EXPECT_EQ(host.shown.document, clicked);
    EXPECT_TRUE(host.closes.empty());
}

TEST_F(LinkStage, AClickWhileBusyIsIgnoredAndClearsNothing) {
    WritePage("a.htm", "A", "<a href=\"s.wav\">s</a>");
    WriteFile("s.wav", "RIFF");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    ui.busy = 1;
    ui.stopRequest = 1;
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(host.waitBegins, 0);
    EXPECT_EQ(ui.stopRequest, 1);
}

// A launcher that clicks the same link again while the first click runs.
class ReenteringLauncher final : public Launcher {
public:
    bool Launch(const std::string& program, const std::string& path) override {
        calls.push_back(program + " " + path);
        if (again) again();
        return true;
    }
    std::vector<std::string> calls;
    std::function<void()> again;
};

TEST_F(LinkStage, AClickDuringAClickIsIgnored) {
    WritePage("a.htm", "A", "<a href=\"v.avi\">v</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    ReenteringLauncher reentering;
    LinkServices services{settings, host, reentering, sound, messages, *contentTypes};
    reentering.again = [&] { FollowLink(page->view, services, 50, 10); };
    FollowLink(page->view, services, 50, 10);
    EXPECT_EQ(reentering.calls.size(), 1u);
    EXPECT_EQ(ui.busy, 0);
}

TEST_F(LinkStage, ClickingOutsideLinksLeavesBusyAndTheWaitCursorBalanced) {
    WritePage("a.htm", "A", "<a href=\"b.htm\">b</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    ui.stopRequest = 1;
    FollowLink(page->view, Services(), 300, 300);
    EXPECT_EQ(host.waitBegins, 1);
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_TRUE(host.busyAtIdle.empty());
    EXPECT_EQ(ui.stopRequest, 1);  // only a link action clears it
}

TEST_F(LinkStage, AFragmentLandsTwelvePixelsBelowTheTopOfTheFirstAnchorNamedSo) {
    WritePage(
        "a.htm", "A",
        "<a href=\"#sec\">go</a><a name=\"sec\">first</a><a name=\"sec\">second</a><a href=\"b.htm\">b</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    FakeView& view = page->view;
    HtmlAnchor* link = view.content.anchorHead;
    HtmlAnchor* first = link->next;
    HtmlAnchor* second = first->next;
    HtmlAnchor* other = second->next;
    SetBox(link, 0, 0, 100, 20);
    SetBox(first, 0, 500, 100, 520);
    SetBox(second, 0, 300, 100, 320);
    SetBox(other, 0, 700, 100, 720);
    view.scrollY = 100;
    view.maxScrollY = 1000;
    view.window.ClearEvents();
    FollowLink(view, Services(), 50, 10);
    // delta = 500 - (0 + 12) = 488; scrollY 588 is 58 percent of 1000.
    EXPECT_EQ(view.scrollY, 588);
    EXPECT_EQ(first->y1, 12);
    EXPECT_EQ(first->y2, 32);
    EXPECT_EQ(second->y1, 300 - 488);
    EXPECT_EQ(other->y2, 720 - 488);
    EXPECT_EQ(link->y1, -488);
    EXPECT_EQ(view.window.Log(), "SCROLLPOS v 58\nINVALIDATE_ALL erase\n");
    EXPECT_TRUE(host.opens.size() == 1);
    EXPECT_EQ(ui.busy, 0);
}

TEST_F(LinkStage, AFragmentWithoutItsAnchorDoesNothing) {
    WritePage("a.htm", "A", "<a href=\"#none\">go</a><a name=\"sec\">s</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    page->view.window.ClearEvents();
    FollowLink(page->view, Services(), 50, 10);
    EXPECT_EQ(page->view.scrollY, 0);
    EXPECT_EQ(page->view.window.Log(), "");
    EXPECT_EQ(ui.busy, 0);
}

class ImageMapClicks : public LinkStage {
protected:
    FakeHost::Page* OpenMapPage() {
        WritePage("a.htm", "A", "<a href=\"maps/shapes.map\"><img src=\"pic.gif\" ismap></a>");
        WritePage("maps/left.htm", "Left");
        WritePage("maps/rest.htm", "Rest");
        WriteFile("maps/shapes.map", "# two regions\nrect left.htm#top 0,0 50,50\ndefault rest.htm\n");
        FakeHost::Page* page = OpenFirst("a.htm");
        SetBox(page->view.content.anchorHead, 0, 0, 300, 300);
        HtmlImage* image = page->view.content.imageHead;
        image->x = 10;
        image->y = 10;
        image->width = 100;
        image->height = 100;
        image->bitmap = std::make_unique<DibFile>();
        return page;
    }
};

// The region's target names a place in its page: the page opens.
TEST_F(ImageMapClicks, AClickInsideARegionOpensItsTarget) {
    FakeHost::Page* page = OpenMapPage();
    FollowLink(page->view, Services(), 30, 40);  // offset 20, 30
    EXPECT_EQ(host.opens.back(), PathOf("maps/left.htm"));
    EXPECT_EQ(host.shown.Url(), UrlOf("maps/left.htm"));
}

TEST_F(ImageMapClicks, AClickElsewhereOpensTheDefault) {
    FakeHost::Page* page = OpenMapPage();
    FollowLink(page->view, Services(), 100, 100);  // offset 90, 90
    EXPECT_EQ(host.opens.back(), PathOf("maps/rest.htm"));
}

TEST_F(ImageMapClicks, AMissingMapFileSaysSoAndOpensNothing) {
    FakeHost::Page* page = OpenMapPage();
    fs::remove(PathOf("maps/shapes.map"));
    FollowLink(page->view, Services(), 30, 40);
    EXPECT_EQ(host.opens.size(), 1u);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Couldn't open configuration file: " + PathOf("maps/shapes.map")});
    EXPECT_EQ(ui.busy, 0);
}

TEST_F(LinkStage, PointerMoveShowsTheTargetAndTheLinkPointer) {
    WritePage("a.htm", "A", "<a href=\"./b.htm\">b</a><a href=\"#part\">p</a><a href=\"ftp://h/f\">f</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    HtmlAnchor* a = page->view.content.anchorHead;
    SetBox(a, 0, 0, 100, 20);
    SetBox(a->next, 0, 30, 100, 50);
    SetBox(a->next->next, 0, 60, 100, 80);
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 10);
    EXPECT_EQ(frameHost.message,
              "Click here to go to: file://" + m_dir + "/./b.htm");  // resolved, not normalised
    EXPECT_EQ(page->view.window.Cursor(), ViewCursor::Link);
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 40);
    EXPECT_EQ(frameHost.message, "Click here to go to: #part");
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 70);
    EXPECT_EQ(frameHost.message, "Click here to go to: ftp://h/f");
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 500, 500);
    EXPECT_EQ(frameHost.message, " ");
    EXPECT_EQ(page->view.window.Cursor(), ViewCursor::Arrow);
    ui.busy = 1;
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 10);
    EXPECT_EQ(frameHost.message, " ");
}

// A mail link shows its own URL, not a file named after it beside the page.
TEST_F(LinkStage, PointerOverAMailLinkShowsItsOwnUrl) {
    WritePage("a.htm", "A", "<a href=\"mailto:ann@example.org\">m</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
    OnLinkPointerMove(page->view, host, ViewCursor::Link, 50, 10);
    EXPECT_EQ(frameHost.message, "Click here to go to: mailto:ann@example.org");
}

TEST_F(LinkStage, TheRightButtonRevealsOnlyTargetsOffTheDisk) {
    WritePage("a.htm", "A",
              "<a href=\"ftp://files.example.org/x/../y.zip\">f</a><a href=\"b.htm\">b</a>"
              "<a href=\"mailto:ann@example.org\">m</a>");
    FakeHost::Page* page = OpenFirst("a.htm");
    HtmlAnchor* a = page->view.content.anchorHead;
    SetBox(a, 0, 0, 100, 20);
    SetBox(a->next, 0, 30, 100, 50);
    SetBox(a->next->next, 0, 60, 100, 80);
    ui.busy = 1;  // the right button works while busy
    OnLinkRightButton(page->view, host, 50, 10);
    EXPECT_EQ(frameHost.message, "ftp://files.example.org/y.zip");
    OnLinkRightButton(page->view, host, 50, 40);
    EXPECT_EQ(frameHost.message, "");
    frameHost.message = "x";
    OnLinkRightButton(page->view, host, 50, 70);
    EXPECT_EQ(frameHost.message, "");
    frameHost.message = "x";
    OnLinkRightButton(page->view, host, 500, 500);
    EXPECT_EQ(frameHost.message, "");
}

TEST(BusyCommandState, StopOnlyWhileBusyTheOthersOnlyWhenNot) {
    const uint16_t refused[] = {32804, 32806, 33813, 32795, 32771, 33803,
                                32774, 32772, 32773, 32794, 57601, 33823};
    for (int16_t busy : {int16_t(0), int16_t(1)}) {
        CommandState state;
        ASSERT_TRUE(BusyCommandState(ID_STOP, busy, &state));
        EXPECT_EQ(state.enabled, busy == 1);
        for (uint16_t id : refused) {
            CommandState s;
            ASSERT_TRUE(BusyCommandState(id, busy, &s)) << id;
            EXPECT_EQ(s.enabled, busy != 1) << id;
        }
    }
    CommandState untouched;
    untouched.enabled = false;
    EXPECT_FALSE(BusyCommandState(ID_FILE_PRINT, 1, &untouched));
    EXPECT_FALSE(untouched.enabled);
}

// A real program started through the launcher gets the path as one argument,
// blanks, quotes and $(...) included, and no shell runs it.
TEST_F(LinkStage, ARealProgramGetsAnOddFileNameAsOneArgument) {
    const std::string out = PathOf("argv.txt");
    const std::string script = PathOf("record-args");
    WriteFile("record-args", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " + out +
                                 ".part\nmv " + out + ".part " + out + "\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::string odd = "my file \"quoted\" 'single' $(touch pwned) `touch pwned2`.dat";
    WriteFile(odd, "data");
    settings.mediaTable = {{".dat", script}};
    PosixLauncher real;
    LinkServices services{settings, host, real, sound, messages, *contentTypes};
    // The shown URL as File Open sets it is not normalised, so Reload hands the
    // name on unchanged.
    OpenUrlByType(UrlOf(odd), true, services);
    for (int i = 0; i < 200 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(ReadFile("argv.txt"), "[" + PathOf(odd) + "]\n");
    EXPECT_FALSE(fs::exists(PathOf("pwned")));
    EXPECT_FALSE(fs::exists(PathOf("pwned2")));
}

// Linked files whose names hold "$", '"', "!" or characters a shell would
// act on. Each row: the link as written in the tag, the file it names (below
// the page's directory), and what the click does with the table kOddTable.
struct OddNameCase {
    const char* name;
    const char* anchor;  // the body of the a tag after "a "
    const char* file;
    const char* outcome;  // with $D for the directory
};

void PrintTo(const OddNameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

const std::vector<MediaAssociation> kOddTable = {{".mid", "midi-player"}, {".gif", "lviewp1a.exe"}};

const OddNameCase kOddNames[] = {
    {"DollarSound", "href=a$b.wav", "a$b.wav", "play $D/a$b.wav"},
    {"QuoteMedia", "href=q\"uote.mid", "q\"uote.mid", "launch midi-player $D/q\"uote.mid"},
    {"BangVideo", "href=bang!.avi", "bang!.avi", "launch mplayer.exe $D/bang!.avi"},
    {"DollarPicture", "href=a$b.gif", "a$b.gif", "launch lviewp1a.exe $D/a$b.gif"},
    {"BangPicture", "href=bang!.gif", "bang!.gif", "launch lviewp1a.exe $D/bang!.gif"},
    {"AllThreeInADirectory", "href=d$\"!/v.avi", "d$\"!/v.avi", "launch mplayer.exe $D/d$\"!/v.avi"},
    {"DollarPage", "href=a$b.htm", "a$b.htm", "open $D/a$b.htm"},
    {"QuotePage", "href=q\"uote.htm", "q\"uote.htm", "open $D/q\"uote.htm"},
    {"BangPage", "href=bang!.htm", "bang!.htm", "open $D/bang!.htm"},
    {"Blank", "href=\"sp ace.wav\"", "sp ace.wav", "play $D/sp ace.wav"},
    {"Semicolon", "href=semi;colon.wav", "semi;colon.wav", "play $D/semi;colon.wav"},
    {"CommandSubstitution", "href=\"$(touch pwned)`touch pwned`.avi\"", "$(touch pwned)`touch pwned`.avi",
     "launch mplayer.exe $D/$(touch pwned)`touch pwned`.avi"},
    {"LeadingDash", "href=-dash.wav", "-dash.wav", "play $D/-dash.wav"},
    // A backslash in a file URL is a separator (pages written on DOS).
    {"BackslashIsASeparator", "href=back\\slash.wav", "back/slash.wav", "play $D/back/slash.wav"},
};

class LinkedNamesWithDollarQuoteBang : public LinkStage, public testing::WithParamInterface<OddNameCase> {
protected:
    // Opens a page linking to the row's file and clicks the link, with table
    // as the media table.
    void ClickTheLink(const LinkServices& services, const std::vector<MediaAssociation>& table) {
        const OddNameCase& c = GetParam();
        settings.mediaTable = table;
        WritePage(c.file, "target");
        WritePage("a.htm", "A", std::string("<a ") + c.anchor + ">x</a>");
        FakeHost::Page* page = OpenFirst("a.htm");
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->view.content.anchorHead, nullptr);
        SetBox(page->view.content.anchorHead, 0, 0, 100, 20);
        FollowLink(page->view, services, 50, 10);
    }
};

TEST_P(LinkedNamesWithDollarQuoteBang, TheClickReachesTheFileTheLinkNames) {
    const OddNameCase& c = GetParam();
    const size_t before = 1;
    ClickTheLink(Services(), kOddTable);
    EXPECT_EQ(Outcome(*this, host, launcher, sound, messages, before), Expand(c.outcome, m_dir));
    for (const auto& call : launcher.calls) EXPECT_TRUE(fs::exists(call.path)) << call.path;
    for (const auto& path : sound.played) EXPECT_TRUE(fs::exists(path)) << path;
    if (host.opens.size() > before) {
        // The page's URL names its file, so Reload opens that file again.
        EXPECT_EQ(host.shown.Url(), UrlOf(c.file));
        OpenUrlByType(host.shown.Url(), true, Services());
        EXPECT_EQ(host.opens.back(), PathOf(c.file));
        EXPECT_EQ(host.PageCount(), 1u);
    }
}

// The same clicks with the real launcher: a program that writes each
// argument it gets, ended by a NUL, is the media program of every extension
// in the table; it gets the file's path, byte for byte, as one argument.
TEST_P(LinkedNamesWithDollarQuoteBang, ARealProgramGetsThePathByteForByte) {
    const OddNameCase& c = GetParam();
    const std::string record = PathOf("argv.out");
    WriteFile("record-args", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".part' && mv '" + record +
                                 ".part' '" + record + "'\n");
    ASSERT_EQ(chmod(PathOf("record-args").c_str(), 0755), 0);
    PosixLauncher real;
    LinkServices services{settings, host, real, sound, messages, *contentTypes};
    const std::string program = "'" + PathOf("record-args") + "'";
    std::vector<MediaAssociation> table;
    for (const char* extension : {".wav", ".mid", ".avi", ".gif", ".htm"})
        table.push_back({extension, program});
    ClickTheLink(services, table);
    std::string got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = ReadFile("argv.out");
    }
    EXPECT_EQ(got, PathOf(c.file) + std::string(1, '\0'));
    EXPECT_TRUE(fs::exists(got.substr(0, got.size() - 1)));
    EXPECT_FALSE(fs::exists(PathOf("pwned")));
}

INSTANTIATE_TEST_SUITE_P(Table, LinkedNamesWithDollarQuoteBang, testing::ValuesIn(kOddNames),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace links_test
