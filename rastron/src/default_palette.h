// DefaultGifPalette: the colours of a GIF without a global colour table.
#pragma once

#include <cstdint>

namespace rastron {

struct GifColour {
    uint8_t red, green, blue;
};

// Sixteen colours; palette entry i takes entry (i mod 16).
extern const GifColour DefaultGifPalette[16];

}  // namespace rastron
