// Reading a GIF file: the block walk and the decoding of its first image.
#pragma once

#include <cstddef>
#include <cstdint>

#include "decoded_image.h"

namespace rastron {

// The largest width or height accepted. Larger pictures fail the conversion.
constexpr uint32_t kMaxGifSide = 32767;

// Why a conversion failed (or that it did not).
enum class GifStatus {
    Ok,             // an image was decoded
    CannotOpen,     // the file cannot be opened or read
    NotGif,         // the signature is neither "GIF87a" nor "GIF89a"
    BadAspect,      // a GIF87a file with a non-zero aspect byte
    TruncatedData,  // input ended inside the screen descriptor, a colour table or an image descriptor
    NoImage,        // no image descriptor before the end or before an unexpected byte
    TooLarge,       // width or height above kMaxGifSide, or above the caller's pixel limit
    OutOfMemory,    // a memory block cannot be obtained
};
const char* ToString(GifStatus status);

// Reads the GIF file at path and decodes its first image into image (which
// must be default-constructed). On Ok, image.block is a std::malloc block that
// the caller frees; on failure nothing stays allocated.
GifStatus ReadGifFile(const char* path, DecodedImage& image);

// The same for a GIF file image already in memory (size bytes at data; no
// read goes past them). maxPixels caps width x height: a picture above it
// fails with TooLarge.
GifStatus ReadGifData(const uint8_t* data, size_t size, DecodedImage& image,
                      uint64_t maxPixels = uint64_t(kMaxGifSide) * kMaxGifSide);

}  // namespace rastron
