// Links, the history and the commands in the real program on the offscreen
// Qt platform, driven by QTest mouse and key events on real windows: links
// in one line and wrapped over two, fragments, mail links, an ismap picture
// through its map file, media, sound, video and page decisions (launcher and
// sound player recorded), the history with its box and keys, Reload, the
// picture pass, Setup Homepage, the Font commands re-fonting controls, the
// Hot List dialog, File Open, Edit HTML Source and About.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/document_template.h"
#include "app/hot_list_dialog.h"
#include "app/main_frame.h"
#include "doc/url.h"
#include "gui/frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "headless/recording_sound_player.h"
#include "platform/app_dialogs.h"
#include "platform/font_chooser.h"
#include "qt/dialogs/qt_app_dialogs.h"
#include "qt/dialogs/qt_hot_list_dialog.h"
#include "qt/view/qt_page_view.h"
#include "view/link_following.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

using namespace gui_test;

// The open-file dialog answers with a preset name; the About box and the
// Hot List dialog are the real ones.
class TestDialogs final : public AppDialogs {
public:
    // Records the title before answering, so a test can count the questions and check their
    // captions even when the answer is empty. The preset answer is handed out unchanged on each
    // call until the test sets another.
    std::optional<std::string> AskOpenFileName(const OpenFileRequest& request) override {
        asked.push_back(request.title);
        return answer;
    }
    // The real dialogs block until they are closed, so a test that reaches one of these two calls
    // queues a WhenModal action first; that action has to close the dialog, or the command that
    // opened it does not return.
    void RunAboutDialog() override { m_real.RunAboutDialog(); }
    void RunHotListDialog(HotListLogic& dialog) override { m_real.RunHotListDialog(dialog); }
    // No dialog opens here, so a test can trigger the command without queuing an answer and read
    // the count afterwards.
    void RunPrintSetupDialog() override { ++printSetups; }
    int printSetups = 0;

    // Empty by default, which stands for a dialog that was cancelled; a test sets a full path
    // before it triggers a command that asks for a file.
    std::optional<std::string> answer;
    std::vector<std::string> asked;

private:
    QtAppDialogs m_real;
};

class TestFonts final : public FontChooser {
public:
    // Ignores the style and size it is offered and opens nothing. While the answer is empty it
    // reports that no font was chosen.
    std::optional<ChosenFont> ChooseFont(const StyleFontSpec&, int16_t, int) override { return answer; }
    std::optional<ChosenFont> answer;
};

// Runs once the next modal dialog is up.
void WhenModal(std::function<void(QWidget*)> action) {
    // Called before the command that opens the dialog, since that command returns after the dialog
    // has closed. The zero timer fires in the event loop that the dialog itself runs. The action
    // is copied into the timer because WhenModal has returned by then.
    QTimer::singleShot(0, [action] {
        // Waits at most 100 times 10 ms, about a second, and keeps events running meanwhile. If no
        // dialog comes up the action still runs, with a null pointer, so the actions test their
        // argument before they use it.
        for (int i = 0; i < 100 && !QApplication::activeModalWidget(); ++i) QTest::qWait(10);
        action(QApplication::activeModalWidget());
    });
}

// Runs the whole program in a folder of its own: a test writes its pages, calls StartProgram, acts
// through clicks, keys or commands, and then compares the title, the history and the recorded
// launches, sounds and messages.
class LinksGui : public ProgramDirTest {
protected:
    // The template was built on *app, so it has to go before the base class takes its turn at
    // cleaning up.
    void TearDown() override {
        pages.reset();
        ProgramDirTest::TearDown();
    }

