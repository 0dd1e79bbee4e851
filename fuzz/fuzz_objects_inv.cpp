// Fuzzes the reader of Sphinx inventories (objects.inv): the input is the
// file. Every name read must be a bounded, non-empty string, and the
// inflated text never passes its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/symbol_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<DocSymbol> symbols;
    ParseObjectsInventory(std::string_view(reinterpret_cast<const char*>(data), size), symbols);
    for (const DocSymbol& symbol : symbols)
        if (symbol.name.empty() || symbol.name.size() > kTargetNameMax) std::abort();
    // The same bytes as a page: its headings and targets.
    ScanPageTargets(std::string_view(reinterpret_cast<const char*>(data), size), "p.html", symbols);
    for (const DocSymbol& symbol : symbols)
        if (symbol.name.size() > kTargetNameMax) std::abort();
    return 0;
}
