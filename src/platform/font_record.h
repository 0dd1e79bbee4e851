// StyleFontSpec: a font description, the program's own record of a font
// (height, width, weight, the style flags and the face name), in fixed-size
// fields so that it copies and compares as plain data. The device context
// makes fonts from it; the settings file reads and writes its face, size,
// weight and style flags.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

struct StyleFontSpec {
    int16_t height = 0;  // < 0: character height in pixels; > 0: point size before the view converts it
    int16_t width = 0;
    int16_t escapement = 0;
    int16_t orientation = 0;
    int16_t weight = 0;  // 400 normal, 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};  // NUL-terminated, at most 31 characters

    // Byte for byte: the same answer as comparing field by field (the record
    // has no padding, and the whole face buffer counts either way), without
    // a loop over the face name's 32 bytes. The layout compares the font of
    // every styled text run with the fonts it has made.
    friend bool operator==(const StyleFontSpec& a, const StyleFontSpec& b) {
        return std::memcmp(&a, &b, sizeof(StyleFontSpec)) == 0;
    }
};
static_assert(std::has_unique_object_representations_v<StyleFontSpec>, "compared byte for byte");
