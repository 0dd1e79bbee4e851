// Writes BMP files of every layout the picture class reads, for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace image_test {

using Bytes = std::vector<uint8_t>;

enum class Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

struct BmpSpec {
    uint32_t headerSize = 40;  // 12, 40, 108 or 124
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 8;
    Compression compression = Compression::Rgb;
    uint32_t masks[4] = {};         // for bit fields
    std::vector<uint32_t> colours;  // 0xRRGGBB table entries
    Bytes pixelData;                // rows (or the RLE stream) as stored
};

Bytes BuildBmp(const BmpSpec& spec);

// Stored rows from per-pixel values (indexes, or 0xRRGGBB / raw values for
// 16, 24 and 32 bits), bottom-up unless topDown; rows padded to 4 bytes.
Bytes PackRows(const std::vector<uint32_t>& values, int width, int height, int bits, bool topDown);

}  // namespace image_test
