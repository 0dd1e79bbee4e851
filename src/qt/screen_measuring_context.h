// ScreenMeasuringContext: the context of `pellix-tool layout --metrics
// screen`: it measures with the Qt layer's real fonts (the tables of
// qt_font.h, so the numbers are those the viewer lays out with) and records
// what it is asked to draw exactly as the headless context does. No Qt type
// appears here.
#pragma once

#include <memory>

#include "headless/headless_device_context.h"

class ScreenMeasuringContext : public HeadlessDeviceContext {
public:
    // Starts the Qt application when there is none (EnsureQtApplication).
    // Pixels per inch are the screen's, unless options give other values than
    // the defaults.
    explicit ScreenMeasuringContext(const HeadlessOptions& options = {});
    ~ScreenMeasuringContext() override;

    std::unique_ptr<DeviceFont> CreateFont(const StyleFontSpec& spec) override;
    int GetTextExtent(const char* text, int count) override;
    TextMetrics GetTextMetrics() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
