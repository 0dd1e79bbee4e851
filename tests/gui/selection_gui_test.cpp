// Select and copy, and find in page, in the real program on the offscreen Qt
// platform, driven by QTest mouse and key events: a drag across two
// paragraphs and what it copies, double and triple clicks, Shift+click, a
// press on a link that drags, the highlight in the painted pixels, and the
// find bar: typing, Enter and Shift+Enter, the wrap, "Not found" and Esc.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleHints>
#include <QTest>
#include <memory>
#include <string>

#include "app/document_template.h"
#include "app/main_frame.h"
#include "frame_fixture.h"
#include "headless/headless_save_dialog.h"
#include "qt/view/qt_page_view.h"
#include "view/page_view.h"
#include "view/selection.h"

namespace {

using namespace gui_test;

class SelectionGuiTest : public ProgramDirTest {
protected:
    void TearDown() override {
        pages.reset();
        ProgramDirTest::TearDown();
    }

    bool StartWith(const std::string& html) {
        WriteFile(m_dir / "page.htm", html);
        app = std::make_unique<ViewerApp>(host, settings, messages, launcher);
        pages = std::make_unique<PageDocumentTemplate>(*app, settings, messages, &saveDialog, views);
        app->SetHelpDirectories({std::string(PELLIX_SOURCE_DIR) + "/help"});
        const bool started = app->InitInstance((m_dir / "page.htm").string());
        if (Window()) Window()->resize(800, 600);
        Settle();
        return started && View() && Widget();
    }

    PageView* View() const { return pages ? pages->ViewOf(pages->Shown().document) : nullptr; }
    QtPageView* Widget() const {
        if (!Window() || Window()->MdiArea()->subWindowList().isEmpty()) return nullptr;
        return qobject_cast<QtPageView*>(Window()->MdiArea()->subWindowList().first()->widget());
    }
    QWidget* Client() const { return Widget()->Client(); }
    // The view y of the middle of element ordinal's first line.
    int LineMiddle(uint32_t ordinal) const {
        const HtmlElement* e = View()->Selection().ElementAt(ordinal);
        return e->startLineTop - View()->Layout().scrollY + View()->Layout().lineHeight / 2;
    }
    std::string Clip() const { return QGuiApplication::clipboard()->text().toStdString(); }
    void Copy() { View()->OnCommand(ID_EDIT_COPY); }
    int HighlightPixels(int top, int bottom) const {
        const QImage image = Client()->grab().toImage();
        const QColor h = Client()->palette().color(QPalette::Active, QPalette::Highlight);
        int n = 0;
        for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
            for (int x = 0; x < image.width(); ++x) n += QColor(image.pixel(x, y)) == h;
        return n;
    }

    HeadlessSaveDialog saveDialog;
    QtPageViewFactory views;
    std::unique_ptr<PageDocumentTemplate> pages;
};

// Elements: 0 <p>, 1 "Hello world here", 2 <p>, 3 "Second", 4 <b>, 5 "bold",
// 6 </b>, 7 "line".
const char kPage[] = "<p>Hello world here\n<p>Second <b>bold</b> line\n";

TEST_F(SelectionGuiTest, DragSelectsAcrossParagraphsAndCopyPutsItsTextOnTheClipboard) {
    ASSERT_TRUE(StartWith(kPage));
    EXPECT_EQ(HighlightPixels(0, 600), 0);  // nothing selected: no highlight
    CommandState state;
    View()->OnUpdateCommand(ID_EDIT_COPY, &state);
    EXPECT_FALSE(state.enabled);

    const int y1 = LineMiddle(1);
    const int y2 = LineMiddle(3);
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(2, y1));
    QTest::mouseMove(Client(), QPoint(300, (y1 + y2) / 2));
    QTest::mouseMove(Client(), QPoint(780, y2));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(780, y2));
    Settle();
    const TextRange r = View()->Selection().Range();
    EXPECT_EQ(r.start, (TextPosition{1, 0}));
    EXPECT_EQ(r.end, (TextPosition{7, 5}));
    View()->OnUpdateCommand(ID_EDIT_COPY, &state);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(Window()->CommandAction(ID_EDIT_COPY)->shortcut(), QKeySequence(QKeySequence::Copy));
    Copy();
    EXPECT_EQ(Clip(), "Hello world here\n\nSecond bold line");
    if (QGuiApplication::clipboard()->supportsSelection()) {
        EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString(), Clip());
    }
    // Both lines are painted highlighted; the selection survives scrolling.
    EXPECT_GT(HighlightPixels(y1 - 4, y1 + 4), 0);
    EXPECT_GT(HighlightPixels(y2 - 4, y2 + 4), 0);
    View()->OnVScroll(SB_LINEDOWN, 0);
    Settle();
    EXPECT_EQ(View()->Selection().Range().end, (TextPosition{7, 5}));
    // A click clears it.
    View()->OnVScroll(SB_TOP, 0);
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(40, y1));
    Settle();
    EXPECT_TRUE(View()->Selection().Range().Empty());
    EXPECT_EQ(HighlightPixels(0, 600), 0);
}

