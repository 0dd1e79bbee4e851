// pellix-tool text and html as whole processes: output, files written and
// exit status.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "doc/picture_bytes.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using test_support::ProcessRun;

class SaveToolTest : public TempDirTest {
protected:
    // Runs pellix-tool with args in the temporary directory, after the
    // shell words in prefix (a limit, a watchdog).
    ProcessRun Run(const std::string& args, const std::string& prefix = "") const {
        return test_support::RunTool(m_dir, args, {.prefix = prefix});
    }

    std::set<std::string> FilesIn(const std::string& dir) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf(dir)))
            names.insert(entry.path().filename().string());
        return names;
    }
};

TEST_F(SaveToolTest, TextPrintsThePageWithControlsAsOpened) {
    WriteFile("page.htm", "<h1>Hi</h1><form action=x><input type=checkbox checked=1><input value=v></form>");
    ProcessRun r = Run("text page.htm");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "file://" + PathOf("page.htm") + "\n\n\nHi\n\n\n x  [v] \n");
    r = Run("text page.htm --url http://example.org/p");
    EXPECT_EQ(r.out.substr(0, 21), "http://example.org/p\n");
}

TEST_F(SaveToolTest, HtmlWritesTheCopyAndItsPictures) {
    fs::create_directories(PathOf("out"));
    fs::create_directories(PathOf("site"));
    WriteFile("site/page.htm", "<img src = pic.gif>\r\n");
    WriteFile("site/pic.gif", save_test::Gif());
    ProcessRun r = Run("html site/page.htm out/copy.htm");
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
    EXPECT_EQ(Run("html page.htm page.htm").status, 2);
    EXPECT_EQ(ReadFile("page.htm"), "x");
}

// Whatever a src names that is no picture file is left alone: a device
// that never ends, a FIFO without a writer, a private key, the process's
// own environment. The save ends at once, exits 0 and writes only the page.
// The shell's file-size limit and the watchdog keep a faulty copy from
// filling the disk or hanging the test.
TEST_F(SaveToolTest, HostilePictureSourcesAreNeverCopied) {
    fs::create_directories(PathOf("out"));
    fs::create_directories(PathOf("site/secret"));
    WriteFile("site/secret/id_rsa", "-----BEGIN PRIVATE KEY-----\n");
    ASSERT_EQ(::mkfifo(PathOf("site/fifo.gif").c_str(), 0600), 0);
    const std::string page =
        "<p><IMG SRC=\"/dev/zero\"> <img src=fifo.gif> <img src=secret/id_rsa> <img "
        "src=/proc/self/environ>\n";
    WriteFile("site/page.htm", page);
    ProcessRun r = Run("html site/page.htm out/copy.htm", "ulimit -f 2048 && timeout 10 ");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile("out/copy.htm"), page);
    EXPECT_EQ(FilesIn("out"), std::set<std::string>{"copy.htm"});
}

// A page that is a FIFO is refused at once (exit 2) instead of blocking.
TEST_F(SaveToolTest, FifoPageIsRefusedWithoutBlocking) {
    ASSERT_EQ(::mkfifo(PathOf("page.htm").c_str(), 0600), 0);
    EXPECT_EQ(Run("html page.htm out.htm", "timeout 10 ").status, 2);
    EXPECT_FALSE(fs::exists(PathOf("out.htm")));
}

