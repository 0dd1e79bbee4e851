// What the page's styles say about side bars: the blocks that float to the
// left or right with a width (the text after them flows beside them), the
// blocks that clear the floats before them, and the side margins of the
// blocks a float sits among (inside a float, or beside one). Kept with the
// document (DocumentContent::floatStyles) by the style engine, read by the
// layout (render/page_floats.h), which does not read computed styles.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

struct FloatStyles {
    // A length as the layout needs it: pixels, or a percentage of the width
    // of the block the float or margin stands in.
    struct Length {
        float value = 0;
        bool percent = false;
    };
    // One floated block, by the ordinal of its start tag; last is the
    // ordinal of the last element inside it (its end tag when it has one).
    struct Box {
        std::uint32_t start = 0;
        std::uint32_t last = 0;
        std::uint8_t side = 0;  // kLeft or kRight
        Length width;
        Length margin[4];  // top, right, bottom, left
    };
    // A block that starts below the floats of the sides it names.
    struct Clearing {
        std::uint32_t element = 0;
        std::uint8_t sides = 0;  // kLeft | kRight bits
    };
    // The left and right margins of a block from start to last.
    struct Inset {
        std::uint32_t start = 0;
        std::uint32_t last = 0;
        Length left;
        Length right;
    };
    static constexpr std::uint8_t kLeft = 1;
    static constexpr std::uint8_t kRight = 2;

    // Each ascending by its start ordinal; all empty when the page floats
    // nothing (and under No Style).
    std::vector<Box> boxes;
    std::vector<Clearing> clears;
    std::vector<Inset> insets;

    bool empty() const { return boxes.empty() && clears.empty(); }
    void clear() {
        boxes = {};
        clears = {};
        insets = {};
    }
    const Box* BoxAt(std::uint32_t ordinal) const { return Find(boxes, ordinal); }
    const Inset* InsetAt(std::uint32_t ordinal) const { return Find(insets, ordinal); }
    std::uint8_t ClearAt(std::uint32_t ordinal) const {
        const auto it = std::lower_bound(clears.begin(), clears.end(), ordinal,
                                         [](const Clearing& c, std::uint32_t o) { return c.element < o; });
        return it != clears.end() && it->element == ordinal ? it->sides : std::uint8_t(0);
    }

private:
    template <class T>
    static const T* Find(const std::vector<T>& list, std::uint32_t ordinal) {
        const auto it = std::lower_bound(list.begin(), list.end(), ordinal,
                                         [](const T& x, std::uint32_t o) { return x.start < o; });
        return it != list.end() && it->start == ordinal ? &*it : nullptr;
    }
};
