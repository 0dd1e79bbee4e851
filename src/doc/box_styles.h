// BoxStyles: the boxes the page's styles give block-level elements (margins,
// padding, borders, a background, a width and the indent of the first line),
// kept with the document for the layout pass, which does not read computed
// styles itself. Only what the page's rules set is kept; the table is empty
// (nothing allocated) on a page without such rules and under No Style.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A length as a box keeps it: pixels, a percentage of the containing block's
// width, or auto (margins) / none (max-width) / not set by the page.
struct BoxLength {
    enum Kind : std::uint8_t { Unset, Px, Percent, Auto };
    float value = 0;
    Kind kind = Unset;
    bool operator==(const BoxLength&) const = default;
};

enum class BoxBorderStyle : std::uint8_t { None, Solid, Dashed, Dotted };

// One block's box. Sides are top, right, bottom, left.
struct BlockBox {
    BoxLength margin[4];
    BoxLength padding[4];
    float borderWidth[4] = {0, 0, 0, 0};  // px; 0 when the page draws no border there
    BoxBorderStyle borderStyle[4] = {};
    std::uint32_t borderColour[4] = {0, 0, 0, 0};  // 0xAARRGGBB
    std::uint32_t background = 0;                  // 0xAARRGGBB; alpha 0: none
    BoxLength width;
    BoxLength maxWidth;
    BoxLength textIndent;
    bool operator==(const BlockBox&) const = default;
    // Whether anything of the box is drawn (a background or a border).
    bool HasInk() const {
        if ((background >> 24) != 0) return true;
        for (int side = 0; side < 4; ++side)
            if (borderWidth[side] > 0 && borderStyle[side] != BoxBorderStyle::None) return true;
        return false;
    }
};

// Where a box opens and closes along the element list.
struct BoxEvent {
    enum Kind : std::uint8_t {
        CloseBefore,  // the box ends before this element's rule (it was closed implicitly)
        Open,         // the element's start tag opens the box, after its rule
        CloseAfter,   // the element is the box's end tag: it ends after the end tag's rule
    };
    std::uint32_t ordinal = 0;
    std::uint32_t box = 0;  // index in BoxStyles::boxes
    Kind kind = Open;
};

struct BoxStyles {
    std::vector<BlockBox> boxes;
    // By ordinal; at one ordinal the closes before come first (innermost
    // first), then the open or the close after.
    std::vector<BoxEvent> events;
    // The table cells (TD and TH start tags, by ordinal) whose background
    // and borders the page sets, drawn inside the grid's cell box.
    struct Cell {
        std::uint32_t ordinal = 0;
        std::uint32_t box = 0;
    };
    std::vector<Cell> cells;

    bool empty() const { return events.empty() && cells.empty(); }
    void clear() {
        boxes.clear();
        boxes.shrink_to_fit();
        events.clear();
        events.shrink_to_fit();
        cells.clear();
        cells.shrink_to_fit();
    }
    // The box of the cell whose start tag is at ordinal, or null.
    const BlockBox* CellBox(std::uint32_t ordinal) const {
        auto it = std::lower_bound(cells.begin(), cells.end(), ordinal,
                                   [](const Cell& c, std::uint32_t o) { return c.ordinal < o; });
        return it != cells.end() && it->ordinal == ordinal ? &boxes[it->box] : nullptr;
    }
    // The first event at or after ordinal.
    std::size_t FirstAt(std::uint32_t ordinal) const {
        return std::size_t(
            std::lower_bound(events.begin(), events.end(), ordinal,
                             [](const BoxEvent& e, std::uint32_t o) { return e.ordinal < o; }) -
            events.begin());
    }
};
