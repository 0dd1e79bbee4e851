// Documented in bmp_builder.h
#include "bmp_builder.h"

namespace image_test {

namespace {
// Assembles BMP files in memory for the tests, with multi-byte numbers stored low byte first.
// PackRows turns pixel values into padded rows, which a test places in a spec; BuildBmp then
// writes the headers, any masks, the colour table and those bytes unchanged. The pixel data is not
// compared with the declared size, so a spec can describe more rows than it holds.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

Bytes BuildBmp(const BmpSpec& s) {
    bool core = s.headerSize == 12;
    size_t entry = core ? 3 : 4;
    // Only a 40-byte header has its three masks after it; longer headers hold them inside.
    size_t masksAfter = (s.headerSize == 40 && s.compression == Compression::BitFields) ? 12 : 0;
    // With a 40-byte header, no masks and two colours this is 14 + 40 + 8 = 62.
    uint32_t offset = uint32_t(14 + s.headerSize + masksAfter + entry * s.colours.size());
    Bytes b = {'B', 'M'};
    Put32(b, uint32_t(offset + s.pixelData.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, s.headerSize);
    if (core) {
        Put16(b, uint32_t(s.width));
        Put16(b, uint32_t(s.height));
        Put16(b, 1);
        Put16(b, uint32_t(s.bits));
    } else {
        Put32(b, uint32_t(s.width));
        // A negative height marks rows stored top-down. The 12-byte header ignores the flag.
        Put32(b, uint32_t(s.topDown ? -s.height : s.height));
        Put16(b, 1);
        Put16(b, uint32_t(s.bits));
        Put32(b, uint32_t(s.compression));
        Put32(b, uint32_t(s.pixelData.size()));
        Put32(b, 2835);
        Put32(b, 2835);
        Put32(b, uint32_t(s.colours.size()));
        Put32(b, 0);
        // The masks and colour space take the header to 60 bytes; zeros fill the rest up to
        // headerSize.
        if (s.headerSize > 40) {
            for (int i = 0; i < 4; ++i) Put32(b, s.masks[i]);
            Put32(b, 0x73524742);  // "sRGB" colour space
            while (b.size() < 14 + s.headerSize) b.push_back(0);
        } else if (masksAfter) {
            for (int i = 0; i < 3; ++i) Put32(b, s.masks[i]);
        }
    }
    // Low byte first turns 0xRRGGBB into blue, green, red, plus a zero byte in four-byte entries.
    for (uint32_t c : s.colours) {
        b.push_back(uint8_t(c));
        b.push_back(uint8_t(c >> 8));
        b.push_back(uint8_t(c >> 16));
        if (!core) b.push_back(0);
    }
    b.insert(b.end(), s.pixelData.begin(), s.pixelData.end());
    return b;
}

Bytes PackRows(const std::vector<uint32_t>& values, int width, int height, int bits, bool topDown) {
    // Rounds up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so 12 bytes.
    size_t stride = ((size_t(bits) * width + 31) / 32) * 4;
    // The zero fill matters: 1- and 4-bit pixels are ORed into their bytes, and padding is never
    // written.
    Bytes out(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        // Bottom-up, row 0 of 3 is stored last, at index 2.
        int stored = topDown ? y : height - 1 - y;
        uint8_t* row = out.data() + stride * stored;
        for (int x = 0; x < width; ++x) {
            uint32_t v = values[size_t(y) * width + x];
            switch (bits) {
                case 1:
                    // The leftmost pixel takes the highest bit; with 4 bits, even x takes the high
                    // half.
                    row[x / 8] = uint8_t(row[x / 8] | ((v & 1) << (7 - x % 8)));
                    break;
                case 4:
                    row[x / 2] = uint8_t(row[x / 2] | ((v & 15) << (x % 2 ? 0 : 4)));
                    break;
                case 8:
                    row[x] = uint8_t(v);
                    break;
                case 16:
                    row[2 * x] = uint8_t(v);
                    row[2 * x + 1] = uint8_t(v >> 8);
                    break;
                case 24:
                    row[3 * x] = uint8_t(v);
                    row[3 * x + 1] = uint8_t(v >> 8);
                    row[3 * x + 2] = uint8_t(v >> 16);
                    break;
                case 32:
                    for (int k = 0; k < 4; ++k) row[4 * x + k] = uint8_t(v >> (8 * k));
                    break;
            }
        }
    }
    return out;
}

}  // namespace image_test
