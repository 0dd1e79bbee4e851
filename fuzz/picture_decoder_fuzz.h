// The body shared by the PNG and JPEG fuzz targets: the probe of the bytes,
// then the decode into a BMP image when the probe allows it (as the picture
// loader decodes only what the probe lets through), the image taken over by
// the picture class and drawn (the DIB decode) through the headless device
// context. The decoder is also run on bytes the probe refuses, to check that
// it refuses or decodes them cleanly on its own.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "headless/headless_device_context.h"
#include "image/dib_file.h"
#include "image/picture_decoders.h"
#include "image/picture_header.h"

// Keep each run quick: pictures over 4 Mpx are valid but slow.
inline constexpr uint64_t kFuzzDecodedPixels = uint64_t(4) << 20;
// The memory limit each decode is given: room for a 4 Mpx picture and its
// working memory, so that inputs also take the decoders' over-the-limit road.
inline constexpr uint64_t kFuzzDecodeMemory = uint64_t(48) << 20;

inline int FuzzPictureDecoder(const uint8_t* data, size_t size,
                              DecodedBmpImage (*decode)(const uint8_t*, size_t)) {
    const PictureHeader header =
        ProbePictureBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // A picture the probe refuses, or one too large to be quick, is decoded
    // only when its header says little: the decoder's own checks refuse the
    // rest before any pixel memory.
    if (IsWithinPictureLimit(header) && header.Pixels() > kFuzzDecodedPixels) return 0;
    DecodedBmpImage decoded = decode(data, size);
    if (!decoded.image) return 0;
    DibFile bitmap;
    if (!bitmap.LoadFromMemoryImage(decoded.image, decoded.size)) return 0;
    if (static_cast<uint64_t>(bitmap.Width()) * static_cast<uint64_t>(bitmap.Height()) > kFuzzDecodedPixels)
        return 0;
    HeadlessDeviceContext dc;
    SharedPalette palette;
    bitmap.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    return 0;
}
