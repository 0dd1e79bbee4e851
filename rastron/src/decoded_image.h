// DecodedImage: what the GIF decoder hands to the BMP writer, and the palette
// reduction that both share.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rastron {

// The GIF palette reduced to its distinct colours: map[i] is the BMP palette
// index of GIF index i (the first index with the same colour decides), and
// the distinct colours are listed by BMP index. Indexes at or above the
// colour count map to 0.
struct PaletteReduction {
    uint8_t map[256];
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    uint32_t count;  // u, the number of distinct colours (1 to 256)
};

// Bytes in front of the pixels inside the pixel block: the LZW decoder keeps
// the value of every literal code there, so that a literal is copied exactly
// like any other string. 4096 covers the largest code space.
constexpr size_t kPixelBlockLead = 4096;
// Bytes after the pixels: strings are copied in 16-byte pieces that may run
// up to 15 bytes past the last pixel.
constexpr size_t kPixelBlockTail = 64;

struct DecodedImage {
    // The pixel block (std::malloc, owned by whoever holds the image; null
    // until a picture is decoded) and the first pixel inside it.
    uint8_t* block = nullptr;
    uint8_t* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    // Colour of each GIF palette index.
    uint8_t red[256] = {};
    uint8_t green[256] = {};
    uint8_t blue[256] = {};
    uint16_t colourCount = 0;  // a power of two from 2 to 256
    // Interlaced pictures keep their rows in the order the file sends them
    // (the four passes one after the other); RowPixels() finds a row.
    bool interlaced = false;
    // The pixels already hold reduced (BMP palette) indexes: the decoder maps
    // each literal once instead of every pixel afterwards.
    PaletteReduction reduction = {};

    // The width pixels of picture row y (0 = top).
    const uint8_t* RowPixels(uint32_t y) const;
};

// Where picture row y of an interlaced picture of the given height lies in the
// order of the data: pass 0 holds rows 0, 8, 16..., pass 1 rows 4, 12...,
// pass 2 rows 2, 6..., pass 3 the odd rows. A pass whose first row lies at or
// past the height has no rows.
uint32_t InterlacedRowIndex(uint32_t y, uint32_t height);

}  // namespace rastron
