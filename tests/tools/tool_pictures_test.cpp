// pellix-tool layout and render with pictures and form fields, run as
// processes in a fresh directory (no pellix.ini there, so the default fonts
// apply: normal text -12, cells 15, bytes 6 wide, maximum width 12).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "image/bmp_builder.h"
#include "support/files.h"
#include "support/run_tool.h"
#include "support/temp_folder.h"

namespace {

class ToolPictures : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Made());
        image_test::BmpSpec spec;
        spec.width = 30;
        spec.height = 20;
        spec.bits = 8;
        spec.colours = {0x000000, 0xFF0000};
        spec.pixelData = image_test::PackRows(std::vector<uint32_t>(600, 1), 30, 20, 8, false);
        const image_test::Bytes bmp = image_test::BuildBmp(spec);
        std::ofstream(m_dir / "p.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), bmp.size());
    }

    int Run(const std::string& html, const std::string& args, std::string* out) {
        test_support::WriteFile(m_dir / "page.htm", html);
        const test_support::ProcessRun run = test_support::RunTool(m_dir, args);
        *out = run.out;
        return run.status;
    }

    test_support::TempFolder m_folder{"pellix-forms-tool"};
    const std::filesystem::path& m_dir = m_folder.Path();
};

const char kPage[] =
    "<img src=p.bmp> x <img src=gone.gif alt=G>"
    "<form action=f><input name=t size=10><input type=checkbox name=c><select "
    "name=s><option>ab</select></form>";

TEST_F(ToolPictures, LayoutLoadsPicturesAndMakesControls) {
    std::string out;
    ASSERT_EQ(Run(kPage, "layout page.htm --fields images,controls", &out), 0);
    // The picture: 30 x 20 at the pen. The missing one has no box. The FORM
    // start moves down 21 from the pen (which the picture left at 14); lines
    // in the form are 25: the text field is (6 + 12) x 10 / 2 + 14 = 104
    // wide from the pen, the check box raised by 1, the list 200 wide.
    EXPECT_EQ(out,
              "{\"images\":[[12,12,30,20],[0,0,0,0]],"
              "\"controls\":[[10000,16,36,100,23,1],[10080,116,35,17,18,1],[10205,137,37,196,119,1]]}\n");
}

TEST_F(ToolPictures, LayoutDrawsThePictureAndTheAltText) {
    std::string out;
    ASSERT_EQ(Run(kPage, "layout page.htm --fields draws", &out), 0);
    EXPECT_EQ(
        out,
        "{\"draws\":[[\"bitmap\",12,12,30,20],[\"text\",42,14,\" \",-12,400,0,0,\"#000000\"],"
        "[\"text\",48,14,\"x\",-12,400,0,0,\"#000000\"],[\"text\",54,14,\"G\",-12,400,0,0,\"#000000\"]]}\n");
}

TEST_F(ToolPictures, RenderWritesAPng) {
    std::string out;
    ASSERT_EQ(Run(kPage, "render page.htm out.png --width 400 --height 300", &out), 0);
    std::ifstream png(m_dir / "out.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

}  // namespace
