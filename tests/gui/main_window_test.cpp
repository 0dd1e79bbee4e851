// The main window as the user meets it: the two menu bars with every item,
// id and prompt, the prompts in the status bar, the tool bars and the history
// box, the toggles, the page windows, Alt+T, Cascade and Tile.
#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <ostream>

#include "app/page_window.h"
#include "frame_fixture.h"
#include "qt/frame/qt_child_window.h"

namespace gui_test {
namespace {

// Each test drives a freshly started program through its window and compares what the widgets
// report with literal expectations. SetUp starts the program first, so the bodies use Window() and
// Frame() at once. Menus and tool bars are flattened to lists of strings built from the
// pellixCommandId property of their actions, so order, ids and texts are checked by one
// comparison. Commands are fetched by id with CommandAction and triggered, and the event loop is
// turned wherever a result arrives later. The toggle and history tests run one body over a table
// of rows.
class MainWindowTest : public ProgramDirTest {
protected:
    // A fatal failure here makes googletest skip the test body, which is why the tests use
    // Window() without checking it for null.
    void SetUp() override {
        ProgramDirTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(Window(), nullptr);
    }
    // One line per menu item: "File > Open ... | 57601 | prompt", separators
    // as "File > -", submenus by their path.
    std::vector<std::string> Describe(QMenu* menu, const std::string& path) {
        std::vector<std::string> lines;
        for (QAction* action : menu->actions()) {
            // Separators are taken first: they have neither an id nor a prompt to print.
            if (action->isSeparator()) {
                lines.push_back(path + " > -");
            } else if (action->menu()) {
                // The path grows by one name for each level, so the items of the Font menu come
                // out as "&Options > &Font > &Normal... | 32781 | ...". The ampersands of the
                // mnemonics stay in the text and are compared too.
                const std::string sub = path + " > " + action->text().toStdString();
                for (const std::string& line : Describe(action->menu(), sub)) lines.push_back(line);
            } else {
                // An action without the property reads as 0, so an item that lost its id shows up
                // as "| 0 |" in the failure.
                const int id = action->property("pellixCommandId").toInt();
                lines.push_back(path + " > " + action->text().toStdString() + " | " + std::to_string(id) +
                                " | " + action->statusTip().toStdString());
            }
        }
        return lines;
    }
    // Joins the menus from left to right into one list, so a menu in the wrong place fails as
    // surely as a wrong item. Each entry of the bar must have a menu, because Describe asks it for
    // its actions.
    std::vector<std::string> DescribeMenuBar() {
        std::vector<std::string> lines;
        for (QAction* top : Window()->menuBar()->actions()) {
            for (const std::string& line : Describe(top->menu(), top->text().toStdString()))
                lines.push_back(line);
        }
        return lines;
    }
    // Compares the whole text with its ampersand: "&Help" finds the menu, "Help" does not. Returns
    // null when no entry matches.
    QMenu* TopMenu(const QString& text) {
        for (QAction* top : Window()->menuBar()->actions()) {
            if (top->text() == text) return top->menu();
        }
        return nullptr;
    }
    // A page window as the document template will make it.
    std::unique_ptr<PageWindow> OpenChild(const std::string& title) {
        // The caller owns the page window and must keep the pointer for as long as the page is to
        // stay open.
        auto child = std::make_unique<PageWindow>();
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(child->Create(*Window(), title));
        child->ShowMaximized();
        // Lets the frame handle what the showing has queued before the test looks at menus, titles
        // or geometry.
        QCoreApplication::processEvents();
        return child;
    }
};

// Menu 2 (MenuSet::NoPage) with the prompts, written out here rather than
// read from MenuBar, so that a change to the table shows.
const std::vector<std::string> kNoPageMenu = {
    "&File > E&xit | 57665 | Quit the program",
    "&View > &Toolbar | 59392 | Show or hide the toolbar",
    "&View > &Status Bar | 59393 | Show or hide the status bar",
    "&Help > &Index | 57666 | List Help topics",
    "&Help > &Using Help | 57667 | Display instructions about how to use help",
    "&Help > -",
    "&Help > &About PELLIX... | 57664 | Display program information and version",
};

// Menu 3.
const std::vector<std::string> kPageMenu = {
    "&File > &Open ... | 57601 | Open a local HTML document",
    "&File > Re&load | 32806 | Read the current document again from the disk",
    "&File > -",
    "&File > Setup &Homepage ... | 33823 | Setup your own homepage",
    "&File > Setup Hot List &File ... | 33833 | Set up hot list file",
    "&File > -",
    "&File > &Edit HTML Source ... | 33810 | Edit the current HTML file for viewing",
    "&File > Edit &Configuration File ... | 33812 | Edit the configuration file pellix.ini",
    "&File > E&dit Hot List File ... | 33832 | Edit the hot list file",
    "&File > -",
    "&File > &Save as HTML ... | 33830 | Save the active document as a new HTML file",
    "&File > S&ave as ASCII ... | 57604 | Save the active document as an ASCII text file",
    "&File > -",
    "&File > &Print ... | 57607 | Print the current active document",
    "&File > Print Pre&view | 57608 | Display full pages",
    "&File > Pr&int Setup ... | 57606 | Change the printer and printing options",
    "&File > -",
    "&File > E&xit | 57665 | Quit the program",
    "&Edit > &Copy | 34001 | Copy the selected text to the clipboard",
    "&Edit > Select &All | 34002 | Select the whole page",
    "&Edit > -",
    "&Edit > &Find... | 34003 | Find text in this page",
    "&Edit > Find &Next | 34004 | Find the next match",
    "&Edit > Find &Previous | 34005 | Find the previous match",
    "&View > Zoom &In | 34010 | Make the page larger",
    "&View > Zoom &Out | 34011 | Make the page smaller",
    "&View > &Normal Size | 34012 | Show the page at its normal size",
    "&View > -",
    "&View > Show &Map Regions | 34032 | Outline the regions of image maps",
    "&View > Use the &Desktop's Colours | 34033 | Draw the page in the desktop's colours",
    "&View > -",
    "&View > &Page Style | 34034 | Show the page as its style sheets ask",
    "&View > N&o Style | 34035 | Show the page without its style sheets",
    "&Options > &Toolbar | 59392 | Show or hide the toolbar",
    "&Options > &Status Bar | 59393 | Show or hide the status bar",
    "&Options > &Font > &Normal... | 32781 | Choose font for normal text",
    "&Options > &Font > Header&1... | 32784 | Choose font for header1",
    "&Options > &Font > Header&2... | 32785 | choose font for header2",
    "&Options > &Font > Header&3... | 32786 | Choose font for header3",
    "&Options > &Font > Header&4... | 32787 | Choose font for header4",
    "&Options > &Font > Header&5... | 32788 | Choose font for header5",
    "&Options > &Font > Header&6... | 32789 | Choose font for header6",
    "&Options > &Font > &Preformatted... | 32782 | Choose font for preformatted text",
    "&Options > -",
    "&Options > &Save Settings On Exit | 33808 | Save the fonts and options when the program ends",
    "&Options > &Reload When Files Change | 34031 | Reload the page when its files change on disk",
    "&Navigate > &Home Page | 32791 | Go to home page",
    "&Navigate > &Previous | 32792 | Go back to previous page",
    "&Navigate > &Next | 32793 | Go forward to next page",
    "&Navigate > -",
    "&Navigate > H&ot List... | 32804 | Open the hot list",
    "&Navigate > Find in Pa&ges... | 34030 | Search the pages of a folder",
    "&Navigate > Search All &Documentation... | 34312 | Search the text of every installed manual",
    "&Navigate > Go to S&ymbol... | 34311 | Look up a name in the installed manuals",
    "&Window > &Cascade | 57650 | Arrange windows so they overlap",
    "&Window > &Tile | 57651 | Arrange windows as non-overlapping tiles",
    "&Help > &Index | 57666 | List Help topics",
    "&Help > &Using Help | 57667 | Display instructions about how to use help",
    "&Help > Installed &Documentation | 34310 | List the manuals installed on this machine",
    "&Help > -",
    "&Help > &About PELLIX.. | 57664 | Display program information and version",
};

// The menu set is the frame's own record, the list is what the bar really holds. Both are checked,
// so that neither can change without the other.
TEST_F(MainWindowTest, WithoutAPageTheMenuBarIsMenu2) {
    EXPECT_EQ(Frame()->CurrentMenuSet(), MenuSet::NoPage);
    EXPECT_EQ(DescribeMenuBar(), kNoPageMenu);
}

// Goes both ways in one test, to show that the page's menu bar is replaced in full and leaves no
// item behind.
TEST_F(MainWindowTest, WithAPageTheMenuBarIsMenu3AndMenu2ComesBackWhenItGoes) {
    auto child = OpenChild("Page");
    EXPECT_EQ(Frame()->CurrentMenuSet(), MenuSet::Page);
    EXPECT_EQ(DescribeMenuBar(), kPageMenu);
    child->Destroy();
    // Two turns of the event loop, so that work still queued after the first is done before the
    // menus are read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame()->CurrentMenuSet(), MenuSet::NoPage);
    EXPECT_EQ(DescribeMenuBar(), kNoPageMenu);
}

// Every command of either menu bar says in the status line what it does.
TEST_F(MainWindowTest, EveryMenuCommandHasAPrompt) {
    // Reads the expected lists, not the live menus; the two tests above tie those lists to the
    // window. A command without a prompt would end in its id and an empty field, as in "&View >
    // &Toolbar | 59392 | ", and that ending is what is looked for.
    for (const auto* menu : {&kNoPageMenu, &kPageMenu}) {
        for (const std::string& line : *menu) {
            if (line.ends_with(" > -")) continue;
            EXPECT_FALSE(line.ends_with("| ")) << line;
        }
    }
}

TEST_F(MainWindowTest, HighlightingAMenuItemShowsItsPromptAndClosingTheMenuTheIdleText) {
    QMenu* help = TopMenu(QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    // popup returns at once, where exec would wait for the user and hold up the test.
    help->popup(Window()->mapToGlobal(QPoint(10, 10)));
    // Makes the item the highlighted one without a pointer, whose place on the screen the test
    // would otherwise have to know.
    help->setActiveAction(Window()->CommandAction(ID_HELP_INDEX));
    EXPECT_EQ(Window()->MessageText(), "List Help topics");
    help->setActiveAction(Window()->CommandAction(ID_APP_ABOUT));
    EXPECT_EQ(Window()->MessageText(), "Display program information and version");
    // Hiding the menu must bring the idle text back by itself; no item is left to be highlighted
    // and replace the prompt.
    help->hide();
    EXPECT_EQ(Window()->MessageText(), "Welcome to Pellix.  For help, press F1");
}

TEST_F(MainWindowTest, PointingAtAToolBarButtonShowsItsPrompt) {
    // The tool bar makes the button for the action itself, so the action is the way to find it.
    QWidget* button = Window()->ToolBar()->widgetForAction(Window()->CommandAction(ID_NAV_PREVIOUS));
    ASSERT_NE(button, nullptr);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // sendEvent delivers the event before it returns, so the text can be read on the next line
    // without turning the event loop.
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(Window()->MessageText(), "Go back to previous page");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(Window()->MessageText(), "Welcome to Pellix.  For help, press F1");
}

TEST_F(MainWindowTest, SetStatusTextShowsTheTextAsItStands) {
    Frame()->SetStatusText("Reading file: /tmp/<b>a</b>.htm ... ");
    EXPECT_EQ(Window()->MessageText(), "Reading file: /tmp/<b>a</b>.htm ... ");
    // The text alone would not prove this: a label returns the same string whether it draws the
    // tags or takes them as markup. Only the format tells that "<b>a</b>" in a file name is shown
    // letter by letter.
    EXPECT_EQ(Window()->MessagePane()->textFormat(), Qt::PlainText);
}

// The positions of a tool bar as the window shows them: a command id for a
// button, "-" for a separator, "gap N" for a gap of N pixels, "history" for
// the history box.
std::vector<std::string> DescribeToolBar(QtMainWindow& window) {
    std::vector<std::string> items;
    for (QAction* action : window.ToolBar()->actions()) {
        // The order of these tests matters: separator, then command id, then widget. A button has
        // a widget too and would be taken for a gap if its id were not looked at first.
        if (action->isSeparator()) {
            items.push_back("-");
        } else if (const QVariant id = action->property("pellixCommandId"); id.isValid()) {
            items.push_back(std::to_string(id.toInt()));
        } else if (QWidget* widget = window.ToolBar()->widgetForAction(action)) {
            // The history box sits inside a holder widget, and it is the holder that the tool bar
            // knows. isAncestorOf is false for a widget and itself, so a box placed directly on
            // the bar would be described as a gap.
            items.push_back(widget->isAncestorOf(window.HistoryBox())
                                ? "history"
                                : "gap " + std::to_string(widget->width()));
        }
    }
    return items;
}

TEST_F(MainWindowTest, TheFirstToolBarHasNinePicturedButtonsAndTheHistoryBox) {
    // Nine of these entries are ids; the rest are separators, gaps and the box. The three
    // separators in a row are expected as they stand, so the list must not be shortened to one.
    const std::vector<std::string> expected = {"32791", "32792", "32793",   "-",      "57601", "32790",
                                               "32804", "gap 6", "history", "gap 12", "32818", "-",
                                               "-",     "-",     "57607",   "57664"};
    EXPECT_EQ(DescribeToolBar(*Window()), expected);
    int pictured = 0;
    for (QAction* action : Window()->ToolBar()->actions()) {
        auto* button = qobject_cast<QToolButton*>(Window()->ToolBar()->widgetForAction(action));
        // Separators, gaps and the holder of the history box are no tool buttons and are passed
        // over.
        if (!button) continue;
        EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        EXPECT_EQ(button->size(), QSize(38, 38));
        ++pictured;
    }
    // Without this count the checks in the loop would also pass on a bar with no buttons at all.
    EXPECT_EQ(pictured, 9);
    EXPECT_EQ(Window()->ToolBar()->height(), 45);
    EXPECT_EQ(Window()->ToolBar()->iconSize(), QSize(32, 31));
    EXPECT_EQ(Window()->HistoryBox()->width(), 262);
    EXPECT_EQ(Window()->HistoryBox()->objectName(), QStringLiteral("historyBox"));
    // The id is on the box itself, not on its action in the tool bar, which is why DescribeToolBar
    // shows it as "history" and not as 32900.
    EXPECT_EQ(Window()->HistoryBox()->property("pellixCommandId").toInt(), 32900);
}

TEST_F(MainWindowTest, ThePageToolBarKeepsTheHistoryBoxAndItsTitles) {
    // Added before the tool bar changes, so that a box made anew, and therefore empty, would be
    // noticed.
    Frame()->AddHistoryTitle("Home");
    ASSERT_TRUE(Window()->SetToolBar(PageToolBar()));
    const std::vector<std::string> expected = {"32791", "32792", "32793", "-",       "57601",
                                               "32806", "32804", "gap 6", "history", "gap 12",
                                               "57607", "-",     "57666"};
    EXPECT_EQ(DescribeToolBar(*Window()), expected);
    // One title, neither lost nor added twice by the change.
    EXPECT_EQ(Window()->HistoryBoxCount(), 1);
    EXPECT_EQ(Window()->HistoryBoxText(0), "Home");
    // The tool bar lays out its new set when events are next handled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Window()->HistoryBox()->isVisible());
}

// Tool bar and status bar toggles, and Save Settings On Exit: each command
// flips its state and its check mark follows.
struct ToggleCase {
    // Becomes the end of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    uint16_t id;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// Takes the started program from MainWindowTest and the row from googletest; GetParam gives the
// command under test.
class ToggleTest : public MainWindowTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
    // Looks at the thing itself, the bar on the screen or the stored setting, and not at the check
    // mark, so the test can compare the two.
    bool StateOf(uint16_t id) {
        switch (id) {
            case ID_VIEW_TOOLBAR:
                return Window()->ToolBar()->isVisible();
            case ID_VIEW_STATUS_BAR:
                return Window()->statusBar()->isVisible();
            default:
                // Every id but the two bars ends here. A row for another command needs a case of
                // its own, or it would be judged by this setting.
                return settings.saveSettingsOnExit == 1;
        }
    }
};

TEST_P(ToggleTest, TriggeringFlipsTheStateAndTheCheckMark) {
    QAction* action = Window()->CommandAction(GetParam().id);
    ASSERT_NE(action, nullptr);
    // Brings the check marks up to date once, for the starting state. It is not called again
    // below, so after each trigger the mark has to follow without help.
    Window()->RefreshCommandStates();
    EXPECT_TRUE(StateOf(GetParam().id));
    EXPECT_TRUE(action->isChecked());
    action->trigger();
    EXPECT_FALSE(StateOf(GetParam().id));
    EXPECT_FALSE(action->isChecked());
    // The second trigger shows that the command flips the state; one that only switched it off
    // would pass the first half.
    action->trigger();
    EXPECT_TRUE(StateOf(GetParam().id));
    EXPECT_TRUE(action->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Commands, ToggleTest,
                         ::testing::Values(ToggleCase{"Toolbar", ID_VIEW_TOOLBAR},
                                           ToggleCase{"StatusBar", ID_VIEW_STATUS_BAR},
                                           ToggleCase{"SaveSettingsOnExit", ID_SAVE_SETTINGS_ON_EXIT}),
                         [](const ::testing::TestParamInfo<ToggleCase>& row) {
                             // Gives test names that end in "/Toolbar" instead of a bare index.
                             return std::string(row.param.name);
                         });

// History box operations: a list of steps and what the box shows after them.
struct HistoryStep {
    char op;  // 'a' AddHistoryTitle, 'r' RemoveHistoryTitle, 'c' ClearHistoryTitles
    // Not read for 'c'; those rows give an empty string.
    const char* text;
};

// One row: the steps are run in order on a new program, then the box and the frame's record are
// compared with the remaining fields.
struct HistoryCase {
    const char* name;
    std::vector<HistoryStep> steps;
    std::vector<std::string> items;
    // Index of the selected title in the box, or -1 when none is selected.
    int selection;
    // What the frame has recorded, kept apart from selection because the two can differ: after a
    // clear the box has -1 while the record still says 1.
    int lastHistorySelection;
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class HistoryBoxTest : public MainWindowTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(HistoryBoxTest, ShowsTheTitlesAndRecordsTheSelection) {
    const HistoryCase& row = GetParam();
    // Known start for the record, so that a row expecting 0 can be read as "set back to 0 or left
    // there".
    EXPECT_EQ(Frame()->lastHistorySelection, 0);
    for (const HistoryStep& step : row.steps) {
        if (step.op == 'a') Frame()->AddHistoryTitle(step.text);
        if (step.op == 'r') Frame()->RemoveHistoryTitle(step.text);
        if (step.op == 'c') Frame()->ClearHistoryTitles();
    }
    std::vector<std::string> items;
    // Read from the box in its own order, so a title added in the wrong place or twice fails the
    // comparison.
    for (int i = 0; i < Window()->HistoryBoxCount(); ++i) items.push_back(Window()->HistoryBoxText(i));
    EXPECT_EQ(items, row.items);
    EXPECT_EQ(Window()->HistoryBox()->currentIndex(), row.selection);
    EXPECT_EQ(Frame()->lastHistorySelection, row.lastHistorySelection);
}

// Adding "oNE" to One and Two finds One at index 0: it is selected, keeps its spelling, and the
// list does not grow. Removing "one" from One, Two and Three, with Three selected at 2, moves the
// same selection down to 1. Removing the selected title gives -1 in both the box and the record.
INSTANTIATE_TEST_SUITE_P(
    Steps, HistoryBoxTest,
    ::testing::Values(HistoryCase{"AddAppendsAndSelects", {{'a', "One"}, {'a', "Two"}}, {"One", "Two"}, 1, 1},
                      HistoryCase{"AddOfAPresentTitleInOtherCaseSelectsIt",
                                  {{'a', "One"}, {'a', "Two"}, {'a', "oNE"}},
                                  {"One", "Two"},
                                  0,
                                  0},
                      // Only A to Z are folded: "É" and "é" are different titles.
                      HistoryCase{"OnlyAsciiLettersAreFolded",
                                  {{'a', "\xc3\x89t\xc3\xa9"}, {'a', "\xc3\xa9t\xc3\xa9"}},
                                  {"\xc3\x89t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
                                  1,
                                  1},
                      HistoryCase{
                          "AWholeTextMatchOnly", {{'a', "Page"}, {'a', "Page 2"}}, {"Page", "Page 2"}, 1, 1},
                      HistoryCase{"RemoveOfAnAbsentTitleChangesOnlyTheRecord",
                                  {{'a', "One"}, {'a', "Two"}, {'a', "One"}, {'r', "Three"}},
                                  {"One", "Two"},
                                  0,
                                  0},
                      HistoryCase{"RemoveOfTheSelectedTitleLeavesNoneSelected",
                                  {{'a', "One"}, {'a', "Two"}, {'r', "two"}},
                                  {"One"},
                                  -1,
                                  -1},
                      HistoryCase{"RemoveOfAnotherTitleKeepsTheSelection",
                                  {{'a', "One"}, {'a', "Two"}, {'a', "Three"}, {'r', "one"}},
                                  {"Two", "Three"},
                                  1,
                                  1},
                      HistoryCase{"ClearEmptiesTheBox", {{'a', "One"}, {'a', "Two"}, {'c', ""}}, {}, -1, 1}),
    [](const ::testing::TestParamInfo<HistoryCase>& row) { return std::string(row.param.name); });

TEST_F(MainWindowTest, OnlyTheUsersChoiceInTheHistoryBoxIsASelectionChange) {
    int changes = 0;
    Frame()->SetHistorySelectionHandler([&] { ++changes; });
    Frame()->AddHistoryTitle("One");
    Frame()->AddHistoryTitle("Two");
    // Each added title becomes the selected one, yet the handler stays silent: it is meant for the
    // user's choice, not for the program's own changes.
    EXPECT_EQ(changes, 0);
    // Qt sends activated only when the user picks an item, so sending it by hand stands for such a
    // pick.
    emit Window()->HistoryBox()->activated(0);
    EXPECT_EQ(changes, 1);
}

// A page window fills the area without any close control: none in its
// frame, none in the menu bar (where Qt's maximized state would put one).
TEST_F(MainWindowTest, PageWindowsFillTheAreaAndOfferNoCloseControl) {
    // Declared before child, and so destroyed after it: the counter outlives the window whose
    // query refers to it.
    int questions = 0;
    auto child = OpenChild("Page");
    // The query answers false, which refuses the close; the count shows that it was asked.
    child->SetCloseQuery([&](PageWindow&) {
        ++questions;
        return false;
    });
    auto* window = dynamic_cast<QtChildWindow*>(child->Host());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsFilling());
    // Filling is measured against the viewport, the part of the area in which page windows are
    // laid out.
    EXPECT_EQ(window->geometry(), Window()->MdiArea()->viewport()->rect());
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(Window()->menuBar()->cornerWidget(Qt::TopRightCorner), nullptr);
    EXPECT_EQ(Window()->windowTitle(), "PELLIX - [Page]");
    EXPECT_EQ(window->ViewWidget()->palette().color(QPalette::Window), QColor(192, 192, 192));
    // close returns false because the query refused. The lines below check that it was asked
    // exactly once and that the same window is still there.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(child->Host(), window);
    EXPECT_EQ(Window()->MdiArea()->subWindowList().size(), 1);
}

TEST_F(MainWindowTest, AltTActivatesTheNextPageWindow) {
    // A shortcut only works in the active window, so without this wait the key press further down
    // could go nowhere.
    Window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    auto first = OpenChild("First");
    auto second = OpenChild("Second");
    QMdiArea* mdi = Window()->MdiArea();
    // Fixes the starting point instead of relying on which window the opening left active. From
    // the second of two windows, the next one is the first.
    mdi->setActiveSubWindow(dynamic_cast<QtChildWindow*>(second->Host()));
    ASSERT_EQ(mdi->activeSubWindow(), dynamic_cast<QtChildWindow*>(second->Host()));
    EXPECT_EQ(Window()->CommandAction(ID_NEXT_WINDOW)->shortcut(), QKeySequence(QStringLiteral("Alt+T")));
    QTest::keyClick(Window(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(mdi->activeSubWindow(), dynamic_cast<QtChildWindow*>(first->Host()));
}

// The other half of the test above: with no page open the action still exists, but the key is not
// bound to it.
TEST_F(MainWindowTest, AltTIsNoAcceleratorWithoutAPage) {
    EXPECT_TRUE(Window()->CommandAction(ID_NEXT_WINDOW)->shortcut().isEmpty());
}

TEST_F(MainWindowTest, TileSetsThePagesSideBySideAndCascadeOverlapsThem) {
    auto first = OpenChild("First");
    auto second = OpenChild("Second");
    QWidget* a = dynamic_cast<QtChildWindow*>(first->Host());
    QWidget* b = dynamic_cast<QtChildWindow*>(second->Host());
    Window()->CommandAction(ID_WINDOW_TILE)->trigger();
    // Both pages were opened filling the area and so lay on top of each other; tiling has to take
    // them out of that state as well as move them.
    EXPECT_FALSE(a->geometry().intersects(b->geometry()));
    Window()->CommandAction(ID_WINDOW_CASCADE)->trigger();
    EXPECT_TRUE(a->geometry().intersects(b->geometry()));
    // Overlapping alone would also be true of two windows in the same place; cascaded ones must
    // start at different corners.
    EXPECT_NE(a->geometry().topLeft(), b->geometry().topLeft());
}

// Cascade and Tile frame the windows (still without a close button); a lone
// page keeps a usable size, and the title no longer names the page.
TEST_F(MainWindowTest, CascadeAndTileLeaveALonePageAUsableSize) {
    auto only = OpenChild("Only");
    auto* window = dynamic_cast<QtChildWindow*>(only->Host());
    const QSize area = Window()->MdiArea()->viewport()->size();
    // Tile runs on the window as Cascade left it, so only the first round starts from a filling
    // window. The id is added to each message to tell the rounds apart.
    for (uint16_t id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE}) {
        Window()->CommandAction(id)->trigger();
        EXPECT_FALSE(window->IsFilling()) << id;
        // Whole-number arithmetic: an area 800 pixels wide asks for at least 533.
        EXPECT_GE(window->width(), area.width() * 2 / 3) << id;
        EXPECT_GE(window->height(), area.height() * 2 / 3) << id;
        EXPECT_FALSE(window->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)) << id;
        // The page's name is in the main title only while the page fills the area; a framed window
        // shows its own.
        EXPECT_EQ(Window()->windowTitle(), "PELLIX") << id;
    }
    // The maximize button makes it fill the area again.
    window->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->IsFilling());
    // Filling is a state of the window's own, kept without Qt's maximized state, which would bring
    // the controls into the menu bar.
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(Window()->windowTitle(), "PELLIX - [Only]");
}

TEST_F(MainWindowTest, ExitClosesTheMainWindow) {
    Window()->CommandAction(ID_APP_EXIT)->trigger();
    // Still visible right after the trigger: the command queues the close, and the next turn of
    // the event loop carries it out. This lets the command's handler finish before its window
    // goes.
    EXPECT_TRUE(Window()->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(MainWindowTest, CommandsNotYetHandledExistAndDoNothing) {
    // Stop is left out: it is enabled only while a link action or the
    // picture pass runs.
    for (uint16_t id : {ID_RELOAD, ID_SETUP_HOMEPAGE, ID_FONT_HEADER3, ID_FILE_PRINT}) {
        QAction* action = Window()->CommandAction(id);
        ASSERT_NE(action, nullptr) << id;
        // trigger does nothing on a disabled action, so without this check the next line could
        // pass without having run the command.
        EXPECT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    EXPECT_TRUE(Window()->isVisible());
    // Together with the visible window this is all the test can tell: none of the commands closed
    // the program or put up a message.
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(MainWindowTest, TheStatusBarHasTheMessagePaneAndThreeLockIndicators) {
    for (int i = 0; i < 3; ++i) {
        // Fatal, because the lines below use the indicator at once.
        ASSERT_NE(Window()->Indicator(i), nullptr);
        // Offscreen there is no keyboard whose locks could be on: all blank.
        EXPECT_EQ(Window()->Indicator(i)->text(), QString());
        // Even while blank, each pane is wide enough for the text "SCRL", so a lock coming on need
        // not widen it.
        EXPECT_GE(Window()->Indicator(i)->width(),
                  Window()->Indicator(i)->fontMetrics().horizontalAdvance("SCRL"));
    }
    // Indexes run from 0 to 2; the first one past the end gives null.
    EXPECT_EQ(Window()->Indicator(3), nullptr);
}

}  // namespace
}  // namespace gui_test
