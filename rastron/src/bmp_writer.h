// WriteBmpImage: turns a DecodedImage into a BMP file image (see
// rastron/detail/bmp_layout.h for the byte layout).
#pragma once

#include "decoded_image.h"

namespace rastron {

// Bytes after the image inside the BMP block; not part of the image.
constexpr size_t kBmpBlockSpare = 100;

// Returns a std::malloc block of file size + kBmpBlockSpare bytes holding the
// BMP file image: 1 bit per pixel for up to 2 distinct colours, 4 for up to
// 16, else 8; rows bottom-up. Null when the block cannot be obtained. The
// image is left as it was.
void* WriteBmpImage(const DecodedImage& image);

}  // namespace rastron
