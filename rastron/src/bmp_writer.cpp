// Documented in bmp_writer.h
#include "bmp_writer.h"

#include <cstdlib>
#include <cstring>

#include "rastron/detail/bmp_layout.h"

namespace rastron {

using namespace detail;

// Picks the smallest of 1, 4 or 8 bits that can index the distinct colours, allocates headers,
// palette, rows and spare bytes as one block, then fills it front to back. The pixels must already
// be reduced palette indexes, since the row packers copy or pack them without any mapping.
void* WriteBmpImage(const DecodedImage& image) {
    const PaletteReduction& r = image.reduction;
    // With 17 colours this gives 8 bits, so 256 palette entries, and the rows start at 54 + 1024 =
    // 1078.
    uint32_t bits = r.count <= 2 ? 1 : r.count <= 16 ? 4 : 8;
    uint32_t entries = 1u << bits;
    uint32_t rowBytes = BmpRowBytes(bits, image.width);
    size_t pixelOffset = kBmpHeadersSize + 4 * entries;
    size_t fileSize = pixelOffset + size_t(rowBytes) * image.height;
    uint8_t* out = static_cast<uint8_t*>(std::malloc(fileSize + kBmpBlockSpare));
    if (!out) return nullptr;

    WriteBmpHeaders(out, image.width, image.height, bits, r.count);
    uint8_t* palette = out + kBmpHeadersSize;
    // malloc leaves the block unset; this zeroes each entry's fourth byte and the entries past the
    // last colour.
    std::memset(palette, 0, 4 * entries);
    for (uint32_t i = 0; i < r.count && i < entries; ++i) {
        palette[4 * i] = r.blue[i];
        palette[4 * i + 1] = r.green[i];
        palette[4 * i + 2] = r.red[i];
    }
    // Rows go from the bottom row of the picture up to the top row.
    uint8_t* row = out + pixelOffset;
    for (uint32_t y = image.height; y-- > 0; row += rowBytes) {
        const uint8_t* src = image.RowPixels(y);
        if (bits == 8) {
            PackRow8(src, image.width, row, rowBytes);
        } else if (bits == 4) {
            PackRow4(src, image.width, row, rowBytes);
        } else {
            PackRow1(src, image.width, row, rowBytes);
        }
    }
    std::memset(out + fileSize, 0, kBmpBlockSpare);
    return out;
}

}  // namespace rastron
