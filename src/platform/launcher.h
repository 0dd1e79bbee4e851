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
// editor).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Launcher {
public:
    virtual ~Launcher() = default;

    // Starts program (a program text, see SplitProgramText) with path appended
    // as its last argument; an empty path adds no argument. Does not wait for
    // the program. Returns true when a process was started; callers that
    // follow the description ignore the result.
    virtual bool Launch(const std::string& program, const std::string& path) = 0;
};

// The real launcher: posix_spawnp without a shell, the child detached (a new
// session, so it outlives the viewer and is never waited for by it). The
// program text's first word goes through MapDefaultProgram. The arguments
// are BuildLaunchArguments'; when it gives none, nothing is started.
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
