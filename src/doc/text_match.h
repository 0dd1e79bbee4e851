// StartsWithNoCase: the prefix test that the tag classifier, the attribute
// keyword tests and the URL handling share. Letter case is folded for the
// ASCII letters A to Z only; every other byte is compared exactly.
#pragma once

#include <string_view>

// 1 when the first length(word) bytes of text equal word, ASCII letters
// compared without regard to case; 0 otherwise, also when either is null.
// Nothing is required after the word.
int StartsWithNoCase(const char* text, const char* word);
int StartsWithNoCase(std::string_view text, std::string_view word);

// The ASCII letter test of the tokenizer: A to Z and a to z only.
inline bool IsAsciiLetter(unsigned char c) {
    return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}
// c with A to Z turned to a to z; every other byte unchanged.
inline unsigned char AsciiToLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
}
