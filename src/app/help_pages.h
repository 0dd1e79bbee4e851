// The program's help pages: HTML files written for Pellix, installed with it
// (share/pellix/help beside the program's bin directory) and kept in the
// source tree's help/ folder. The Help menu opens them as pages like any other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The page of "&Index" and the page of "&Using Help".
inline constexpr std::string_view kHelpIndexPage = "index.htm";
inline constexpr std::string_view kHelpUsingPage = "using_help.htm";

// Where to look for the help pages, in order: programDir/../share/pellix/help
// (programDir is the directory that holds the pellix program), then
// sourceDir/help, only for a program run from its build tree: programDir
// lies in buildDir (the tree it was built in). An installed program looks
// where it is installed and nowhere else.
std::vector<std::string> HelpPageDirectories(const std::string& programDir, const std::string& sourceDir,
                                             const std::string& buildDir);

// The absolute path of the first directories[i]/name that is a regular file;
// empty when there is none.
std::string FindHelpPage(std::string_view name, const std::vector<std::string>& directories);
