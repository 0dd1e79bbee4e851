// The program from the keyboard alone (and, at the end, in the desktop's
// colours), offscreen with QTest's key events:
// one page with links around a form, walked in a table of steps, each a key
// and what it must have done (Tab and Shift+Tab through links and controls
// in page order with the focused control taking the keys, the status line
// naming the focused link's target, Shift+F10, Ctrl+=, F6 between the
// regions, Enter following the focused link).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/document_template.h"
#include "doc/html_form.h"
#include "doc/page_document.h"
#include "headless/headless_save_dialog.h"
#include "page_program_fixture.h"
#include "qt/frame/keyboard_regions.h"
#include "qt/view/qt_page_view.h"
#include "view/focus_ring.h"
#include "view/page_text_model.h"
#include "view/page_view.h"

namespace {

using namespace gui_test;

// Gives six stops in page order: a link, the four controls and a second link. The controls are
// numbered 0 to 3 without the links, and the steps below depend on this order.
const char kFormPage[] =
    "<title>Form</title><p><a href=\"b.htm\">to b</a>\n"
    "<form action=\"go.cgi\">Your name: <input name=n value=Ann><br>\n"
    "Password: <input type=password name=p><br>\n"
    "<input type=checkbox name=c> Wrap it<br>\n"
    "<select name=s><option>Red<option>Green</select></form>\n"
    "<p><a href=\"c.htm\">to c</a>\n";

// The keys go to the widget that has the focus, not to the main window, so a test notices when the
// focus is in the wrong place.
class KeyboardTest : public PageProgramTest {
protected:
    void SetUp() override {
        PageProgramTest::SetUp();
        Write("form.htm", kFormPage);
        Write("b.htm", "<title>B</title><p>page b");
        Write("c.htm", "<title>C</title><p>page c");
        Write("a.htm", "<title>A</title><p>page a");
    }
    // The keys go to the window that has the focus.
    void PrepareWindow() override {
        // Without an active window QApplication::focusWidget() is null and the Key helper fails,
        // so the window is shown and activated.
        Window()->show();
        Window()->activateWindow();
    }
    // The widget of the page's index-th control.
    template <class W>
    W* Control(int index) const {
        // Walks the same focus order that Tab uses, finds the control's id there and then looks
        // for the widget that carries this id as a property. Gives null for an index past the last
        // control or a widget of another type than W.
        int seen = 0;
        for (const HtmlElement* e : FocusTargets(*View()->Content())) {
            // The counter moves on for controls alone, as the test for an anchor ends the
            // condition first. For index 1 the link is passed, the name field makes the count 1,
            // and the password field matches.
            if (e->kind == ELEM_ANCHOR || seen++ != index) continue;
            const int id = e->input ? e->input->controlId : e->select ? e->select->controlId : -1;
            for (QWidget* w : Page()->Client()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w->property("pellixControlId") == id) return qobject_cast<W*>(w);
        }
        return nullptr;
    }
    // A key pressed where the keyboard focus is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Looked up for each key, because the key before may have moved the focus; a run of Tab,
        // Tab, Tab depends on that.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
        Settle();
    }
    // All the letters go to the widget focused at the start of the call.
    static void Type(const char* text) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        Settle();
    }
};

// The text names the step in a failure report. Both functions run when the loop reaches the step,
// not when the table is built.
struct Step {
    const char* what;
    std::function<void()> keys;
    std::function<void()> check;
};

