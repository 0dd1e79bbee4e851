// End to end: the real pellix binary on a fresh copy of the demo site, on a
// virtual X server (Xvfb), photographed with ImageMagick's import. The
// photograph must show the page as the layout puts it: a grey page, black
// text, and blue link text inside every link box that pellix-tool's layout
// of the same page at the same size gives.
//
// Skipped, saying why, when Xvfb or import is missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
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

bool IsGrey(QRgb p) {
    return qRed(p) == 192 && qGreen(p) == 192 && qBlue(p) == 192;
}
bool IsBlack(QRgb p) {
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}
bool IsBlue(QRgb p) {
    return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100;
}

// The page's client area on the photograph: the grey area that the page
// begins with, found from the left edge half-way down.
struct Area {
    int left = -1, top = -1, right = -1, bottom = -1;
};

Area FindPage(const QImage& shot) {
    Area area;
    const int y = shot.height() / 2;
    int x = 0;
    while (x < shot.width() && !IsGrey(shot.pixel(x, y))) ++x;
    if (x >= shot.width()) return area;
    area.left = x;
    int top = y;
    while (top > 0 && IsGrey(shot.pixel(x, top - 1))) --top;
    int bottom = y;
    while (bottom + 1 < shot.height() && IsGrey(shot.pixel(x, bottom + 1))) ++bottom;
    int right = x;
    while (right + 1 < shot.width() && IsGrey(shot.pixel(right + 1, bottom - 2))) ++right;
    area.top = top;
    area.bottom = bottom + 1;
    area.right = right + 1;
    return area;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void TearDown() override {
        StopChild(m_pellix);
        StopChild(m_xvfb);
    }
    pid_t m_xvfb = -1;
    pid_t m_pellix = -1;
    test_support::TempFolder m_folder{"pellix-shot"};
    const fs::path& m_dir = m_folder.Path();
};

TEST_F(ScreenshotTest, TheDemoHomePageShowsAsLaidOut) {
    if (!OnPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X server to show pellix on";
    if (!OnPath("import"))
        GTEST_SKIP()
            << "import is not installed (Debian package imagemagick): no way to photograph the screen";

    ASSERT_TRUE(m_folder.Made());
    const fs::path site = m_dir / "site";
    fs::copy(fs::path(PELLIX_SOURCE_DIR) / "examples/site", site, fs::copy_options::recursive);

    // A display number of our own: the first without a lock file.
    int number = 90 + int(getpid() % 100);
    while (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) ++number;
    const std::string display = ":" + std::to_string(number);
    m_xvfb = SpawnChild("", "",
                        {"Xvfb", display, "-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp"});
    const std::string pellix = std::string(PELLIX_BINARY_DIR) + "/src/qt/pellix";
    ASSERT_TRUE(fs::exists(pellix)) << pellix;

    // Photographs until the page is there (pellix needs a moment to start).
    const fs::path shotPath = m_dir / "shot.png";
    QImage shot;
    Area page;
    for (int attempt = 0; attempt < 60; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (m_pellix < 0 && fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
            m_pellix = SpawnChild(site.string(), display, {pellix});
        if (m_pellix < 0) continue;
        RunCommand("DISPLAY=" + display + " import -window root " + shotPath.string());
        if (!shot.load(QString::fromStdString(shotPath.string()))) continue;
        page = FindPage(shot);
        // The status line says the picture pass is done: the page is complete.
        if (page.left >= 0 && page.right - page.left > 500 && page.bottom - page.top > 400 && attempt > 8)
            break;
    }
    ASSERT_GE(page.left, 0) << "no grey page on the screen";
    const int width = page.right - page.left;
    const int height = page.bottom - page.top;
    ASSERT_GT(width, 500);
    ASSERT_GT(height, 400);

    // Black text on the page.
    int black = 0;
    for (int y = page.top; y < page.bottom; ++y)
        for (int x = page.left; x < page.right; ++x) black += IsBlack(shot.pixel(x, y));
    EXPECT_GT(black, 2000);

    // The link boxes of the same page at the same size.
    const std::string json =
        test_support::RunTool(site,
                              "layout homepage.htm --metrics screen --width " + std::to_string(width) +
                                  " --height " + std::to_string(height) + " --fields anchors",
                              {.prefix = "QT_QPA_PLATFORM=offscreen "})
            .out;
    const QJsonArray anchors =
        QJsonDocument::fromJson(QByteArray::fromStdString(json)).object()["anchors"].toArray();
    ASSERT_GE(anchors.size(), 6) << json;
    int checked = 0;
    for (const QJsonValue& value : anchors) {
        const QJsonArray box = value.toArray();
        const int x1 = box[0].toInt(), y1 = box[1].toInt(), x2 = box[2].toInt(), y2 = box[3].toInt();
        if (box[4].toInt() != 0 || y1 >= height || y2 <= 0) continue;
        int blue = 0, outsideBlue = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) blue += IsBlue(shot.pixel(page.left + x, page.top + y));
            // The page's grey right of the box holds no link colour.
            for (int x = x2 + 4; x < x2 + 40 && x < width; ++x)
                outsideBlue += IsBlue(shot.pixel(page.left + x, page.top + y));
        }
        EXPECT_GT(blue, 20) << "link box " << x1 << "," << y1 << " " << x2 << "," << y2 << " shows no blue";
        EXPECT_EQ(outsideBlue, 0) << "blue right of link box " << x1 << "," << y1;
        ++checked;
    }
    EXPECT_GE(checked, 6);
    // Most of the page is the light grey of the page.
    int grey = 0;
    for (int y = page.top; y < page.bottom; y += 4)
        for (int x = page.left; x < page.right; x += 4) grey += IsGrey(shot.pixel(x, y));
    const int samples = ((height + 3) / 4) * ((width + 3) / 4);
    EXPECT_GT(grey, samples * 3 / 4);
}

}  // namespace
