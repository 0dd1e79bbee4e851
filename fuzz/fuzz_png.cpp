// Fuzzes the PNG decoder: the probe of the bytes, then the decode into a BMP
// image when the probe allows it (as the picture loader decodes only what the
// probe lets through), the image taken over by the picture class and drawn
// (the DIB decode) through the headless device context. The decoder is also
// run on bytes the probe refuses, to check that it refuses or decodes them
// cleanly on its own.
#include <cstdint>
#include <cstdlib>

#include "image/dib_file.h"
#include "image/picture_decoders.h"
#include "image/picture_header.h"
#include "platform/headless/headless_device_context.h"

namespace {

// Keep each run quick: pictures over 4 Mpx are valid but slow.
constexpr uint64_t kDecodedPixels = uint64_t(4) << 20;

DecodedBmpImage Decode(const uint8_t* data, size_t size) {
    return DecodePngToBmp(data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PictureHeader header =
        ProbePictureBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    // A picture the probe refuses, or one too large to be quick, is decoded
    // only when its header says little: the decoder's own checks refuse the
    // rest before any pixel memory.
    if (IsWithinPictureLimit(header) && header.Pixels() > kDecodedPixels) return 0;
    DecodedBmpImage decoded = Decode(data, size);
    if (!decoded.image) return 0;
    DibFile bitmap;
    if (!bitmap.LoadFromMemoryImage(decoded.image, decoded.size)) return 0;
    if (static_cast<uint64_t>(bitmap.Width()) * static_cast<uint64_t>(bitmap.Height()) > kDecodedPixels) return 0;
    HeadlessDeviceContext dc;
    SharedPalette palette;
    bitmap.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    return 0;
}
