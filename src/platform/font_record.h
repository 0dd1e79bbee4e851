// StyleFontSpec: a font description, the program's own record of a font
// (height, width, weight, the style flags and the face name), in fixed-size
// fields so that it copies and compares as plain data. The device context
// makes fonts from it; the settings file reads and writes its face, size,
// weight and style flags.
#pragma once

#include <cstdint>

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

    friend bool operator==(const StyleFontSpec&, const StyleFontSpec&) = default;
};
