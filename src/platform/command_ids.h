// The program's commands in one place: every command id, the text of every
// menu item, the status-bar prompt of every command, the two menu bars (no
// page open, a page open), the accelerators and the two tool-bar button sets.
// Menus, tool bars and the status bar are all built from these tables, so a
// command's id, text and prompt are written exactly once.
//
// Also the interface a part of the program implements to handle commands
// (CommandTarget): the main frame routes each command to the open page first,
// then handles its own, then hands the rest to the application object.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Command ids. The names follow the framework's naming of the ids it defines
// itself (ID_FILE_OPEN, ID_APP_EXIT, ...); the program's own commands carry
// names of the same shape.
enum CommandId : uint16_t {
    ID_NONE = 0,

    // Fonts of the text styles (Options > Font).
    ID_FONT_NORMAL = 32781,
    ID_FONT_PREFORMATTED = 32782,
    ID_FONT_HEADER1 = 32784,
    ID_FONT_HEADER2 = 32785,
    ID_FONT_HEADER3 = 32786,
    ID_FONT_HEADER4 = 32787,
    ID_FONT_HEADER5 = 32788,
    ID_FONT_HEADER6 = 32789,

    ID_REMOTE_SITE = 32790,  // tool-bar button only; disabled (local files only)
    ID_NAV_HOME = 32791,
    ID_NAV_PREVIOUS = 32792,
    ID_NAV_NEXT = 32793,
    ID_LOAD_PAGE_PICTURES = 32801,  // posted after an open: the picture pass
    ID_CREATE_CONTROLS = 32802,     // sent during an open: make the form controls
    ID_CONTINUE_READ = 32803,       // posted while a large page is read: its next step
    ID_HOT_LIST = 32804,
    ID_RELOAD = 32806,
    ID_STOP = 32818,
    ID_HISTORY_BOX = 32900,  // the control id of the history box

    ID_SAVE_SETTINGS_ON_EXIT = 33808,
    ID_EDIT_HTML_SOURCE = 33810,
    ID_EDIT_CONFIGURATION = 33812,
    ID_NEXT_WINDOW = 33813,  // accelerator Alt+T only
    ID_SETUP_HOMEPAGE = 33823,
    ID_SAVE_AS_HTML = 33830,
    ID_EDIT_HOT_LIST = 33832,
    ID_SETUP_HOT_LIST = 33833,

    // Commands of today's viewers: selection, find, zoom, the page's context
    // menu, folder search, live reload and image-map regions.
    ID_EDIT_COPY = 34001,
    ID_EDIT_SELECT_ALL = 34002,
    ID_EDIT_FIND = 34003,
    ID_FIND_NEXT = 34004,      // F3 (and Enter in the find bar)
    ID_FIND_PREVIOUS = 34005,  // Shift+F3 (and Shift+Enter in the find bar)
    ID_VIEW_ZOOM_IN = 34010,
    ID_VIEW_ZOOM_OUT = 34011,
    ID_VIEW_ZOOM_RESET = 34012,
    ID_COPY_LINK_LOCATION = 34020,  // context menu on a link only
    ID_OPEN_LINK = 34021,           // context menu on a link only
    ID_FIND_IN_PAGES = 34030,
    ID_RELOAD_WHEN_FILES_CHANGE = 34031,
    ID_SHOW_MAP_REGIONS = 34032,
    ID_DESKTOP_COLOURS = 34033,
    ID_VIEW_PAGE_STYLE = 34034,  // the page's style sheets apply (the default)
    ID_VIEW_NO_STYLE = 34035,    // the viewer's own look only
    // The installed documentation library.
    ID_DOCS_LIBRARY = 34310,
    ID_GO_TO_SYMBOL = 34311,
    ID_SEARCH_DOCS = 34312,

    ID_OPEN_HOME_PAGE = 57600,  // no menu item: start-up only
    ID_FILE_OPEN = 57601,
    ID_SAVE_AS_ASCII = 57604,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57608,
    ID_WINDOW_CASCADE = 57650,
    ID_WINDOW_TILE = 57651,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_INDEX = 57666,
    ID_HELP_USING = 57667,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
};

