// Documented in text_encoding.h
#include "platform/text_encoding.h"

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The top two bits of a continuation byte are 10, so it lies in 0x80 to 0xBF and carries six bits
// of the value.
bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Length and value of the valid sequence at bytes, or 0 when there is none.
int ValidSequence(const unsigned char* s, size_t length, char32_t* character) {
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        *character = lead;
        return 1;
    }
    int need;
    char32_t value;
    char32_t minimum;
    // The lead byte gives the length, the first bits of the value and the smallest value that
    // needs that length. E2 82 AC starts with need 3 and value 0x2; the loop makes it 0x82, then
    // 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;  // a continuation byte, C0/C1 (always overlong) or F5..FF
    }
    // Tested before the loop, which would otherwise read past the buffer when its end cuts a
    // sequence.
    if (length < size_t(need)) return 0;
    for (int i = 1; i < need; ++i) {
        if (!IsContinuation(s[i])) return 0;
        value = (value << 6) | (s[i] & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 comes to 0, below 0x800, and F4 90 80
    // 80 to 0x110000.
    if (value < minimum || value > 0x10FFFF) return 0;
    if (value >= 0xD800 && value <= 0xDFFF) return 0;
    *character = value;
    return need;
}

}  // namespace

// Documented in text_encoding.h
TextEncoding ChooseTextEncoding(const char* bytes, size_t length) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes);
    bool multiByte = false;
    size_t pos = 0;
    while (pos < length) {
        if (s[pos] < 0x80) {
            ++pos;
            continue;
        }
        char32_t character;
        const int used = ValidSequence(s + pos, length - pos, &character);
        // One bad sequence decides for the whole page, however many valid ones came before it.
        if (used == 0) return TextEncoding::Windows1252;
        multiByte = true;
        pos += size_t(used);
    }
    return multiByte ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// Documented in text_encoding.h
char32_t Windows1252ToUnicode(unsigned char b) {
    // The table starts at 0x80: byte 0x99 reads entry 25, which is 0x2122.
    if (b >= 0x80 && b <= 0x9F) return kHighControls[b - 0x80];
    return b;
}

// Documented in text_encoding.h
int DecodeUtf8Character(const char* bytes, size_t length, char32_t* character) {
    // ValidSequence reads s[0] unconditionally, so an empty buffer must be answered here. The 0
    // returned moves a caller no further.
    if (length == 0) {
        *character = kReplacementCharacter;
        return 0;
    }
    const int used = ValidSequence(reinterpret_cast<const unsigned char*>(bytes), length, character);
    if (used > 0) return used;
    *character = kReplacementCharacter;
    // Only one byte is skipped, so decoding resumes at the very next one: a cut E2 82 gives two
    // replacement characters.
    return 1;
}
