// Documented in entities.h
#include "doc/entities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "doc/entity_table.h"

namespace {

// The longest name of the table has 31 characters.
constexpr std::size_t kNameMax = 32;
// Digits beyond these cannot change the outcome (the value is already too big).
constexpr std::size_t kDigitMax = 16;

// Points at the m_encoding member of the innermost living AttributeDecodingScope, so nothing here
// owns it. Each thread has its own pointer, so scopes on different threads do not affect each
// other.
thread_local const TextEncoding* tl_attributeEncoding = nullptr;

bool IsAlnum(unsigned char c) {
    // Setting bit 0x20 folds capitals onto small letters. The neighbours stay out: "@" becomes
    // 0x60, just below "a", and "[" becomes 0x7B, just above "z".
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c |= 0x20;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The Windows-1252 byte of c, or -1 when the code page lacks it.
int Windows1252Byte(char32_t c) {
    // Outside 0x80 to 0x9F the code page and Unicode agree, so the value is the byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return int(c);
    // Searches the 32 differing bytes backwards through the forward mapping; U+20AC, for example,
    // is found at 0x80.
    for (int b = 0x80; b <= 0x9F; ++b)
        if (Windows1252ToUnicode(static_cast<unsigned char>(b)) == c) return b;
    return -1;
}

// Appends the characters in the page's encoding; false (nothing appended)
// when a Windows-1252 page cannot hold one of them.
bool AppendCharacters(const char32_t* chars, int count, TextEncoding encoding, std::string& out) {
    if (encoding == TextEncoding::Utf8) {
        for (int i = 0; i < count; ++i) AppendUtf8(chars[i], out);
        return true;
    }
    // Both bytes are worked out before either is appended, so a two-character reference is never
    // half written. count must not exceed 2.
    int bytes[2];
    for (int i = 0; i < count; ++i) {
        bytes[i] = Windows1252Byte(chars[i]);
        if (bytes[i] < 0) return false;
    }
    for (int i = 0; i < count; ++i) out.push_back(char(bytes[i]));
    return true;
}

// The character of a numeric reference's value, with the standard's
// replacements.
char32_t NumericCharacter(std::uint64_t value, bool tooBig) {
    if (tooBig || value == 0 || value > 0x10FFFF) return 0xFFFD;
    // Surrogates are not characters and have no valid UTF-8 form.
    if (value >= 0xD800 && value <= 0xDFFF) return 0xFFFD;
    // "&#150;" has the value 0x96, which becomes the en dash U+2013 instead of a control
    // character.
    if (value >= 0x80 && value <= 0x9F) return Windows1252ToUnicode(static_cast<unsigned char>(value));
    return char32_t(value);
}

// The reference at text[at] (an "&"): its length and characters, or 0.
std::size_t ReadReference(std::string_view text, std::size_t at, char32_t chars[2], int* count) {
    const std::size_t n = text.size();
    std::size_t p = at + 1;
    if (p < n && text[p] == '#') {
        ++p;
        bool hex = false;
        if (p < n && (text[p] == 'x' || text[p] == 'X')) {
            hex = true;
            ++p;
        }
        const std::size_t digitsStart = p;
        std::uint64_t value = 0;
        bool tooBig = false;
        while (p < n) {
            const unsigned char c = static_cast<unsigned char>(text[p]);
            int digit = hex ? HexValue(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
            if (digit < 0) break;
            // Sixteen hexadecimal digits just fill 64 bits, so value cannot wrap. Further digits
            // are still consumed, so that the ";" after them is found.
            if (p - digitsStart >= kDigitMax)
                tooBig = true;
            else
                value = value * (hex ? 16 : 10) + unsigned(digit);
            ++p;
        }
        // "&#;", "&#x;" and "&#233" without its ";" all end here and stay text.
        if (p == digitsStart || p >= n || text[p] != ';') return 0;
        chars[0] = NumericCharacter(value, tooBig);
        *count = 1;
        // The length runs from the "&" through the ";": "&#233;" gives 6.
        return p + 1 - at;
    }
    const std::size_t nameStart = p;
    while (p < n && p - nameStart <= kNameMax && IsAlnum(static_cast<unsigned char>(text[p]))) ++p;
    // The name scan gives up after 33 characters, so a long run of letters after a bare "&" fails
    // here without a table search.
    if (p == nameStart || p >= n || text[p] != ';') return 0;
    *count = LookUpNamedReference(text.substr(nameStart, p - nameStart), chars);
    if (*count == 0) return 0;
    return p + 1 - at;
}

}  // namespace

// Documented in entities.h
void AppendUtf8(char32_t c, std::string& out) {
    // The caller must pass a valid code point, since neither surrogates nor the upper limit are
    // checked here. U+00E9 takes the two-byte branch and gives C3 A9.
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Documented in entities.h
std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
            // Each input character is looked at once and the output is not read again, so the "&"
            // of a reference written here is not escaped a second time.
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
                break;
        }
    }
    return out;
}

