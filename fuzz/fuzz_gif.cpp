// Fuzzes the GIF conversion of librastron: the block walk, LZW decoding and
// the BMP writer, on the bytes in memory. The library's sources are compiled
// in (its internals are hidden in the shared library) so that the input can
// skip the file system and the picture size can be capped: a 20-byte input
// may ask for a gigabyte picture, which is valid but teaches the fuzzer
// nothing. The library's file reading is checked on the way: the part of
// the input it would read, decoded the way a file is, gives the same result.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rastron/src/bmp_writer.cpp"
#include "rastron/src/decoded_image.cpp"
#include "rastron/src/default_palette.cpp"
#include "rastron/src/gif_reader.cpp"
#include "rastron/src/lzw_decoder.cpp"
#include "rastron/src/palette_reduction.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kMaxPixels = 4u << 20;
    rastron::DecodedImage image;
    rastron::GifStatus status = rastron::ReadGifData(data, size, image, kMaxPixels);
    // A file is read only up to where the first image ends, and its image
    // data is joined in place in the read buffer: that must decode exactly
    // as the whole input does in memory.
    size_t end = rastron::FirstImageEnd(data, size);
    if (end > size) std::abort();
    if (end != 0) {
        std::vector<uint8_t> file(data, data + end);
        file.resize(end + rastron::kLzwDataSpare);
        rastron::DecodedImage prefix;
        if (rastron::ReadGif(file.data(), end, prefix, kMaxPixels, file.data()) != status) std::abort();
        if (status == rastron::GifStatus::Ok) {
            if (prefix.width != image.width || prefix.height != image.height ||
                std::memcmp(prefix.pixels, image.pixels, size_t(image.width) * image.height) != 0)
                std::abort();
            std::free(prefix.block);
        }
    }
    if (status != rastron::GifStatus::Ok) return 0;
    void* bmp = rastron::WriteBmpImage(image);
    std::free(image.block);
    std::free(bmp);
    return 0;
}
