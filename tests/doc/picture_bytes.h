// Small picture files for the Save as HTML tests: just the headers that make
// bytes a GIF or a BMP of a given size, then a tail that tells copies apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace save_test {

inline std::string Le16(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

// A GIF89a of width × height pixels (by its screen and image descriptors),
// no colour table, followed by tail.
inline std::string Gif(std::string_view tail = "", std::uint32_t width = 2, std::uint32_t height = 2) {
    return "GIF89a" + Le16(width) + Le16(height) + std::string("\0\0\0", 3) + "\x2C" + Le16(0) + Le16(0) +
           Le16(width) + Le16(height) + std::string(1, '\0') + std::string(tail);
}

// A BMP with a 12-byte core header of width × height pixels, then tail.
inline std::string Bmp(std::string_view tail = "", std::uint32_t width = 2, std::uint32_t height = 2) {
    return "BM" + std::string(12, '\0') + "\x0C" + std::string(3, '\0') + Le16(width) + Le16(height) +
           Le16(1) + Le16(24) + std::string(tail);
}

}  // namespace save_test
