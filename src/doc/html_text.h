// HtmlText: a nullable, read-only, NUL-terminated byte string of a parsed page.
//
// The parser stores the strings of elements and anchors in the page's content
// arena (doc/content_arena.h) instead of one heap block each: a big page has a
// million of them. The arena belongs to the DocumentContent and is released by
// FreeContent, so an HtmlText is valid exactly as long as the page's content.
// Page bytes are 8-bit and never NUL (a NUL ends the parse), so the length is
// the distance to the terminating NUL.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class HtmlText {
public:
    constexpr HtmlText() = default;
    // chars: a NUL-terminated string that outlives this value, or nullptr.
    constexpr explicit HtmlText(const char* chars) : m_chars(chars) {}

    bool IsNull() const { return m_chars == nullptr; }
    explicit operator bool() const { return m_chars != nullptr; }
    // The bytes, or nullptr for a null string.
    const char* c_str() const { return m_chars; }
    const char* data() const { return m_chars; }
    // Length in bytes; 0 for a null string.
    std::size_t size() const { return m_chars ? std::strlen(m_chars) : 0; }
    bool empty() const { return m_chars == nullptr || *m_chars == '\0'; }
    // The bytes as a view; empty for a null string.
    std::string_view view() const { return m_chars ? std::string_view(m_chars) : std::string_view(); }
    std::string str() const { return std::string(view()); }

private:
    const char* m_chars = nullptr;
};

inline bool operator==(const HtmlText& a, std::string_view b) {
    return !a.IsNull() && a.view() == b;
}
