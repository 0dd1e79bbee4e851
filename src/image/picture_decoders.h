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
//
// What a file costs is bounded by what it shows, not by what else it holds:
// a PNG's ancillary chunks (text, profiles, anything but the palette and
// its transparency) are skipped unread, never inflated or kept, and a JPEG
// with more than kJpegMaxScans scans is refused. Each decode is given a
// memory limit, the most it may hold at once (the result included); a
// picture that would need more is refused (overMemoryLimit), and a decode
// reports the most it held (peakBytes) so that the caller can count it.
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
    // The most memory the decode held at one time, the result included (for
    // a JPEG, the library's coefficient and row buffers as its headers size
    // them, with the result). Set whether or not the decode succeeded.
    std::uint64_t peakBytes = 0;
    // True when the picture was refused because decoding it needs more than
    // the memory limit it was given (image is then null).
    bool overMemoryLimit = false;
};

// No memory limit beyond the library's own.
inline constexpr std::uint64_t kNoDecodeMemoryLimit = UINT64_MAX;

// The most scans a JPEG may have: libjpeg writes 10 for a progressive colour
// picture, and no encoder needs more than a few dozen. Each scan passes over
// the whole picture, so a file that repeats scans costs time without bound.
inline constexpr int kJpegMaxScans = 100;

// Decodes the PNG in bytes[0 .. size), holding at most memoryLimit bytes at
// once. Never throws.
DecodedBmpImage DecodePngToBmp(const std::uint8_t* bytes, std::size_t size,
                               PictureRgb background = kPictureBackground,
                               std::uint64_t memoryLimit = kNoDecodeMemoryLimit) noexcept;

// Decodes the JPEG (baseline or progressive; greyscale, YCbCr, RGB, CMYK or
// YCCK) in bytes[0 .. size), holding at most memoryLimit bytes at once; one
// of more than kJpegMaxScans scans is refused. JPEG has no transparency.
// Never throws.
DecodedBmpImage DecodeJpegToBmp(const std::uint8_t* bytes, std::size_t size,
                                std::uint64_t memoryLimit = kNoDecodeMemoryLimit) noexcept;

// A BMP file image of the width x height RGBA pixels at rgba (rows top
// down, rowBytes apart, alpha not premultiplied), blended with background.
// For decoders outside this file (the SVG renderer). Never throws.
DecodedBmpImage BmpImageFromRgba(const std::uint8_t* rgba, std::size_t rowBytes, std::uint32_t width,
                                 std::uint32_t height, PictureRgb background = kPictureBackground) noexcept;
