// SharedPalette: the one logical palette that the pictures of the page shown
// add their colours to. The main frame owns it; pictures get it by reference.
#pragma once

#include <cstdint>
#include <vector>

struct PaletteEntry {
    uint8_t red = 0, green = 0, blue = 0, flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};

struct SharedPalette {
    // False until the first picture is realised (the palette handle is 0).
    bool exists = false;
    // The palette's entries; its size is the palette's entry count.
    std::vector<PaletteEntry> entries;
    // Entries in use, at most 256.
    uint16_t sharedPaletteUsed = 0;

    // Deletes the palette (a page's document is destroyed): both fields back to 0.
    void Delete() {
        exists = false;
        entries.clear();
        sharedPaletteUsed = 0;
    }
};
