// The reader's features on the real program, offscreen: zoom through the
// commands and Ctrl+wheel (fonts, status text, 100 % equal to a fresh pass),
// Tab and Enter over the links, files dropped on the main window, folders
// opened as listing pages, and the page's context menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_commands.h"
#include "app/document_template.h"
#include "app/main_frame.h"
#include "doc/page_document.h"
#include "doc/url.h"
#include "headless/headless_save_dialog.h"
#include "page_program_fixture.h"
#include "qt/view/qt_page_view.h"
#include "render/style_fonts.h"
#include "view/focus_ring.h"
#include "view/page_view.h"

namespace {

using namespace gui_test;

// Drives the whole program over a small site of its own. Each test writes its pages into m_dir,
// starts the program at a page or at the folder, then sends commands through the frame or Qt
// events to a widget. Settle() comes between an action that changes the page or its layout and the
// checks on it. Client() is asked for again after a link has been followed, because it belongs to
// the page shown at that moment.
class ReaderTest : public PageProgramTest {
protected:
    void SetUp() override {
        PageProgramTest::SetUp();
        fs::create_directory(m_dir / "sub");
        // The order of the two links matters: the tests take b.htm as the head of the anchor list
        // and as the first Tab stop, and sub/ as the second.
        Write("page.htm",
              "<title>Page</title><p><a href=\"b.htm\">to b</a> and <a href=\"sub/\">the folder</a>");
        Write("b.htm", "<title>B</title><p>page b");
        Write("c.htm", "<title>C</title><p>page c");
        Write("sub/inner.htm", "<title>Inner</title>");
    }
    // Files dropped on the window are opened as the program opens them.
    void PrepareWindow() override {
        // The lambda reads app when a drop arrives, not when the handler is set, so app must be
        // alive at each drop.
        Window()->SetOpenDroppedPath(
            [this](const std::string& path) { OpenChosenPath(settings, app->Navigation(), messages, path); });
    }
    QtPageClient* Client() const { return Page() ? Page()->Client() : nullptr; }
};

TEST_F(ReaderTest, ZoomScalesTheFontsShowsTheZoomAndComesBackToAFreshLayout) {
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    PageView* view = View();
    ASSERT_NE(view, nullptr);
    // These three values are taken before any zoom and are the yardstick for the reset at the end.
    const int16_t height = view->Layout().styleFont[STYLE_NORMAL].spec.height;
    const int32_t range = view->Layout().maxScrollY;
    const int32_t linkRight = view->Content()->anchorHead->x2;

    Frame()->RouteCommand(ID_VIEW_ZOOM_IN);
    Frame()->RouteCommand(ID_VIEW_ZOOM_IN);
    Frame()->RouteCommand(ID_VIEW_ZOOM_IN);
    Settle();
    EXPECT_EQ(view->Layout().zoomPercent, 150);
    EXPECT_EQ(Status(), "Zoom: 150 %");
    ASSERT_NE(view->Layout().styleFont[STYLE_NORMAL].font, nullptr);
    // Whole-number arithmetic: a height of 13 gives 1950 / 100 = 19. The font's size must come
    // from the 100 % height, not from the size of the step before.
    EXPECT_EQ(view->Layout().styleFont[STYLE_NORMAL].font->Spec().height, height * 150 / 100);
    EXPECT_GT(view->Content()->anchorHead->x2, linkRight);

    // Ctrl+wheel: two notches toward the user are two steps out.
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // A wheel notch is 120 units of angle delta, so -240 makes two steps. From 150 they end at
    // 110, which leaves one level between the two.
    QApplication::sendEvent(Client(), &wheel);
    Settle();
    EXPECT_EQ(view->Layout().zoomPercent, 110);

    Frame()->RouteCommand(ID_VIEW_ZOOM_RESET);
    Settle();
    EXPECT_EQ(view->Layout().zoomPercent, 100);
    // Scaling back from the zoomed size would miss this by rounding: 13 becomes 19 at 150 %, and
    // 19 * 100 / 150 is 12.
    EXPECT_EQ(view->Layout().styleFont[STYLE_NORMAL].font->Spec().height, height);
    EXPECT_EQ(view->Layout().maxScrollY, range);
    EXPECT_EQ(view->Content()->anchorHead->x2, linkRight);
    // The status text goes back to the idle text after a moment.
    QTest::qWait(2300);
    EXPECT_EQ(Status(), std::string(kIdlePrompt));
}

// The zoom holds for the pages opened after it: a followed link, the way
// back, and a page opened after the last one closed.
TEST_F(ReaderTest, PagesOpenedLaterAreShownAtTheZoom) {
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    Frame()->RouteCommand(ID_VIEW_ZOOM_IN);
    Settle();
    // The zoom is read rather than written as a number, so the test holds for whatever size the
    // first step has.
    const int16_t zoom = View()->Layout().zoomPercent;
    ASSERT_GT(zoom, 100);
    const int16_t height = View()->Layout().styleFont[STYLE_NORMAL].font->Spec().height;

    QtPageClient* client = Client();
    ASSERT_NE(client, nullptr);
    client->setFocus();
    QTest::keyClick(client, Qt::Key_Tab);
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    ASSERT_EQ(Shown(), "B");
    EXPECT_EQ(View()->Layout().zoomPercent, zoom);
    EXPECT_EQ(View()->Layout().styleFont[STYLE_NORMAL].font->Spec().height, height);
    QTest::keyClick(Client(), Qt::Key_Backspace);
    Settle();
    ASSERT_EQ(Shown(), "Page");
    EXPECT_EQ(View()->Layout().zoomPercent, zoom);

    pages->CloseAllDocuments();
    Settle();
    // With no view left, the zoom of the next page can only come from something that outlives the
    // views.
    ASSERT_EQ(View(), nullptr);
    OpenChosenPath(settings, app->Navigation(), messages, (m_dir / "c.htm").string());
    Settle();
    ASSERT_EQ(Shown(), "C");
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->Layout().zoomPercent, zoom);
}

