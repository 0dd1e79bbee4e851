// Launcher: starting outside programs, the stand-in for WinExec. A program
// text (for example "xdg-open" or "kate --new") is split into words, the file
// path is appended as one more argument whatever characters it holds (only a
// NUL byte, which would end it early, starts nothing), and the
// program is started detached, found through PATH. No shell ever sees the
// program text or the path, so blanks, quotes, ";", "$(...)", backquotes and
// newlines in either reach the program unchanged.
//
// Also the default program rules: the DOS program names of the settings
// defaults become their desktop counterparts ("mplayer.exe", "write.exe" and
// "lviewp1a.exe" become "xdg-open"; "notepad.exe" becomes the desktop's text
// editor), and the guard on what is handed to the desktop's opener: a file
// that would run rather than be shown (IsProgramFile).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts program (a program text, see SplitProgramText) with path appended
    // as its last argument; an empty path adds no argument. Does not wait for
    // the program. Returns true when a process was started. The program's
    // callers ignore the result: a program that does not start says nothing.
    virtual bool Launch(const std::string& program, const std::string& path) = 0;
};

// The real launcher: posix_spawnp without a shell, the child detached (a new
// session, so it outlives the viewer and is never waited for by it). The
// program text's first word goes through MapDefaultProgram. The arguments
// are BuildLaunchArguments'; when it gives none, nothing is started. The
// child keeps only its standard input, output and error: every other
// descriptor of the viewer (page files, the watcher, the display's socket),
// close-on-exec or not, is closed before the program runs.
class PosixLauncher final : public Launcher {
public:
    bool Launch(const std::string& program, const std::string& path) override;
};

// Splits a program text into words: words are separated by blanks and tabs;
// a double-quoted or single-quoted run groups its characters (blanks
// included) into the word and the quotes themselves are dropped; a backslash
// before a double quote or another backslash inside double quotes, or before
// any character outside quotes, stands for that character. An unclosed quote
// runs to the end of the text. Nothing else is interpreted: no variables, no
// globbing, no command substitution.
std::vector<std::string> SplitProgramText(std::string_view text);

// The argument list that Launch starts: the words of program, its first word
// mapped by MapDefaultProgram, then path when it is not empty, exactly as
// given except that a path beginning with "-" gets "./" in front (so that no
// program reads it as an option). Empty when the program text holds no word,
// and when the program text or the path holds a NUL byte (the argument would
// end there and name another file).
std::vector<std::string> BuildLaunchArguments(std::string_view program, const std::string& path);

// The desktop's text editor: $VISUAL when set and not empty, else the first of
// gedit, gnome-text-editor, kate, mousepad, pluma, xed, featherpad found as an
// executable file on $PATH, else "xdg-open".
std::string DesktopTextEditor();

// Same rule with the environment given: visual is $VISUAL (null when unset),
// pathList is $PATH (null when unset).
std::string DesktopTextEditor(const char* visual, const char* pathList);

// The default program rule for one program name: "mplayer.exe", "write.exe"
// and "lviewp1a.exe" (letter case ignored) give "xdg-open", "notepad.exe"
// gives DesktopTextEditor(), anything else is returned unchanged.
std::string MapDefaultProgram(std::string_view name);

// Tells what a file holds from its bytes, through the platform's MIME
// database; the file's name plays no part.
class ContentTypeProbe {
public:
    virtual ~ContentTypeProbe() = default;

    // The MIME type of the regular file at path judged by its content, then
    // the type's aliases and every type it is a kind of. Empty when the probe
    // cannot tell.
    virtual std::vector<std::string> ContentTypesOf(const std::string& path) const = 0;
};

// A probe that tells no type, where no MIME database is at hand (the
// headless program): IsProgramFile then judges the mode and the names alone.
const ContentTypeProbe& NoContentTypeProbe();

// Whether a MIME type names programs and scripts, which a desktop runs when
// asked to open them: executables and shared objects (ELF, DOS and Windows,
// Mach-O, AppImage), scripts (every type that is a kind of
// application/x-executable, shell scripts among them), desktop entries,
// installers and Java archives. Exact names, compared without letter case.
bool IsProgramContentType(std::string_view type);

// Whether the desktop's opener, given path, could run code instead of showing
// a file. path is judged as the file it leads to (symbolic links followed):
// true for a file (not a folder) with any execute bit, for a desktop entry by
// name (".desktop" or ".kdelnk", any letter case, in the name given or in the
// name of the file it leads to), and for a regular file whose content types
// (probe) hold a program type (IsProgramContentType). Only regular files are
// read, so a FIFO or a device is never waited on. A path that cannot be
// stat'ed is not a program (the caller reports it missing).
bool IsProgramFile(const std::string& path, const ContentTypeProbe& probe);

// Whether program (a program text) hands its file to the desktop's opener:
// its first word, after MapDefaultProgram, is "xdg-open" or a path ending in
// "/xdg-open".
bool HandsFileToDesktop(std::string_view program);
