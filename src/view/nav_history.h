// NavHistory: the back/forward record of the pages shown, held by the
// application object: 32 entries of local path, title, URL, scroll position
// in percent and vertical scroll range, with the entry shown (current) and the
// highest entry Next may reach (top). This file holds the record and the two
// writes other parts make into it; the navigation commands that move through
// it are built on top of it elsewhere. It also holds the recording of an
// open: the look-up before a page is read and the new entry after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class HistoryBox;
class ShownPage;

// Capacity of the history. Entry 0 is never dropped; when all 32 are used the
// recording of a new page drops entry 1 and shifts the rest down.
inline constexpr int kHistoryCapacity = 32;
// Sizes of the text slots, terminating zero included: a path or title keeps at
// most 127 bytes, a URL at most 255; longer values are cut there.
inline constexpr std::size_t kHistoryPathSize = 128;
inline constexpr std::size_t kHistoryTitleSize = 128;
inline constexpr std::size_t kHistoryUrlSize = 256;

struct NavHistory {
    int16_t count = 0;  // entries written, 0 to 32
    char paths[kHistoryCapacity][kHistoryPathSize] = {};
    char titles[kHistoryCapacity][kHistoryTitleSize] = {};
    char urls[kHistoryCapacity][kHistoryUrlSize] = {};
    int16_t scrollPercent[kHistoryCapacity] = {};  // 0 to 100
    int32_t scrollRange[kHistoryCapacity] = {};    // maxScrollY of the last full layout; 1 until laid out
    // The exact place the page was left at, kept in memory only: the
    // vertical offset in pixels and the maxScrollY it was measured against
    // (offset -1: not known, the percent alone says where the page was).
    int32_t scrollOffset[kHistoryCapacity] = {};
    int32_t offsetRange[kHistoryCapacity] = {};
    int16_t current = 0;  // the entry shown
    int16_t top = 0;      // highest index Next may reach
};

// Copies text into a slot of `size` bytes, cut to size - 1 bytes, zero-filled
// after it.
void CopyHistoryText(char* slot, std::size_t size, std::string_view text);

// Writes the fields of entry index (0 to 31; others are ignored): path, title
// and URL (each cut to its slot), scrollPercent 0, scrollRange 1 and no
// exact offset.
void SetHistoryEntry(NavHistory& history, int index, std::string_view path, std::string_view title,
                     std::string_view url);

// The layout's write after every full pass: range becomes the scrollRange of
// the current entry and of every entry below count whose path is byte for
// byte that of the current entry. Does nothing when current is not below
// count (no page recorded yet).
void StoreScrollRange(NavHistory& history, int32_t range);

// The view's write after every vertical scroll: percent becomes the
// scrollPercent of the current entry and of every entry below count whose
// path is byte for byte that of the current entry. Does nothing when current
// is not below count.
void StoreScrollPercent(NavHistory& history, int16_t percent);

// As StoreScrollPercent, and the same entries also keep the exact offset in
// pixels with the range it belongs to, so that Previous and Next bring the
// page back to the pixel when it lays out the same.
void StoreScrollPlace(NavHistory& history, int16_t percent, int32_t offset, int32_t range);

// The exact offset of entry index when it was measured against range, or -1.
int32_t ExactScrollOffset(const NavHistory& history, int index, int32_t range);

// Recording an open, before the file is read: the first entry below count
// whose path equals path exactly (letter case counts) gives its title to
// title and its URL to the shown page. Then an empty shown URL becomes path
// and an empty title becomes the shown URL.
void LookUpOpenedPath(const NavHistory& history, std::string_view path, std::string& title, ShownPage& shown);

// Recording an open, after the file was read (not while reloading): the page
// becomes a new entry (path, title, url, scrollPercent 0, scrollRange 1) and current and top point at it.
// With 32 entries the history is full: entry 1 is dropped first (its title leaves the history box when no
// other entry has it) and entries 2 to 31 move down one place, so entry 0, the first page, stays. Finally a
// title that is not empty is added to the history box and selected, as the entry keeps it (cut to 127 bytes).
// box may be null (no history box then).
void RecordOpen(NavHistory& history, std::string_view path, std::string_view title, std::string_view url,
                HistoryBox* box);

// After a reload, which records nothing: title, the page's title as it reads
// now, becomes that of the current entry and of every entry below count with
// the current entry's path (cut to its slot). In the box the new title is
// added and selected, and the old one leaves unless an entry still keeps it.
// Nothing when title is empty or the entry has it already, or current is not
// below count. box may be null.
void RetitleReloadedPage(NavHistory& history, std::string_view title, HistoryBox* box);
