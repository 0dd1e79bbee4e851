// The launcher: program texts split into words, the default programs, and a
// real started process that records the arguments it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <utility>

#include "platform/launcher.h"
#include "temp_dir.h"

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> words;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheWords) { EXPECT_EQ(SplitProgramText(GetParam().text), GetParam().words); }

const SplitCase kSplitCases[] = {
    {"OneWord", "xdg-open", {"xdg-open"}},
    {"Blanks", "  kate   --new\t-b ", {"kate", "--new", "-b"}},
    {"DoubleQuotesGroup", "\"/opt/My Editor/ed\" -x", {"/opt/My Editor/ed", "-x"}},
    {"SingleQuotesGroup", "'a \"b\" c' d", {"a \"b\" c", "d"}},
    {"QuotesJoinWithLetters", "a\"b c\"d", {"ab cd"}},
    {"EscapedQuoteInsideDoubleQuotes", "\"a\\\"b\"", {"a\"b"}},
    {"BackslashOutsideQuotes", "a\\ b", {"a b"}},
    {"EmptyQuotesAreAWord", "prog \"\"", {"prog", ""}},
    {"UnclosedQuoteRunsToTheEnd", "prog \"a b", {"prog", "a b"}},
    {"NothingInterpreted", "p $(x) `y` ;z", {"p", "$(x)", "`y`", ";z"}},
    {"Empty", "", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SplitTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

class LauncherFiles : public TempDirTest {
protected:
    void TearDown() override {
        unsetenv("VISUAL");
        TempDirTest::TearDown();
    }
    void MakeExecutable(const std::string& name, const std::string& body) {
        WriteFile(name, body);
        ASSERT_EQ(chmod(PathOf(name).c_str(), 0755), 0);
    }
};

TEST_F(LauncherFiles, DesktopEditorRule) {
    EXPECT_EQ(DesktopTextEditor("emacs -nw", m_dir.c_str()), "emacs -nw");
    EXPECT_EQ(DesktopTextEditor("", m_dir.c_str()), "xdg-open");
    EXPECT_EQ(DesktopTextEditor(nullptr, nullptr), "xdg-open");
    std::filesystem::create_directory(PathOf("bin"));
    MakeExecutable("bin/mousepad", "#!/bin/sh\n");
    MakeExecutable("bin/pluma", "#!/bin/sh\n");
    WriteFile("bin/kate", "not executable");
    std::string path = "/nonexistent:" + PathOf("bin");
    EXPECT_EQ(DesktopTextEditor(nullptr, path.c_str()), "mousepad");
}

TEST_F(LauncherFiles, DefaultProgramsMap) {
    setenv("VISUAL", "my-editor", 1);
    EXPECT_EQ(MapDefaultProgram("mplayer.exe"), "xdg-open");
    EXPECT_EQ(MapDefaultProgram("WRITE.EXE"), "xdg-open");
    EXPECT_EQ(MapDefaultProgram("lviewp1a.exe"), "xdg-open");
    EXPECT_EQ(MapDefaultProgram("notepad.exe"), "my-editor");
    EXPECT_EQ(MapDefaultProgram("mpv"), "mpv");
    EXPECT_EQ(BuildLaunchArguments("notepad.exe", "/a b"), (std::vector<std::string>{"my-editor", "/a b"}));
    setenv("VISUAL", "code --wait", 1);
    EXPECT_EQ(BuildLaunchArguments("notepad.exe -x", "/f"),
              (std::vector<std::string>{"code", "--wait", "-x", "/f"}));
    EXPECT_EQ(BuildLaunchArguments("prog", ""), std::vector<std::string>{"prog"});
    EXPECT_TRUE(BuildLaunchArguments("  ", "/f").empty());
}

// The program is a shell script that writes each argument it gets, ended by
// a NUL, into a file. Its own name and the path hold every character a shell
// would act on; they arrive unchanged, each as one argument, and nothing in
// them is run.
TEST_F(LauncherFiles, RealProcessGetsThePathAsOneArgument) {
    const std::string record = PathOf("argv.out");
    const std::string pwned = PathOf("pwned");
    std::filesystem::create_directory(PathOf("a dir"));
    const std::string scriptName = "a dir/rec \"q\";$(x)`y`";
    MakeExecutable(scriptName, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".part' && mv '" + record +
                                   ".part' '" + record + "'\n");
    const std::string path = "/tmp/a b \"q\" 'x' ; $(touch " + pwned + ") `touch " + pwned + "` \n end";

    PosixLauncher launcher;
    ASSERT_TRUE(launcher.Launch("'" + PathOf(scriptName) + "' --flag \"two words\"", path));

    std::string got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = ReadFile("argv.out");
    }
    EXPECT_EQ(got, std::string("--flag\0two words\0", 17) + path + std::string(1, '\0'));
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

// The path is the last argument as given, "$", quotes and "!" included;
// only a relative path that a program would read as an option gets "./".
TEST(LaunchArguments, ThePathIsTheLastArgumentAsGiven) {
    const std::pair<std::string, std::string> cases[] = {
        {"/d/a$b \"q\" bang!.wav", "/d/a$b \"q\" bang!.wav"},
        {"/-dash.wav", "/-dash.wav"},
        {"-dash.wav", "./-dash.wav"},
        {"--help", "./--help"},
        {"rel/x.avi", "rel/x.avi"},
    };
    for (const auto& [path, last] : cases) {
        EXPECT_EQ(BuildLaunchArguments("prog -a", path), (std::vector<std::string>{"prog", "-a", last})) << path;
    }
}

// An argument ends at a NUL byte, so "/etc/passwd\0.avi" would hand the
// program another file than the one asked for: nothing is started.
TEST(LaunchArguments, ANulByteStartsNothing) {
    const std::string path("/etc/passwd\0.avi", 16);
    EXPECT_TRUE(BuildLaunchArguments("prog", path).empty());
    EXPECT_TRUE(BuildLaunchArguments(std::string("prog\0x", 6), "/f").empty());
    PosixLauncher launcher;
    EXPECT_FALSE(launcher.Launch("true", path));
}

TEST_F(LauncherFiles, MissingProgramReportsFailure) {
    PosixLauncher launcher;
    EXPECT_FALSE(launcher.Launch(PathOf("no such program"), "/x"));
    EXPECT_FALSE(launcher.Launch("", "/x"));
}

}  // namespace
