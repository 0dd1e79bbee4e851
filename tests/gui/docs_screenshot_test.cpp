// End to end: the real pellix on a virtual X server (Xvfb, with openbox to
// hand out the focus), started with --docs over a small documentation tree.
// The library page opens; Ctrl+K, "os.path.join" and Enter open the page
// of that name at its target, which lies far down the page: the one link
// of the page, drawn in blue, stands in the upper part of the photograph.
//
// Skipped, saying why, when Xvfb, openbox, xdotool or import is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::RunCommand;
using test_support::SpawnChild;
using test_support::StopChild;

bool OnPath(const char* program) {
    return RunCommand(std::string("command -v ") + program).status == 0;
}

std::string Inventory(const std::string& lines) {
    uLongf size = compressBound(uLong(lines.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(lines.data()),
             uLong(lines.size()));
    packed.resize(size);
    return "# Sphinx inventory version 2\n# Project: Snake\n# Version: 1\n"
           "# The remainder of this file is compressed using zlib.\n" +
           packed;
}

class DocsScreenshotTest : public testing::Test {
protected:
    void TearDown() override {
        StopChild(m_pellix);
        StopChild(m_openbox);
        StopChild(m_xvfb);
    }
    // The name of the window whose name holds part, polled for a few seconds.
    std::string WaitForWindow(const std::string& part) {
        for (int i = 0; i < 80; ++i) {
            const auto run = RunCommand(m_env + "xdotool search --name " + test_support::ShellQuoted(part) +
                                        " getwindowname 2>/dev/null");
            if (run.status == 0 && !run.out.empty()) return run.out;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return {};
    }
    pid_t m_xvfb = -1, m_openbox = -1, m_pellix = -1;
    std::string m_env;
    test_support::TempFolder m_folder{"pellix-docs-shot"};
};

TEST_F(DocsScreenshotTest, GoToSymbolLandsOnTheTarget) {
    for (const char* program : {"Xvfb", "openbox", "xdotool", "import"})
        if (!OnPath(program)) GTEST_SKIP() << program << " is not installed (scripts/setup installs it)";
    ASSERT_TRUE(m_folder.Made());
    const fs::path dir = m_folder.Path();
    const fs::path html = dir / "doc/snake-doc/html";
    fs::create_directories(html / "library");
    test_support::WriteFile(html / "index.html",
                            "<html><head><title>Snake Manual</title></head><body>"
                            "<p>Welcome.</p></body></html>\n");
    std::string page = "<html><head><title>os.path</title></head><body>\n";
    for (int i = 0; i < 150; ++i) page += "<p>Filler paragraph " + std::to_string(i) + ".</p>\n";
    page += "<h2 id=\"os.path.join\"><a href=\"../index.html\">os.path.join(a, *p)</a></h2>\n";
    for (int i = 0; i < 150; ++i) page += "<p>More filler " + std::to_string(i) + ".</p>\n";
    page += "</body></html>\n";
    test_support::WriteFile(html / "library/os.path.html", page);
    test_support::WriteFile(html / "objects.inv",
                            Inventory("os.path.join py:function 1 library/os.path.html#$ -\n"));
    fs::create_directories(dir / "cache");
    fs::create_directories(dir / "run");

    int number = 150 + int(getpid() % 100);
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
    const std::string display = ":" + std::to_string(number);
    m_xvfb = SpawnChild("", display,
                        {"Xvfb", display, "-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"});
    for (int i = 0; i < 40 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    setenv("PELLIX_DOCS_FOLDERS", (dir / "doc").c_str(), 1);
    m_env = "DISPLAY=" + display + " ";
    m_openbox = SpawnChild("", display, {"openbox"});
    m_pellix = SpawnChild((dir / "run").string(), display,
                          {std::string(PELLIX_BINARY_DIR) + "/src/qt/pellix", "--docs"});

    ASSERT_NE(WaitForWindow("docs-library.html"), "") << "the library page did not open";
    RunCommand(m_env + "xdotool search --name docs-library.html windowactivate --sync");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    RunCommand(m_env + "xdotool key ctrl+k");
    ASSERT_NE(WaitForWindow("Go to Symbol"), "") << "Ctrl+K opened no dialog";
    RunCommand(m_env + "xdotool type --delay 30 os.path.join");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the index of two pages is built by then
    RunCommand(m_env + "xdotool key Return");
    const std::string landed = WaitForWindow("os.path.html");
    ASSERT_NE(landed, "") << "the symbol's page did not open";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));

    const fs::path shot = dir / "landed.png";
    RunCommand(m_env + "import -window root " + shot.string());
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(shot.string())));
    // The target's link is blue and near the top: the page was scrolled to it.
    int blueTop = -1;
    for (int y = 0; y < image.height() && blueTop < 0; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100 && y > 90) {
                blueTop = y;
                break;
            }
        }
    EXPECT_GT(blueTop, 0) << "no link on the screen: the page is not at its target";
    EXPECT_LT(blueTop, image.height() / 2);
    if (const char* keep = std::getenv("PELLIX_KEEP_SHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

}  // namespace
