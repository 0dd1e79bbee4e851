// Documented in dib_pixels.h
#include "image/dib_pixels.h"

#include <algorithm>
#include <bit>
#include <new>

#include "rastron/detail/byte_reader.h"

namespace {

using rastron::detail::ByteReader;

// The first field of a header is its own size, and it alone selects the layout: 12 means 16-bit
// sides and 3-byte colour entries, 40 or more means 32-bit sides and 4-byte entries.
enum : uint32_t {
    kCoreHeaderSize = 12,
    kInfoHeaderSize = 40,
    kV2HeaderSize = 52,  // 40 plus red, green and blue masks
    kV3HeaderSize = 56,  // plus the alpha mask
};
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// One colour channel given by a bit mask, scaled to 8 bits.
struct Channel {
    uint32_t mask = 0;
    // Distance of the mask's lowest set bit from bit 0, and below it the largest value the channel
    // can hold. The mask 0x03E0 gives shift 5 and max 31.
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m) {
        if (m) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    uint32_t Get(uint32_t pixel) const {
        // A channel without a mask reads as 0. For alpha that would mean transparent, so Decode
        // tests the alpha mask itself and uses 255 instead.
        if (!mask) return 0;
        // Widened by shifting, as GDI does (5 bits 0x1F give 0xF8).
        uint32_t v = (pixel & mask) >> shift;
        // The width comes from the mask, not from the pixel, so all values of a channel are scaled
        // alike. A 10-bit channel loses its low 2 bits, a 5-bit one moves up by 3.
        int bits = std::bit_width(max);
        return bits >= 8 ? v >> (bits - 8) : v << (8 - bits);
    }
};

struct Header {
    uint32_t size = 0;
    int32_t width = 0;
    int32_t height = 0;  // rows, always positive here
    bool topDown = false;
    uint32_t bits = 0;
    uint32_t compression = kRgb;
    // 0 stands for a full table of 2^bits entries; it stays 0 for a core header, which has no such
    // field.
    uint32_t coloursUsed = 0;
    // The alpha mask stays 0 unless the header has 56 bytes or more, and a zero alpha mask makes
    // the pixels opaque.
    uint32_t masks[4] = {};  // red, green, blue, alpha
    bool haveMasks = false;
};

// Fields are read strictly in stored order, since each read moves the reader on. Sides, bit count
// and compression are only collected here; Decode judges whether they can be drawn.
std::optional<Header> ReadHeader(ByteReader& in) {
    Header h;
    auto size = in.U32();
    if (!size) return std::nullopt;
    h.size = *size;
    if (h.size == kCoreHeaderSize) {
        auto w = in.U16(), ht = in.U16(), planes = in.U16(), bits = in.U16();
        if (!w || !ht || !planes || !bits) return std::nullopt;
        h.width = *w;
        h.height = *ht;
        h.bits = *bits;
        return h;
    }
    // Sizes from 13 to 39 match neither layout and are refused, as are those below 12.
    if (h.size < kInfoHeaderSize) return std::nullopt;
    auto w = in.U32(), ht = in.U32();
    auto planes = in.U16(), bits = in.U16();
    auto compression = in.U32();
    if (!w || !ht || !planes || !bits || !compression) return std::nullopt;
    if (!in.Skip(12)) return std::nullopt;  // image size, resolutions
    auto used = in.U32();
    if (!used || !in.Skip(4)) return std::nullopt;  // important colours
    int32_t height = int32_t(*ht);
    // This value has no positive counterpart in 32 bits, so negating it below would overflow.
    if (height == INT32_MIN) return std::nullopt;
    h.width = int32_t(*w);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.bits = *bits;
    h.compression = *compression;
    h.coloursUsed = *used;
    if (h.compression == kBitFields) {
        // The masks are inside a longer header, or follow a 40-byte one.
        int count = h.size >= kV3HeaderSize ? 4 : 3;
        // The reader stands at byte 40 here, so the masks are taken from bytes 40, 44 and 48, and
        // alpha from 52, whether they belong to the header or follow it.
        for (int i = 0; i < count; ++i) {
            auto m = in.U32();
            if (!m) return std::nullopt;
            h.masks[i] = *m;
        }
        h.haveMasks = true;
    }
    return h;
}

class PixelSink {
public:
    PixelSink(DibPixels& out, bool topDown) : m_out(out), m_topDown(topDown) {}
    int64_t Width() const { return m_out.width; }
    // Row index in file order (0 = first row stored).
    void Put(int64_t x, int64_t fileRow, uint32_t argb) {
        // DecodeRle relies on this check: its runs may go past the right edge, and the surplus
        // pixels are dropped here without wrapping to the next row.
        if (x < 0 || x >= m_out.width || fileRow < 0 || fileRow >= m_out.height) return;
        // In a bottom-up picture of 10 rows, file row 0 lands in output row 9.
        int64_t y = m_topDown ? fileRow : m_out.height - 1 - fileRow;
        m_out.argb[size_t(y) * size_t(m_out.width) + size_t(x)] = argb;
    }

private:
    DibPixels& m_out;
    bool m_topDown;
};

// Works through two-byte codes until the rows are full, an end code comes or the data runs out;
// what was drawn by then is kept. Only an end of line or a move changes the row, so a run never
// does.
void DecodeRle(const uint8_t* data, size_t size, bool four, const std::vector<uint32_t>& table,
               PixelSink& sink, int height) {
    auto colour = [&](uint32_t index) { return index < table.size() ? table[index] : kOpaqueBlack; };
    ByteReader in(data, size);
    int64_t x = 0, row = 0;
    while (row < height) {
        auto count = in.U8();
        auto value = in.U8();
        if (!count || !value) return;
        if (*count > 0) {
            for (int k = 0; k < *count; ++k, ++x) {
                // In RLE4 the two halves of the byte alternate, high half first: count 3 with
                // value 0x12 gives 1, 2, 1.
                uint32_t index = four ? ((k & 1) ? (*value & 15) : (*value >> 4)) : *value;
                sink.Put(x, row, colour(index));
            }
        } else if (*value == 0) {  // end of line
            x = 0;
            ++row;
        } else if (*value == 1) {  // end of bitmap
            return;
        } else if (*value == 2) {  // move right and up
            auto dx = in.U8(), dy = in.U8();
            if (!dx || !dy) return;
            // The pixels stepped over are left out of the picture
            // (transparent), as Qt's reader has them.
            int64_t toX = x + *dx, toRow = row + *dy;
            // Clears the rest of each row left behind, then the target row up to toX. With width
            // 10, a move of (2, 1) from x 4 in row 1 clears 4 to 9 there and 0 to 5 in row 2, and
            // drawing goes on at x 6. The target must be worked out beforehand, because x is reset
            // here.
            for (; row < toRow && row < height; ++row, x = 0)
                for (; x < sink.Width(); ++x) sink.Put(x, row, 0);
            for (; x < toX; ++x) sink.Put(x, row, 0);
        } else {  // a run of literal pixels, padded to a 16-bit boundary
            uint32_t n = *value;
            // Five RLE4 pixels take 3 bytes, and the odd count means one padding byte is skipped
            // after them.
            size_t bytes = four ? (n + 1) / 2 : n;
            const uint8_t* lit = in.Bytes(bytes);
            if (!lit) return;
            for (uint32_t k = 0; k < n; ++k, ++x) {
                uint32_t index = four ? ((k & 1) ? (lit[k / 2] & 15) : (lit[k / 2] >> 4)) : lit[k];
                sink.Put(x, row, colour(index));
            }
            if (bytes & 1) in.Skip(1);
        }
    }
}

// Checks the header first, so that nothing large is allocated for a refused picture, then builds
// the colour table, finds the rows and decodes them by runs or by fixed-length rows. After the
// header is accepted, short data no longer fails the picture.
std::optional<DibPixels> Decode(const uint8_t* dib, size_t size, int64_t pixelOffset) {
    ByteReader in(dib, size);
    auto header = ReadHeader(in);
    if (!header) return std::nullopt;
    const Header& h = *header;
    if (h.width <= 0 || h.height <= 0) return std::nullopt;
    // Both sides are known to be positive here, and the 64-bit product of two 31-bit numbers
    // cannot overflow.
    if (uint64_t(h.width) * uint64_t(h.height) > kMaxDibPixels) return std::nullopt;
    bool okBits = h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    if (!okBits) return std::nullopt;
    switch (h.compression) {
        case kRgb:
            break;
        case kRle8:
            if (h.bits != 8 || h.topDown) return std::nullopt;
            break;
        case kRle4:
            if (h.bits != 4 || h.topDown) return std::nullopt;
            break;
        case kBitFields:
            if (h.bits != 16 && h.bits != 32) return std::nullopt;
            break;
        default:
            return std::nullopt;
    }

    // The colour table follows the header (and a 40-byte header's masks).
    size_t tableStart = h.size == kCoreHeaderSize                  ? kCoreHeaderSize
                        : h.size == kInfoHeaderSize && h.haveMasks ? kInfoHeaderSize + 12
                                                                   : h.size;
    size_t entrySize = h.size == kCoreHeaderSize ? 3 : 4;
    std::vector<uint32_t> table;
    if (h.bits <= 8) {
        uint32_t entries = 1u << h.bits;
        // The header can only shorten the table; a claim above 2^bits is ignored.
        if (h.coloursUsed > 0 && h.coloursUsed < entries) entries = h.coloursUsed;
        for (uint32_t i = 0; i < entries; ++i) {
            size_t at = tableStart + i * entrySize;
            if (at + entrySize > size) break;  // a cut table: the rest is black
            table.push_back(kOpaqueBlack | (uint32_t(dib[at + 2]) << 16) | (uint32_t(dib[at + 1]) << 8) |
                            dib[at]);
        }
        while (table.size() < entries) table.push_back(kOpaqueBlack);
    }
    // Uses the claimed table length, even where entries were cut off. Above 8 bits the table is
    // empty and this is tableStart.
    size_t tableEnd = tableStart + table.size() * entrySize;
    // A 40-byte header with 256 colours ends its table at 1064, so an offset of 54 is rejected and
    // the rows are taken from 1064. Testing the lower bound first also keeps a negative offset
    // from reaching the unsigned cast.
    size_t rows =
        pixelOffset >= int64_t(tableEnd) && uint64_t(pixelOffset) <= size ? size_t(pixelOffset) : tableEnd;

    DibPixels out;
    out.width = h.width;
    out.height = h.height;
    out.argb.assign(size_t(h.width) * size_t(h.height), 0);
    PixelSink sink(out, h.topDown);
    // With no pixel bytes the result is a fully transparent picture, not a failure; this holds for
    // RLE too, as colour 0 is filled in only later.
    if (rows >= size) return out;
    const uint8_t* data = dib + rows;
    size_t dataSize = size - rows;

    if (h.compression == kRle8 || h.compression == kRle4) {
        // Pixels that the runs skip show colour 0, as Qt's reader has them.
        std::fill(out.argb.begin(), out.argb.end(), table.empty() ? kOpaqueBlack : table[0]);
        DecodeRle(data, dataSize, h.compression == kRle4, table, sink, h.height);
        return out;
    }

    // Without masks, 16-bit pixels are 5-5-5 with the top bit ignored, and the fourth byte of
    // 32-bit pixels is ignored too.
    uint32_t defaults16[4] = {0x7C00, 0x03E0, 0x001F, 0};
    uint32_t defaults32[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    const uint32_t* masks = h.haveMasks ? h.masks : h.bits == 16 ? defaults16 : defaults32;
    Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(h.haveMasks ? masks[3] : 0);

    // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
    size_t stride = ((size_t(h.bits) * size_t(h.width) + 31) / 32) * 4;
    for (int64_t row = 0; row < h.height; ++row) {
        size_t start = size_t(row) * stride;
        if (start >= dataSize) break;
        size_t held = dataSize - start < stride ? dataSize - start : stride;
        const uint8_t* p = data + start;
        for (int64_t x = 0; x < h.width; ++x) {
            // Bytes of the row needed to hold pixel x completely. At 1 bit, x 7 needs 1 byte and x
            // 8 needs 2. The need never shrinks as x grows, so the first pixel that is not held
            // ends the row.
            size_t endByte = (size_t(x) * h.bits + h.bits + 7) / 8;
            if (endByte > held) break;
            uint32_t argb;
            switch (h.bits) {
                case 1: {
                    // The leftmost pixel is the highest bit of its byte.
                    uint32_t i = (p[x / 8] >> (7 - x % 8)) & 1;
                    argb = i < table.size() ? table[i] : kOpaqueBlack;
                    break;
                }
                case 4: {
                    uint32_t i = (p[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
                    argb = i < table.size() ? table[i] : kOpaqueBlack;
                    break;
                }
                case 8:
                    argb = p[x] < table.size() ? table[p[x]] : kOpaqueBlack;
                    break;
                case 24:
                    argb = kOpaqueBlack | (uint32_t(p[3 * x + 2]) << 16) | (uint32_t(p[3 * x + 1]) << 8) |
                           p[3 * x];
                    break;
                default: {
                    uint32_t v = h.bits == 16
                                     ? uint32_t(p[2 * x] | (p[2 * x + 1] << 8))
                                     : uint32_t(p[4 * x]) | (uint32_t(p[4 * x + 1]) << 8) |
                                           (uint32_t(p[4 * x + 2]) << 16) | (uint32_t(p[4 * x + 3]) << 24);
                    uint32_t a = alpha.mask ? alpha.Get(v) : 255;
                    argb = (a << 24) | (red.Get(v) << 16) | (green.Get(v) << 8) | blue.Get(v);
                    break;
                }
            }
            sink.Put(x, row, argb);
        }
    }
    return out;
}

}  // namespace

// Documented in dib_pixels.h
std::optional<DibPixels> DecodeDibPixels(const uint8_t* dib, size_t size, int64_t pixelOffset) {
    try {
        return Decode(dib, size, pixelOffset);
    } catch (const std::bad_alloc&) {
        // Up to kMaxDibPixels x 4 bytes are asked for at once: when they are
        // not to be had, the picture is simply not drawn.
        return std::nullopt;
    }
}