    // Without a start page the program opens homepage.htm, so tests write that file before they
    // call this. The result is InitInstance's own; it is true even when the named page could not
    // be opened.
    bool StartProgram(const std::optional<std::string>& startPage = std::nullopt) {
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        // The services are handed over before InitInstance, because that call already opens the
        // first page.
        app->SetPlatformServices(sound, dialogs, fonts, {});
        const bool started = app->InitInstance(startPage);
        // A fixed size gives the tests the same line breaks to start from. The window exists once
        // InitInstance has made it, hence the test for null, and Settle then lets the new layout
        // finish before positions are read.
        if (Window()) Window()->resize(800, 600);
        Settle();
        return started;
    }
    // The name may contain a folder, as in sub/b.htm; missing folders are made first, and a folder
    // that exists already is no error. The title goes into the file because Title() is how most
    // tests tell which page is shown.
    void Page(const std::string& name, const std::string& title, const std::string& body) {
        fs::create_directories((m_dir / name).parent_path());
        WriteFile(m_dir / name, "<title>" + title + "</title>\n" + body + "\n");
    }
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // Null until StartProgram has made the template, so callers that may run without a page test
    // it first.
    PageView* View() const { return pages ? pages->ViewOf(pages->Shown().document) : nullptr; }
    // The "(none)" stands in for a missing document, so a comparison fails with readable text
    // instead of a null access. The template itself must exist.
    std::string Title() const {
        return pages->Shown().document ? pages->Shown().document->content.title : "(none)";
    }
    // The MDI area can have no active child, for instance while its window is not the active one;
    // then the child window created last is taken. A child that holds some other widget gives null
    // through the cast.
    QtPageView* Widget() const {
        QMdiArea* mdi = Window()->MdiArea();
        QMdiSubWindow* child = mdi->activeSubWindow();
        if (!child && !mdi->subWindowList().isEmpty()) child = mdi->subWindowList().last();
        return child ? qobject_cast<QtPageView*>(child->widget()) : nullptr;
    }
    // The widget that receives the page's mouse events; anchor and picture positions are used as
    // its coordinates, without conversion.
    QWidget* Client() const { return Widget() ? static_cast<QWidget*>(Widget()->Client()) : nullptr; }

    // The n-th anchor of the page shown.
    HtmlAnchor* Anchor(int n) const {
        // Counts from 0 along the linked list and gives null past its end. Targets written as <a
        // name> are in the same list: in a page with one link followed by one named target,
        // Anchor(1) is the target.
        HtmlAnchor* a = View() && View()->Content() ? View()->Content()->anchorHead : nullptr;
        while (a && n-- > 0) a = a->next;
        return a;
    }
    // Clicks the middle of the first line of anchor n.
    void ClickAnchor(int n) {
        // A failed assertion leaves this helper but not the test that called it, so the test's own
        // checks still run afterwards.
        HtmlAnchor* a = Anchor(n);
        ASSERT_NE(a, nullptr) << "anchor " << n;
        // The middle of the box is sure to hit the link only when it stands on one line; a wrapped
        // link's box also covers page that is not the link. For a box from 10,20 to 50,36 the
        // click lands at 30,28.
        ASSERT_EQ(a->spansLines, 0);
        QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier,
                          QPoint((a->x1 + a->x2) / 2, (a->y1 + a->y2) / 2));
        Settle();
    }
    // Goes through the window's own action, as a menu or tool bar click would, so the routing and
    // the enabled state are tested together with the command.
    void Command(uint16_t id) {
        QAction* action = Window()->CommandAction(id);
        ASSERT_NE(action, nullptr);
        // The action's enabled flag is as old as the last refresh. Qt ignores a trigger on a
        // disabled action, so without the refresh and the check below a test could pass over a
        // command that did not run.
        Window()->RefreshCommandStates();
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        Settle();
    }
    // Sent to the main window and not to the widget with the focus, which is enough for the
    // shortcuts these tests use.
    void Key(int key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(Window(), Qt::Key(key), modifiers);
        Settle();
    }

    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    // Built with saveDialog and views, which are declared above it and so are destroyed after it.
    std::unique_ptr<PageDocumentTemplate> pages;
    RecordingSoundPlayer sound;
    TestDialogs dialogs;
    TestFonts fonts;
};

// The basic path of a click: the title, the address, the status line and the busy counter must all
// agree that the new page is complete.
TEST_F(LinksGui, AClickOnALinkOpensItsPage) {
    Page("homepage.htm", "Home", "<a href=\"b.htm\">to b</a>");
    Page("b.htm", "Bee", "text");
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    EXPECT_EQ(Title(), "Bee");
    EXPECT_EQ(pages->Shown().Url(), "file://" + PathOf("b.htm"));
    // Following a link reuses the open document; a second one here would mean that the link had
    // opened another window.
    EXPECT_EQ(pages->Documents().size(), 1u);
    EXPECT_EQ(Window()->MessageText(), "Document Done.");
    EXPECT_EQ(app->Ui().busy, 0);
}

