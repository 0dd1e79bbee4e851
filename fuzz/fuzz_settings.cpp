// Fuzzes the settings reader and the exit rewrite: reads the input, writes
// what it read back into the input (MergeSettings, as the exit does with the
// file as it stands) and from nothing (FormatSettings), and reads both again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/settings.h"

namespace {

void CheckRecord(const AppSettings& settings) {
    for (const MediaAssociation& entry : settings.mediaTable) {
        if (entry.extension.empty() || entry.extension.size() > 4) std::abort();
    }
    for (const StyleFontSpec& font : settings.styleFonts) {
        if (strnlen(font.faceName, sizeof(font.faceName)) >= sizeof(font.faceName)) std::abort();
    }
    if (settings.homePage.size() > kSettingsTextMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    AppSettings settings;
    SetDefaultSettings(settings, "/p");
    ReadSettingsText(settings, input);
    CheckRecord(settings);

    // The rewrite reads again without fault.
    const std::string merged = MergeSettings(settings, input);
    AppSettings again;
    SetDefaultSettings(again, "/p");
    ReadSettingsText(again, merged);
    CheckRecord(again);

    // From nothing, the written faces and sizes read back as they were.
    const std::string written = FormatSettings(settings);
    if (MergeSettings(settings, {}) != written) std::abort();
    AppSettings back;
    SetDefaultSettings(back, "/p");
    ReadSettingsText(back, written);
    for (int style = 0; style < kTextStyleCount; ++style) {
        if (std::strcmp(back.styleFonts[style].faceName, settings.styleFonts[style].faceName) != 0)
            std::abort();
        if (back.stylePointSize[style] != settings.stylePointSize[style]) std::abort();
    }
    return 0;
}
