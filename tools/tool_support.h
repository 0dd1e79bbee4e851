// What every page-reading subcommand of pellix-tool does first: read the
// page's bytes whole, and load the settings as the viewer does, from
// pellix.ini in the current directory; and how every subcommand's standard
// output is written and checked at the end.
#pragma once

#include <string>
#include <string_view>

#include "app/settings.h"

// Reads the page at path into bytes, as the viewer reads a page: only a
// regular file, and at most kPageFileLimit bytes. False, with reason
// ("No such file or directory", "Is a directory", "not a regular file",
// "file too large", "Input/output error", ...), when it cannot be read.
bool ReadToolFile(const char* path, std::string& bytes, std::string& reason);

// ReadToolFile for a page to show: a folder reads as its listing page, as the
// viewer shows it.
bool ReadToolPage(const char* path, std::string& bytes, std::string& reason);

// Prints "pellix-tool: cannot read PATH: REASON" and returns 2.
int ToolReadError(const std::string& path, const std::string& reason);

// The view of layout and render: W x H pixels scrolled to Y.
struct ViewOptions {
    int width = 800;
    int height = 600;
    int scroll = 0;
};

enum class OptionResult { NotMine, Taken, Bad };

// Reads argv[i] when it is --width, --height or --scroll with its value:
// Taken (i then stands on the value), Bad (error says which), or NotMine.
OptionResult TakeViewOption(int argc, char** argv, int& i, ViewOptions& view, std::string& error);

// Loads settings with programDir = the current directory (or the program's
// start-up fallback when that cannot be had).
void LoadToolSettings(AppSettings& settings);

// Removes every "--no-style" from argv[1..] (argc shrinks) and returns
// whether there was one: the page is then shown without its style sheets,
// as View > No Style shows it.
bool TakeNoStyleFlag(int& argc, char** argv);

// Writes bytes to standard output; false when the system refused them (a
// full disk, a closed pipe). The first refusal's reason is kept for
// FinishStandardOutput, since the stream itself only remembers that it failed.
bool WriteStandardOutput(std::string_view bytes);

// Run once a subcommand returned status: flushes and closes standard output,
// so that output the system refused is never taken for success. Returns
// status when every byte went out; else 2, after the line "pellix-tool:
// cannot write standard output: REASON" on standard error unless reported
// says the subcommand already printed its own error line. A standard output
// closed from the start fails nothing when nothing was left to write to it.
int FinishStandardOutput(int status, bool reported);
