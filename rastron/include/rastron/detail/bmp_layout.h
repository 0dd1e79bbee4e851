// The BMP file image that librastron writes: header fields and pixel-row
// packing at 1, 4 and 8 bits per pixel.
//
// Header-only so that the benchmark can assemble a BMP from another decoder's
// output with exactly the same code. The layout (all numbers little-endian,
// P = 2^bits palette entries, R = bytes per row):
//
//   +0  "BM"            +2  file size = 54 + 4P + R*height   +6  0
//   +10 54 + 4P (offset of the pixel rows)
//   +14 40 (information header size)   +18 width   +22 height (positive:
//       rows stored bottom-up)         +26 planes 1   +28 bits (1, 4 or 8)
//   +30 0 (no compression)   +34 R*height   +38, +42 2925 pixels per metre
//   +46, +50 colours used = important colours = u (distinct colours)
//   +54 P palette entries (blue, green, red, 0), then the rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rastron::detail {

constexpr uint32_t kBmpHeadersSize = 54;       // file header 14 + information header 40
constexpr uint32_t kBmpPixelsPerMetre = 2925;  // about 74 dots per inch

// Bytes per pixel row: whole 4-byte groups.
constexpr uint32_t BmpRowBytes(uint32_t bits, uint32_t width) {
    return ((bits * width + 31) / 32) * 4;
}

inline void PutU16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Writes the 54 bytes of file and information header at out.
inline void WriteBmpHeaders(uint8_t* out, uint32_t width, uint32_t height, uint32_t bits,
                            uint32_t coloursUsed) {
    uint32_t paletteBytes = 4u << bits;
    uint32_t rowBytes = BmpRowBytes(bits, width);
    uint32_t imageBytes = rowBytes * height;
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, kBmpHeadersSize + paletteBytes + imageBytes);
    PutU32(out + 6, 0);
    PutU32(out + 10, kBmpHeadersSize + paletteBytes);
    PutU32(out + 14, 40);
    PutU32(out + 18, width);
    PutU32(out + 22, height);
    PutU16(out + 26, 1);
    PutU16(out + 28, bits);
    PutU32(out + 30, 0);
    PutU32(out + 34, imageBytes);
    PutU32(out + 38, kBmpPixelsPerMetre);
    PutU32(out + 42, kBmpPixelsPerMetre);
    PutU32(out + 46, coloursUsed);
    PutU32(out + 50, coloursUsed);
}

// The row packers take width BMP palette indexes (below 2^bits) and write
// exactly rowBytes bytes; columns past the width are 0. They never read past
// src[width - 1].

inline void PackRow8(const uint8_t* src, uint32_t width, uint8_t* dst, uint32_t rowBytes) {
    std::memcpy(dst, src, width);
    std::memset(dst + width, 0, rowBytes - width);
}

// Two pixels per byte, the left one in the high four bits.
inline void PackRow4(const uint8_t* src, uint32_t width, uint8_t* dst, uint32_t rowBytes) {
    uint32_t x = 0;
    uint8_t* out = dst;
#if defined(__SSE2__)
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (; x + 32 <= width; x += 32, out += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 16));
        __m128i pa = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(a, lowBytes), 4), _mm_srli_epi16(a, 8));
        __m128i pb = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b, lowBytes), 4), _mm_srli_epi16(b, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pa, pb));
    }
#endif
    for (; x + 8 <= width; x += 8, out += 4) {
        uint64_t v;
        std::memcpy(&v, src + x, 8);  // pixel x in the low byte (little-endian)
        const uint64_t m = 0x00FF00FF00FF00FFull;
        uint64_t t = ((v & m) << 4) | ((v >> 8) & m);  // one packed byte per 16-bit lane
        uint64_t u = t | (t >> 8);
        uint32_t r = uint32_t((u & 0xFFFF) | ((u >> 16) & 0xFFFF0000u));
        std::memcpy(out, &r, 4);
    }
    for (; x < width; x += 2) {
        uint8_t hi = src[x];
        uint8_t lo = x + 1 < width ? src[x + 1] : 0;
        *out++ = uint8_t((hi << 4) | (lo & 0x0F));
    }
    std::memset(out, 0, size_t(dst + rowBytes - out));
}

// Eight pixels per byte, the leftmost in the most significant bit; each bit
// is the pixel's value AND 1.
inline void PackRow1(const uint8_t* src, uint32_t width, uint8_t* dst, uint32_t rowBytes) {
    uint32_t x = 0;
    uint8_t* out = dst;
    for (; x + 8 <= width; x += 8) {
        uint64_t v;
        std::memcpy(&v, src + x, 8);
        v &= 0x0101010101010101ull;
        // Gathers the low bit of byte k into bit 7 - k of the top byte.
        *out++ = uint8_t((v * 0x8040201008040201ull) >> 56);
    }
    if (x < width) {
        uint8_t b = 0;
        for (uint32_t k = 0; x + k < width; ++k) b = uint8_t(b | ((src[x + k] & 1) << (7 - k)));
        *out++ = b;
    }
    std::memset(out, 0, size_t(dst + rowBytes - out));
}

}  // namespace rastron::detail
