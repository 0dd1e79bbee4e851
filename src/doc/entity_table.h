// The named character references of the HTML standard that end in ";"
// (generated into entity_table.cpp by scripts/gen-entities). A reference
// stands for one or two characters; second is 0 when it stands for one.
#pragma once

#include <cstddef>

struct NamedReference {
    const char* name;  // without "&" and ";", letter case as written in the table
    char32_t first;
    char32_t second;
};

// Sorted by name in byte order, for binary search.
extern const NamedReference kNamedReferences[];
extern const std::size_t kNamedReferenceCount;
