// The settings file "pellix.ini" and the record it fills, AppSettings: the
// media associations, the home page, the hot list file, the HTML source
// editor, the fonts of the nine text styles and the save-on-exit answer.
//
// The file is read once at start-up (LoadSettings). At exit with saving on
// (WriteSettings through FinishSettingsOnExit) the program's own lines are
// brought up to date from memory while every other line of the user's stays
// as it was, in its place; with saving off the file is copied with only its
// save-on-exit answer set to "no". Every rewrite goes through a hidden
// temporary file beside the file and a rename (ReplaceUserFile), so an
// interrupted or failed write leaves the old file whole; a read-only file is
// left alone, and a symlinked one is rewritten where the link points.
//
// Text files: written with LF line ends, read with LF or CR LF. Section
// headers, font keywords, "yes" and media extensions are read without letter
// case (extensions stored lower case); face names and the values that name
// files or programs keep their letter case.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "doc/app_settings.h"
#include "platform/atomic_file.h"
#include "platform/font_record.h"

class Launcher;
class MessageBox;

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

// Reads settings lines from text over the values already in settings (the
// reader of LoadSettings, without the defaults). Lines are read in pieces of
// at most 255 characters including the line break; a CR before the LF is
// dropped; a NUL ends the piece's text. A malformed media line (no blank, a
// leading blank, nothing after the blank) is skipped and the reading goes on.
// A line that opens (after blanks) with "[" and holds a "]" but names none of
// the program's sections starts an unknown section, whose lines are skipped.
void ReadSettingsText(AppSettings& settings, std::string_view text);
// The same, reading in to its end.
void ReadSettings(AppSettings& settings, std::istream& in);

// The file old (the settings file as it stands, empty when there is none)
// with the program's values of settings written in: every line the reader
// takes a value from is replaced in place by the writer's line for that value
// (the media lines by the table's entries in order, an entry too many for the
// table being dropped); what a section still lacks is added after its last
// line that is not blank; a section the file lacks is appended at the end as
// the writer writes it. Every other byte (comments, unknown sections and
// lines, the other client's sections, blank lines, CR LF ends) stays as it
// was; an unknown section stays whole wherever it stands, inside a known
// section too (that section's missing lines go before it). With old empty
// the result is the writer's whole file.
std::string MergeSettings(const AppSettings& settings, std::string_view old);

// The whole file as the writer writes it from nothing (LF line ends): an
// empty media table writes the six default lines with the desktop's programs.
std::string FormatSettings(const AppSettings& settings);

// Rewrites programDir + "/pellix.ini" with MergeSettings of the file as it
// stands, through ReplaceUserFile. A file that exists but cannot be read whole
// (not a regular file, too large) is not rewritten (Failed). On anything but
// Written the old file is unchanged. The callers keep other failures silent;
// FinishSettingsOnExit and EditConfigurationFile name a read-only file once,
// since the user would otherwise believe the settings kept.
WriteResult WriteSettings(const AppSettings& settings);

// At exit: with saving on and the file not edited in this run, WriteSettings;
// with saving off, copies the file with the line after its save-on-exit
// header replaced by "no" (or the section appended; a missing file stays
// missing); after the user edited the file in this run, leaves it exactly as
// it is. Then empties the media table. Failures are silent and never damage
// the old file; a read-only file is left alone and, with messages, named once
// per run.
void FinishSettingsOnExit(AppSettings& settings, MessageBox* messages = nullptr);

// Command Save Settings On Exit (ID_SAVE_SETTINGS_ON_EXIT): flips
// saveSettingsOnExit.
void ToggleSaveSettingsOnExit(AppSettings& settings);
// Whether that command's menu item carries its check mark.
bool SaveSettingsOnExitChecked(const AppSettings& settings);

// The message shown by Edit Configuration File.
inline constexpr const char* kEditConfigurationMessage =
    "You will need to restart this program after editing the configuration file in order to implement your "
    "new "
    "changes.";

// Command Edit Configuration File (ID_EDIT_CONFIGURATION): with saving on,
// WriteSettings (a read-only file named once per run); then the message box;
// then starts the desktop's text editor on the settings file (ignoring
// whether it starts); then sets configEdited.
void EditConfigurationFile(AppSettings& settings, MessageBox& messages, Launcher& launcher);
