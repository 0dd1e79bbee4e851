// Drawing through the Qt layer without a window, for pellix-tool and the
// tests: an offscreen image with a Qt device context painting onto it, and
// the Qt run-time those need. No Qt type appears here, so core-side callers
// (pellix-tool's commands) include it without Qt.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/device_context.h"

// Makes sure a Qt application object exists, so fonts and images can be
// used. When there is none, one is made (a widgets application, kept to the
// end of the process) on the "offscreen" platform unless QT_QPA_PLATFORM
// names another. Does nothing when the program already has one.
void EnsureQtApplication();

// A width x height image (at least 1 x 1), filled with background, with a
// Qt device context painting onto it.
class OffscreenCanvas {
public:
    OffscreenCanvas(int width, int height, ColorRef background);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    int Width() const;
    int Height() const;

    // The context that draws onto the image; valid until Finish.
    DeviceContext& Context();

    // Ends painting; Context() must not be used afterwards. SavePng and Pixel
    // call it themselves.
    void Finish();

    // Writes the image as a PNG file. Returns false when the file cannot be written.
    bool SavePng(const std::string& path);

    // The pixel at (x, y) as 0xAARRGGBB; 0 outside the image.
    uint32_t Pixel(int x, int y);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
