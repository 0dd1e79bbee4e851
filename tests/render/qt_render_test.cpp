// Through the Qt layer, offscreen: a page painted on an image shows its text
// where the layout put it, and text is drawn exactly as wide as it measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "doc/parser.h"
#include "qt/offscreen.h"
#include "support/open_page.h"
#include "view/nav_history.h"
#include "view/page_view.h"

namespace {

// Draws through Qt on an offscreen canvas and reads the pixels back to compare them with the
// measured sizes. One test lays out and paints a page through BoxRecorder, which notes the box of
// each text on its way to the canvas, then checks the ink against the boxes. The other draws a
// single string and checks the edges of its cell. EnsureQtApplication() comes before the canvas in
// both, and the canvas starts out in this grey.
constexpr ColorRef kGrey = MakeRgb(192, 192, 192);

// The mask drops the top byte, so the three colour channels alone are compared; 0xC0 is the 192 of
// kGrey.
bool IsGrey(uint32_t pixel) {
    return (pixel & 0xFFFFFF) == 0xC0C0C0;
}
// True when the channels average below 128. Link blue sums to 255 and counts as ink, the grey
// ground to 576 and does not; a faint edge pixel of a glyph may fail this test and is then not
// taken for ink.
bool IsDark(uint32_t pixel) {
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r + g + b < 3 * 128;
}

// A device context that passes every call on to the canvas's context and
// keeps the box of every text it draws: the extent and cell height that the
// same context gives for the same bytes.
class BoxRecorder : public DeviceContext {
public:
    explicit BoxRecorder(DeviceContext& inner) : m_inner(inner) {}
    struct Box {
        int x, y, width, height;
        std::string text;
    };
    std::vector<Box> boxes;

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override {
        return m_inner.CreateFont(spec);
    }
    DeviceFont* SelectFont(DeviceFont* font) override { return m_inner.SelectFont(font); }
    void SetTextColor(ColorRef colour) override { m_inner.SetTextColor(colour); }
    void SetBkColor(ColorRef colour) override { m_inner.SetBkColor(colour); }
    void SetTextEncoding(TextEncoding encoding) override { m_inner.SetTextEncoding(encoding); }
    void TextOut(int x, int y, const char* text, int count) override {
        // Measured with the font selected at this moment, as a later call may select another. The
        // text is copied by its count, so it need not end in a null.
        boxes.push_back(Box{x, y, m_inner.GetTextExtent(text, count), m_inner.GetTextMetrics().height,
                            std::string(text, size_t(count))});
        m_inner.TextOut(x, y, text, count);
    }
    int GetTextExtent(const char* text, int count) override { return m_inner.GetTextExtent(text, count); }
    TextMetrics GetTextMetrics() override { return m_inner.GetTextMetrics(); }
    void SetROP2(PenMode mode) override { m_inner.SetROP2(mode); }
    void MoveTo(int x, int y) override { m_inner.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_inner.LineTo(x, y); }
    int GetDeviceCaps(DeviceCap cap) override { return m_inner.GetDeviceCaps(cap); }
    uintptr_t AttributeHandle() const override { return m_inner.AttributeHandle(); }
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override {
        return m_inner.CreateBitmap(width, height, pixels);
    }
    void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                    int height) override {
        m_inner.DrawBitmap(bitmap, srcX, srcY, dstX, dstY, width, height);
    }

private:
    // Not owned: the context passed in must outlive the recorder.
    DeviceContext& m_inner;
};

TEST(QtRender, TextLandsInsideTheBoxesTheLayoutGave) {
    EnsureQtApplication();
    const int width = 400, height = 300;
    OffscreenCanvas canvas(width, height, kGrey);
    BoxRecorder dc(canvas.Context());
    std::string html =
        "<h1>Heading</h1><p>Some <b>bold</b> words that wrap over a few lines of this narrow view, "
        "with <a href=\"x.htm\">a link</a>.<ul><li>item one<li>item two</ul><pre>a\tb</pre>";
    OpenPageOptions options;
    // The page gets the recorder as its screen and is painted on it too, so layout and drawing use
    // the same context.
    options.screen = &dc;
    options.width = width;
    options.height = height;
    OpenPage page(html, options);
    page.View().OnPaint(dc, nullptr);
    // With hardly any boxes the checks below would have little to test.
    ASSERT_GT(dc.boxes.size(), 5u);

    std::vector<std::vector<bool>> covered(height, std::vector<bool>(width, false));
    for (const auto& box : dc.boxes) {
        int dark = 0;
        // Clipped to the canvas, because a box may reach past its edges, where covered has no
        // entry.
        for (int y = std::max(0, box.y); y < std::min(height, box.y + box.height); ++y) {
            for (int x = std::max(0, box.x); x < std::min(width, box.x + box.width); ++x) {
                covered[y][x] = true;
                if (IsDark(canvas.Pixel(x, y))) ++dark;
            }
        }
        // A text of spaces leaves no ink, so its box is exempt from the check.
        bool blank = box.text.find_first_not_of(' ') == std::string::npos;
        if (!blank) {
            EXPECT_GT(dark, 0) << "no ink for '" << box.text << "' at " << box.x << "," << box.y;
        }
    }
    // All ink lies inside a text box (the link underline included).
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (IsDark(canvas.Pixel(x, y))) {
                // An assertion, so the first stray pixel ends the test instead of each one being
                // reported.
                ASSERT_TRUE(covered[y][x]) << "ink outside the text at " << x << "," << y;
            }
        }
    }
}

TEST(QtRender, DrawnCellIsExactlyAsWideAsMeasured) {
    EnsureQtApplication();
    OffscreenCanvas canvas(300, 60, kGrey);
    DeviceContext& dc = canvas.Context();
    StyleFontSpec spec;
    spec.height = -16;
    std::snprintf(spec.faceName, sizeof spec.faceName, "%s", "Times New Roman");
    std::unique_ptr<DeviceFont> font = dc.CreateFont(spec);
    ASSERT_NE(font, nullptr);
    dc.SelectFont(font.get());
    // White differs from the grey ground, which makes the extent of the cell visible even where no
    // glyph has ink.
    dc.SetBkColor(MakeRgb(255, 255, 255));
    const char* text = "Measured wide text.";
    int count = int(std::strlen(text));
    int w = dc.GetTextExtent(text, count);
    int h = dc.GetTextMetrics().height;
    dc.TextOut(10, 10, text, count);
    // The font is destroyed before the canvas when the test ends, so it is deselected first.
    dc.SelectFont(nullptr);
    int row = 10 + h / 2;
    // The opaque cell covers columns 10 to 10 + w - 1, nothing beside it.
    EXPECT_TRUE(IsGrey(canvas.Pixel(9, row)));
    EXPECT_FALSE(IsGrey(canvas.Pixel(10, 10)));
    EXPECT_FALSE(IsGrey(canvas.Pixel(10 + w - 1, 10)));
    EXPECT_TRUE(IsGrey(canvas.Pixel(10 + w, 10)));
    // Tested at mid height as well, where a last glyph reaching beyond the measured width would
    // leave ink.
    EXPECT_TRUE(IsGrey(canvas.Pixel(10 + w, row)));
    EXPECT_FALSE(IsGrey(canvas.Pixel(10, 10 + h - 1)));
    // The first row below the cell: its h rows run from 10 to 10 + h - 1.
    EXPECT_TRUE(IsGrey(canvas.Pixel(10, 10 + h)));
}

}  // namespace