// The idle text of the status bar's message pane.
inline constexpr std::string_view kIdlePrompt = "Welcome to Pellix.  For help, press F1";

// The main window's title and the application title.
inline constexpr std::string_view kMainWindowTitle = "PELLIX";

// The status-bar prompt of command id: the text shown while its menu item or
// tool-bar button is highlighted. Empty for a command that has none (the
// message pane is then blank while it is highlighted).
std::string_view CommandPrompt(uint16_t id);

// One command the program knows: its id and its prompt ("" when none).
struct CommandInfo {
    uint16_t id;
    std::string_view prompt;
};

// Every command that a menu, a tool bar or an accelerator reaches, in id order.
std::span<const CommandInfo> AllCommands();

// A menu is a list of entries; a popup entry holds a nested list.
enum class MenuEntryKind { Command, Separator, Popup };

struct MenuEntry {
    MenuEntryKind kind;
    std::string_view text;             // with "&" before the mnemonic letter; empty for a separator
    uint16_t id;                       // the command of a Command entry; 0 otherwise
    std::span<const MenuEntry> items;  // the entries of a Popup
};

// The two menu bars: menu 2 while no page is open, menu 3 while one is.
enum class MenuSet { NoPage = 2, Page = 3 };

std::span<const MenuEntry> MenuBar(MenuSet set);

// An accelerator key: a letter with the Alt key.
struct Accelerator {
    char altKey;  // upper-case letter pressed with Alt
    uint16_t id;
};

// The accelerators in force with each menu set: table 3 (Alt+T, next window)
// while a page is open; none otherwise.
std::span<const Accelerator> Accelerators(MenuSet set);

// The keys a Linux desktop user expects for the common commands, in force
// whatever page is shown and written beside the commands' menu items: Ctrl+O
// (Open), Ctrl+P (Print), Ctrl+Q (Exit), Alt+Left and Alt+Right (Previous,
// Next), Alt+Home (Home Page), F5 (Reload) and Esc (Stop). keys is the
// portable key text ("Ctrl+O", "Alt+Left", "F5", "Esc").
struct CommandShortcut {
    uint16_t id;
    std::string_view keys;
};

std::span<const CommandShortcut> CommandShortcuts();

// The key text of command id's shortcut; empty when it has none.
std::string_view CommandShortcutKeys(uint16_t id);

// One position of a tool bar.
enum class ToolBarItemKind {
    Button,      // a pictured button for command id
    Separator,   // a gap; width 0 means the platform's usual separator
    HistoryBox,  // a gap of width pixels that holds the history box (id 32900)
};

struct ToolBarItem {
    ToolBarItemKind kind;
    uint16_t id;
    int width;
};

// The first tool bar (before any page is open): sixteen positions, nine of
// them pictured buttons.
std::span<const ToolBarItem> MainToolBar();

// The tool bar of an active page view: thirteen positions.
std::span<const ToolBarItem> PageToolBar();

// Tool-bar geometry: buttons of 38 x 38 pixels holding 32 x 31 pictures, a
// bar 45 pixels high, and the history box with a list part 150 pixels high,
// 8 pixels below the top of the bar.
inline constexpr int kToolBarButtonWidth = 38;
inline constexpr int kToolBarButtonHeight = 38;
inline constexpr int kToolBarPictureWidth = 32;
inline constexpr int kToolBarPictureHeight = 31;
inline constexpr int kToolBarHeight = 45;
inline constexpr int kHistoryBoxWidth = 262;
inline constexpr int kHistoryBoxTop = 8;
inline constexpr int kHistoryBoxListHeight = 150;

// Whether and how a command can be used right now, as an update handler
// reports it: enabled (menu item and button usable) and checked (check mark).
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// A part of the program that handles commands (a page, the main frame, the
// application object).
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Runs command id; returns false when this target does not handle it.
    virtual bool OnCommand(uint16_t id) = 0;
    // Fills *state for command id; returns false when this target does not
    // handle it (the state is then left alone).
    virtual bool OnUpdateCommand(uint16_t id, CommandState* state) = 0;
};
