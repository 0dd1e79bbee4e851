// Documented in headless_device_context.h
#include "headless/headless_device_context.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A font of the headless context: only its description.
class HeadlessFont : public DeviceFont {
public:
    explicit HeadlessFont(const StyleFontSpec& spec) : m_spec(spec) {}
    const StyleFontSpec& Spec() const override { return m_spec; }

private:
    StyleFontSpec m_spec;
};

// A picture of the headless context: only its size; drawing records the copy.
class HeadlessBitmap : public DeviceBitmap {
public:
    HeadlessBitmap(int width, int height) : m_width(width), m_height(height) {}
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

private:
    int m_width;
    int m_height;
};

const StyleFontSpec kDefaultSpec{};

// The h of the fixed metrics: |height|, with 0 counting as 12.
int FixedH(const StyleFontSpec& spec) {
    const int h = std::abs(int(spec.height));
    return h == 0 ? 12 : h;
}

}  // namespace

// Documented in headless_device_context.h
HeadlessDeviceContext::HeadlessDeviceContext(const HeadlessOptions& options) : m_options(options) {}

// Documented in headless_device_context.h
HeadlessDeviceContext::~HeadlessDeviceContext() = default;

// Documented in headless_device_context.h
TextMetrics HeadlessDeviceContext::FixedMetrics(const StyleFontSpec& spec) {
    const int h = FixedH(spec);
    TextMetrics m;
    m.height = h + h / 4;
    m.ascent = h;
    m.descent = h / 4;
    m.aveCharWidth = std::max(1, h / 2);
    m.maxCharWidth = h;
    return m;
}

// Documented in headless_device_context.h
std::string HeadlessDeviceContext::Log() const {
    return DrawRecordsLog(m_records);
}

// Documented in headless_device_context.h
const StyleFontSpec& HeadlessDeviceContext::SelectedSpec() const {
    return m_selected ? m_selected->Spec() : kDefaultSpec;
}

// Documented in device_context.h
std::unique_ptr<DeviceFont> HeadlessDeviceContext::CreateFont(const StyleFontSpec& spec) {
    if (m_fontCreationFails) return nullptr;
    return std::make_unique<HeadlessFont>(spec);
}

// Documented in headless_device_context.h
bool HeadlessDeviceContext::HasFontFamily(std::string_view family) {
    static constexpr std::string_view kFaces[] = {"dejavu sans",     "dejavu serif",     "dejavu sans mono",
                                                  "liberation sans", "liberation serif", "liberation mono"};
    std::string lower(family);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    for (std::string_view face : kFaces)
        if (lower == face) return true;
    return false;
}

// Documented in device_context.h
DeviceFont* HeadlessDeviceContext::SelectFont(DeviceFont* font) {
    DeviceFont* before = m_selected;
    m_selected = font;
    return before;
}

// Documented in device_context.h
void HeadlessDeviceContext::TextOut(int x, int y, const char* text, int count) {
    if (!m_drawing || text == nullptr || count <= 0) return;
    const StyleFontSpec& spec = SelectedSpec();
    DrawRecord r;
    r.kind = DrawRecord::Kind::Text;
    r.x = x;
    r.y = y;
    r.text.assign(text, size_t(count));
    r.fontHeight = spec.height;
    r.face.assign(spec.faceName, strnlen(spec.faceName, sizeof spec.faceName));
    r.weight = spec.weight;
    r.italic = spec.italic;
    r.underline = spec.underline;
    r.colour = m_textColour;
    r.background = m_background;
    m_records.push_back(std::move(r));
}

// Documented in device_context.h
int HeadlessDeviceContext::GetTextExtent(const char* text, int count) {
    if (text == nullptr || count <= 0) return 0;
    // Held in 64 bits: a long run in a large font would overflow an int;
    // the width is capped at the largest int instead.
    const int64_t width = int64_t(count) * FixedMetrics(SelectedSpec()).aveCharWidth;
    return int(std::min<int64_t>(width, INT32_MAX));
}

// Documented in device_context.h
TextMetrics HeadlessDeviceContext::GetTextMetrics() {
    return FixedMetrics(SelectedSpec());
}

// Documented in device_context.h
void HeadlessDeviceContext::MoveTo(int x, int y) {
    m_currentX = x;
    m_currentY = y;
}

// Documented in device_context.h
void HeadlessDeviceContext::FillRect(int x, int y, int width, int height, ColorRef colour) {
    if (width <= 0 || height <= 0 || !m_drawing) return;
    DrawRecord r;
    r.kind = DrawRecord::Kind::Fill;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    r.colour = colour;
    m_records.push_back(std::move(r));
}

// Documented in device_context.h
void HeadlessDeviceContext::LineTo(int x, int y) {
    DrawRecord r;
    r.kind = DrawRecord::Kind::Line;
    r.x = m_currentX;
    r.y = m_currentY;
    r.x2 = x;
    r.y2 = y;
    r.pen = m_pen;
    if (m_drawing) m_records.push_back(std::move(r));
    m_currentX = x;
    m_currentY = y;
}

// Documented in device_context.h
int HeadlessDeviceContext::GetDeviceCaps(DeviceCap cap) {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return m_options.logPixelsX;
        case DeviceCap::LogPixelsY:
            return m_options.logPixelsY;
        case DeviceCap::HorzRes:
            return m_options.width;
        case DeviceCap::VertRes:
            return m_options.height;
    }
    return 0;
}

// Documented in device_context.h
uintptr_t HeadlessDeviceContext::AttributeHandle() const {
    return m_options.attributeHandle != 0 ? m_options.attributeHandle : reinterpret_cast<uintptr_t>(this);
}

// Documented in device_context.h
std::unique_ptr<DeviceBitmap> HeadlessDeviceContext::CreateBitmap(int width, int height,
                                                                  const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return nullptr;
    return std::make_unique<HeadlessBitmap>(width, height);
}

// Documented in device_context.h
void HeadlessDeviceContext::StretchBitmap(const DeviceBitmap& bitmap, int dstX, int dstY, int width,
                                          int height) {
    DrawBitmap(bitmap, 0, 0, dstX, dstY, width, height);
}

// Documented in device_context.h
void HeadlessDeviceContext::DrawBitmap(const DeviceBitmap& /*bitmap*/, int /*srcX*/, int /*srcY*/, int dstX,
                                       int dstY, int width, int height) {
    if (!m_drawing) return;
    DrawRecord r;
    r.kind = DrawRecord::Kind::Bitmap;
    r.x = dstX;
    r.y = dstY;
    r.width = width;
    r.height = height;
    m_records.push_back(std::move(r));
}