TEST_F(ReaderTest, TabMovesTheRingAndEnterFollowsTheLink) {
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    QtPageClient* client = Client();
    ASSERT_NE(client, nullptr);
    client->setFocus();
    QTest::keyClick(client, Qt::Key_Tab);
    const HtmlElement* first = View()->Focus().Focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->anchor->href.str(), "b.htm");
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(View()->Focus().Focused()->anchor->href.str(), "sub/");
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
    QTest::keyClick(client, Qt::Key_Backtab, Qt::ShiftModifier);
    // Compares the pointers, so the ring must be back on the same element and not just on one with
    // an equal href.
    EXPECT_EQ(View()->Focus().Focused(), first);
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Shown(), "B");
    // Backspace goes back as Alt+Left does.
    QTest::keyClick(Client(), Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(Shown(), "Page");
}

TEST_F(ReaderTest, AFolderOpensAsItsListingAndItsLinksLeadOn) {
    ASSERT_TRUE(StartProgram(m_dir.string()));
    // The program is started with the path without a slash, and the listing is shown under the
    // name with one.
    const std::string folder = m_dir.string() + "/";
    EXPECT_EQ(Shown(), folder);
    // Tab twice: the parent link, then "sub/"; Enter opens that listing.
    QtPageClient* client = Client();
    QTest::keyClick(client, Qt::Key_Tab);
    QTest::keyClick(client, Qt::Key_Tab);
    EXPECT_EQ(View()->Focus().Focused()->anchor->href.str(), "file://" + folder + "sub/");
    QTest::keyClick(client, Qt::Key_Return);
    Settle();
    EXPECT_EQ(Shown(), folder + "sub/");
    // The head of the list is the parent link, so the next anchor is the folder's only file.
    // Listing links are full file URLs, unlike the relative ones in page.htm.
    EXPECT_EQ(View()->Content()->anchorHead->next->href.str(), "file://" + folder + "sub/inner.htm");
}

TEST_F(ReaderTest, DroppedFilesOpenOneAfterAnotherAndTheLastIsShown) {
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString((m_dir / "b.htm").string())),
                   QUrl(QStringLiteral("https://example.com/x.htm")),
                   QUrl::fromLocalFile(QString::fromStdString((m_dir / "c.htm").string()))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &drop);
    Settle();
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(Shown(), "C");
    // Both pages went into the history, in the order of the drop.
    EXPECT_EQ(app->navHistory.count, 3);
    // A drop event does not own its mime data, so the test frees it, and only after the last event
    // that points to it.
    delete mime;

    auto* web = new QMimeData;
    web->setUrls({QUrl(QStringLiteral("https://example.com/x.htm"))});
    QDragEnterEvent refused(QPoint(100, 100), Qt::CopyAction, web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window(), &refused);
    // The same web address did not stop the drag above, where local files came with it; alone it
    // is refused.
    EXPECT_FALSE(refused.isAccepted());
    delete web;
}

TEST_F(ReaderTest, TheContextMenuListsItsItemsAndOpensTheLink) {
    ASSERT_TRUE(StartProgram((m_dir / "page.htm").string()));
    const HtmlAnchor& link = *View()->Content()->anchorHead;
    const QPoint onLink((link.x1 + link.x2) / 2, (link.y1 + link.y2) / 2);

    std::vector<QString> items;
    QString choose;  // the item to choose; empty: close without a choice
    // Set once for all three menus: items is filled anew each time, and choose is read when the
    // timer fires, so changing the string picks the next item.
    QtPageClient::ContextMenuShownHook() = [&](QMenu& menu) {
        items.clear();
        for (QAction* action : menu.actions())
            if (!action->isSeparator()) items.push_back(action->text());
        // The choice is put off to a zero timer so that it is made once the menu's events run.
        // With the menu as context, the timer is dropped if the menu goes first.
        QTimer::singleShot(0, &menu, [&menu, &choose] {
            for (QAction* action : menu.actions())
                if (!choose.isEmpty() && action->text() == choose) {
                    menu.setActiveAction(action);
                    QTest::keyClick(&menu, Qt::Key_Return);
                    return;
                }
            // Also reached when no item has the wanted text, so that a missing item fails the
            // checks instead of leaving the menu open.
            menu.close();
        });
    };
    Frame()->SetStatusText("status of the right button");
    Client()->ShowContextMenu(QPoint(5, 300));
    EXPECT_EQ(items,
              (std::vector<QString>{"&Back", "&Forward", "&Reload", "&Copy", "Select &All", "&Find..."}));
    EXPECT_EQ(Status(), "status of the right button");

    choose = QStringLiteral("Copy &Link Location");
    Client()->ShowContextMenu(onLink);
    // Two more than the six items away from a link; separators are not counted.
    EXPECT_EQ(items.size(), 8u);
    // The page says just b.htm; what is copied is the resolved address.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "file://" + (m_dir / "b.htm").string());

    choose = QStringLiteral("&Open Link");
    Client()->ShowContextMenu(onLink);
    Settle();
    EXPECT_EQ(Shown(), "B");
}

}  // namespace
