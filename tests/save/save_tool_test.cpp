// pellix-tool text and html as whole processes: output, files written and
// exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/temp_dir.h"
#include "picture_bytes.h"

namespace {

namespace fs = std::filesystem;

// Starts the command-line tool through a shell and checks its standard output, its exit status and
// the files it leaves behind. The tests write their input into the fixture's temporary directory
// and then call Run with relative names, which resolve there because the command changes directory
// first. A status of -1 stands for a process that could not be started or did not exit normally.
struct ToolResult {
    int status = -1;
    std::string out;
};

class SaveToolTest : public TempDirTest {
protected:
    // Runs pellix-tool with args in the temporary directory.
    ToolResult Run(const std::string& args) const {
        // The && keeps the tool from running when cd fails. args goes in unquoted so that the
        // shell splits it into words.
        std::string command = "cd '" + m_dir + "' && '" PELLIX_TOOL_PATH "' " + args + " 2>/dev/null";
        ToolResult result;
        std::FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, got);
        int status = pclose(pipe);
        // pclose returns a wait status, not the exit code, so a 2 must be unpacked before it can
        // be compared.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
};

TEST_F(SaveToolTest, TextPrintsThePageWithControlsAsOpened) {
    WriteFile("page.htm", "<h1>Hi</h1><form action=x><input type=checkbox checked=1><input value=v></form>");
    ToolResult r = Run("text page.htm");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "file://" + PathOf("page.htm") + "\r\n\r\n\r\nHi\r\n\r\n\r\n x  [v] \r\n");
    r = Run("text page.htm --url http://example.org/p");
    EXPECT_EQ(r.out.substr(0, 22), "http://example.org/p\r\n");
}

TEST_F(SaveToolTest, HtmlWritesTheCopyAndItsPictures) {
    fs::create_directories(PathOf("out"));
    fs::create_directories(PathOf("site"));
    WriteFile("site/page.htm", "<img src = pic.gif>\r\n");
    WriteFile("site/pic.gif", save_test::Gif());
    ToolResult r = Run("html site/page.htm out/copy.htm");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile("out/copy.htm"), "<img src=pic.gif>\n");
    EXPECT_EQ(ReadFile("out/pic.gif"), save_test::Gif());
}

TEST_F(SaveToolTest, UnreadableOrUnwritableFilesExitWith2) {
    WriteFile("page.htm", "x");
    EXPECT_EQ(Run("text missing.htm").status, 2);
    EXPECT_EQ(Run("text").status, 2);
    EXPECT_EQ(Run("html missing.htm out.htm").status, 2);
    EXPECT_EQ(Run("html page.htm no/such/dir/out.htm").status, 2);
    // Source and target are the same file here: the tool must refuse, and the page must keep its
    // one byte.
    EXPECT_EQ(Run("html page.htm page.htm").status, 2);
    EXPECT_EQ(ReadFile("page.htm"), "x");
}

}  // namespace
