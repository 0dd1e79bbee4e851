// A device context for the picture tests: keeps the pixels of every bitmap it
// makes and records every blit.
#pragma once

#include <vector>

#include "headless/headless_device_context.h"
#include "platform/device_context.h"

namespace image_test {

class RecordedBitmap : public DeviceBitmap {
public:
    RecordedBitmap(int w, int h, const uint32_t* p) : m_width(w), m_height(h), pixels(p, p + size_t(w) * h) {}
    int Width() const override { return m_width; }
    int Height() const override { return m_height; }

private:
    int m_width, m_height;

public:
    std::vector<uint32_t> pixels;
};

struct Blit {
    const DeviceBitmap* bitmap;
    int srcX, srcY, dstX, dstY, width, height;
};

// The headless context with the picture calls kept in full.
class RecordingDc : public HeadlessDeviceContext {
public:
    std::unique_ptr<DeviceBitmap> CreateBitmap(int width, int height, const uint32_t* pixels) override {
        auto bitmap = std::make_unique<RecordedBitmap>(width, height, pixels);
        made.push_back(bitmap.get());
        lastPixels = bitmap->pixels;
        lastWidth = width;
        lastHeight = height;
        return bitmap;
    }
    void DrawBitmap(const DeviceBitmap& bitmap, int srcX, int srcY, int dstX, int dstY, int width,
                    int height) override {
        blits.push_back({&bitmap, srcX, srcY, dstX, dstY, width, height});
    }

    std::vector<const DeviceBitmap*> made;
    std::vector<Blit> blits;
    std::vector<uint32_t> lastPixels;
    int lastWidth = 0, lastHeight = 0;
};

}  // namespace image_test