// The steps form one session: each starts from the focus, the texts and the scroll position that
// the one before left behind, so they cannot be reordered or dropped singly.
TEST_F(KeyboardTest, EveryCommandAndControlWorksFromTheKeys) {
    ASSERT_TRUE(StartProgram((m_dir / "form.htm").string()));
    ASSERT_NE(Page(), nullptr);
    // The first Tab starts from the page itself, before its first link.
    Page()->Client()->setFocus();
    Settle();
    const std::string folder = "file://" + m_dir.string() + "/";
    QLineEdit* name = Control<QLineEdit>(0);
    QLineEdit* password = Control<QLineEdit>(1);
    QCheckBox* box = Control<QCheckBox>(2);
    QComboBox* list = Control<QComboBox>(3);
    ASSERT_TRUE(name && password && box && list);
    int zoomBefore = 0;
    bool menuShown = false;
    bool menuOnLink = false;
    // The hook is given the context menu once it is shown, notes whether an entry about the link's
    // location is in it, and has it closed.
    QtPageClient::ContextMenuShownHook() = [&](QMenu& menu) {
        menuShown = true;
        for (QAction* action : menu.actions())
            if (action->text().contains(QStringLiteral("Link Location"))) menuOnLink = true;
        // The close is queued for the next turn of the event loop, so the menu is fully up first.
        // With the menu as the timer's context, the call is dropped if the menu is gone by then.
        QTimer::singleShot(0, &menu, [&menu] { menu.close(); });
    };
    // Both helpers ask at the moment of the call, so one definition serves all the steps.
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto region = [this] { return KeyboardRegionOf(*Window(), QApplication::focusWidget()); };

    const Step steps[] = {
        {"Tab puts the ring on the first link and the status line names it", [] { Key(Qt::Key_Tab); },
         [&] {
             // A link has no widget of its own: the page's client keeps the keyboard focus and the
             // view remembers which link is meant.
             EXPECT_EQ(focused(), Page()->Client());
             EXPECT_EQ(Status(), "Click here to go to: " + folder + "b.htm");
         }},
        {"Tab gives the name field the keys", [] { Key(Qt::Key_Tab); }, [&] { EXPECT_EQ(focused(), name); }},
        {"typed letters land in the name field",
         [] {
             // A field reached by Tab has its text selected. End drops that selection and puts the
             // cursor behind Ann, so the letters are added instead of replacing the name.
             Key(Qt::Key_End);
             Type("xyz");
         },
         [&] { EXPECT_EQ(name->text().toStdString(), "Annxyz"); }},
        {"Tab hands the keys to the password field",
         [] {
             Key(Qt::Key_Tab);
             Type("pw");
         },
         [&] {
             EXPECT_EQ(focused(), password);
             EXPECT_EQ(password->text().toStdString(), "pw");
             // Shows that the letters typed for the password did not go to the field left behind.
             EXPECT_EQ(name->text().toStdString(), "Annxyz");
         }},
        {"Space checks the box",
         [] {
             Key(Qt::Key_Tab);
             Key(Qt::Key_Space);
         },
         [&] {
             EXPECT_EQ(focused(), box);
             EXPECT_TRUE(box->isChecked());
         }},
        {"Down chooses in the list (which starts with nothing chosen)",
         [] {
             // The first Down goes from nothing to Red, the second to Green.
             Key(Qt::Key_Tab);
             Key(Qt::Key_Down);
             Key(Qt::Key_Down);
         },
         [&] {
             EXPECT_EQ(focused(), list);
             EXPECT_EQ(list->currentText().toStdString(), "Green");
         }},
        {"Shift+Tab goes back to the box", [] { Key(Qt::Key_Backtab, Qt::ShiftModifier); },
         [&] { EXPECT_EQ(focused(), box); }},
        {"after a click into the name field Tab goes on from there",
         [&] {
             // The click moves Qt's focus without any Tab, so the page's own focus position has to
             // follow it; otherwise Tab would go on from the check box, where the last step ended.
             QTest::mouseClick(name, Qt::LeftButton);
             Settle();
             Key(Qt::Key_Tab);
             Type("q");
         },
         [&] {
             // Reached by Tab, a field's text is selected: typing replaces it.
             EXPECT_EQ(focused(), password);
             EXPECT_EQ(password->text().toStdString(), "q");
             EXPECT_EQ(name->text().toStdString(), "Annxyz");
         }},
        {"past the last control Tab reaches the link after the form",
         [] {
             // From the password field the three Tabs go to the check box, the list and then the
             // link.
             Key(Qt::Key_Tab);
             Key(Qt::Key_Tab);
             Key(Qt::Key_Tab);
         },
         [&] {
             EXPECT_EQ(focused(), Page()->Client());
             // The anchor keeps the address as written in the page, while the status line shows it
             // completed with the folder.
             EXPECT_EQ(View()->Focus().Focused()->anchor->href.str(), "c.htm");
             EXPECT_EQ(Status(), "Click here to go to: " + folder + "c.htm");
         }},
        {"Shift+F10 opens the context menu on the focused link", [] { Key(Qt::Key_F10, Qt::ShiftModifier); },
         [&] {
             EXPECT_TRUE(menuShown);
             EXPECT_TRUE(menuOnLink);
         }},
        {"F7 puts a caret in the page; Shift+End selects to the line's end, F7 again ends it",
         [] {
             // After Down the caret stands at the start of the form's first line, so Shift+End
             // takes its text up to the colon; the input field behind it is not part of the text.
             Key(Qt::Key_F7);
             Key(Qt::Key_Down);
             Key(Qt::Key_End, Qt::ShiftModifier);
         },
         [&] {
             EXPECT_TRUE(Page()->Client()->Caret().On());
             EXPECT_EQ(View()->Selection().TextOf(View()->Selection().Range()), "Your name:");
             // The second F7 belongs to the check, because the selection has to be read before the
             // caret is switched off.
             Key(Qt::Key_F7);
             EXPECT_FALSE(Page()->Client()->Caret().On());
         }},
        {"Ctrl+= zooms in",
         [&] {
             // Taken right before the key, so the comparison is with the zoom that this page
             // really has.
             zoomBefore = View()->Layout().zoomPercent;
             Key(Qt::Key_Equal, Qt::ControlModifier);
         },
         [&] { EXPECT_GT(View()->Layout().zoomPercent, zoomBefore); }},
        {"F6 goes to the tool bar", [] { Key(Qt::Key_F6); },
         [&] {
             // Regions are told apart by number: 0 is the tool bar here, and 3 is the find bar in
             // a later step.
             EXPECT_EQ(region(), 0);
             EXPECT_NE(qobject_cast<QToolButton*>(focused()), nullptr);
         }},
        {"Right goes to the next button", [] { Key(Qt::Key_Right); },
         [&] { EXPECT_NE(qobject_cast<QToolButton*>(focused()), nullptr); }},
        {"F6 goes to the history box", [] { Key(Qt::Key_F6); },
         [&] { EXPECT_EQ(focused(), Window()->HistoryBox()); }},
        {"F6 comes back to the page", [] { Key(Qt::Key_F6); },
         [&] { EXPECT_EQ(focused(), Page()->Client()); }},
        {"with the find bar open F6 reaches it and Shift+F6 comes back",
         [] {
             // Ctrl+F puts the focus into the find bar at once, so Shift+F6 first leaves it for
             // the page and F6 then has to reach it again.
             Key(Qt::Key_F, Qt::ControlModifier);
             Key(Qt::Key_F6, Qt::ShiftModifier);
             Key(Qt::Key_F6);
         },
         [&] { EXPECT_EQ(region(), 3); }},
        {"Enter on the focused link follows it",
         [&] {
             // The link to c.htm is still the focused one after the caret, the zoom and the walk
             // through the regions, so returning to the page is enough for Enter to follow it.
             Key(Qt::Key_F6, Qt::ShiftModifier);
             // If this fails, Enter is not pressed, since the assertion leaves the function; the
             // loop then ends the test.
             ASSERT_EQ(focused(), Page()->Client());
             Key(Qt::Key_Return);
         },
         [&] { EXPECT_EQ(Shown(), "C"); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.keys();
        step.check();
        // An assertion that fails inside a step leaves that step's function alone. Later steps
        // build on its result, so the loop has to stop here itself.
        if (testing::Test::HasFatalFailure()) return;
    }
}

// A map picture (240 x 100) focused by Tab: the arrows move a point over it
// from region to region, the status line names the target there, and Enter
// follows that one, not the centre's.
TEST_F(KeyboardTest, ArrowsWalkTheRegionsOfAFocusedMapPicture) {
    fs::copy_file(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures/shapes.gif", m_dir / "shapes.gif");
    // The circle has its centre at 120,50 and a point of its edge at 150,50, so its radius is 30
    // and at the height of the centre it covers x from 90 to 150. The rectangle covers 10 to 70,
    // and the gap between them belongs to the default.
    Write("shapes.map", "rect a.htm 10,20 70,80\ncircle b.htm 120,50 150,50\ndefault c.htm\n");
    Write("map.htm", "<title>Map</title><p><a href=\"shapes.map\"><img src=\"shapes.gif\" ismap></a>");
    ASSERT_TRUE(StartProgram((m_dir / "map.htm").string()));
    Page()->Client()->setFocus();
    Settle();
    const std::string to = "Click here to go to: file://" + m_dir.string() + "/";
    // Tab puts the point at the picture's centre, 120,50. The checks below need a step that lands
    // in the gap, then in the rectangle, then left of it: steps of 40, for example, give x = 80,
    // 40 and 0.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Status(), to + "b.htm");  // the centre lies in the circle
    Key(Qt::Key_Left);
    EXPECT_EQ(Status(), to + "c.htm");  // out of the circle: the default
    Key(Qt::Key_Left);
    EXPECT_EQ(Status(), to + "a.htm");  // into the rectangle
    Key(Qt::Key_Left);
    EXPECT_EQ(Status(), to + "c.htm");  // past its left side
    Key(Qt::Key_Right);
    EXPECT_EQ(Status(), to + "a.htm");  // and back
    // The point is in the rectangle now, so Enter must open A; the centre would have given B.
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), "A");
}

// With a dark desktop palette the page stays one grey scheme (canvas and
// text cells alike) until View > Use the Desktop's Colours draws both in
// the palette's base colour, with its text colour.
TEST_F(KeyboardTest, TheDesktopsColoursDrawCanvasAndTextCellsAlike) {
    // Kept because the palette belongs to the whole application and has to be put back at the end.
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Three different greys, so a wrong colour in a check tells which palette role was used by
    // mistake.
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(dark);
    Write("plain.htm", "<title>Plain</title><p>Hello there");
    ASSERT_TRUE(StartProgram((m_dir / "plain.htm").string()));
    // The text model supplies the place of the first character, which spares the test any guess
    // about margins and fonts.
    std::optional<PageTextModel> model = BuildPageTextModel(*View());
    ASSERT_TRUE(model && model->Length() > 0);
    const QPoint cell(model->chars[0].x, model->chars[0].top);  // the cell's corner, above the glyph
    // Takes a new picture of the page on each call and reads two pixels: one near the corner,
    // where there is only canvas, and one in the background of the first character.
    const auto colours = [&] {
        const QImage shot = Page()->Client()->grab().toImage();
        return std::pair{shot.pixelColor(3, 3).name().toStdString(),
                         shot.pixelColor(cell).name().toStdString()};
    };
    // The palette is dark already, yet both pixels must show the page's own grey as long as the
    // command has not been given.
    EXPECT_EQ(colours(), (std::pair<std::string, std::string>{"#c0c0c0", "#c0c0c0"}));
    Frame()->RouteCommand(ID_DESKTOP_COLOURS);
    Settle();
    EXPECT_EQ(colours(), (std::pair<std::string, std::string>{"#202020", "#202020"}));
    EXPECT_EQ(settings.desktopColours, 1);
    // The text colour is checked in the layout and not in the picture, where the edges of the
    // letters may be blended with the background.
    EXPECT_EQ(View()->Layout().screenText, MakeRgb(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(before);
}

}  // namespace
