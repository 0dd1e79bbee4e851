// HeadlessDeviceContext: a device context without a screen. Its font metrics
// are fixed, so that any two machines lay a page out to the same numbers, and
// it records every drawing call (TextOut, LineTo, DrawBitmap) as a DrawRecord
// in call order. pellix-tool prints the records as `draws`; tests compare
// their log lines.
//
// The fixed metrics: a font of LOGFONT height -h (h > 0; a height of 0 counts
// as h = 12, and a positive height h is taken as h) has a character cell h +
// h / 4 high (ascent h, descent h / 4), an average character width w =
// max(1, h / 2) and a maximum character width h (integer division). Weight,
// italic, underline and face change no metric. Every byte is w pixels wide,
// so n bytes measure n * w, whatever the text encoding. The default font
// (nothing selected) is the font of StyleFontSpec{}: h = 12.
//
// State at construction: text colour black, background white, pen black,
// current position (0, 0), no font selected, nothing recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "headless/draw_record.h"
#include "platform/device_context.h"

struct HeadlessOptions {
    int width = 800;   // GetDeviceCaps(HorzRes)
    int height = 600;  // GetDeviceCaps(VertRes)
    int logPixelsX = 96;
    int logPixelsY = 96;
    // AttributeHandle(); 0 means the context's own address. A test that plays
    // a printer gives the handle its print job also keeps.
    uintptr_t attributeHandle = 0;
};

class HeadlessDeviceContext : public DeviceContext {
public:
    explicit HeadlessDeviceContext(const HeadlessOptions& options = {});
    ~HeadlessDeviceContext() override;

    // The fixed metrics of a font made from spec (see above).
    static TextMetrics FixedMetrics(const StyleFontSpec& spec);

    // Everything drawn since construction or the last ClearRecords, in order.
    const std::vector<DrawRecord>& Records() const { return m_records; }
    void ClearRecords() { m_records.clear(); }
    // DrawRecordsLog(Records()).
    std::string Log() const;

    // While set, CreateFont fails (returns null), to exercise the layout's
    // handling of a font that cannot be made.
    void SetFontCreationFails(bool fails) { m_fontCreationFails = fails; }

    // The font description of the selected font (StyleFontSpec{} for the default).
    const StyleFontSpec& SelectedSpec() const;

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override;
    DeviceFont* SelectFont(DeviceFont* font) override;
    // A fixed set of faces, so that tests of installed faces do not depend
    // on the machine: DejaVu Sans, DejaVu Serif, DejaVu Sans Mono,
    // Liberation Sans, Liberation Serif and Liberation Mono.
    bool HasFontFamily(std::string_view family) override;
    void SetTextColor(ColorRef colour) override { m_textColour = colour; }
    void SetBkColor(ColorRef colour) override { m_background = colour; }
    // Ignored for measuring: the headless context measures bytes.
    void SetTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }
    void TextOut(int x, int y, const char* text, int count) override;
    int GetTextExtent(const char* text, int count) override;
    TextMetrics GetTextMetrics() override;
    void SetROP2(PenMode mode) override { m_pen = mode; }
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x, int y, int width, int height, ColorRef colour) override;
    int GetDeviceCaps(DeviceCap cap) override;
    uintptr_t AttributeHandle() const override;
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override;
    void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                    int height) override;
    // Recorded as a bitmap record of the destination size.
    void StretchBitmap(const DeviceBitmap& bitmap, int dstX, int dstY, int width, int height) override;
    void SetDrawingEnabled(bool on) override { m_drawing = on; }

    TextEncoding Encoding() const { return m_encoding; }

protected:
    // The selected font object (null for the default), for contexts that
    // measure their own fonts but record as this one does.
    DeviceFont* SelectedFont() const { return m_selected; }

private:
    HeadlessOptions m_options;
    std::vector<DrawRecord> m_records;
    DeviceFont* m_selected = nullptr;
    ColorRef m_textColour = MakeRgb(0, 0, 0);
    ColorRef m_background = MakeRgb(255, 255, 255);
    PenMode m_pen = PenMode::Black;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    int m_currentX = 0;
    int m_currentY = 0;
    bool m_fontCreationFails = false;
    bool m_drawing = true;
};
