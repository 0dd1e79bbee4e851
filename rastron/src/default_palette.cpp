// Documented in default_palette.h
#include "default_palette.h"

namespace rastron {

// ReadGif repeats these red, green, blue triples across all 256 palette entries, so index 23 gets
// entry 7, {200, 200, 200}; a local colour table later overwrites the leading entries.
const GifColour DefaultGifPalette[16] = {
    {0, 0, 0},       {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0},     {128, 0, 128},
    {128, 128, 0},   {200, 200, 200}, {100, 100, 100}, {100, 100, 255}, {100, 255, 100}, {100, 255, 255},
    {255, 100, 100}, {255, 100, 255}, {255, 255, 100}, {255, 255, 255},
};

}  // namespace rastron
