// Documented in gif_test_support.h
#include "gif_test_support.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>

#include "rastron/rastron.h"
#include "support/files.h"

namespace rastron_test {

// Makes GIF files for the tests and turns GIF and BMP data back into RGB pixels, so that two
// decoders can be compared by colour. Files come either from giflib's encoder or from the
// hand-made path, where EncodeLzw yields codes, PackCodes turns them into bytes and BuildGif wraps
// those in a file; a test can alter the data between these steps. For reading, DecodeWithGiflib
// gives the reference picture, while DecodeWithRastron passes RASTRON's BMP block through
// ReadBmpImage. The functions share no state.
Bytes ReadBytes(const std::filesystem::path& path) {
    const std::string file = test_support::ReadFile(path);
    return Bytes(file.begin(), file.end());
}

namespace {

// The smallest bit count, at least 1, whose power of two holds count: 5 colours give 3, and 0 or 1
// colours still give 1, as a GIF table has no fewer than two entries.
int BitsFor(size_t count) {
    int bits = 1;
    while ((size_t(1) << bits) < count) ++bits;
    return bits;
}

// giflib takes only power-of-two table sizes, so the colours are padded with black. It copies the
// table; the caller frees the map.
ColorMapObject* MakeMap(const std::vector<Rgb>& colours) {
    int bits = BitsFor(colours.size());
    std::vector<GifColorType> table(size_t(1) << bits);
    for (size_t i = 0; i < colours.size(); ++i) table[i] = {colours[i].r, colours[i].g, colours[i].b};
    return GifMakeMapObject(1 << bits, table.data());
}

}  // namespace

// After the first giflib error ok stays false and the remaining writes are skipped, yet control
// still reaches the map release and the close. Each frame needs width * height pixels.
bool WriteGifWithGiflib(const std::string& path, const GifPicture& picture) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    EGifSetGifVersion(gif, true);
    bool ok = true;
    ColorMapObject* global = picture.globalColours.empty() ? nullptr : MakeMap(picture.globalColours);
    // Without a global table the screen descriptor still names a colour
    // resolution; 8 bits says 256 colours.
    ok = EGifPutScreenDesc(gif, picture.screenWidth, picture.screenHeight, 8, 0, global) == GIF_OK;
    for (const GifFrame& frame : picture.frames) {
        if (!ok) break;
        if (picture.transparencyExtension) {
            // Graphic control: transparent flag set, index 1.
            unsigned char gce[4] = {0x01, 0, 0, 1};
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce) == GIF_OK;
        }
        ColorMapObject* local = frame.localColours.empty() ? nullptr : MakeMap(frame.localColours);
        // The test of ok comes first so that a failed extension write is not overwritten by a good
        // descriptor.
        ok = ok && EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, frame.interlaced, local) == GIF_OK;
        // giflib keeps its own copy of the map, so this one can go before the pixel rows are
        // written.
        if (local) GifFreeMapObject(local);
        std::vector<int> order;
        // EGifPutLine writes rows in the order given, so the four passes are laid out here: height
        // 5 gives 0, 4, 2, 1, 3.
        if (frame.interlaced) {
            const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4; ++p)
                for (int y = first[p]; y < frame.height; y += step[p]) order.push_back(y);
        } else {
            for (int y = 0; y < frame.height; ++y) order.push_back(y);
        }
        for (int y : order) {
            if (!ok) break;
            // EGifPutLine wants a mutable buffer, so the row is copied out of the const frame.
            std::vector<GifPixelType> line(frame.pixels.begin() + long(y) * frame.width,
                                           frame.pixels.begin() + long(y + 1) * frame.width);
            ok = EGifPutLine(gif, line.data(), frame.width) == GIF_OK;
        }
    }
    if (global) GifFreeMapObject(global);
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    return ok;
}

