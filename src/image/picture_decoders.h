// The PNG and JPEG decoders: a picture file's bytes in, a BMP file image out
// (24 bits per pixel, rows bottom-up, as RASTRON's output is a BMP file image
// that DibFile::LoadFromMemoryImage takes over). libpng and libjpeg-turbo do
// the decoding.
//
// Transparency is settled here: a pixel's alpha blends it with the page's
// background colour (kPictureBackground), so the picture class draws an
// opaque picture that shows the background where the file is transparent.
//
// A picture that says it has more than kPictureMaxPixels pixels is refused
// after its header is read and before any pixel memory is asked for; so is
// one whose pixel block cannot be allocated, and any file the library finds
// broken. Both decoders are core code (no Qt), so the program, pellix-tool
// and the tests see the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

// The colour transparent pixels are blended with: the page background the
// layout fills a page with (RGB 192, 192, 192).
struct PictureRgb {
    std::uint8_t red, green, blue;
};
inline constexpr PictureRgb kPictureBackground{192, 192, 192};

// A BMP file image in a block from malloc (free it with std::free, or hand it
// to DibFile::LoadFromMemoryImage(image, size), which frees it), and its size.
struct DecodedBmpImage {
    void* image = nullptr;  // null: the picture could not be decoded
    std::size_t size = 0;
};

// Decodes the PNG in bytes[0 .. size). Never throws.
DecodedBmpImage DecodePngToBmp(const std::uint8_t* bytes, std::size_t size,
                               PictureRgb background = kPictureBackground) noexcept;

// Decodes the JPEG (baseline or progressive; greyscale, YCbCr, RGB, CMYK or
// YCCK) in bytes[0 .. size). JPEG has no transparency. Never throws.
DecodedBmpImage DecodeJpegToBmp(const std::uint8_t* bytes, std::size_t size) noexcept;
