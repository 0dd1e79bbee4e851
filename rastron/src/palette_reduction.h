// Reduces a GIF palette to its distinct colours (see PaletteReduction).
#pragma once

#include "decoded_image.h"

namespace rastron {

// Fills image.reduction from the first image.colourCount palette entries:
// each index maps to the first index of its colour, numbered in order of
// first appearance.
void ReducePalette(DecodedImage& image);

}  // namespace rastron