// A page that cannot be opened is said once; with nothing else to show the
// window gets an empty page with the page menus, and no homepage.htm is made
// for it. After a failed open, at start or by a link, the status line no
// longer says a file is being read.
TEST_F(LinksGui, AFailedOpenSaysSoOnceAndLeavesNoReadingMessage) {
    // InitInstance still succeeds: a missing start page costs one message, not the start of the
    // program.
    ASSERT_TRUE(StartProgram("nosuch.htm"));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("nosuch.htm"), std::string::npos) << messages.texts[0];
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
    EXPECT_EQ(pages->Documents().size(), 1u);
    EXPECT_NE(View(), nullptr);
    EXPECT_EQ(Frame()->CurrentMenuSet(), MenuSet::Page);
    EXPECT_FALSE(Window()->MessageText().starts_with(kReadingFilePrefix)) << Window()->MessageText();

    // Second half, with a fresh program in the same folder. The template goes before the
    // application it was built on, and the recorded messages are cleared because they belong to
    // the fixture and outlive the program.
    pages.reset();
    app.reset();
    messages.texts.clear();
    Page("homepage.htm", "Home", "<a href=\"gone.htm\">gone</a>");
    ASSERT_TRUE(StartProgram());
    // The link is real but its file is not, so the old page has to stay while one message is
    // given.
    ClickAnchor(0);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(Title(), "Home");
    EXPECT_FALSE(Window()->MessageText().starts_with(kReadingFilePrefix)) << Window()->MessageText();
}

// The globe button is there but disabled: Pellix opens local files only.
TEST_F(LinksGui, TheRemoteSiteButtonIsDisabledAndSaysWhy) {
    Page("homepage.htm", "Home", "text");
    ASSERT_TRUE(StartProgram());
    Window()->RefreshCommandStates();
    QAction* globe = Window()->CommandAction(ID_REMOTE_SITE);
    ASSERT_NE(globe, nullptr);
    EXPECT_FALSE(globe->isEnabled());
    EXPECT_EQ(globe->toolTip().toStdString(), "Pellix opens local files only");
}

// The page view works on the program's UI state, not on one of its own: a
// busy program disables the view's commands and refuses its clicks, Stop
// from the view is seen by the program.
TEST_F(LinksGui, ThePageViewSharesTheProgramsUiState) {
    Page("homepage.htm", "Home", "<a href=\"b.htm\">to b</a>");
    Page("b.htm", "Bee", "text");
    ASSERT_TRUE(StartProgram());
    // Sets by hand the state of a program in the middle of a load, so that the commands can be
    // asked about it without a real load to catch in time.
    app->Ui().busy = 1;
    EXPECT_FALSE(Frame()->RouteUpdateCommand(ID_RELOAD).enabled);
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_STOP).enabled);
    View()->OnCommand(ID_STOP);
    EXPECT_EQ(app->Ui().stopRequest, 1);
    // The same click is made twice, here while busy and again below when idle, so the second shows
    // that the first was refused because of the busy state and not because it missed the link.
    ClickAnchor(0);
    EXPECT_EQ(Title(), "Home");
    app->Ui().busy = 0;
    // The Stop above found no load to end, so its request is still standing and is taken back by
    // hand before the next page is opened.
    app->Ui().stopRequest = 0;
    EXPECT_TRUE(Frame()->RouteUpdateCommand(ID_RELOAD).enabled);
    ClickAnchor(0);
    EXPECT_EQ(Title(), "Bee");
}

// A wrapped link is drawn in two pieces, so hovering and clicking must work on the second piece
// too, at the left edge of the page.
TEST_F(LinksGui, AWrappedLinkIsFollowedFromItsSecondLine) {
    std::string words;
    // Forty words in front of the link move its start along the line as the window narrows, so
    // that some width splits it.
    for (int i = 0; i < 40; ++i) words += "word" + std::to_string(i) + " ";
    Page("homepage.htm", "Home",
         words +
             "<a href=\"b.htm\">a link whose text is long enough to wrap onto the next line of the page</a>");
    Page("b.htm", "Bee", "text");
    ASSERT_TRUE(StartProgram());
    HtmlAnchor* link = nullptr;
    // Narrow the window until the link wraps.
    for (int width = 700; width >= 300 && !(link && link->spansLines); width -= 20) {
        // Tries at most 21 widths, from 700 down to 300 in steps of 20, and stops at the first one
        // that splits the link. The layout has to settle before the anchor's new state is read.
        Window()->resize(width, 600);
        Settle();
        link = Anchor(0);
    }
    ASSERT_TRUE(link && link->spansLines == 1) << "the link never wrapped";
    // The box runs from the top of the first line to the bottom of the second, so its middle is
    // where the lines meet. With y1 = 40 and y2 = 72 the middle is 56, and the mouse goes to 59,
    // inside the second line; x = 14 is near the left edge, where the text continues.
    const int mid = link->y1 + (link->y2 - link->y1) / 2;
    // Hover over the second line first: the status line shows the target.
    QTest::mouseMove(Client(), QPoint(14, mid + 3));
    Settle();
    EXPECT_EQ(Window()->MessageText(), "Click here to go to: file://" + PathOf("b.htm"));
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(14, mid + 3));
    Settle();
    EXPECT_EQ(Title(), "Bee");
}