std::optional<RgbImage> DecodeWithGiflib(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) return std::nullopt;
    std::optional<RgbImage> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& frame = gif->SavedImages[0];
        // A local table takes precedence over the global one. With neither, map is null and every
        // pixel stays undefined.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        RgbImage img;
        img.width = frame.ImageDesc.Width;
        img.height = frame.ImageDesc.Height;
        size_t n = size_t(img.width) * img.height;
        img.pixels.resize(n);
        img.defined.resize(n);
        for (size_t i = 0; i < n; ++i) {
            int index = frame.RasterBits[i];
            if (map && index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                img.pixels[i] = {c.Red, c.Green, c.Blue};
                img.defined[i] = true;
            }
        }
        result = std::move(img);
    }
    // Closing frees the saved images and maps, so the colours must have been copied into the
    // result by now.
    DGifCloseFile(gif, &error);
    return result;
}

namespace {
uint32_t U32At(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16At(const uint8_t* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
}  // namespace

std::optional<RgbImage> ReadBmpImage(const uint8_t* bmp, size_t size) {
    // The size test comes first: the two BMP headers take 14 + 40 bytes, and the fixed offsets
    // below lie within them.
    if (size < 54 || bmp[0] != 'B' || bmp[1] != 'M') return std::nullopt;
    uint32_t fileSize = U32At(bmp + 2), offset = U32At(bmp + 10);
    int32_t width = int32_t(U32At(bmp + 18)), height = int32_t(U32At(bmp + 22));
    unsigned bits = U16At(bmp + 28);
    // A negative height would mean rows stored top-down, which the row arithmetic below does not
    // handle.
    if (fileSize > size || width < 0 || height < 0 || (bits != 1 && bits != 4 && bits != 8))
        return std::nullopt;
    // Rows are padded to whole 4-byte units: 9 pixels of 4 bits are 36 bits, (36 + 31) / 32 = 2
    // units, so 8 bytes.
    uint32_t rowBytes = ((bits * uint32_t(width) + 31) / 32) * 4;
    if (size_t(offset) + size_t(rowBytes) * height > fileSize) return std::nullopt;
    RgbImage img;
    img.width = width;
    img.height = height;
    img.pixels.resize(size_t(width) * height);
    img.defined.assign(img.pixels.size(), true);
    for (int y = 0; y < height; ++y) {
        // The last stored row is the top of the picture, so y = 0 reads row height - 1.
        const uint8_t* row = bmp + offset + size_t(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits, byte 0x21 gives index 2,
            // then 1.
            unsigned index = bits == 8   ? row[x]
                             : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                         : (row[x / 8] >> (7 - x % 8)) & 1;
            const uint8_t* entry = bmp + 54 + 4 * index;
            img.pixels[size_t(y) * width + x] = {entry[2], entry[1], entry[0]};
        }
    }
    return img;
}

// RASTRON returns only a pointer, so the length comes from the file size field in the block
// itself. The block is freed here, after the copy; bmpOut is filled even when ReadBmpImage rejects
// the layout, but is left alone on a null result.
std::optional<RgbImage> DecodeWithRastron(const std::string& path, Bytes* bmpOut) {
    uint8_t* bmp = static_cast<uint8_t*>(RASTRON(path.c_str()));
    if (!bmp) return std::nullopt;
    uint32_t fileSize = U32At(bmp + 2);
    std::optional<RgbImage> img = ReadBmpImage(bmp, fileSize);
    if (bmpOut) bmpOut->assign(bmp, bmp + fileSize);
    std::free(bmp);
    return img;
}

// Follows the decoder's dictionary size without storing entries. With minimum size 2, codes 4, 1,
// 6, 5 take 3 bits each and pack to 0x8C, 0x0B.
Bytes PackCodes(unsigned minCodeSize, const std::vector<uint32_t>& codes) {
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    unsigned size = minCodeSize + 1;
    uint32_t nextFree = clear + 2;
    bool first = true;
    Bytes out;
    uint64_t acc = 0;
    unsigned n = 0;
    for (uint32_t code : codes) {
        acc |= uint64_t(code) << n;
        n += size;
        while (n >= 8) {
            out.push_back(uint8_t(acc));
            acc >>= 8;
            n -= 8;
        }
        // The clear code itself still goes out at the old size; only the codes after it start
        // again at the small one.
        if (code == clear) {
            size = minCodeSize + 1;
            nextFree = clear + 2;
            first = true;
        } else if (code == end) {
            // Codes listed after the end code are not packed.
            break;
        } else if (first) {
            // The first code after a clear has no predecessor to extend, so it adds no entry.
            first = false;
        } else if (nextFree < 4096) {
            ++nextFree;
            // With minimum size 2, the third code after a clear brings nextFree to 8, so the
            // fourth is written with 4 bits.
            if (nextFree == (1u << size) && size < 12) ++size;
        }
    }
    if (n > 0) out.push_back(uint8_t(acc));
    return out;
}

// Extends the current string while the dictionary knows it, and emits its code when it does not.
// Pixels 1, 1, 1 at minimum size 2 give 4, 1, 6, 5: code 6 is used right after the step that
// defines it.
std::vector<uint32_t> EncodeLzw(unsigned minCodeSize, const std::vector<uint8_t>& pixels,
                                bool deferredClear) {
    const uint32_t clear = 1u << minCodeSize, end = clear + 1;
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> dict;
    uint32_t nextFree = clear + 2;
    std::vector<uint32_t> codes{clear};
    if (pixels.empty()) {
        codes.push_back(end);
        return codes;
    }
    uint32_t current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        auto key = std::make_pair(current, pixels[i]);
        auto it = dict.find(key);
        if (it != dict.end()) {
            current = it->second;
            continue;
        }
        codes.push_back(current);
        if (nextFree < 4096) {
            dict[key] = nextFree++;
        } else if (!deferredClear) {
            codes.push_back(clear);
            dict.clear();
            nextFree = clear + 2;
        }
        // The pixel that broke the match starts the next string, also after a clear, so none is
        // lost.
        current = pixels[i];
    }
    codes.push_back(current);
    codes.push_back(end);
    return codes;
}

Bytes BuildGif(const RawGif& gif) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    auto u16 = [&](int v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    int bits = BitsFor(gif.colours.size());
    u16(gif.width);
    u16(gif.height);
    // Four colours give bits = 2 and 0x81. The table starts at byte 13, so the image descriptor
    // then lies at 13 + 12.
    out.push_back(uint8_t(0x80 | (bits - 1)));  // global table of 2^bits entries
    out.push_back(0);                           // background
    out.push_back(0);                           // aspect
    for (int i = 0; i < (1 << bits); ++i) {
        Rgb c = size_t(i) < gif.colours.size() ? gif.colours[i] : Rgb{};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    out.push_back(0x2C);
    u16(0);
    u16(0);
    u16(gif.width);
    u16(gif.height);
    out.push_back(gif.interlaced ? 0x40 : 0);
    out.push_back(uint8_t(gif.minCodeSize));
    // Each sub-block has a one-byte length, hence at most 255 bytes: 600 bytes become 255, 255 and
    // 90. Empty data writes no sub-block.
    for (size_t i = 0; i < gif.data.size(); i += 255) {
        size_t n = std::min<size_t>(255, gif.data.size() - i);
        out.push_back(uint8_t(n));
        out.insert(out.end(), gif.data.begin() + long(i), gif.data.begin() + long(i + n));
    }
    if (gif.terminate) {
        out.push_back(0);
        out.push_back(0x3B);
    }
    return out;
}

// Green is 255 - i, which differs for every i below 256, so no two entries match whatever red and
// blue do.
std::vector<Rgb> DistinctColours(int n) {
    std::vector<Rgb> colours;
    for (int i = 0; i < n; ++i)
        colours.push_back({uint8_t(i * 7 + 3), uint8_t(255 - i), uint8_t((i * 37) & 255)});
    return colours;
}

}  // namespace rastron_test
