// The launcher: program texts split into words, the default programs, real
// started processes that record the arguments and the descriptors they were
// given, and which files count as programs before the desktop's opener gets
// them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <thread>
#include <utility>

#include "platform/launcher.h"
#include "support/temp_folder.h"

namespace {

struct SplitCase {
    const char* name;
    const char* text;
    std::vector<std::string> words;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesTheWords) {
    EXPECT_EQ(SplitProgramText(GetParam().text), GetParam().words);
}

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
                         [](const testing::TestParamInfo<SplitCase>& row) {
                             return std::string(row.param.name);
                         });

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
        EXPECT_EQ(BuildLaunchArguments("prog -a", path), (std::vector<std::string>{"prog", "-a", last}))
            << path;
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

// A descriptor of the viewer that is not close-on-exec (as a library may
// leave one) must not reach the program: the program lists its own open
// descriptors while the viewer holds one at a known number.
TEST_F(LauncherFiles, ALaunchedProgramInheritsNoDescriptorOfTheViewer) {
    constexpr int kHeld = 200;
    const int file = ::open(PathOf(".").c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, kHeld), kHeld);
    ::close(file);
    ASSERT_EQ(::fcntl(kHeld, F_GETFD) & FD_CLOEXEC, 0);
    const std::string record = PathOf("fds.out");
    MakeExecutable("list-fds", "#!/bin/sh\nls /proc/$$/fd > '" + record + ".part' && mv '" + record +
                                   ".part' '" + record + "'\n");

    PosixLauncher launcher;
    const bool started = launcher.Launch(PathOf("list-fds"), "");
    ::close(kHeld);
    ASSERT_TRUE(started);
    std::string got;
    for (int i = 0; i < 500 && got.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        got = ReadFile("fds.out");
    }
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(("\n" + got).find("\n" + std::to_string(kHeld) + "\n"), std::string::npos) << got;
}

// Which program texts hand their file to the desktop's opener: the opener
// itself, by name or path, and the DOS defaults mapped to it.
TEST(HandsFileToDesktop, TheOpenerAndTheDefaultsMappedToIt) {
    const std::pair<const char*, bool> cases[] = {
        {"xdg-open", true},
        {"/usr/bin/xdg-open", true},
        {"'/opt/my tools/xdg-open' -x", true},
        {"mplayer.exe", true},
        {"WRITE.EXE", true},
        {"lviewp1a.exe -a", true},
        {"mpv", false},
        {"gimp --new", false},
        {"xdg-open-helper", false},
        {"/bin/xdg-opener", false},
        {"", false},
    };
    for (const auto& [program, hands] : cases) EXPECT_EQ(HandsFileToDesktop(program), hands) << program;
}

// A probe that answers with the types given per file name and notes whom it
// was asked about.
class TableProbe final : public ContentTypeProbe {
public:
    std::vector<std::string> ContentTypesOf(const std::string& path) const override {
        asked.push_back(path);
        const auto found = types.find(path.substr(path.rfind('/') + 1));
        return found == types.end() ? std::vector<std::string>{} : found->second;
    }
    std::map<std::string, std::vector<std::string>> types;
    mutable std::vector<std::string> asked;
};

struct ProgramFileCase {
    const char* name;
    const char* file;  // in the fixture's folder
    bool program;
};
void PrintTo(const ProgramFileCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

// One folder of files that may be programs, with the probe's answers.
class ProgramFileStage : public LauncherFiles {
protected:
    void SetUp() override {
        LauncherFiles::SetUp();
        for (const char* name : {"plain.txt", "run.desktop", "RUN.DESKTOP", "x.avi.desktop", "old.kdelnk",
                                 "elf.txt", "script.csv", "shouting.txt", "typeless.bin"})
            WriteFile(name, "bytes\n");
        for (const auto& [name, mode] :
             {std::pair{"user-x.zip", 0744}, {"group-x.zip", 0654}, {"other-x.zip", 0645}}) {
            WriteFile(name, "bytes\n");
            ASSERT_EQ(chmod(PathOf(name).c_str(), mode), 0);
        }
        std::filesystem::create_directory(PathOf("folder.zip"));
        ASSERT_EQ(mkfifo(PathOf("fifo.zip").c_str(), 0600), 0);
        std::filesystem::create_symlink("plain.txt", PathOf("link.desktop"));
        std::filesystem::create_symlink("run.desktop", PathOf("to-entry.zip"));
        std::filesystem::create_symlink("user-x.zip", PathOf("to-exec.zip"));
        std::filesystem::create_symlink("plain.txt", PathOf("to-plain.zip"));
        probe.types = {
            {"plain.txt", {"text/plain"}},
            {"elf.txt", {"application/x-sharedlib"}},
            // A script's type is a kind of application/x-executable.
            {"script.csv", {"text/x-python3", "text/x-python", "application/x-executable", "text/plain"}},
            {"shouting.txt", {"APPLICATION/X-MS-DOS-EXECUTABLE"}},
            {"typeless.bin", {}},
        };
    }
    TableProbe probe;
};

class ProgramFiles : public ProgramFileStage, public testing::WithParamInterface<ProgramFileCase> {};

TEST_P(ProgramFiles, RefusesWhatWouldRun) {
    EXPECT_EQ(IsProgramFile(PathOf(GetParam().file), probe), GetParam().program);
}

const ProgramFileCase kProgramFiles[] = {
    {"PlainText", "plain.txt", false},
    {"UnknownContent", "typeless.bin", false},
    {"ExecuteBitOfTheOwner", "user-x.zip", true},
    {"ExecuteBitOfTheGroup", "group-x.zip", true},
    {"ExecuteBitOfOthers", "other-x.zip", true},
    {"DesktopEntry", "run.desktop", true},
    {"DesktopEntryInCapitals", "RUN.DESKTOP", true},
    {"DesktopEntryAfterAVideoName", "x.avi.desktop", true},
    {"OlderDesktopEntry", "old.kdelnk", true},
    {"ElfByContent", "elf.txt", true},
    {"ScriptByItsAncestor", "script.csv", true},
    {"TypeNamesIgnoreCase", "shouting.txt", true},
    {"LinkNamedAsADesktopEntry", "link.desktop", true},
    {"LinkToADesktopEntry", "to-entry.zip", true},
    {"LinkToAnExecutable", "to-exec.zip", true},
    {"LinkToPlainText", "to-plain.zip", false},
    {"FolderDespiteItsExecuteBits", "folder.zip", false},
    {"Missing", "gone.zip", false},
    {"Fifo", "fifo.zip", false},
};
INSTANTIATE_TEST_SUITE_P(Table, ProgramFiles, testing::ValuesIn(kProgramFiles),
                         [](const auto& row) { return std::string(row.param.name); });

// Only a regular file is read: a FIFO's reader would wait for a writer.
TEST_F(ProgramFileStage, OnlyRegularFilesAreProbed) {
    IsProgramFile(PathOf("fifo.zip"), probe);
    IsProgramFile(PathOf("folder.zip"), probe);
    EXPECT_TRUE(probe.asked.empty());
    IsProgramFile(PathOf("to-plain.zip"), probe);
    EXPECT_EQ(probe.asked, std::vector<std::string>{PathOf("to-plain.zip")});
}

TEST_F(LauncherFiles, MissingProgramReportsFailure) {
    PosixLauncher launcher;
    EXPECT_FALSE(launcher.Launch(PathOf("no such program"), "/x"));
    EXPECT_FALSE(launcher.Launch("", "/x"));
}

}  // namespace