// The link and its target are in the same page, so nothing is loaded and only the scroll position
// may change.
TEST_F(LinksGui, AFragmentScrollsItsTargetTwelvePixelsBelowTheTop) {
    std::string body = "<a href=\"#end\">to the end</a>\n";
    // The 80 paragraphs put the target well below a window 600 pixels high. The 20 after it leave
    // enough page to scroll on, as otherwise the bottom of the page would stop the target short of
    // the top.
    for (int i = 0; i < 80; ++i) body += "<p>Paragraph " + std::to_string(i) + "\n";
    body += "<a name=\"end\">The end</a>\n";
    for (int i = 0; i < 20; ++i) body += "<p>After " + std::to_string(i) + "\n";
    Page("homepage.htm", "Long", body);
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    // The link itself is anchor 0, so the named target is anchor 1.
    HtmlAnchor* target = Anchor(1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->y1, View()->Layout().layoutRect.top + 12);
    // Rules out a pass without scrolling, where the target would happen to lie 12 pixels below the
    // top already.
    EXPECT_GT(View()->Layout().scrollY, 0);
    EXPECT_EQ(Title(), "Long");
}

// A link to a place in another page: the page opens and, once laid out in
// its window, its first target of that name (an id here, before a later
// <a name> of the same name) sits 12 pixels below the top.
TEST_F(LinksGui, ALinkToAPlaceInAnotherPageOpensItThere) {
    Page("homepage.htm", "Home", "<a href=\"b.htm#end\">to b's end</a>");
    std::string body;
    for (int i = 0; i < 80; ++i) body += "<p>Paragraph " + std::to_string(i) + "\n";
    // Two targets share the name on purpose: a search that looked at <a name> alone would pick the
    // second.
    body += "<h2 id=\"end\">The end</h2><a name=\"end\">again</a>\n";
    for (int i = 0; i < 20; ++i) body += "<p>After " + std::to_string(i) + "\n";
    Page("b.htm", "Bee", body);
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    ASSERT_EQ(Title(), "Bee");
    // The address of the page shown is that of the file, without the fragment.
    EXPECT_EQ(pages->Shown().Url(), "file://" + PathOf("b.htm"));
    const HtmlAnchor* target = View() ? FindFragmentTarget(*View()->Content(), "end") : nullptr;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->y1, View()->Layout().layoutRect.top + 12);
    EXPECT_GT(View()->Layout().scrollY, 0);
}

// The whole address with its scheme goes to xdg-open in a single launch, and the page shown stays.
TEST_F(LinksGui, AMailLinkGoesToTheDesktopsMailProgram) {
    Page("homepage.htm", "Home", "<a href=\"mailto:ann@example.org\">mail</a>");
    ASSERT_TRUE(StartProgram());
    // Drops whatever the start may have said, so the check below is about the click alone.
    messages.texts.clear();
    ClickAnchor(0);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(launcher.launches, std::vector<std::string>{"xdg-open mailto:ann@example.org"});
    EXPECT_EQ(Title(), "Home");
}

