// Documented in screen_measuring_context.h
#include "qt/screen_measuring_context.h"

#include <QGuiApplication>
#include <QScreen>

#include "qt/offscreen.h"
#include "qt/qt_font.h"

namespace {

// Runs while the base class is being initialized, so the Qt application exists before a screen or
// font is asked for. A resolution equal to the default takes the screen's value, cut to a whole
// number (96.5 gives 96); without a primary screen the options stay as they are.
HeadlessOptions WithScreenResolution(HeadlessOptions options) {
    EnsureQtApplication();
    const HeadlessOptions defaults;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (options.logPixelsX == defaults.logPixelsX)
            options.logPixelsX = int(screen->logicalDotsPerInchX());
        if (options.logPixelsY == defaults.logPixelsY)
            options.logPixelsY = int(screen->logicalDotsPerInchY());
    }
    return options;
}

}  // namespace

struct ScreenMeasuringContext::Impl {
    // Measures text while no font is selected. Impl is built after the base class, hence after
    // EnsureQtApplication.
    QtDeviceFont defaultFont{StyleFontSpec{}, nullptr};
};

// Documented in screen_measuring_context.h
ScreenMeasuringContext::ScreenMeasuringContext(const HeadlessOptions& options)
    : HeadlessDeviceContext(WithScreenResolution(options)), m_impl(std::make_unique<Impl>()) {}

// Documented in screen_measuring_context.h
ScreenMeasuringContext::~ScreenMeasuringContext() = default;

// Documented in device_context.h
std::unique_ptr<DeviceFont> ScreenMeasuringContext::CreateFont(const StyleFontSpec& spec) {
    // Only whether the base makes a font matters: its font is dropped at once and the caller gets
    // a Qt font.
    if (HeadlessDeviceContext::CreateFont(spec) == nullptr) return nullptr;  // made to fail
    return std::make_unique<QtDeviceFont>(spec, nullptr);
}

// Documented in device_context.h
int ScreenMeasuringContext::GetTextExtent(const char* text, int count) {
    // Fonts given to this context were made by it (device_context.h).
    const auto* font = static_cast<const QtDeviceFont*>(SelectedFont());
    return (font ? *font : m_impl->defaultFont).Measure(text, count, Encoding());
}

// Documented in device_context.h
TextMetrics ScreenMeasuringContext::GetTextMetrics() {
    // The same choice of font as in GetTextExtent, so that widths and heights agree.
    const auto* font = static_cast<const QtDeviceFont*>(SelectedFont());
    return (font ? *font : m_impl->defaultFont).Metrics();
}
