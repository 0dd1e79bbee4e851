#include "view/nav_history.h"

#include <cstring>

// Documented in nav_history.h
void CopyHistoryText(char* slot, std::size_t size, std::string_view text) {
    if (size == 0) return;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memset(slot, 0, size);
    if (n > 0) std::memcpy(slot, text.data(), n);
}

// Documented in nav_history.h
void SetHistoryEntry(NavHistory& history, int index, std::string_view path, std::string_view title,
                     std::string_view url) {
    if (index < 0 || index >= kHistoryCapacity) return;
    CopyHistoryText(history.paths[index], kHistoryPathSize, path);
    CopyHistoryText(history.titles[index], kHistoryTitleSize, title);
    CopyHistoryText(history.urls[index], kHistoryUrlSize, url);
    history.scrollPercent[index] = 0;
    history.scrollRange[index] = 1;
}

// Documented in nav_history.h
void StoreScrollRange(NavHistory& history, int32_t range) {
    int count = history.count;
    if (count > kHistoryCapacity) count = kHistoryCapacity;
    int current = history.current;
    if (current < 0 || current >= count) return;
    for (int i = 0; i < count; ++i) {
        if (i == current || std::strncmp(history.paths[i], history.paths[current], kHistoryPathSize) == 0) {
            history.scrollRange[i] = range;
        }
    }
}
