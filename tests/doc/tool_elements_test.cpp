// pellix-tool elements: exact JSON Lines for a small page, and the one-line
// message with exit status 2 for what cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "doc_test_names.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;
using test_support::ReadFile;

// Runs pellix-tool elements ARG.
ProcessRun RunElements(const std::string& arg) {
    // The path is joined into one command string, hence the quoting.
    return test_support::RunTool("", "elements " + test_support::ShellQuoted(arg));
}

// The tests share this folder: it supplies the sample page, serves as the directory case, and is
// the parent of the missing file.
const fs::path kFixtures = fs::path(PELLIX_SOURCE_DIR) / "tests" / "doc" / "fixtures";

// The output is compared byte for byte with the stored file, so a change in the tool's format
// needs that file changed too.
TEST(ToolElements, SamplePagePrintsTheExpectedLines) {
    ProcessRun run = RunElements((kFixtures / "every_element_kind.html").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ReadFile(kFixtures / "every_element_kind.expected.jsonl"));
}

// An empty page is a success, not an error: the closing title and forms record is still printed.
TEST(ToolElements, EmptyFilePrintsOnlyTheLastLine) {
    test_support::TempFolder dir("pellix-elements");
    ASSERT_TRUE(dir.Made());
    test_support::WriteFile(dir.PathOf("empty.htm"), "");
    ProcessRun run = RunElements(dir.PathOf("empty.htm").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "{\"title\":\"\",\"forms\":[]}\n");
}

struct UnreadableCase {
    const char* name;
    std::string path;
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class ToolElementsUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ToolElementsUnreadable, OneLineNamingTheFileAndStatus2) {
    const std::string& path = GetParam().path;
    ProcessRun run = RunElements(path);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Must come before the next check. For an empty string find gives npos and size() - 1 wraps to
    // the same value, so that check would pass with no message at all.
    ASSERT_FALSE(run.err.empty());
    // The first line end must also be the last byte, which rules out a second line and an
    // unfinished one.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "exactly one line: " << run.err;
    EXPECT_NE(run.err.find(path), std::string::npos) << run.err;
}

// One path exists but is no file, the other names nothing; both must give the same status and
// message form.
INSTANTIATE_TEST_SUITE_P(Paths, ToolElementsUnreadable,
                         ::testing::Values(UnreadableCase{"Directory", kFixtures.string()},
                                           UnreadableCase{"Missing",
                                                          (kFixtures / "no_such_page.htm").string()}),
                         doc_test::CaseName<UnreadableCase>);

}  // namespace
