// Letter case of ASCII text: page bytes, file names, extensions and tag
// words compare without case only in the ASCII letters; every other byte
// (UTF-8 sequences, Windows-1252 letters) compares as it is.
#pragma once

#include <cstddef>
#include <string_view>

// c with A-Z made a-z; every other byte as it is.
inline char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a and b are the same text but for the case of ASCII letters.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}
