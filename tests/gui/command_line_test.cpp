// The command line of the real programs, run as child processes: pellix's
// --help, --version and usage errors answer without a display, a run
// without a graphical session stops with one line, and a page (also one
// after "--", or beside Qt's own options) still opens; pellix-tool --version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;
using test_support::ShellQuoted;

// Runs argv in dir with an environment of its own: only PATH, HOME, the
// sanitizers' options of a sanitizer build, and env.
ProcessRun RunProgram(const fs::path& dir, const std::vector<std::string>& argv,
                      const std::vector<std::string>& env) {
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + dir.string(),
                                            "XDG_RUNTIME_DIR=" + dir.string()};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
    environment.insert(environment.end(), env.begin(), env.end());
    std::string command = "cd " + ShellQuoted(dir.string()) + " && env -i";
    for (const std::string& e : environment) command += " " + ShellQuoted(e);
    for (const std::string& a : argv) command += " " + ShellQuoted(a);
    return test_support::RunCommand(command);
}

size_t Lines(const std::string& text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }

    ProcessRun Pellix(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv = {std::string(PELLIX_BINARY_DIR) + "/src/qt/pellix"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunProgram(m_dir, argv, env);
    }
    void WritePage(const std::string& name) { std::ofstream(m_dir / name) << "<title>T</title>Text\n"; }

    test_support::TempFolder m_folder{"pellix-cmdline"};
    const fs::path& m_dir = m_folder.Path();
};

// Answers that need no display: the environment holds no DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM.
struct AnswerCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* outStarts;  // "" when standard output stays empty
    const char* errHolds;   // "" when standard error stays empty
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class PellixAnswerTest : public CommandLineTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(PellixAnswerTest, AnswersWithoutADisplay) {
    const AnswerCase& row = GetParam();
    WritePage("page.htm");
    const ProcessRun run = Pellix(row.args);
    EXPECT_EQ(run.status, row.status) << run.err;
    if (row.outStarts[0] == '\0') {
        EXPECT_EQ(run.out, "");
    } else {
        EXPECT_EQ(run.out.rfind(row.outStarts, 0), 0u) << run.out;
    }
    if (row.errHolds[0] == '\0') {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(row.errHolds), std::string::npos) << run.err;
    }
    // Nothing was started: no home page made, no settings written.
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
    EXPECT_FALSE(fs::exists(m_dir / "pellix.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PellixAnswerTest,
    ::testing::Values(
        AnswerCase{"Help", {"--help"}, 0, "usage: pellix [OPTION]... [PAGE]\n", ""},
        AnswerCase{"ShortHelp", {"-h"}, 0, "usage: pellix [OPTION]... [PAGE]\n", ""},
        AnswerCase{"HelpAfterAPage", {"page.htm", "--help"}, 0, "usage: pellix", ""},
        AnswerCase{"Version",
                   {"--version"},
                   0,
                   "pellix 0.1.0\nCopyright 2026 The Pellix developers\nMIT License\n",
                   ""},
        AnswerCase{"UnknownOption", {"--bogus"}, 2, "", "pellix: unknown option '--bogus'\nusage: pellix"},
        AnswerCase{"UnknownSingleDashOption", {"-x", "page.htm"}, 2, "", "usage: pellix"},
        AnswerCase{"QtOptionWithoutItsValue", {"page.htm", "-style"}, 2, "", "'-style' needs a value"}),
    [](const ::testing::TestParamInfo<AnswerCase>& row) { return std::string(row.param.name); });

TEST_F(CommandLineTest, WithoutAGraphicalSessionPellixSaysSoInOneLineAndNamesTheTool) {
    WritePage("page.htm");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"page.htm"}, std::vector<std::string>{}}) {
        // Empty values count as unset.
        const ProcessRun run = Pellix(args, {"DISPLAY=", "WAYLAND_DISPLAY="});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find("graphical session"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("pellix-tool"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(m_dir / "homepage.htm"));
    }
}

// The page still reaches start-up: it is opened instead of the home page
// (which would be created), whether the platform comes from the environment
// or from Qt's own -platform option, and after "--" a name that begins with
// "-" is a page.
struct PageCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PellixPageTest : public CommandLineTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PellixPageTest, OpensThePageAndQuitsAfterItsFirstPaint) {
    const PageCase& row = GetParam();
    WritePage("page.htm");
    WritePage("-dash.htm");
    std::vector<std::string> env = row.env;
    env.push_back("PELLIX_EXIT_AFTER_FIRST_PAINT=1");
    const ProcessRun run = Pellix(row.args, env);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(m_dir / "homepage.htm")) << "the home page was opened instead";
    // The run went to its end: the settings were written on exit.
    EXPECT_TRUE(fs::exists(m_dir / "pellix.ini"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PellixPageTest,
    ::testing::Values(PageCase{"PlatformFromTheEnvironment", {"page.htm"}, {"QT_QPA_PLATFORM=offscreen"}},
                      PageCase{"PlatformOption", {"-platform", "offscreen", "page.htm"}, {}},
                      PageCase{"DoubleDashPlatformOption", {"page.htm", "--platform", "offscreen"}, {}},
                      PageCase{"PageAfterDoubleDash", {"-platform", "offscreen", "--", "-dash.htm"}, {}}),
    [](const ::testing::TestParamInfo<PageCase>& row) { return std::string(row.param.name); });

TEST_F(CommandLineTest, ToolVersionNamesTheVersionAndTheLicence) {
    const ProcessRun run = RunProgram(m_dir, {PELLIX_TOOL_PATH, "--version"}, {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "pellix-tool 0.1.0\nCopyright 2026 The Pellix developers\nMIT License\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
