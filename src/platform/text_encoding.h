// How the bytes of a page are read when they are shown and measured.
//
// Page bytes stay 8-bit and unchanged everywhere in the model, the layout and
// the save writers. Only the Qt device context turns them into characters: a
// page whose bytes are valid UTF-8 and hold at least one multi-byte sequence
// is read as UTF-8, any other page as Windows-1252. The choice is made once
// per page, when it is opened, with ChooseTextEncoding.
#pragma once

#include <cstddef>

enum class TextEncoding {
    Windows1252,  // one byte, one character (the default)
    Utf8,         // the page was valid UTF-8 with at least one multi-byte sequence
};

// The encoding of a page of `length` bytes: Utf8 when the bytes are valid
// UTF-8 (no overlong form, no surrogate, nothing above U+10FFFF, no sequence
// cut short by the end) and at least one sequence is longer than one byte;
// Windows1252 otherwise (all-ASCII pages included). bytes may be null when
// length is 0.
TextEncoding ChooseTextEncoding(const char* bytes, size_t length);

// The character that the byte b stands for in Windows-1252. The five bytes the
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control of the same value, as the platform's conversion does.
char32_t Windows1252ToUnicode(unsigned char b);

// The replacement character of a byte that does not begin a whole UTF-8 sequence.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Reads one character from the `length` bytes at `bytes` (length > 0) as
// UTF-8. Returns the number of bytes it used and stores the character in
// *character. A byte that does not begin a whole, valid sequence within
// `length` (a stray continuation byte, a sequence cut by the end of the
// buffer, an overlong form, a surrogate) uses one byte and gives
// kReplacementCharacter, so a run cut in the middle of a character still
// decodes, and the same bytes always decode the same way.
int DecodeUtf8Character(const char* bytes, size_t length, char32_t* character);
