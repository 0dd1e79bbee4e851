// The application's commands that belong to no page: File Open
// (ID_FILE_OPEN), Edit HTML Source (ID_EDIT_HTML_SOURCE), Edit Hot List File
// (ID_EDIT_HOT_LIST) and About (ID_APP_ABOUT, dialog 100). Next Window
// (Alt+T) is the main window's next-child request.
#pragma once

#include <string>
#include <string_view>

class AppDialogs;
class Launcher;
class MessageBox;
class NavigationHost;
struct AppSettings;
struct NavHistory;

// Dialog 100, the About box: caption, font 8 "MS Sans Serif", the program
// icon and these texts with an OK button; the second line names the licence.
inline constexpr const char* kAboutCaption = "About PELLIX";
inline constexpr const char* kAboutProduct = "Pellix(TM)";
inline constexpr const char* kAboutVersion = "Version 1.06, MIT License";
inline constexpr const char* kAboutDescription = "A HTML Off-line viewer that supports image map";
inline constexpr const char* kAboutOk = "OK";

// The message of File Open when the program directory is gone.
inline constexpr std::string_view kProgramDirectoryMissing = "Can't find program's cache directory !";

// The program that edits the hot list file (the desktop's text editor, see
// MapDefaultProgram).
inline constexpr std::string_view kHotListEditor = "notepad.exe";

// File Open: the open-file dialog ("Open"; "HTML Document (*.htm)" and all
// files; the file must exist). Cancel: nothing. Otherwise the file is
// opened as the page with the file's URL through the page swap
// (kSwapOpenUrl): a new page closes the old one, while a failed open or the
// page already shown keeps the old page as the shown page, with its URL.
// Then the program
// directory becomes the current directory again (kProgramDirectoryMissing
// when it cannot).
void FileOpen(AppSettings& settings, NavigationHost& host, AppDialogs& dialogs, MessageBox& messages);

// What File Open does with the chosen path (a file, or a folder, which opens
// as its listing page): everything after the dialog. Also the road of files
// dropped on the main window, one path after another. An empty path does
// nothing.
void OpenChosenPath(AppSettings& settings, NavigationHost& host, MessageBox& messages,
                    const std::string& chosen);

// ConvertLineEndsToCrLf: rewrites file with CR LF line ends: every CR is
// dropped and every LF written as CR LF. The new text goes to a temporary
// file beside it that is renamed over it, so a failure at any point leaves
// the file as it was; a file that needs no change is not written. Returns 0
// when the file holds the converted text, -1 when it could not be read or
// replaced. Edit HTML Source no longer uses it (the page file is left as it
// is); it stays for converting a file on request.
int ConvertLineEndsToCrLf(const std::string& file);

// Edit HTML Source: the file of the page shown (paths[current] of the
// history; nothing when no page was recorded) is handed to htmlSourceEditor
// as it is, untouched (the result is ignored).
void EditHtmlSource(const NavHistory& history, const AppSettings& settings, Launcher& launcher);

// Edit Hot List File: the desktop's text editor with the hot list file
// (HotListPath).
void EditHotListFile(const AppSettings& settings, Launcher& launcher);
