// Fuzzes the hot list reader and the entry functions: every entry's URL and
// title, Goto's normalised URL, and the file text written back, which must
// read as as many entries (each one again, but for a CR at its end).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/hot_list_file.h"
#include "doc/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HotListEntries entries = HotListEntries::Parse(bytes);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        if (entry.find('\n') != std::string_view::npos) std::abort();
        std::string_view url = HotListEntryUrl(entry);
        std::string_view title = HotListEntryTitle(entry);
        if (url.size() > entry.size() || title.size() > entry.size()) std::abort();
        if (NormalizeUrl(url).size() > kUrlMax) std::abort();
    }
    const HotListEntries again = HotListEntries::Parse(entries.FileText());
    if (again.size() != entries.size()) std::abort();
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string_view entry = entries[i];
        if (!entry.empty() && entry.back() == '\r') entry.remove_suffix(1);
        if (again[i] != entry) std::abort();
    }
    if (!entries.empty()) {
        entries.Erase(entries.size() / 2);
        if (HotListEntries::Parse(entries.FileText()).size() != entries.size()) std::abort();
    }
    return 0;
}