// The keys, as a user presses them: Copy's action is disabled until there is
// a selection, so the commands' states must be fresh when a shortcut comes.
TEST_F(SelectionGuiTest, CtrlAThenCtrlCCopiesThePage) {
    ASSERT_TRUE(StartWith(kPage));
    QGuiApplication::clipboard()->clear();
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(Client(), Qt::Key_A, Qt::ControlModifier);
    Settle();
    QTest::keyClick(Client(), Qt::Key_C, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Clip(), "Hello world here\n\nSecond bold line");
    // A word chosen with the mouse, then Ctrl+C.
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(60, LineMiddle(3)));
    Settle();
    QTest::keyClick(Client(), Qt::Key_C, Qt::ControlModifier);
    Settle();
    const std::string word = Clip();
    EXPECT_TRUE(word == "Second" || word == "bold" || word == "line") << word;
}

TEST_F(SelectionGuiTest, DoubleClickSelectsAWordTripleClickALineShiftClickExtends) {
    ASSERT_TRUE(StartWith(kPage));
    const int y1 = LineMiddle(1);
    // A point inside "world": half way between the starts of "w" and "here".
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(60, y1));
    Settle();
    Copy();
    EXPECT_EQ(Clip(), "world");
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseDClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(60, y1));
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(60, y1));
    Settle();
    Copy();
    EXPECT_EQ(Clip(), "Hello world here");
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, QPoint(2, y1));
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::ShiftModifier, QPoint(780, LineMiddle(3)));
    Settle();
    Copy();
    EXPECT_EQ(Clip(), "Hello world here\n\nSecond bold line");
}

TEST_F(SelectionGuiTest, APressOnALinkThatDragsSelectsInsteadOfFollowingIt) {
    WriteFile(m_dir / "other.htm", "<p>Other page");
    ASSERT_TRUE(StartWith("<p>Go <a href=\"other.htm\">to the other page</a> now"));
    const HtmlAnchor* link = View()->Content()->anchorHead;
    ASSERT_NE(link, nullptr);
    const QPoint on((link->x1 + link->x2) / 2, (link->y1 + link->y2) / 2);
    PageView* before = View();
    QTest::mousePress(Client(), Qt::LeftButton, Qt::NoModifier, on);
    QTest::mouseMove(Client(), on + QPoint(40, 0));
    QTest::mouseRelease(Client(), Qt::LeftButton, Qt::NoModifier, on + QPoint(40, 0));
    Settle();
    EXPECT_EQ(View(), before);  // still this page
    EXPECT_FALSE(View()->Selection().Range().Empty());
    // A click that does not move follows the link.
    QTest::mouseClick(Client(), Qt::LeftButton, Qt::NoModifier, on);
    Settle();
    ASSERT_NE(pages->Shown().document, nullptr);
    EXPECT_NE(pages->Shown().document->PathName().find("other.htm"), std::string::npos);
}

TEST_F(SelectionGuiTest, FindBarSearchesAsYouTypeAcrossLinesWrapsAndSaysNotFound) {
    std::string html;
    for (int i = 0; i < 80; ++i)
        html += "<p>line " + std::to_string(i) + (i % 25 == 3 ? " <b>Needle</b> eye" : "");
    ASSERT_TRUE(StartWith(html));
    Window()->CommandAction(ID_EDIT_FIND)->trigger();
    Settle();
    ASSERT_TRUE(Widget()->FindBar()->isVisible());
    // The bar sits at the bottom with its own height; the page keeps the rest.
    EXPECT_EQ(Widget()->FindBar()->geometry().bottom(), Widget()->height() - 1);
    EXPECT_EQ(Widget()->FindBar()->height(), Widget()->FindBar()->sizeHint().height());
    EXPECT_GE(Widget()->Client()->height() + Widget()->FindBar()->height() + 40, Widget()->height());
    QTest::keyClicks(Widget()->FindEdit(), "needle e");
    Settle();
    Copy();
    EXPECT_EQ(Clip(), "Needle e");  // across the bold run, case ignored
    const TextPosition first = View()->Selection().Range().start;
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Return);  // line 28, below the window
    Settle();
    const TextPosition second = View()->Selection().Range().start;
    EXPECT_GT(second.ordinal, first.ordinal);
    EXPECT_GT(View()->Layout().scrollY, 0);  // scrolled to show it
    const HtmlElement* shown = View()->Selection().ElementAt(second.ordinal);
    EXPECT_GT(shown->startLineTop - View()->Layout().scrollY,
              2 * View()->Layout().lineHeight);             // with context above
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Return);  // 53
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Return);  // 78
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Return);  // wraps to 3
    Settle();
    EXPECT_EQ(View()->Selection().Range().start, first);
    EXPECT_EQ(Window()->MessagePane()->text().toStdString(), "Reached end of page, continued from top");
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Return, Qt::ShiftModifier);  // back to 78
    Settle();
    EXPECT_GT(View()->Selection().Range().start.ordinal, second.ordinal);
    Widget()->MatchCaseBox()->setChecked(true);  // "needle e" does not match "Needle eye"
    Settle();
    EXPECT_EQ(Widget()->FindStatus()->text().toStdString(), "Not found");
    QTest::keyClick(Widget()->FindEdit(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(Widget()->FindBar()->isVisible());
}

}  // namespace