// Documented in entities.h
int LookUpNamedReference(std::string_view name, char32_t chars[2]) {
    const NamedReference* begin = kNamedReferences;
    const NamedReference* end = kNamedReferences + kNamedReferenceCount;
    const NamedReference* hit = std::lower_bound(
        begin, end, name,
        [](const NamedReference& r, std::string_view key) { return std::string_view(r.name) < key; });
    // lower_bound gives the first name not less than the key, which may be a different name or the
    // end of the table.
    if (hit == end || std::string_view(hit->name) != name) return 0;
    chars[0] = hit->first;
    chars[1] = hit->second;
    return hit->second ? 2 : 1;
}

// Documented in entities.h
void AppendDecodedReferences(std::string_view text, TextEncoding encoding, std::string& out) {
    // done is the first byte of text not yet copied to out. In "a&amp;b" the reference at 1 has
    // length 5, so "a" and "&" are appended, done becomes 6, and the last append adds "b".
    std::size_t done = 0;
    std::size_t at = text.find('&');
    while (at != std::string_view::npos) {
        char32_t chars[2];
        int count = 0;
        const std::size_t length = ReadReference(text, at, chars, &count);
        // After a failed reference the search resumes right behind its "&", so in "&&lt;" the
        // second one is still decoded.
        std::size_t next = at + 1;
        if (length > 0) {
            // The text before the reference must go out first, so this size lets it be taken back
            // if the character does not fit the encoding. done then stays put, and a later append
            // copies that stretch unchanged.
            const std::size_t mark = out.size();
            out.append(text.data() + done, at - done);
            if (AppendCharacters(chars, count, encoding, out)) {
                done = at + length;
                next = done;
            } else {
                out.resize(mark);  // kept as written
            }
        }
        at = text.find('&', next);
    }
    out.append(text.data() + done, text.size() - done);
}

// Documented in entities.h
void DecodeEntities(std::string& run, TextEncoding encoding) {
    if (run.find('&') == std::string::npos) return;
    std::string out;
    out.reserve(run.size());
    // Decoding goes into a separate string because the text being read is a view of run itself.
    AppendDecodedReferences(run, encoding, out);
    run.swap(out);
}

// m_outer takes the previous pointer before the body replaces it, which lets scopes nest. They
// must end in reverse order, on the thread that made them.
AttributeDecodingScope::AttributeDecodingScope(TextEncoding encoding)
    : m_encoding(encoding), m_outer(tl_attributeEncoding) {
    tl_attributeEncoding = &m_encoding;
}
AttributeDecodingScope::~AttributeDecodingScope() {
    tl_attributeEncoding = m_outer;
}
const TextEncoding* AttributeDecodingScope::Current() {
    // The result points into the scope object, so it must not be kept beyond that scope's life.
    return tl_attributeEncoding;
}
