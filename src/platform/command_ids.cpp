// Documented in command_ids.h
#include "platform/command_ids.h"

#include <algorithm>
#include <array>

namespace {

using K = MenuEntryKind;

// Builds a table row that runs a command. The row keeps only a view of the text, so text must
// outlive the table, as the string literals passed here do. The nested list stays empty because
// only a popup has one.
constexpr MenuEntry Item(std::string_view text, uint16_t id) {
    return {K::Command, text, id, {}};
}
// A separator carries id 0, which is ID_NONE and not in kCommands, so looking up its prompt by id
// gives an empty text.
constexpr MenuEntry Separator() {
    return {K::Separator, {}, 0, {}};
}
// The entry stores a span over items, not a copy. The array passed in must therefore have static
// storage and be defined above the table that names it, which is why each submenu comes before its
// bar. A temporary list would not compile as part of a constexpr table.
constexpr MenuEntry Popup(std::string_view text, std::span<const MenuEntry> items) {
    return {K::Popup, text, 0, items};
}

// The prompts, in id order. Commands without a prompt carry "" so that every
// command of the menus, tool bars and accelerators is listed here once.
constexpr std::array kCommands{
    CommandInfo{ID_FONT_NORMAL, "Choose font for normal text"},
    CommandInfo{ID_FONT_PREFORMATTED, "Choose font for preformatted text"},
    CommandInfo{ID_FONT_HEADER1, "Choose font for header1"},
    // The lower-case "choose" is how this prompt has always read.
    CommandInfo{ID_FONT_HEADER2, "choose font for header2"},
    CommandInfo{ID_FONT_HEADER3, "Choose font for header3"},
    CommandInfo{ID_FONT_HEADER4, "Choose font for header4"},
    CommandInfo{ID_FONT_HEADER5, "Choose font for header5"},
    CommandInfo{ID_FONT_HEADER6, "Choose font for header6"},
    CommandInfo{ID_REMOTE_SITE, "Pellix opens local files only"},
    CommandInfo{ID_NAV_HOME, "Go to home page"},
    CommandInfo{ID_NAV_PREVIOUS, "Go back to previous page"},
    CommandInfo{ID_NAV_NEXT, "Go forward to next page"},
    CommandInfo{ID_HOT_LIST, "Open the hot list"},
    CommandInfo{ID_RELOAD, "Read the current document again from the disk"},
    CommandInfo{ID_STOP, "Stop loading the pictures of the page"},
    CommandInfo{ID_SAVE_SETTINGS_ON_EXIT, "Save the fonts and options when the program ends"},
    CommandInfo{ID_EDIT_HTML_SOURCE, "Edit the current HTML file for viewing"},
    CommandInfo{ID_EDIT_CONFIGURATION, "Edit the configuration file pellix.ini"},
    CommandInfo{ID_NEXT_WINDOW, ""},
    CommandInfo{ID_SETUP_HOMEPAGE, "Setup your own homepage"},
    CommandInfo{ID_SAVE_AS_HTML, "Save the active document as a new HTML file"},
    CommandInfo{ID_EDIT_HOT_LIST, "Edit the hot list file"},
    CommandInfo{ID_SETUP_HOT_LIST, "Set up hot list file"},
    CommandInfo{ID_EDIT_COPY, "Copy the selected text to the clipboard"},
    CommandInfo{ID_EDIT_SELECT_ALL, "Select the whole page"},
    CommandInfo{ID_EDIT_FIND, "Find text in this page"},
    CommandInfo{ID_FIND_NEXT, "Find the next match"},
    CommandInfo{ID_FIND_PREVIOUS, "Find the previous match"},
    CommandInfo{ID_VIEW_ZOOM_IN, "Make the page larger"},
    CommandInfo{ID_VIEW_ZOOM_OUT, "Make the page smaller"},
    CommandInfo{ID_VIEW_ZOOM_RESET, "Show the page at its normal size"},
    CommandInfo{ID_COPY_LINK_LOCATION, "Copy the link's address to the clipboard"},
    CommandInfo{ID_OPEN_LINK, "Follow the link"},
    CommandInfo{ID_FIND_IN_PAGES, "Search the pages of a folder"},
    CommandInfo{ID_RELOAD_WHEN_FILES_CHANGE, "Reload the page when its files change on disk"},
    CommandInfo{ID_SHOW_MAP_REGIONS, "Outline the regions of image maps"},
    CommandInfo{ID_DESKTOP_COLOURS, "Draw the page in the desktop's colours"},
    CommandInfo{ID_VIEW_PAGE_STYLE, "Show the page as its style sheets ask"},
    CommandInfo{ID_VIEW_NO_STYLE, "Show the page without its style sheets"},
    CommandInfo{ID_DOCS_LIBRARY, "List the manuals installed on this machine"},
    CommandInfo{ID_GO_TO_SYMBOL, "Look up a name in the installed manuals"},
    CommandInfo{ID_SEARCH_DOCS, "Search the text of every installed manual"},
    CommandInfo{ID_FILE_OPEN, "Open a local HTML document"},
    CommandInfo{ID_SAVE_AS_ASCII, "Save the active document as an ASCII text file"},
    CommandInfo{ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
    CommandInfo{ID_FILE_PRINT, "Print the current active document"},
    CommandInfo{ID_FILE_PRINT_PREVIEW, "Display full pages"},
    CommandInfo{ID_WINDOW_CASCADE, "Arrange windows so they overlap"},
    CommandInfo{ID_WINDOW_TILE, "Arrange windows as non-overlapping tiles"},
    CommandInfo{ID_APP_ABOUT, "Display program information and version"},
    CommandInfo{ID_APP_EXIT, "Quit the program"},
    CommandInfo{ID_HELP_INDEX, "List Help topics"},
    CommandInfo{ID_HELP_USING, "Display instructions about how to use help"},
    CommandInfo{ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
    CommandInfo{ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
};

// CommandPrompt does a binary search, so one entry out of numeric order could hide others from it;
// this check turns such a slip into a build error. A new command goes where its number belongs,
// not beside related commands: ID_DOCS_LIBRARY (34310) stands after ID_VIEW_NO_STYLE (34035) and
// before ID_FILE_OPEN (57601). The test is a strict less-than, so two entries with the same id
// would pass, and the search would then return the first.
static_assert(std::is_sorted(kCommands.begin(), kCommands.end(),
                             [](const CommandInfo& a, const CommandInfo& b) { return a.id < b.id; }),
              "kCommands is searched by id and must stay in id order");

// Menu 2: no page open.
constexpr std::array kNoPageFile{Item("E&xit", ID_APP_EXIT)};
// With no page open these two toggles sit under View; the page menu offers the same ids under
// Options instead, so a handler sees the same command from either place.
constexpr std::array kNoPageView{Item("&Toolbar", ID_VIEW_TOOLBAR), Item("&Status Bar", ID_VIEW_STATUS_BAR)};
constexpr std::array kNoPageHelp{Item("&Index", ID_HELP_INDEX), Item("&Using Help", ID_HELP_USING),
                                 Separator(), Item("&About PELLIX...", ID_APP_ABOUT)};
// The order here is the order of the bar from left to right. Each popup refers to an array defined
// just above, so changing a submenu needs no change here.
constexpr std::array kNoPageMenu{Popup("&File", kNoPageFile), Popup("&View", kNoPageView),
                                 Popup("&Help", kNoPageHelp)};

// Menu 3: a page open.
constexpr std::array kPageFile{
    Item("&Open ...", ID_FILE_OPEN),
    Item("Re&load", ID_RELOAD),
    Separator(),
    Item("Setup &Homepage ...", ID_SETUP_HOMEPAGE),
    Item("Setup Hot List &File ...", ID_SETUP_HOT_LIST),
    Separator(),
    Item("&Edit HTML Source ...", ID_EDIT_HTML_SOURCE),
    Item("Edit &Configuration File ...", ID_EDIT_CONFIGURATION),
    Item("E&dit Hot List File ...", ID_EDIT_HOT_LIST),
    Separator(),
    Item("&Save as HTML ...", ID_SAVE_AS_HTML),
    Item("S&ave as ASCII ...", ID_SAVE_AS_ASCII),
    Separator(),
    Item("&Print ...", ID_FILE_PRINT),
    Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
    Item("Pr&int Setup ...", ID_FILE_PRINT_SETUP),
    Separator(),
    Item("E&xit", ID_APP_EXIT),
};
// This follows menu order, not id order: Preformatted (32782) comes last here although its id
// directly follows that of Normal (32781). Nothing searches this list by id, so it may be
// rearranged freely.
constexpr std::array kPageFont{
    Item("&Normal...", ID_FONT_NORMAL),   Item("Header&1...", ID_FONT_HEADER1),
    Item("Header&2...", ID_FONT_HEADER2), Item("Header&3...", ID_FONT_HEADER3),
    Item("Header&4...", ID_FONT_HEADER4), Item("Header&5...", ID_FONT_HEADER5),
    Item("Header&6...", ID_FONT_HEADER6), Item("&Preformatted...", ID_FONT_PREFORMATTED),
};
constexpr std::array kPageEdit{
    Item("&Copy", ID_EDIT_COPY),
    Item("Select &All", ID_EDIT_SELECT_ALL),
    Separator(),
    Item("&Find...", ID_EDIT_FIND),
    Item("Find &Next", ID_FIND_NEXT),
    Item("Find &Previous", ID_FIND_PREVIOUS),
};
constexpr std::array kPageView{
    Item("Zoom &In", ID_VIEW_ZOOM_IN),
    Item("Zoom &Out", ID_VIEW_ZOOM_OUT),
    Item("&Normal Size", ID_VIEW_ZOOM_RESET),
    Separator(),
    Item("Show &Map Regions", ID_SHOW_MAP_REGIONS),
    Item("Use the &Desktop's Colours", ID_DESKTOP_COLOURS),
    Separator(),
    Item("&Page Style", ID_VIEW_PAGE_STYLE),
    Item("N&o Style", ID_VIEW_NO_STYLE),
};
// The one menu here with a popup inside it: Font opens kPageFont, so code that walks the entries
// has to descend through items at more than one level.
constexpr std::array kPageOptions{
    Item("&Toolbar", ID_VIEW_TOOLBAR),
    Item("&Status Bar", ID_VIEW_STATUS_BAR),
    Popup("&Font", kPageFont),
    Separator(),
    Item("&Save Settings On Exit", ID_SAVE_SETTINGS_ON_EXIT),
    Item("&Reload When Files Change", ID_RELOAD_WHEN_FILES_CHANGE),
};
constexpr std::array kPageNavigate{
    Item("&Home Page", ID_NAV_HOME),
    Item("&Previous", ID_NAV_PREVIOUS),
    Item("&Next", ID_NAV_NEXT),
    Separator(),
    Item("H&ot List...", ID_HOT_LIST),
    Item("Find in Pa&ges...", ID_FIND_IN_PAGES),
    Item("Search All &Documentation...", ID_SEARCH_DOCS),
    Item("Go to S&ymbol...", ID_GO_TO_SYMBOL),
};
constexpr std::array kPageWindow{Item("&Cascade", ID_WINDOW_CASCADE), Item("&Tile", ID_WINDOW_TILE)};
// The About item of this menu has always had two dots, unlike menu 2's.
constexpr std::array kPageHelp{Item("&Index", ID_HELP_INDEX), Item("&Using Help", ID_HELP_USING),
                               Item("Installed &Documentation", ID_DOCS_LIBRARY), Separator(),
                               Item("&About PELLIX..", ID_APP_ABOUT)};
// The bar nests up to three levels, for example Options, then Font, then Header1. As with the
// other bar, it holds only views of the arrays above.
constexpr std::array kPageMenu{Popup("&File", kPageFile),         Popup("&Edit", kPageEdit),
                               Popup("&View", kPageView),         Popup("&Options", kPageOptions),
                               Popup("&Navigate", kPageNavigate), Popup("&Window", kPageWindow),
                               Popup("&Help", kPageHelp)};

// ID_NEXT_WINDOW stands in no menu or tool bar, so this key is its only entry in these tables.
// That is also why its prompt in kCommands is empty.
constexpr std::array kPageAccelerators{Accelerator{'T', ID_NEXT_WINDOW}};

// Ordered by use rather than by id, so it has to be searched from the start. Menu texts do not
// contain these keys; a menu entry and its keys are joined through the id. In "Ctrl++" the second
// plus is the key itself.
constexpr std::array kShortcuts{
    CommandShortcut{ID_FILE_OPEN, "Ctrl+O"},
    CommandShortcut{ID_FILE_PRINT, "Ctrl+P"},
    CommandShortcut{ID_APP_EXIT, "Ctrl+Q"},
    CommandShortcut{ID_NAV_PREVIOUS, "Alt+Left"},
    CommandShortcut{ID_NAV_NEXT, "Alt+Right"},
    CommandShortcut{ID_NAV_HOME, "Alt+Home"},
    CommandShortcut{ID_RELOAD, "F5"},
    CommandShortcut{ID_STOP, "Esc"},
    CommandShortcut{ID_HELP_INDEX, "F1"},
    CommandShortcut{ID_EDIT_COPY, "Ctrl+C"},
    CommandShortcut{ID_EDIT_SELECT_ALL, "Ctrl+A"},
    CommandShortcut{ID_EDIT_FIND, "Ctrl+F"},
    CommandShortcut{ID_FIND_NEXT, "F3"},
    CommandShortcut{ID_FIND_PREVIOUS, "Shift+F3"},
    CommandShortcut{ID_VIEW_ZOOM_IN, "Ctrl++"},
    CommandShortcut{ID_VIEW_ZOOM_OUT, "Ctrl+-"},
    CommandShortcut{ID_VIEW_ZOOM_RESET, "Ctrl+0"},
    CommandShortcut{ID_FIND_IN_PAGES, "Ctrl+Shift+F"},
    CommandShortcut{ID_GO_TO_SYMBOL, "Ctrl+K"},
};

using T = ToolBarItemKind;
// The third value is a width and matters for gaps and the history box; the buttons leave it 0.
// Between the Hot List and Stop buttons lie 6 + 262 + 12 = 280 pixels, the box with its two gaps.
constexpr std::array kMainToolBar{
    ToolBarItem{T::Button, ID_NAV_HOME, 0},
    ToolBarItem{T::Button, ID_NAV_PREVIOUS, 0},
    ToolBarItem{T::Button, ID_NAV_NEXT, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Button, ID_FILE_OPEN, 0},
    ToolBarItem{T::Button, ID_REMOTE_SITE, 0},
    ToolBarItem{T::Button, ID_HOT_LIST, 0},
    ToolBarItem{T::Separator, 0, 6},
    ToolBarItem{T::HistoryBox, ID_HISTORY_BOX, kHistoryBoxWidth},
    ToolBarItem{T::Separator, 0, 12},
    ToolBarItem{T::Button, ID_STOP, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Button, ID_FILE_PRINT, 0},
    ToolBarItem{T::Button, ID_APP_ABOUT, 0},
};

// The first ten positions match kMainToolBar except the sixth, where Reload replaces the remote
// site button. The history box is thus the ninth position in both bars.
constexpr std::array kPageToolBar{
    ToolBarItem{T::Button, ID_NAV_HOME, 0},
    ToolBarItem{T::Button, ID_NAV_PREVIOUS, 0},
    ToolBarItem{T::Button, ID_NAV_NEXT, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Button, ID_FILE_OPEN, 0},
    ToolBarItem{T::Button, ID_RELOAD, 0},
    ToolBarItem{T::Button, ID_HOT_LIST, 0},
    ToolBarItem{T::Separator, 0, 6},
    ToolBarItem{T::HistoryBox, ID_HISTORY_BOX, kHistoryBoxWidth},
    ToolBarItem{T::Separator, 0, 12},
    ToolBarItem{T::Button, ID_FILE_PRINT, 0},
    ToolBarItem{T::Separator, 0, 0},
    ToolBarItem{T::Button, ID_HELP_INDEX, 0},
};

}  // namespace

// An unknown id and a known one with an empty prompt give the same result, so callers cannot tell
// them apart. The returned view points at a string literal and stays valid for the whole run.
std::string_view CommandPrompt(uint16_t id) {
    auto it = std::lower_bound(kCommands.begin(), kCommands.end(), id,
                               [](const CommandInfo& c, uint16_t key) { return c.id < key; });
    // lower_bound gives the first entry whose id is not below the one asked for, which need not be
    // a match. For ID_LOAD_PAGE_PICTURES (32801) it stops at ID_HOT_LIST (32804), so the ids are
    // compared. For an id above 59393 it gives end(), which must be ruled out before it is read.
    if (it == kCommands.end() || it->id != id) return {};
    return it->prompt;
}

// The span views the constexpr table itself, so the caller owns nothing and may keep it. Entries
// with an empty prompt are included.
std::span<const CommandInfo> AllCommands() {
    return kCommands;
}

std::span<const MenuEntry> MenuBar(MenuSet set) {
    // Only Page selects the full bar; any other value falls through to the short one.
    if (set == MenuSet::Page) return kPageMenu;
    return kNoPageMenu;
}

std::span<const Accelerator> Accelerators(MenuSet set) {
    if (set == MenuSet::Page) return kPageAccelerators;
    // An empty span, so a caller can loop over the result without a special case.
    return {};
}

std::span<const CommandShortcut> CommandShortcuts() {
    return kShortcuts;
}

std::string_view CommandShortcutKeys(uint16_t id) {
    // A linear scan, since kShortcuts is not in id order. ID_RELOAD gives "F5", while
    // ID_SAVE_AS_HTML runs through the whole table and gives an empty text. If an id were listed
    // twice, the first keys would win.
    for (const CommandShortcut& shortcut : kShortcuts) {
        if (shortcut.id == id) return shortcut.keys;
    }
    return {};
}

// Positions are in left-to-right order and include the gaps, so an index into this span is not a
// button number: Open is the fourth button but has index 4, after a separator.
std::span<const ToolBarItem> MainToolBar() {
    return kMainToolBar;
}

std::span<const ToolBarItem> PageToolBar() {
    return kPageToolBar;
}
