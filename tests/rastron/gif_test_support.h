// Helpers of the librastron tests: GIFs written with giflib's encoder or by
// hand (with a code-level LZW writer), giflib's own decode of the first
// frame, and a reader of the BMP images that RASTRON returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rastron_test {

using Bytes = std::vector<uint8_t>;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A picture as colours, rows top-down.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    // giflib only: false where the pixel's index lies outside the colour map
    // (its colour is then not defined, so it is not compared).
    std::vector<bool> defined;
    Rgb At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The bytes of the file at path; empty when it cannot be read.
Bytes ReadBytes(const std::filesystem::path& path);

// One frame for the giflib encoder. pixels are palette indexes, rows top-down;
// an interlaced frame is written in pass order, as the format wants.
struct GifFrame {
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<Rgb> localColours;  // empty: no local table
    std::vector<uint8_t> pixels;
};
struct GifPicture {
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<Rgb> globalColours;  // empty: no global table (size bits then say 256)
    bool transparencyExtension = false;
    std::vector<GifFrame> frames;
};
// Writes the picture with giflib's encoder; returns false on a giflib error.
bool WriteGifWithGiflib(const std::string& path, const GifPicture& picture);

// giflib's decode of the first frame (DGifSlurp), in colours; nullopt when
// giflib reports an error.
std::optional<RgbImage> DecodeWithGiflib(const std::string& path);

// RASTRON on path; nullopt for a null result. The BMP is checked for its
// layout on the way (sizes, offsets, the 100 spare bytes are not read).
std::optional<RgbImage> DecodeWithRastron(const std::string& path, Bytes* bmpOut = nullptr);

// Decodes a 1, 4 or 8-bit uncompressed bottom-up BMP file image.
std::optional<RgbImage> ReadBmpImage(const uint8_t* bmp, size_t size);

// Packs LZW codes least significant bit first with the code sizes that a
// decoder following the GIF rules expects (it grows the size when the next
// free code reaches the limit, and stops growing at 12 bits with the
// dictionary full).
Bytes PackCodes(unsigned minCodeSize, const std::vector<uint32_t>& codes);

// A plain LZW encoder. With deferredClear the dictionary is frozen when full
// instead of being cleared, as the GIF89a standard allows.
std::vector<uint32_t> EncodeLzw(unsigned minCodeSize, const std::vector<uint8_t>& pixels, bool deferredClear);

// A whole GIF89a file from parts: screen width and height, a global table of
// colours (its size rounded up to a power of two), one image with the given
// size, flags, minimum code size and data (cut into sub-blocks of 255).
struct RawGif {
    int width = 0;
    int height = 0;
    std::vector<Rgb> colours;
    bool interlaced = false;
    unsigned minCodeSize = 8;
    Bytes data;             // the LZW bytes
    bool terminate = true;  // the 0 block and the trailer
};
Bytes BuildGif(const RawGif& gif);

// A colour table of n distinct colours (n <= 256), deterministic.
std::vector<Rgb> DistinctColours(int n);

}  // namespace rastron_test
