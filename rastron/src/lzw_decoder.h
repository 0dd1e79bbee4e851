// The LZW decoder of GIF image data.
//
// Strings are written straight into the pixel block: every dictionary entry
// is kept as the place where its string was last written and its length, so
// a code is decoded by copying earlier output (no prefix chains, no stack).
// The literal codes point into the lead area in front of the pixels, which
// holds their pixel values.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rastron {

// Decodes the joined data sub-blocks into the pixel block.
//   data, dataSize: the LZW codes; at least 16 readable bytes must follow
//     data[dataSize - 1] (they are never taken as codes).
//   minCodeSize: the image's LZW minimum code size, 0 to 11.
//   block: the pixel block; its first kPixelBlockLead bytes must hold the
//     pixel value of every code below the clear code (the lead area) and
//     kPixelBlockTail spare bytes must follow the pixels.
//   total: the number of pixels.
// Returns the number of pixels written, from the first one on. Decoding ends
// at the end code, at the end of the data, or when total pixels are written.
//
// Choices on malformed streams:
// - a code that is neither clear nor end, arriving when the dictionary is full
//   (a deferred clear), is decoded with the dictionary frozen as it is;
// - a code at or above the next free code stands for the previous string plus
//   its own first pixel, as if it were the next free code;
// - clear codes in a row count as one, and an end code straight after a clear
//   ends the data; the first code after a clear (or at the start) is taken as
//   a pixel value: its value masked by the colour mask, looked up in the lead.
size_t DecodeLzw(const uint8_t* data, size_t dataSize, unsigned minCodeSize, uint32_t colourMask,
                 uint8_t* block, size_t total);

}  // namespace rastron