// The picture's link names a map file, and the point clicked decides which of the map's targets
// opens.
TEST_F(LinksGui, AnIsmapPictureGoesThroughItsMapFile) {
    fs::copy_file(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures/sunset.bmp", m_dir / "sunset.bmp");
    Page("homepage.htm", "Home", "<a href=\"maps/pic.map\"><img src=\"sunset.bmp\" ismap></a>");
    fs::create_directories(m_dir / "maps");
    // Targets count from the map file's folder, not from the page's: ../left.htm in maps/ is
    // left.htm beside the homepage. The default line gives a wrong point a page of its own, so a
    // miss shows as "Other".
    WriteFile(m_dir / "maps/pic.map", "rect ../left.htm 0,0 20,20\ndefault ../other.htm\n");
    Page("left.htm", "Left", "left");
    Page("other.htm", "Other", "other");
    ASSERT_TRUE(StartProgram());
    HtmlImage* image = View()->Content()->imageHead;
    // Without a loaded bitmap the click would test a placeholder and not the picture.
    ASSERT_TRUE(image && image->bitmap);
    HtmlAnchor* link = Anchor(0);
    ASSERT_NE(link, nullptr);
    // Five pixels in from the picture's corner is the point 5,5 of the map, inside the rectangle
    // from 0,0 to 20,20.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(image->x + 5, image->y + 5));
    Settle();
    EXPECT_EQ(Title(), "Left") << "picture at " << image->x << "," << image->y << " " << image->width << "x"
                               << image->height << ", link " << link->x1 << "," << link->y1 << " to "
                               << link->x2 << "," << link->y2 << "; "
                               << (messages.texts.empty() ? "" : messages.texts.back());
}

// One link for each kind of file: a sound goes to the player, a video to mplayer.exe, an extension
// in the media table to its own program, and the rest to xdg-open. Of the four, f.zip alone exists
// on disk; the others are passed on by name.
TEST_F(LinksGui, SoundVideoMediaAndOtherFilesGoWhereTheyBelong) {
    Page("homepage.htm", "Home",
         "<a href=\"ring.wav\">s</a><br><a href=\"clip.AVI\">v</a><br><a href=\"Pic.JPG\">m</a><br>"
         "<a href=\"f.zip\">z</a>");
    WriteFile(m_dir / "f.zip", "PK");
    ASSERT_TRUE(StartProgram());
    // The table is filled after the start, so it must be consulted at the click. The key .jpg has
    // to match Pic.JPG whatever the case, just as clip.AVI has to count as a video.
    settings.mediaTable = {{".jpg", "my-viewer"}};
    messages.texts.clear();
    // None of these links replaces the page, so the anchor numbers 0 to 3 stay valid through the
    // loop.
    for (int i = 0; i < 4; ++i) ClickAnchor(i);
    EXPECT_EQ(sound.played, std::vector<std::string>{PathOf("ring.wav")});
    EXPECT_EQ(launcher.launches,
              (std::vector<std::string>{"mplayer.exe " + PathOf("clip.AVI"), "my-viewer " + PathOf("Pic.JPG"),
                                        "xdg-open " + PathOf("f.zip")}));
    // Nothing was downloaded, and no message says so.
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Title(), "Home");
}

// Walks three entries, A, B and C. Previous, Next and Home move the position inside the list,
// while a pick in the box counts as a new visit and adds an entry.
TEST_F(LinksGui, TheHistoryWithItsCommandsKeysAndBox) {
    Page("homepage.htm", "A", "<a href=\"b.htm\">b</a>");
    Page("b.htm", "B", "<a href=\"c.htm\">c</a>");
    Page("c.htm", "C", "<a href=\"homepage.htm\">a</a>");
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    ClickAnchor(0);
    EXPECT_EQ(Title(), "C");
    Window()->RefreshCommandStates();
    EXPECT_FALSE(Window()->CommandAction(ID_NAV_NEXT)->isEnabled());
    Command(ID_NAV_PREVIOUS);
    EXPECT_EQ(Title(), "B");
    EXPECT_TRUE(Window()->CommandAction(ID_NAV_NEXT)->isEnabled());
    Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Title(), "C");
    // Home goes to the first entry and keeps those behind it, which is why Next is still enabled
    // and leads to B.
    Key(Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(Title(), "A");
    EXPECT_TRUE(Window()->CommandAction(ID_NAV_NEXT)->isEnabled());
    Key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Title(), "B");
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Title(), "A");

    QComboBox* box = Window()->HistoryBox();
    ASSERT_EQ(box->count(), 3);
    const int entries = app->navHistory.count;
    // Setting the index from code does not emit activated(), which Qt reserves for the user's
    // choice, so the test emits it itself.
    box->setCurrentIndex(2);
    emit box->activated(2);
    Settle();
    EXPECT_EQ(Title(), "C");
    // C was visited already, but the pick is recorded as a further visit.
    EXPECT_EQ(app->navHistory.count, entries + 1);
    // Picking the title that is selected already does nothing.
    emit box->activated(box->currentIndex());
    Settle();
    EXPECT_EQ(app->navHistory.count, entries + 1);
}

