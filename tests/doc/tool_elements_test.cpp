// pellix-tool elements: exact JSON Lines for a small page, and the one-line
// message with exit status 2 for what cannot be read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "doc_test_names.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so the comparison with the expected file is byte for byte. A file that cannot
// be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs pellix-tool elements ARG with its outputs in files of a fresh temp dir.
ToolRun RunElements(const std::string& arg) {
    // The process id keeps test processes that run side by side apart. Within one process the name
    // is the same for each call, so the directory is removed before the call returns.
    fs::path dir = fs::temp_directory_path() / ("pellix_elements_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path out = dir / "out.txt";
    fs::path err = dir / "err.txt";
    // The single quotes keep the shell from splitting or expanding the paths; arg itself must
    // therefore hold no single quote.
    std::string cmd = std::string("'") + PELLIX_TOOL_PATH + "' elements '" + arg + "' >'" + out.string() + "' 2>'" +
                      err.string() + "'";
    int raw = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit; otherwise -1 stands in, which equals
    // neither expected status. Both files are read here, before remove_all deletes them.
    ToolRun run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    fs::remove_all(dir);
    return run;
}

const fs::path kFixtures = fs::path(PELLIX_SOURCE_DIR) / "tests" / "doc" / "fixtures";

TEST(ToolElements, SamplePagePrintsTheExpectedLines) {
    ToolRun run = RunElements((kFixtures / "elements_sample.html").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(kFixtures / "elements_sample.expected.jsonl"));
}

TEST(ToolElements, EmptyFilePrintsOnlyTheLastLine) {
    fs::path dir = fs::temp_directory_path() / ("pellix_elements_empty_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "empty.htm").close();
    ToolRun run = RunElements((dir / "empty.htm").string());
    fs::remove_all(dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"title\":\"\",\"forms\":[]}\n");
}

struct UnreadableCase {
    const char* name;
    std::string path;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class ToolElementsUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ToolElementsUnreadable, OneLineNamingTheFileAndStatus2) {
    const std::string& path = GetParam().path;
    ToolRun run = RunElements(path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // This check must come first and stop the test: for an empty string find gives npos and size()
    // - 1 wraps to the same value, so the one-line comparison below would pass.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "exactly one line: " << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ToolElementsUnreadable,
    ::testing::Values(UnreadableCase{"Directory", kFixtures.string()},
                      UnreadableCase{"Missing", (kFixtures / "no_such_page.htm").string()}),
    doc_test::CaseName<UnreadableCase>);

}  // namespace
