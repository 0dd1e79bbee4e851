// Fuzzes the GIF conversion of librastron: the block walk, LZW decoding and
// the BMP writer, on the bytes in memory. The library's sources are compiled
// in (its internals are hidden in the shared library) so that the input can
// skip the file system and the picture size can be capped: a 20-byte input
// may ask for a gigabyte picture, which is valid but teaches the fuzzer
// nothing.
#include <cstdint>
#include <cstdlib>

#include "rastron/src/bmp_writer.cpp"
#include "rastron/src/decoded_image.cpp"
#include "rastron/src/default_palette.cpp"
#include "rastron/src/gif_reader.cpp"
#include "rastron/src/lzw_decoder.cpp"
#include "rastron/src/palette_reduction.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr uint64_t kMaxPixels = 4u << 20;
    rastron::DecodedImage image;
    if (rastron::ReadGifData(data, size, image, kMaxPixels) != rastron::GifStatus::Ok) return 0;
    void* bmp = rastron::WriteBmpImage(image);
    std::free(image.block);
    std::free(bmp);
    return 0;
}
