// Documented in text_positions.h
#include "render/text_positions.h"

#include <vector>

// Documented in text_positions.h
bool TextRange::Within(uint32_t ordinal, uint32_t length, uint32_t* begin, uint32_t* stop) const {
    if (Empty() || ordinal < start.ordinal || ordinal > end.ordinal) return false;
    // Only the end elements are cut: for a range from (2, 5) to (4, 3), element 2 gives [5,
    // length), element 3 [0, length) and element 4 [0, 3).
    uint32_t b = ordinal == start.ordinal ? start.offset : 0;
    uint32_t e = ordinal == end.ordinal ? end.offset : length;
    if (e > length) e = length;
    if (b >= e) return false;
    *begin = b;
    *stop = e;
    return true;
}

// Documented in text_positions.h
size_t CollapsedRawOffsets(const char* text, size_t length, std::vector<uint32_t>& out) {
    out.clear();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    size_t i = 0;
    while (i < length && blank(text[i])) ++i;
    while (i < length) {
        if (blank(text[i])) {
            out.push_back(uint32_t(i));
            while (i < length && blank(text[i])) ++i;
        } else {
            out.push_back(uint32_t(i));
            ++i;
        }
    }
    // Each blank sequence adds one entry, so a single pop removes a trailing one: "  a \t b "
    // gives 2, 3, 6.
    if (!out.empty() && blank(text[out.back()])) out.pop_back();
    return out.size();
}
