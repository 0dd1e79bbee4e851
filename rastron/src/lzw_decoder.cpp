// Documented in lzw_decoder.h
#include "lzw_decoder.h"

#include <cstring>

#include "decoded_image.h"

namespace rastron {

namespace {

constexpr uint32_t kMaxCodes = 4096;  // 12-bit codes
constexpr unsigned kMaxCodeSize = 12;

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;  // little-endian host: the first byte is the low byte
}

inline void Copy16(uint8_t* dst, const uint8_t* src) {
    uint8_t tmp[16];
    std::memcpy(tmp, src, 16);
    std::memcpy(dst, tmp, 16);
}

// Copies a string of length n >= 1 in 16-byte pieces. The source string ends
// at or before dst, so every byte of it is read before any piece could
// overwrite it; bytes copied past n are overwritten by later strings.
inline void CopyString(uint8_t* dst, const uint8_t* src, uint32_t n) {
    Copy16(dst, src);
    for (uint32_t i = 16; i < n; i += 16) Copy16(dst + i, src + i);
}

// Codes are packed least significant bit first. The buffer holds 56 to 63
// bits after each refill, enough for one code of up to 12 bits.
struct CodeReader {
    const uint8_t* data;
    const uint8_t* p;
    const uint8_t* end;
    size_t dataBits;
    uint64_t bits = 0;
    unsigned count = 0;

    // Reads one code of size bits; false when the data holds no further code.
    inline bool Read(unsigned size, uint32_t mask, uint32_t& code) {
        bits |= Load64(p) << count;
        p += (63 - count) >> 3;
        count |= 56;
        if (__builtin_expect(p > end, 0)) {
            size_t consumed = size_t(p - data) * 8 - count;
            if (consumed >= dataBits) return false;
        }
        code = uint32_t(bits) & mask;
        bits >>= size;
        count -= size;
        return true;
    }
};

}  // namespace

size_t DecodeLzw(const uint8_t* data, size_t dataSize, unsigned minCodeSize, uint32_t colourMask,
                 uint8_t* block, size_t total) {
    if (minCodeSize > kMaxCodeSize - 1 || total == 0) return 0;
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t endCode = clear + 1;
    const uint32_t firstFree = clear + 2;
    const unsigned initialSize = minCodeSize + 1;

    // Entry = position of its string in block (low 32 bits) and its length
    // (high 32 bits). Positions fit: 4096 + 32767 * 32767 < 2^32.
    uint64_t entries[kMaxCodes];
    for (uint32_t c = 0; c < clear; ++c) entries[c] = uint64_t(c) | (uint64_t(1) << 32);

    CodeReader in{data, data, data + dataSize, dataSize * 8};
    unsigned codeSize = initialSize;
    uint32_t codeMask = (1u << codeSize) - 1;
    uint32_t nextFree = firstFree;
    const size_t start = kPixelBlockLead;
    const size_t stop = kPixelBlockLead + total;
    size_t cur = start;
    uint32_t prevPos = 0, prevLen = 0;
    uint32_t code;

    // Takes the first code of a string run (after a clear or at the start):
    // repeated clears reset again, an end code ends the data.
    auto startRun = [&]() -> bool {
        codeSize = initialSize;
        codeMask = (1u << codeSize) - 1;
        nextFree = firstFree;
        do {
            if (!in.Read(codeSize, codeMask, code)) return false;
        } while (code == clear);
        if (code == endCode) return false;
        block[cur] = block[code & colourMask];
        prevPos = uint32_t(cur);
        prevLen = 1;
        ++cur;
        return true;
    };

    // A stream should open with a clear code; one that does not starts as if
    // it had.
    if (!in.Read(codeSize, codeMask, code) || code == endCode) return 0;
    bool running = true;
    if (code == clear) {
        running = startRun();
    } else {
        block[cur] = block[code & colourMask];
        prevPos = uint32_t(cur);
        prevLen = 1;
        ++cur;
    }
    {
        while (running && cur < stop) {
            if (!in.Read(codeSize, codeMask, code)) break;
            uint32_t pos, len;
            if (__builtin_expect(code - clear < 2u, 0)) {
                if (code == endCode) break;
                running = startRun();
                continue;
            }
            if (__builtin_expect(code < nextFree, 1)) {
                uint64_t e = entries[code];
                pos = uint32_t(e);
                len = uint32_t(e >> 32);
                if (__builtin_expect(len > stop - cur, 0)) len = uint32_t(stop - cur);
                CopyString(block + cur, block + pos, len);
            } else {
                // The previous string followed by its own first pixel.
                pos = prevPos;
                len = prevLen + 1;
                if (__builtin_expect(len > stop - cur, 0)) len = uint32_t(stop - cur);
                CopyString(block + cur, block + pos, prevLen < len ? prevLen : len);
                if (prevLen < len) block[cur + prevLen] = block[pos];
            }
            if (nextFree < kMaxCodes) {
                // The new entry is the previous string plus the first pixel
                // just written, which follows it directly in the block.
                entries[nextFree] = uint64_t(prevPos) | (uint64_t(prevLen + 1) << 32);
                ++nextFree;
                if (nextFree > codeMask && codeSize < kMaxCodeSize) {
                    ++codeSize;
                    codeMask = (1u << codeSize) - 1;
                }
            }
            prevPos = uint32_t(cur);
            prevLen = len;
            cur += len;
        }
    }
    return cur - start;
}

}  // namespace rastron
