// Documented in text_match.h
#include "doc/text_match.h"

#include <cstring>

int StartsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (AsciiToLower(static_cast<unsigned char>(text[i])) !=
            AsciiToLower(static_cast<unsigned char>(word[i])))
            return 0;
    }
    return 1;
}

int StartsWithNoCase(const char* text, const char* word) {
    if (!text || !word) return 0;
    // Compare byte by byte so that a text shorter than the word stops at its NUL.
    for (; *word; ++text, ++word) {
        if (*text == '\0') return 0;
        if (AsciiToLower(static_cast<unsigned char>(*text)) !=
            AsciiToLower(static_cast<unsigned char>(*word)))
            return 0;
    }
    return 1;
}
