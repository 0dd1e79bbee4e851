// What a picture file is by its content, and how large it says it is,
// read from its headers before anything is decoded.
//
// The viewer refuses a picture above the draw limit before it allocates
// anything for it, and Save as HTML copies only files that are pictures.
// Both ask this probe, which reads no further than the headers need: the
// first bytes of a BMP, for a GIF the blocks up to the first image
// descriptor (the picture RASTRON decodes is that first image), for a PNG
// its IHDR chunk, for a JPEG the marker segments up to its first frame
// header (SOF).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

enum class PictureKind { None, Gif, Bmp, Png, Jpeg, Svg };

struct PictureHeader {
    PictureKind kind = PictureKind::None;
    std::uint32_t width = 0;  // pixels, as the headers give them
    std::uint32_t height = 0;
    std::uint64_t Pixels() const { return std::uint64_t(width) * height; }
};

// The most pixels one picture may have to be decoded and drawn (64 Mpx).
inline constexpr std::uint64_t kPictureMaxPixels = std::uint64_t(64) << 20;
// The largest picture file read or copied.
inline constexpr std::uint64_t kPictureFileLimit = std::uint64_t(256) << 20;

// The header of the picture in bytes (the start of a file or the whole of
// it). kind is None when the bytes are no GIF, BMP, PNG or JPEG, or end
// before the headers that give the size, and no SVG document that the SVG
// probe lets through (its size is the one it is drawn at).
PictureHeader ProbePictureBytes(std::string_view bytes);

// The same for a file: reads its head (and, for a GIF whose extensions or a
// JPEG whose marker segments run past the head, as much of the file as
// reaching the first image or frame header takes).
// False when the file is not a regular readable file or is larger than
// kPictureFileLimit; header.kind is None when it is no picture.
bool ProbePictureFile(const std::string& path, PictureHeader& header, FileReadFailure* failure = nullptr);

// The bytes a BMP's headers reach into: the file header, the information
// header, the colour masks and colour table as the picture class reads
// them. The first kBmpHeadBytes bytes of a file hold all of them.
inline constexpr std::size_t kBmpHeadBytes = 14 + 124 + 12;

// How far into a BMP file its headers say the picture reaches, counted from
// the file's first byte: where the pixel rows start (the offset of the file
// header, or the end of the colour table when the offset lies before it)
// plus the size of the rows (stride x height for rows stored as they are;
// for a run-length stream the image-size field, or when that is 0 the most a
// stream of that many pixels takes). head is the start of the file (at
// least kBmpHeadBytes of it when the file is that long). When the headers
// are cut short or describe no picture the class can draw (sides of 0, an
// unknown header, bit count or compression), the picture reaches only as far
// as its headers. 0 when head is no BMP.
std::uint64_t BmpFileExtent(std::string_view head);

// Whether a picture of that header may be decoded: a GIF, BMP, PNG, JPEG or SVG
// of at least one pixel and at most kPictureMaxPixels.
bool IsWithinPictureLimit(const PictureHeader& header);
