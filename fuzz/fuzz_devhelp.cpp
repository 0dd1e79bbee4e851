// Fuzzes the XML readers of the documentation library (through libxml2):
// the input is read as a devhelp book (.devhelp2) and as a Doxygen tag
// file. Names are bounded and never empty, and nothing is loaded from
// outside the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/symbol_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DevhelpBook book;
    ParseDevhelpBook(std::string_view(reinterpret_cast<const char*>(data), size), book);
    for (const DocSymbol& symbol : book.symbols)
        if (symbol.name.empty() || symbol.name.size() > kTargetNameMax || symbol.page.empty()) std::abort();
    std::vector<DocSymbol> tags;
    ParseDoxygenTags(std::string_view(reinterpret_cast<const char*>(data), size), tags);
    for (const DocSymbol& symbol : tags)
        if (symbol.name.empty() || symbol.name.size() > kTargetNameMax || symbol.page.empty()) std::abort();
    return 0;
}
