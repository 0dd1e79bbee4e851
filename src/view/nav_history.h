// NavHistory: the back/forward record of the pages shown, held by the
// application object: 32 entries of local path, title, URL, scroll position
// in percent and vertical scroll range, with the entry shown (current) and the
// highest entry Next may reach (top). This file holds the record and the two
// writes other parts make into it; the navigation commands that move through
// it are built on top of it elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Capacity of the history. Entry 0 is never dropped; when all 32 are used the
// recording of a new page drops entry 1 and shifts the rest down.
inline constexpr int kHistoryCapacity = 32;
// Sizes of the text slots, terminating zero included: a path or title keeps at
// most 127 bytes, a URL at most 255; longer values are cut there.
inline constexpr std::size_t kHistoryPathSize = 128;
inline constexpr std::size_t kHistoryTitleSize = 128;
inline constexpr std::size_t kHistoryUrlSize = 256;

struct NavHistory {
    int16_t count = 0;    // entries written, 0 to 32
    char paths[kHistoryCapacity][kHistoryPathSize] = {};
    char titles[kHistoryCapacity][kHistoryTitleSize] = {};
    char urls[kHistoryCapacity][kHistoryUrlSize] = {};
    int16_t scrollPercent[kHistoryCapacity] = {};  // 0 to 100
    int32_t scrollRange[kHistoryCapacity] = {};    // maxScrollY of the last full layout; 1 until laid out
    int16_t current = 0;  // the entry shown
    int16_t top = 0;      // highest index Next may reach
};

// Copies text into a slot of `size` bytes, cut to size - 1 bytes, zero-filled
// after it.
void CopyHistoryText(char* slot, std::size_t size, std::string_view text);

// Writes the fields of entry index (0 to 31; others are ignored): path, title
// and URL (each cut to its slot), scrollPercent 0 and scrollRange 1.
void SetHistoryEntry(NavHistory& history, int index, std::string_view path, std::string_view title,
                     std::string_view url);

// The layout's write after every full pass: range becomes the scrollRange of
// the current entry and of every entry below count whose path is byte for
// byte that of the current entry. Does nothing when current is not below
// count (no page recorded yet).
void StoreScrollRange(NavHistory& history, int32_t range);
