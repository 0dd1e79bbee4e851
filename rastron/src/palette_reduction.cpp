// Documented in palette_reduction.h
#include "palette_reduction.h"

#include <cstring>

namespace rastron {

void ReducePalette(DecodedImage& image) {
    PaletteReduction& r = image.reduction;
    std::memset(&r, 0, sizeof r);
    // Open addressing over the 24-bit colour: 512 slots for at most 256
    // colours keeps probes short, so small pictures do not pay 256 x 256
    // comparisons.
    constexpr uint32_t kSlots = 512;
    uint32_t slotColour[kSlots];
    uint8_t slotIndex[kSlots];
    bool slotUsed[kSlots] = {};
    uint32_t count = image.colourCount > 256 ? 256 : image.colourCount;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t colour = (uint32_t(image.red[i]) << 16) | (uint32_t(image.green[i]) << 8) | image.blue[i];
        uint32_t slot = (colour * 2654435761u) >> 23;  // top 9 bits
        while (slotUsed[slot] && slotColour[slot] != colour) slot = (slot + 1) % kSlots;
        if (!slotUsed[slot]) {
            slotUsed[slot] = true;
            slotColour[slot] = colour;
            slotIndex[slot] = uint8_t(r.count);
            r.red[r.count] = image.red[i];
            r.green[r.count] = image.green[i];
            r.blue[r.count] = image.blue[i];
            ++r.count;
        }
        r.map[i] = slotIndex[slot];
    }
}

}  // namespace rastron