// The history holds 32 entries. The 33rd visit has to drop one, and it drops the second, so the
// starting page P0 can still be reached.
TEST_F(LinksGui, ThirtyThreePagesInARow) {
    for (int i = 0; i < 33; ++i)
        Page(i == 0 ? "homepage.htm" : "p" + std::to_string(i) + ".htm", "P" + std::to_string(i),
             "<a href=\"p" + std::to_string(i + 1) + ".htm\">next</a>");
    ASSERT_TRUE(StartProgram());
    // Thirty-two clicks lead from P0 to P32. The link on P32 names a page that does not exist and
    // is not clicked.
    for (int i = 1; i < 33; ++i) ClickAnchor(0);
    EXPECT_EQ(Title(), "P32");
    EXPECT_EQ(app->navHistory.count, 32);
    // The position counts from 0, so the last of 32 entries is 31.
    EXPECT_EQ(app->navHistory.current, 31);
    EXPECT_STREQ(app->navHistory.titles[0], "P0");
    QComboBox* box = Window()->HistoryBox();
    // findText compares whole texts by default, so P10 to P19 do not count as P1.
    EXPECT_EQ(box->findText("P1"), -1);
    EXPECT_EQ(box->count(), 32);
}

// A reload reads the page again in place: the title, the number of entries and the box must be as
// before, and the status line must report a finished load.
TEST_F(LinksGui, ReloadWithF5AddsNoEntry) {
    Page("homepage.htm", "A", "<a href=\"b.htm\">b</a>");
    Page("b.htm", "B", "text");
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    const int count = app->navHistory.count;
    Key(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(Title(), "B");
    EXPECT_EQ(app->navHistory.count, count);
    EXPECT_EQ(Window()->HistoryBox()->count(), 2);
    EXPECT_EQ(Window()->MessageText(), "Document Done.");
}

// A new homepage starts a new history: the two entries for A and B give way to one for the page
// chosen.
TEST_F(LinksGui, SetupHomepageRestartsTheHistory) {
    Page("homepage.htm", "A", "<a href=\"b.htm\">b</a>");
    Page("b.htm", "B", "text");
    Page("other.htm", "Other home", "text");
    fs::create_directories(m_dir / "cache");
    ASSERT_TRUE(StartProgram());
    ClickAnchor(0);
    dialogs.answer = PathOf("other.htm");
    Command(ID_SETUP_HOMEPAGE);
    EXPECT_EQ(Title(), "Other home");
    EXPECT_EQ(settings.homePage, PathOf("other.htm"));
    EXPECT_EQ(app->navHistory.count, 1);
    EXPECT_EQ(Window()->HistoryBox()->count(), 1);
    EXPECT_EQ(Window()->HistoryBox()->itemText(0).toStdString(), "Other home");
}

// The two controls are deliberately treated differently: an input field takes the Normal style's
// font, while a textarea keeps its own.
TEST_F(LinksGui, TheNormalFontReFontsInputsButNotTextAreas) {
    Page("homepage.htm", "Form", "<form action=x><input name=a value=x><textarea name=t>t</textarea></form>");
    ASSERT_TRUE(StartProgram());
    QLineEdit* input = Client()->findChild<QLineEdit*>();
    QPlainTextEdit* area = Client()->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(input && area);
    const QString areaFamily = area->font().family();
    // Starts from the font in use, so the fields of the spec that the test does not set keep valid
    // values.
    ChosenFont chosen;
    chosen.spec = settings.styleFonts[STYLE_NORMAL];
    std::strcpy(chosen.spec.faceName, "DejaVu Serif");
    // A negative height gives the size of the characters in pixels, so the field must end up at
    // 24. The point size is kept separately; at 96 dots per inch 24 pixels are 24 * 72 / 96 = 18
    // points.
    chosen.spec.height = -24;
    chosen.pointSize = 18;
    fonts.answer = chosen;
    Command(ID_FONT_NORMAL);
    EXPECT_EQ(input->font().pixelSize(), 24);
    EXPECT_EQ(area->font().family(), areaFamily);
    EXPECT_EQ(settings.stylePointSize[STYLE_NORMAL], 18);
    EXPECT_TRUE(input->isVisible());  // shown again by the next full layout
}

// The first dialog adds the page shown, tries to add it again and deletes it, so the file must end
// as it began. The second opens an entry by double-click.
TEST_F(LinksGui, TheHotListDialogAddsDeletesAndGoes) {
    Page("homepage.htm", "Home page", "text");
    Page("b.htm", "Bee", "text");
    WriteFile(m_dir / "hotlist.lst", "file://" + PathOf("b.htm") + " Bee page\n");
    ASSERT_TRUE(StartProgram());
    // Filled from inside the dialog and compared afterwards. Capturing it by reference works
    // because Command returns after the dialog has closed, while this variable is still alive.
    std::vector<std::string> rows;
    WhenModal([&rows](QWidget* modal) {
        auto* dialog = qobject_cast<QtHotListDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->Button(kHotListAddId)->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return);                           // Add is the default button
        QTest::mouseClick(dialog->Button(kHotListAddId), Qt::LeftButton);  // listed already: only selected
        for (int i = 0; i < dialog->List()->count(); ++i)
            rows.push_back(dialog->List()->item(i)->text().toStdString());
        // Home page was added behind Bee page, at row 1, and the second Add left that row
        // selected, so the Delete below removes the new entry and not the old one.
        EXPECT_EQ(dialog->List()->currentRow(), 1);
        QTest::mouseClick(dialog->Button(kHotListDeleteId), Qt::LeftButton);
        EXPECT_EQ(dialog->List()->count(), 1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    Command(ID_HOT_LIST);
    EXPECT_EQ(rows, (std::vector<std::string>{"Bee page", "Home page"}));
    EXPECT_EQ(ReadFile(m_dir / "hotlist.lst"), "file://" + PathOf("b.htm") + " Bee page\n");

    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QtHotListDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QListWidgetItem* item = dialog->List()->item(0);
        ASSERT_NE(item, nullptr);
        // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not
        // to the list widget around it.
        const QRect box = dialog->List()->visualItemRect(item);
        QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        QTest::mouseDClick(dialog->List()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    });
    Command(ID_HOT_LIST);
    // The title comes from the page; the entry in the list is called "Bee page".
    EXPECT_EQ(Title(), "Bee");
}

// The menu's hot-list commands, with a page shown, reach the program: Hot
// List waits while the program is busy, Setup Hot List File and the
// remote-site button never do, and Setup Hot List File names the new file.
TEST_F(LinksGui, TheHotListCommandsOfThePageMenuReachTheProgram) {
    Page("homepage.htm", "Home page", "text");
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(View(), nullptr);
    struct Row {
        uint16_t id;
        int16_t busy;
        bool enabled;
    };
    // Remote-site is asked about while busy and must be disabled there; the busy value 0 is left
    // to the test of the button itself.
    const Row rows[] = {
        {ID_HOT_LIST, 1, false},      {ID_HOT_LIST, 0, true},     {ID_SETUP_HOT_LIST, 1, true},
        {ID_SETUP_HOT_LIST, 0, true}, {ID_REMOTE_SITE, 1, false},
    };
    for (const Row& row : rows) {
        app->Ui().busy = row.busy;
        EXPECT_EQ(Frame()->RouteUpdateCommand(row.id).enabled, row.enabled) << row.id << " busy " << row.busy;
    }
    app->Ui().busy = 0;
    // Neither the folder nor the file is made here: the command has to store the name it was
    // given.
    dialogs.answer = PathOf("lists/Fav.lst");
    Command(ID_SETUP_HOT_LIST);
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{"Open"});
    EXPECT_EQ(settings.hotListFile, PathOf("lists/Fav.lst"));
}

// The demo site's hot list, copied anywhere, leads to the copy's pages: an
// entry without a scheme names a file beside the hot list file.
TEST_F(LinksGui, AHotListEntryWithoutASchemeOpensTheFileBesideTheList) {
    fs::copy(fs::path(PELLIX_SOURCE_DIR) / "examples/site/hotlist.lst", m_dir / "hotlist.lst");
    Page("homepage.htm", "Pellix demo", "text");
    fs::create_directories(m_dir / "sub");
    Page("sub/b.htm", "Bee", "text");
    ASSERT_TRUE(StartProgram());
    // The entry is added while the program is running, so the dialog must read the file when it
    // opens and not once at the start.
    WriteFile(m_dir / "hotlist.lst", ReadFile(m_dir / "hotlist.lst") + "sub/b.htm Bee\n");
    // The order matters: Bee leads away from the homepage first, so that the second entry has to
    // bring it back. The other way round the homepage would be shown already and prove nothing.
    for (const char* entry : {"Bee", "Pellix demo site"}) {
        WhenModal([entry](QWidget* modal) {
            auto* dialog = qobject_cast<QtHotListDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            const QList<QListWidgetItem*> items = dialog->List()->findItems(entry, Qt::MatchExactly);
            // With the entry missing the dialog must still be closed, or Command below would wait
            // for it without end.
            if (items.size() != 1) {
                ADD_FAILURE() << "no entry " << entry;
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            const QRect box = dialog->List()->visualItemRect(items.first());
            QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
            QTest::mouseDClick(dialog->List()->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
        });
        Command(ID_HOT_LIST);
        EXPECT_EQ(Title(), std::string(entry) == "Bee" ? "Bee" : "Pellix demo");
    }
    EXPECT_EQ(pages->Shown().Url(), "file://" + PathOf("homepage.htm"));
}

// Choosing the file that is shown already must neither open a second document nor lose the first.
TEST_F(LinksGui, FileOpenOfThePageShownKeepsShowingIt) {
    Page("homepage.htm", "Home", "text");
    ASSERT_TRUE(StartProgram());
    dialogs.answer = PathOf("homepage.htm");
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{"Open"});
    EXPECT_EQ(Title(), "Home");
    EXPECT_EQ(pages->Documents().size(), 1u);
    EXPECT_EQ(pages->Shown().Url(), "file://" + PathOf("homepage.htm"));
    EXPECT_EQ(fs::current_path(), m_dir);
}

// The file is written directly, without the Page helper, so its exact text is known and can be
// compared after the command.
TEST_F(LinksGui, EditHtmlSourceLeavesThePageFileAsItIs) {
    WriteFile(m_dir / "homepage.htm", "<title>Home</title>\n<p>one\n<p>two\n");
    ASSERT_TRUE(StartProgram());
    settings.htmlSourceEditor = "my-editor";
    Command(ID_EDIT_HTML_SOURCE);
    EXPECT_EQ(ReadFile(m_dir / "homepage.htm"), "<title>Home</title>\n<p>one\n<p>two\n");
    EXPECT_EQ(launcher.launches, std::vector<std::string>{"my-editor " + PathOf("homepage.htm")});
}

TEST_F(LinksGui, AboutShowsItsTexts) {
    Page("homepage.htm", "Home", "text");
    ASSERT_TRUE(StartProgram());
    QStringList texts;
    QString caption;
    // Captures the locals by reference, which outlive the dialog because Command waits for it. The
    // texts are collected before OK is clicked, as the click ends the dialog.
    WhenModal([&](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        caption = modal->windowTitle();
        for (QLabel* label : modal->findChildren<QLabel*>()) texts << label->text();
        QPushButton* ok = modal->findChild<QPushButton*>("aboutOk");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Command(ID_APP_ABOUT);
    EXPECT_EQ(caption.toStdString(), "About PELLIX");
    EXPECT_TRUE(texts.contains("Pellix(TM)"));
    EXPECT_TRUE(texts.contains("Version 1.06, MIT License")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("A HTML Off-line viewer that supports image map"));
}

// The command must reach the dialog interface exactly once.
TEST_F(LinksGui, PrintSetupRunsFromItsMenuItem) {
    Page("homepage.htm", "Home", "text");
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Window()->CommandAction(ID_FILE_PRINT_SETUP)->isEnabled());
    Command(ID_FILE_PRINT_SETUP);
    EXPECT_EQ(dialogs.printSetups, 1);
}

// Prints through the real print dialog into a PDF file, with a page too long for one sheet.
TEST_F(LinksGui, PrintWritesThePageAndKeepsTheProgramsPageCount) {
    std::string body;
    for (int i = 1; i <= 150; ++i)
        body += "line " + std::to_string(i) + " of a page that fills two sheets<br>\n";
    Page("homepage.htm", "Home", body);
    ASSERT_TRUE(StartProgram());
    const fs::path pdf = m_dir / "page.pdf";
    bool answered = false;
    // Has to be set up before the command, which does not return until the print dialog has been
    // answered; the flag tells afterwards that the dialog did appear.
    AnswerPrintDialogWithPdf(pdf, answered);
    Command(ID_FILE_PRINT);
    EXPECT_TRUE(answered);
    std::error_code ec;
    EXPECT_GT(fs::file_size(pdf, ec), 0u);
    // The job's count of pages (the full pass's, plus one) is the program's.
    EXPECT_GE(app->printPageCount, 3);
}

// The keys are read from the same actions that the other tests trigger, so a menu and its shortcut
// cannot disagree.
TEST_F(LinksGui, TheShortcutsAreShownInTheMenus) {
    Page("homepage.htm", "Home", "text");
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(Window()->CommandAction(ID_FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(Window()->CommandAction(ID_NAV_PREVIOUS)->shortcut(), QKeySequence("Alt+Left"));
    EXPECT_EQ(Window()->CommandAction(ID_RELOAD)->shortcut(), QKeySequence("F5"));
    EXPECT_EQ(Window()->CommandAction(ID_STOP)->shortcut(), QKeySequence("Esc"));
    EXPECT_EQ(Window()->CommandAction(ID_NEXT_WINDOW)->shortcut(), QKeySequence("Alt+T"));
}

}  // namespace
