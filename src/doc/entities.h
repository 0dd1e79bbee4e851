// Character references of page text: named ("&eacute;", every name of the
// HTML standard's table that ends in ";"), decimal ("&#233;") and hexadecimal
// ("&#xE9;"). The character is written in the page's encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

// Appends text to out with its character references replaced by the
// characters they stand for, written as UTF-8 or as Windows-1252 bytes.
// A reference needs its ";"; one without it, an unknown name and (in a
// Windows-1252 page) a character the code page lacks stay as written.
// Numeric references: 0, surrogates and values above U+10FFFF give U+FFFD;
// 0x80 to 0x9F are read as Windows-1252. The output is not scanned again
// ("&amp;lt;" gives "&lt;").
void AppendDecodedReferences(std::string_view text, TextEncoding encoding, std::string& out);

// Appends the UTF-8 bytes of character c to out.
void AppendUtf8(char32_t c, std::string& out);

// text with "&", "<", ">", '"' and "'" written as references, safe inside
// page text and quoted attribute values of a page the program makes.
std::string EscapeHtmlText(std::string_view text);

// The same, in place.
void DecodeEntities(std::string& run, TextEncoding encoding = TextEncoding::Utf8);

// The characters of a named reference (name without "&" and ";", exact
// letter case): the number of characters (1 or 2, 0 when the name is not in
// the table) and the characters in chars.
int LookUpNamedReference(std::string_view name, char32_t chars[2]);

// While one of these lives on a thread, the attribute values read on that
// thread (GetAttributeValue) have their references decoded in the given
// encoding. The parser holds one for the length of a parse.
class AttributeDecodingScope {
public:
    explicit AttributeDecodingScope(TextEncoding encoding);
    ~AttributeDecodingScope();
    AttributeDecodingScope(const AttributeDecodingScope&) = delete;
    AttributeDecodingScope& operator=(const AttributeDecodingScope&) = delete;
    // The encoding of the innermost scope on this thread, or null outside any.
    static const TextEncoding* Current();

private:
    TextEncoding m_encoding;
    const TextEncoding* m_outer;
};
