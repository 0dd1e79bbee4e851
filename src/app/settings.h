// The settings file "pellix.ini" and the record it fills, AppSettings: the
// media associations, the home page, the hot list file, the HTML source
// editor, the fonts of the nine text styles and the save-on-exit answer.
//
// The file is read once at start-up (LoadSettings), rewritten whole from
// memory at exit when saving is on (WriteSettings through
// FinishSettingsOnExit), or, with saving off, copied with only its
// save-on-exit answer set to "no". Every rewrite goes through a temporary file
// in the same directory and a rename, so an interrupted or failed write
// leaves the old file whole.
//
// Text files: written with LF line ends, read with LF or CR LF. Section
// headers, font keywords, "yes", media extensions and face names are read
// without letter case (stored lower case); values that name files or
// programs keep their letter case.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font_spec.h"

class Launcher;
class MessageBox;

// The text styles, in the fixed order that indexes the font arrays.
enum TextStyle : int {
    STYLE_NORMAL = 0,
    STYLE_FIXEDWIDTH = 1,  // the "Preformatted" font of the Font menu
    STYLE_TERMINAL = 2,    // read and written, never drawn with
    STYLE_HEADER1 = 3,
    STYLE_HEADER2 = 4,
    STYLE_HEADER3 = 5,
    STYLE_HEADER4 = 6,
    STYLE_HEADER5 = 7,
    STYLE_HEADER6 = 8,
};
inline constexpr int kTextStyleCount = 9;

// One media association: the extension as written in the file (leading dot
// included), lower case, at most 4 characters; and the program text that
// opens such files, letter case kept, possibly empty.
struct MediaAssociation {
    std::string extension;
    std::string program;

    friend bool operator==(const MediaAssociation&, const MediaAssociation&) = default;
};

// Longest value the settings texts hold (their 128-byte buffers less the
// terminating zero). Value lines read from the file are cut to it; other
// parts that set homePage or hotListFile cut to it as well.
inline constexpr size_t kSettingsTextMax = 127;

// The program's settings. One instance lives for the whole run, owned by the
// program; every function takes it by reference.
struct AppSettings {
    // Directory of "pellix.ini"; base of relative home-page and hot-list
    // names and of the "cache" directory. Not cut: a POSIX path is used whole.
    std::string programDir;
    std::string homePage = "homepage.htm";
    std::string hotListFile = "hotlist.lst";
    // Default: the desktop's text editor (the rule of DesktopTextEditor).
    std::string htmlSourceEditor;
    int16_t saveSettingsOnExit = 1;
    // Set once the user opened the settings file in the editor; never cleared.
    int16_t configEdited = 0;
    // The media table in file order. Grows in steps of 256 entries as the
    // description's arrays do; only its contents matter to the program.
    std::vector<MediaAssociation> mediaTable;
    StyleFontSpec styleFonts[kTextStyleCount] = {};
    int16_t stylePointSize[kTextStyleCount] = {};
};

// The file keyword of a style ("normal", "fixedwidth", "terminal",
// "header1" to "header6"); null for an index outside 0..8.
const char* TextStyleKeyword(int style);

// The program directory at start-up: the current directory; when that cannot
// be had, $HOME; when that is unset too, "/".
std::string StartupProgramDir();

// programDir + "/pellix.ini".
std::string SettingsFilePath(const AppSettings& settings);

// Sets every field to its default (programDir as given, the style table's
// fonts and sizes, saving on, configEdited 0, an empty media table).
void SetDefaultSettings(AppSettings& settings, const std::string& programDir);

// Sets the defaults with the given programDir, then reads programDir +
// "/pellix.ini" over them. A missing or unreadable file leaves the defaults;
// nothing is reported.
void LoadSettings(AppSettings& settings, const std::string& programDir);

// LoadSettings with programDir = StartupProgramDir().
void LoadSettings(AppSettings& settings);

// Reads settings lines from in over the values already in settings (the
// reader of LoadSettings, without the defaults). Lines are read in pieces of
// at most 255 characters including the line break; a CR before the LF is
// dropped; a NUL ends the piece's text. A malformed media line ends the
// reading; what was read before it stays.
void ReadSettings(AppSettings& settings, std::istream& in);

// The whole file as WriteSettings writes it (LF line ends). An empty media
// table writes the six default lines with the desktop's programs.
std::string FormatSettings(const AppSettings& settings);

// Rewrites programDir + "/pellix.ini" from settings, atomically. Returns true
// when the new file is in place; on false the old file is unchanged. The
// description's callers treat failure as silent and ignore the result.
bool WriteSettings(const AppSettings& settings);

// At exit: with saving on and the file not edited in this run, WriteSettings;
// with saving off, copies the file with the line after its save-on-exit
// header replaced by "no" (or the section appended); after the user edited the
// file in this run, leaves it exactly as it is. Then empties the media table.
// Failures are silent and never damage the old file.
void FinishSettingsOnExit(AppSettings& settings);

// Command Save Settings On Exit (33808): flips saveSettingsOnExit.
void ToggleSaveSettingsOnExit(AppSettings& settings);
// Whether that command's menu item carries its check mark.
bool SaveSettingsOnExitChecked(const AppSettings& settings);

// The message shown by Edit Configuration File.
inline constexpr const char* kEditConfigurationMessage =
    "You will need to restart this program after editing the configuration file in order to implement your new "
    "changes.";

// Command Edit Configuration File (33812): with saving on, WriteSettings;
// then the message box; then starts the desktop's text editor on the
// settings file (ignoring whether it starts); then sets configEdited.
void EditConfigurationFile(AppSettings& settings, MessageBox& messages, Launcher& launcher);
