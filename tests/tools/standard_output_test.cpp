// pellix-tool when its standard output cannot be written (/dev/full): every
// command that prints ends with exit status 2 and the one line
// "pellix-tool: cannot write standard output: REASON", whether its output
// fits the stream's buffer (written out at exit) or fills it many times over
// (elements of a large page). The same runs into /dev/null succeed, and a
// command that prints nothing is not failed by a closed standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;
using test_support::WriteFile;

struct OutputCase {
    const char* name;
    const char* args;  // run in a folder holding page.htm, big.htm, pellix.ini and page.map
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class StandardOutput : public testing::TestWithParam<OutputCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        WriteFile(m_dir / "page.htm", "<title>t</title><p>one <a href=x.htm>link</a>\n");
        std::string big;
        for (int i = 0; i < 20000; ++i) big += "<p>paragraph " + std::to_string(i) + " <b>bold</b>\n";
        WriteFile(m_dir / "big.htm", big);
        WriteFile(m_dir / "pellix.ini", "[Homepage]\nstart.htm\n");
        WriteFile(m_dir / "page.map", "default d.htm\n");
    }

    // Runs pellix-tool with args in the temp dir, standard output redirected
    // as redirect says.
    ProcessRun Run(const std::string& args, const std::string& redirect) {
        return test_support::RunTool(m_dir, args + " " + redirect);
    }

    test_support::TempFolder m_folder{"pellix-tool-stdout"};
    const fs::path& m_dir = m_folder.Path();
};

// Every printing command used to exit 0 with its output lost.
TEST_P(StandardOutput, UnwritableStandardOutputExits2WithTheReason) {
    const OutputCase& c = GetParam();
    const ProcessRun ok = Run(c.args, ">/dev/null");
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(ok.err, "");
    const ProcessRun full = Run(c.args, ">/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "pellix-tool: cannot write standard output: No space left on device\n");
}

const OutputCase kOutputCases[] = {
    {"Elements", "elements page.htm"},
    {"ElementsOfALargePage", "elements big.htm"},
    {"Settings", "settings ."},
    {"Resolve", "resolve file:///a/b.htm c.htm"},
    {"Normalize", "normalize http://x/a/../b"},
    {"Absolute", "absolute file:///a/b.htm c.htm"},
    {"Map", "map page.map 1 1"},
    {"Text", "text page.htm"},
    {"Layout", "layout page.htm --fields maxScrollY"},
    {"Version", "--version"},
};

INSTANTIATE_TEST_SUITE_P(Commands, StandardOutput, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& row) {
                             return std::string(row.param.name);
                         });

// A command that writes nothing to standard output has nothing to lose
// there: a closed one does not fail it, and its own status stands.
TEST_F(StandardOutput, ClosedStandardOutputFailsNothingUnwritten) {
    EXPECT_EQ(Run("html page.htm saved.htm", ">&-").status, 0);
    EXPECT_TRUE(fs::exists(m_dir / "saved.htm"));
    EXPECT_EQ(Run("map missing.map 1 1", ">&-").status, 1);
}

}  // namespace