// pellix-tool html killed with SIGKILL at 30 moments spread over its run, into
// a folder that holds a complete earlier copy: after every kill each file is
// either the old bytes or the complete new ones. The earlier pictures keep
// their bytes (the new, different pictures take new names), the page is old
// or new whole, and nothing else but hidden temporary files is left.
TEST_F(SaveToolTest, KilledSaveLeavesEveryFileOldOrCompleteNew) {
    fs::create_directories(PathOf("site"));
    fs::create_directories(PathOf("out"));
    const std::string names[] = {"a.gif", "b.bmp", "c.gif"};
    std::map<std::string, std::string> oldFiles = {{"copy.htm", "<p>the earlier copy</p>\n"}};
    std::map<std::string, std::string> newFiles = {
        {"copy.htm", "<img src=a-1.gif> <img src=b-1.bmp>\n<img src=c-1.gif>\n"}};
    for (const std::string& name : names) {
        bool bmp = name.ends_with(".bmp");
        std::string fresh = bmp ? save_test::Bmp(std::string(2 << 20, name[0]))
                                : save_test::Gif(std::string(2 << 20, name[0]));
        WriteFile("site/" + name, fresh);
        oldFiles[name] = bmp ? save_test::Bmp("old " + name) : save_test::Gif("old " + name);
        newFiles[name.substr(0, 1) + "-1" + name.substr(1)] = fresh;
    }
    WriteFile("site/page.htm", "<img src=a.gif> <img src=b.bmp>\r\n<img src=c.gif>\n");

    const std::string tool = PELLIX_TOOL_PATH;
    const std::string page = PathOf("site/page.htm");
    const std::string out = PathOf("out/copy.htm");
    // The complete earlier copy, and nothing else.
    auto resetOut = [&] {
        fs::remove_all(PathOf("out"));
        fs::create_directories(PathOf("out"));
        for (const auto& [name, bytes] : oldFiles) WriteFile("out/" + name, bytes);
    };
    auto spawnSave = [&](pid_t& pid) {
        std::vector<char*> argv = {const_cast<char*>(tool.c_str()), const_cast<char*>("html"),
                                   const_cast<char*>(page.c_str()), const_cast<char*>(out.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, m_dir.c_str());
        int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0;
    };

    // One whole run gives the new files, and how long a run lasts, so that
    // the kills below fall all over it (from before the first picture to
    // after the page).
    resetOut();
    pid_t pid = 0;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(spawnSave(pid));
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    long runNs =
        long(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                 .count());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const auto& [name, bytes] : newFiles) EXPECT_EQ(ReadFile("out/" + name), bytes) << name;
    EXPECT_EQ(FilesIn("out").size(), newFiles.size() + oldFiles.size() - 1);
    runNs = std::min(runNs, 200'000'000L);

    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        resetOut();
        ASSERT_TRUE(spawnSave(pid));
        long delayNs = long(run) * runNs / (kRuns - 1);
        timespec delay{delayNs / 1'000'000'000L, delayNs % 1'000'000'000L};
        nanosleep(&delay, nullptr);
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        for (const std::string& name : FilesIn("out")) {
            if (name.starts_with(".")) continue;  // a temporary file the kill left
            std::string bytes = ReadFile("out/" + name);
            auto before = oldFiles.find(name);
            auto after = newFiles.find(name);
            bool known = (before != oldFiles.end() && bytes == before->second) ||
                         (after != newFiles.end() && bytes == after->second);
            EXPECT_TRUE(known) << name << " holds " << bytes.size() << " bytes that are neither old nor new";
        }
        for (const auto& [name, bytes] : oldFiles) {
            if (name != "copy.htm") {
                EXPECT_EQ(ReadFile("out/" + name), bytes) << name;
            }
        }
        EXPECT_TRUE(fs::exists(PathOf("out/copy.htm")));
    }
}

// The demo's pictures page saved into an empty folder is a copy that works:
// its pictures lie where its unchanged references point (the layout places
// them exactly as in the original) and its image map answers from the
// copied map file.
TEST_F(SaveToolTest, SavedPicturesPageLaysOutAsTheOriginalAndItsMapWorks) {
    fs::create_directories(PathOf("site"));
    fs::copy(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures.htm", PathOf("site/pictures.htm"));
    fs::copy(fs::path(PELLIX_SOURCE_DIR) / "examples/site/pictures", PathOf("site/pictures"));
    fs::create_directories(PathOf("out"));
    ASSERT_EQ(Run("html site/pictures.htm out/pictures.htm").status, 0);
    EXPECT_EQ(ReadFile("out/pictures.htm"), ReadFile("site/pictures.htm"));
    EXPECT_EQ(FilesIn("out/pictures"),
              (std::set<std::string>{"logo.gif", "shapes.gif", "shapes.map", "sunset.bmp"}));

    const ProcessRun original = Run("layout --fields images site/pictures.htm");
    const ProcessRun copy = Run("layout --fields images out/pictures.htm");
    ASSERT_EQ(original.status, 0);
    ASSERT_NE(original.out.find(",160,60]"), std::string::npos) << original.out;  // the logo has its size
    EXPECT_EQ(copy.out, original.out);

    const ProcessRun map = Run("map out/pictures/shapes.map 120 50");
    EXPECT_EQ(map.status, 0);
    EXPECT_EQ(map.out, "file://" + PathOf("out/shapes.htm#circle") + "\n");
}

}  // namespace
