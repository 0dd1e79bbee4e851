// Small JSON writing helpers for pellix-tool's outputs. Page bytes are 8-bit:
// in every JSON string a byte b becomes the character with code point b. The
// output is ASCII: quote and backslash are escaped, the usual control bytes
// get their short escapes, and every other byte outside space to "~" is
// written as \u00XX (so 0xE9 is "\u00e9"). A null string is written as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace json {

// Appends s as a JSON string literal (quotes included).
inline void AppendString(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char ch : s) {
        unsigned char b = static_cast<unsigned char>(ch);
        switch (b) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (b < 0x20 || b >= 0x7f) {
                    out += "\\u00";
                    out.push_back(kHex[b >> 4]);
                    out.push_back(kHex[b & 15]);
                } else {
                    out.push_back(static_cast<char>(b));
                }
        }
    }
    out.push_back('"');
}

// Appends a string or null (s == nullptr).
inline void AppendString(std::string& out, const char* s) {
    if (!s)
        out += "null";
    else
        AppendString(out, std::string_view(s));
}

inline void AppendString(std::string& out, const std::string& s) {
    AppendString(out, std::string_view(s));
}

inline void AppendString(std::string& out, const std::optional<std::string>& s) {
    if (!s)
        out += "null";
    else
        AppendString(out, std::string_view(*s));
}

inline void AppendNumber(std::string& out, long long n) {
    out += std::to_string(n);
}

// Appends "key": for an object member (with the comma before it unless first).
inline void AppendKey(std::string& out, std::string_view key, bool first = false) {
    if (!first) out.push_back(',');
    AppendString(out, key);
    out.push_back(':');
}

}  // namespace json
