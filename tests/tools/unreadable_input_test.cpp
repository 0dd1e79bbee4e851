// pellix-tool on inputs it cannot read: a FIFO, /dev/zero, a directory,
// /proc/self/mem (whose read fails with EIO) and a page past the size limit.
// Every page-reading subcommand ends at once with exit status 2 and the one
// line "pellix-tool: cannot read PATH: REASON"; the map lookup reports the
// map file it cannot open as its own failure (exit status 1).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "doc/fifo_feeder.h"
#include "platform/regular_file.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;

class ToolInput : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.Made()); }

    // Runs pellix-tool with args (already quoted as needed) in the temp dir.
    ProcessRun Run(const std::string& args) { return test_support::RunTool(m_dir, args + " >/dev/null"); }

    test_support::TempFolder m_folder{"pellix-tool-input"};
    const fs::path& m_dir = m_folder.Path();
};

enum class InputKind { Fifo, DevZero, Directory, ProcSelfMem, TooLarge };

struct InputCase {
    const char* name;
    const char* command;  // the subcommand; its output file, if any, is added
    InputKind kind;
    const char* reason;
};

void PrintTo(const InputCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class UnreadableToolInput : public ToolInput, public testing::WithParamInterface<InputCase> {};

TEST_P(UnreadableToolInput, CannotReadPathReasonAndStatus2) {
    const InputCase& c = GetParam();
    std::string path;
    std::unique_ptr<FifoFeeder> feeder;
    switch (c.kind) {
        case InputKind::Fifo:
            path = (m_dir / "fifo.htm").string();
            // What a reader that takes the FIFO for a file would get.
            feeder = std::make_unique<FifoFeeder>(path, "<title>fed</title><p>fed\n");
            ASSERT_TRUE(feeder->Made());
            break;
        case InputKind::DevZero:
            path = "/dev/zero";
            break;
        case InputKind::Directory:
            path = (m_dir / "folder.htm").string();
            fs::create_directory(path);
            break;
        case InputKind::ProcSelfMem:
            path = "/proc/self/mem";
            break;
        case InputKind::TooLarge:
            path = (m_dir / "huge.htm").string();
            std::ofstream(path) << "<p>big\n";
            fs::resize_file(path, kPageFileLimit + 1);
            break;
    }
    std::string command = c.command;
    std::string args = command + " '" + path + "'";
    if (command == "render") args += " out.png";
    if (command == "print") args += " out.pdf";
    if (command == "gif2bmp") args += " out.bmp";
    ProcessRun run = Run(args);
    if (run.err.find("needs the Qt layer") != std::string::npos) GTEST_SKIP() << "built without the Qt layer";
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "pellix-tool: cannot read " + path + ": " + c.reason + "\n");
}

// Commands that show a page read a folder as its listing page; the others
// refuse it.
#define PELLIX_PAGE_INPUT_CASES(command)                                                              \
    InputCase{command "_Fifo", command, InputKind::Fifo, "not a regular file"},                       \
        InputCase{command "_DevZero", command, InputKind::DevZero, "not a regular file"}, InputCase { \
        command "_ProcSelfMem", command, InputKind::ProcSelfMem, "Input/output error"                 \
    }
#define PELLIX_INPUT_CASES(command)                                           \
    PELLIX_PAGE_INPUT_CASES(command), InputCase {                             \
        command "_Directory", command, InputKind::Directory, "Is a directory" \
    }

const InputCase kInputCases[] = {
    PELLIX_PAGE_INPUT_CASES("layout"),
    InputCase{"layout_LargerThanTheLimit", "layout", InputKind::TooLarge, "file too large"},
    PELLIX_INPUT_CASES("render"),
    PELLIX_INPUT_CASES("print"),
    PELLIX_PAGE_INPUT_CASES("text"),
    InputCase{"text_LargerThanTheLimit", "text", InputKind::TooLarge, "file too large"},
    PELLIX_INPUT_CASES("elements"),
    PELLIX_INPUT_CASES("gif2bmp"),
};
INSTANTIATE_TEST_SUITE_P(Commands, UnreadableToolInput, testing::ValuesIn(kInputCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A map file that is no regular file is the lookup's own failure: the
// message box text and exit status 1, without waiting on the FIFO or
// reading /dev/zero forever.
TEST_F(ToolInput, MapFileThatIsNoRegularFileFailsTheLookup) {
    std::string fifo = (m_dir / "m.map").string();
    FifoFeeder feeder(fifo, "default fed.htm\n");
    ASSERT_TRUE(feeder.Made());
    for (const std::string& path : {fifo, std::string("/dev/zero"), m_dir.string()}) {
        ProcessRun run = Run("map '" + path + "' 1 1");
        EXPECT_EQ(run.status, 1) << path;
        EXPECT_EQ(run.err, "Couldn't open configuration file: " + path + "\n");
    }
}

}  // namespace
