// Reading a tag body's attributes as the style engine needs them, shared by
// the reading of the page's sheets (page_sheets.cpp) and the matching of
// selectors (page_styles.cpp). Internal to src/style.
#pragma once

#include <cstddef>
#include <string_view>

namespace tag_body_scan {

inline bool IsAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a equals b, which is in lower case, in ASCII case.
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != b[i]) return false;
    return true;
}

// Calls visit(name, value) for each attribute of the rest of a tag body
// after its tag word: the name as written, the value with its quotes
// removed and its character references left as they are (empty when the
// attribute has none).
template <class Visit>
void ScanTagAttributes(std::string_view body, Visit&& visit) {
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && (IsAsciiBlank(body[i]) || body[i] == '/')) ++i;
        if (i >= body.size()) break;
        std::size_t j = i;
        while (j < body.size() && !IsAsciiBlank(body[j]) && body[j] != '=' && body[j] != '/' &&
               !(j > i && body[j] == '>'))
            ++j;
        if (j == i) j = i + 1;  // a lone "=" starts a name
        const std::string_view name = body.substr(i, j - i);
        std::string_view raw;
        i = j;
        std::size_t k = i;
        while (k < body.size() && IsAsciiBlank(body[k])) ++k;
        if (k < body.size() && body[k] == '=') {
            ++k;
            while (k < body.size() && IsAsciiBlank(body[k])) ++k;
            if (k < body.size() && (body[k] == '"' || body[k] == '\'')) {
                const char quote = body[k];
                const std::size_t close = body.find(quote, k + 1);
                const std::size_t stop = close == std::string_view::npos ? body.size() : close;
                raw = body.substr(k + 1, stop - k - 1);
                i = close == std::string_view::npos ? body.size() : close + 1;
            } else {
                std::size_t e = k;
                while (e < body.size() && !IsAsciiBlank(body[e])) ++e;
                raw = body.substr(k, e - k);
                i = e;
            }
        }
        visit(name, raw);
    }
}

// Whether the blank-separated list holds token (in ASCII case when noCase).
inline bool ContainsToken(std::string_view list, std::string_view token, bool noCase) {
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && IsAsciiBlank(list[i])) ++i;
        std::size_t j = i;
        while (j < list.size() && !IsAsciiBlank(list[j])) ++j;
        if (j > i) {
            const std::string_view word = list.substr(i, j - i);
            if (word.size() == token.size()) {
                bool same = true;
                for (std::size_t k = 0; same && k < word.size(); ++k)
                    same = noCase ? Lower(word[k]) == Lower(token[k]) : word[k] == token[k];
                if (same) return true;
            }
        }
        i = j;
    }
    return false;
}

}  // namespace tag_body_scan
