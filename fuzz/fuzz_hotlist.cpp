// Fuzzes the hot list reader and the entry functions: every entry's URL and
// title, and Goto's normalised URL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/hot_list_file.h"
#include "view/url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> entries = ReadHotListEntries(in);
    for (const std::string& entry : entries) {
        if (entry.find('\n') != std::string::npos) std::abort();
        std::string_view url = HotListEntryUrl(entry);
        std::string_view title = HotListEntryTitle(entry);
        if (url.size() > entry.size() || title.size() > entry.size()) std::abort();
        if (NormalizeUrl(url).size() > kUrlMax) std::abort();
    }
    return 0;
}
