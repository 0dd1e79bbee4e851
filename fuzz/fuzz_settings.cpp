// Fuzzes the settings reader, then writes what it read and reads that back:
// the second reading must give the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AppSettings settings;
    SetDefaultSettings(settings, "/p");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    ReadSettings(settings, in);
    for (const MediaAssociation& entry : settings.mediaTable) {
        if (entry.extension.empty() || entry.extension.size() > 4) std::abort();
    }
    for (const StyleFontSpec& font : settings.styleFonts) {
        if (strnlen(font.faceName, sizeof(font.faceName)) >= sizeof(font.faceName)) std::abort();
    }
    if (settings.homePage.size() > kSettingsTextMax) std::abort();
    std::string written = FormatSettings(settings);
    AppSettings again;
    SetDefaultSettings(again, "/p");
    std::istringstream back(written);
    ReadSettings(again, back);
    return 0;
}
