#include "view/nav_history.h"

#include <cstring>

#include "doc/shown_page.h"
#include "view/frame_parts.h"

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
    history.scrollOffset[index] = -1;
    history.offsetRange[index] = 0;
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

// Documented in nav_history.h
void StoreScrollPercent(NavHistory& history, int16_t percent) {
    StoreScrollPlace(history, percent, -1, 0);
}

// Documented in nav_history.h
void StoreScrollPlace(NavHistory& history, int16_t percent, int32_t offset, int32_t range) {
    int count = history.count;
    if (count > kHistoryCapacity) count = kHistoryCapacity;
    int current = history.current;
    if (current < 0 || current >= count) return;
    for (int i = 0; i < count; ++i) {
        if (i == current || std::strncmp(history.paths[i], history.paths[current], kHistoryPathSize) == 0) {
            history.scrollPercent[i] = percent;
            history.scrollOffset[i] = offset < 0 ? -1 : offset;
            history.offsetRange[i] = range;
        }
    }
}

// Documented in nav_history.h
int32_t ExactScrollOffset(const NavHistory& history, int index, int32_t range) {
    if (index < 0 || index >= kHistoryCapacity) return -1;
    const int32_t offset = history.scrollOffset[index];
    if (offset < 0 || history.offsetRange[index] != range || offset > range) return -1;
    return offset;
}

namespace {

// The text of a slot: up to its first zero byte, never past its end.
std::string_view SlotText(const char* slot, std::size_t size) {
    return std::string_view(slot, strnlen(slot, size));
}

// Whether slot holds exactly text. A text longer than the slot can keep is
// compared as the slot would keep it, cut to size - 1 bytes.
bool SlotEquals(const char* slot, std::size_t size, std::string_view text) {
    if (text.size() > size - 1) text = text.substr(0, size - 1);
    return SlotText(slot, size) == text;
}

}  // namespace

// Documented in nav_history.h
void LookUpOpenedPath(const NavHistory& history, std::string_view path, std::string& title,
                      ShownPage& shown) {
    int count = history.count;
    if (count > kHistoryCapacity) count = kHistoryCapacity;
    for (int i = 0; i < count; ++i) {
        if (SlotEquals(history.paths[i], kHistoryPathSize, path)) {
            title = std::string(SlotText(history.titles[i], kHistoryTitleSize));
            shown.SetUrl(SlotText(history.urls[i], kHistoryUrlSize));
            break;
        }
    }
    if (shown.Url().empty()) shown.SetUrl(path);
    if (title.empty()) title = shown.Url();
}

// Documented in nav_history.h
void RecordOpen(NavHistory& history, std::string_view path, std::string_view title, std::string_view url,
                HistoryBox* box) {
    if (history.count < 0) history.count = 0;
    if (history.count < kHistoryCapacity) {
        int index = history.count;
        SetHistoryEntry(history, index, path, title, url);
        history.current = int16_t(index);
        history.top = int16_t(index);
        history.count = int16_t(index + 1);
    } else {
        history.count = kHistoryCapacity;
        // Entry 1 goes. Its title leaves the box only when no other entry
        // still shows it there.
        if (box && history.titles[1][0] != '\0') {
            bool shared = false;
            for (int i = 0; i < kHistoryCapacity && !shared; ++i) {
                if (i != 1 && std::strncmp(history.titles[i], history.titles[1], kHistoryTitleSize) == 0)
                    shared = true;
            }
            if (!shared) box->RemoveHistoryTitle(std::string(SlotText(history.titles[1], kHistoryTitleSize)));
        }
        for (int i = 1; i < kHistoryCapacity - 1; ++i) {
            std::memcpy(history.paths[i], history.paths[i + 1], kHistoryPathSize);
            std::memcpy(history.titles[i], history.titles[i + 1], kHistoryTitleSize);
            std::memcpy(history.urls[i], history.urls[i + 1], kHistoryUrlSize);
            history.scrollPercent[i] = history.scrollPercent[i + 1];
            history.scrollRange[i] = history.scrollRange[i + 1];
            history.scrollOffset[i] = history.scrollOffset[i + 1];
            history.offsetRange[i] = history.offsetRange[i + 1];
        }
        SetHistoryEntry(history, kHistoryCapacity - 1, path, title, url);
        history.current = kHistoryCapacity - 1;
        history.top = kHistoryCapacity - 1;
    }
    // The box shows the title as the entry keeps it (cut to 127 bytes), so
    // that a title picked in the box finds its entry again.
    if (box && !title.empty())
        box->AddHistoryTitle(std::string(SlotText(history.titles[history.current], kHistoryTitleSize)));
}

// Documented in nav_history.h
void RetitleReloadedPage(NavHistory& history, std::string_view title, HistoryBox* box) {
    int count = history.count;
    if (count > kHistoryCapacity) count = kHistoryCapacity;
    const int current = history.current;
    if (title.empty() || current < 0 || current >= count) return;
    if (SlotEquals(history.titles[current], kHistoryTitleSize, title)) return;
    const std::string old(SlotText(history.titles[current], kHistoryTitleSize));
    const std::string path(SlotText(history.paths[current], kHistoryPathSize));
    bool oldKept = false;
    for (int i = 0; i < count; ++i) {
        if (i == current || SlotEquals(history.paths[i], kHistoryPathSize, path))
            CopyHistoryText(history.titles[i], kHistoryTitleSize, title);
        else if (SlotEquals(history.titles[i], kHistoryTitleSize, old))
            oldKept = true;
    }
    if (!box) return;
    if (!old.empty() && !oldKept) box->RemoveHistoryTitle(old);
    box->AddHistoryTitle(std::string(SlotText(history.titles[current], kHistoryTitleSize)));
}
