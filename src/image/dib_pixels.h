// Turns a packed DIB (information header, colour table, pixel rows) into
// 32-bit pixels for the device context.
//
// Reads the 12-byte core header and headers of 40 bytes and more (52, 56,
// 108, 124: their colour masks are used), 1, 4, 8, 16, 24 and 32 bits per
// pixel, RLE8, RLE4 and bit fields, rows bottom-up or (negative height)
// top-down. Every read is checked against the DIB's size: pixels whose bytes
// the DIB does not hold stay 0 (transparent), pixels that RLE runs skip take
// colour 0 (those a delta steps over are transparent), and pixel indexes
// past the colour table are black.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "image/picture_header.h"

// The largest picture drawn, in pixels: the draw limit of picture_header.h
// (64 Mpx, 256 MB of 32-bit pixels). A DIB that claims more draws nothing.
constexpr uint64_t kMaxDibPixels = kPictureMaxPixels;

struct DibPixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;  // 0xAARRGGBB, rows top-down
};

// dib, size: the packed DIB. pixelOffset: where the file header says the
// pixel rows start, counted from the DIB's first byte; used when it lies at
// or after the colour table and inside the DIB, else the rows follow the
// table. nullopt for a header, bit count or compression it does not read,
// and when memory for the pixels runs out (it never throws).
std::optional<DibPixels> DecodeDibPixels(const uint8_t* dib, size_t size, int64_t pixelOffset);
