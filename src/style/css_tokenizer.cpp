// Documented in css_tokenizer.h
#include "style/css_tokenizer.h"

#include <cstdlib>

namespace {

// Turns style sheet text into tokens in two passes: the bytes are first decoded into code points
// with line ends and bad bytes normalised, then one forward scan cuts them into tokens. Each step
// of the scan looks at the code point under a shared position, picks a token kind by lookahead,
// and a consumer moves the position past what it takes. The lookahead tests leave the position
// alone, so they must run before the consumer they guard. Names, strings and urls are written back
// as UTF-8 with their escapes resolved.
constexpr char32_t kReplacement = 0xFFFD;

CssToken Make(CssTokenType type) {
    CssToken token;
    token.type = type;
    return token;
}

bool IsHexDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Code points from U+0080 up all count, so U+FFFD, which replaces a NUL or a bad byte, can begin
// or continue a name instead of splitting it.
bool IsNameStart(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool IsName(char32_t c) {
    return IsNameStart(c) || IsDigit(c) || c == '-';
}
bool IsWhite(char32_t c) {
    return c == '\n' || c == '\t' || c == ' ';
}
bool IsNonPrintable(char32_t c) {
    return c <= 8 || c == 0x0B || (c >= 0x0E && c <= 0x1F) || c == 0x7F;
}

// The lead byte holds the high bits and each following byte six more: U+00E9 gives 0xC0 | 3 = 0xC3
// and 0x80 | 0x29 = 0xA9. Surrogates and values above U+10FFFF are not checked here; Preprocess
// and ConsumeEscape replace them beforehand.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The preprocessed input as code points: CR LF, CR and FF read as LF, NUL
// and invalid UTF-8 as U+FFFD.
std::u32string Preprocess(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            if (b == '\r') {
                if (p < end && *p == '\n') ++p;
                out += U'\n';
            } else if (b == '\f') {
                out += U'\n';
            } else {
                out += b == 0 ? kReplacement : static_cast<char32_t>(b);
            }
            continue;
        }
        // The number of continuation bytes the lead byte asks for, or -1. Stray continuation bytes
        // (0x80 to 0xBF) and 0xC0 and 0xC1, which could only start overlong forms, get -1 here;
        // bytes from 0xF5 up fall into the branch for 2 and are set to -1 by the next line.
        int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        if (b >= 0xF5) extra = -1;
        if (extra < 0 || end - p <= extra) {
            out += kReplacement;
            ++p;
            continue;
        }
        char32_t c = b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid even when the bytes have
        // the right shape. Only the lead byte is dropped and the bytes after it are read afresh:
        // ED A0 80 encodes a surrogate and gives three U+FFFD.
        if (!ok || (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            out += kReplacement;
            ++p;
            continue;
        }
        out += c;
        p += extra + 1;
    }
    return out;
}

// The scanner over the preprocessed code points. m_pos is the next unread one and stays within the
// size of m_in; the tests take an offset k from it and change nothing.
class Tokenizer {
public:
    explicit Tokenizer(std::u32string input) : m_in(std::move(input)) {}

    // The loop ends because each call to Next either moves m_pos forward or returns End. The type
    // is read before the token is moved into the list, since the token must not be relied on
    // afterwards.
    std::vector<CssToken> Run() {
        std::vector<CssToken> tokens;
        for (;;) {
            CssToken token = Next();
            const bool end = token.type == CssTokenType::End;
            tokens.push_back(std::move(token));
            if (end) return tokens;
        }
    }

private:
    // Gives 0 past the end. Preprocess replaces NUL, so 0 cannot be real input, and a comparison
    // with a particular character simply fails there.
    char32_t At(std::size_t k) const { return m_pos + k < m_in.size() ? m_in[m_pos + k] : 0; }
    bool AtEnd(std::size_t k = 0) const { return m_pos + k >= m_in.size(); }
    // A backslash as the last code point counts as an escape, which ConsumeEscape turns into
    // U+FFFD; a backslash before a line end does not.
    bool ValidEscape(std::size_t k) const {
        return !AtEnd(k) && At(k) == '\\' && (AtEnd(k + 1) || At(k + 1) != '\n');
    }
    bool StartsIdent(std::size_t k) const {
        const char32_t c = At(k);
        if (AtEnd(k)) return false;
        if (c == '-') {
            return (!AtEnd(k + 1) && (IsNameStart(At(k + 1)) || At(k + 1) == '-')) || ValidEscape(k + 1);
        }
        if (IsNameStart(c)) return true;
        return ValidEscape(k);
    }
    bool StartsNumber(std::size_t k) const {
        const char32_t c = At(k);
        if (AtEnd(k)) return false;
        if (c == '+' || c == '-') {
            if (IsDigit(At(k + 1)) && !AtEnd(k + 1)) return true;
            return At(k + 1) == '.' && !AtEnd(k + 2) && IsDigit(At(k + 2));
        }
        if (c == '.') return !AtEnd(k + 1) && IsDigit(At(k + 1));
        return IsDigit(c);
    }

    // After the backslash.
    char32_t ConsumeEscape() {
        if (AtEnd()) return kReplacement;
        char32_t c = m_in[m_pos++];
        if (!IsHexDigit(c)) return c;
        char32_t value = 0;
        int digits = 0;
        --m_pos;
        // At most six hex digits belong to the escape, and one white space after them is taken as
        // its end. Thus "\41 B" gives 0x41, the letter A, swallows the blank and leaves B as the
        // next character.
        while (digits < 6 && !AtEnd() && IsHexDigit(At(0))) {
            const char32_t h = m_in[m_pos++];
            value = value * 16 + (IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
            ++digits;
        }
        if (!AtEnd() && IsWhite(At(0))) ++m_pos;
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return kReplacement;
        return value;
    }

    std::string ConsumeName() {
        std::string name;
        while (!AtEnd()) {
            if (IsName(At(0))) {
                AppendUtf8(name, m_in[m_pos++]);
            } else if (ValidEscape(0)) {
                ++m_pos;
                AppendUtf8(name, ConsumeEscape());
            } else {
                break;
            }
        }
        return name;
    }

    // Copies the number into repr and lets strtod convert it. The dot and the exponent are taken
    // only if a digit follows: "3." yields 3 and leaves the dot, "1em" yields 1 and leaves "em" as
    // the unit, while "1e3" yields 1000 with isInteger false.
    void ConsumeNumber(CssToken& token) {
        std::string repr;
        token.isInteger = true;
        if (At(0) == '+' || At(0) == '-') repr += static_cast<char>(m_in[m_pos++]);
        while (!AtEnd() && IsDigit(At(0))) repr += static_cast<char>(m_in[m_pos++]);
        if (!AtEnd(1) && At(0) == '.' && IsDigit(At(1))) {
            token.isInteger = false;
            repr += static_cast<char>(m_in[m_pos++]);
            while (!AtEnd() && IsDigit(At(0))) repr += static_cast<char>(m_in[m_pos++]);
        }
        if ((At(0) == 'e' || At(0) == 'E') && !AtEnd(1) &&
            (IsDigit(At(1)) || ((At(1) == '+' || At(1) == '-') && !AtEnd(2) && IsDigit(At(2))))) {
            token.isInteger = false;
            repr += 'e';
            ++m_pos;
            if (At(0) == '+' || At(0) == '-') repr += static_cast<char>(m_in[m_pos++]);
            while (!AtEnd() && IsDigit(At(0))) repr += static_cast<char>(m_in[m_pos++]);
        }
        token.number = std::strtod(repr.c_str(), nullptr);
    }

    // The unit is kept as written, so "12PX" has the value "PX" and readers must compare it
    // without regard to case.
    CssToken ConsumeNumeric() {
        CssToken token;
        ConsumeNumber(token);
        if (StartsIdent(0)) {
            token.type = CssTokenType::Dimension;
            token.value = ConsumeName();
        } else if (At(0) == '%' && !AtEnd()) {
            ++m_pos;
            token.type = CssTokenType::Percentage;
        } else {
            token.type = CssTokenType::Number;
        }
        return token;
    }

    // Starts after the opening quote. A line end inside the string gives BadString and stays
    // unread, so it becomes the next Whitespace token; the end of the input closes the string as a
    // quote would.
    CssToken ConsumeString(char32_t quote) {
        CssToken token;
        token.type = CssTokenType::String;
        while (!AtEnd()) {
            const char32_t c = m_in[m_pos];
            if (c == quote) {
                ++m_pos;
                return token;
            }
            if (c == '\n') {
                token.type = CssTokenType::BadString;
                return token;
            }
            ++m_pos;
            if (c == '\\') {
                if (AtEnd()) continue;
                if (At(0) == '\n') {
                    ++m_pos;
                    continue;
                }
                AppendUtf8(token.value, ConsumeEscape());
                continue;
            }
            AppendUtf8(token.value, c);
        }
        return token;
    }

    // Skips to the closing parenthesis so that the rest of a broken url is not read as tokens.
    // Escapes are stepped over as units, because an escaped ")" must not end the url.
    void ConsumeBadUrlRemnants() {
        while (!AtEnd()) {
            const char32_t c = m_in[m_pos];
            if (c == ')') {
                ++m_pos;
                return;
            }
            if (ValidEscape(0)) {
                ++m_pos;
                ConsumeEscape();
            } else {
                ++m_pos;
            }
        }
    }

    // Reads an unquoted url after its "(". White space is allowed at both ends but not in the
    // middle: url( a ) gives "a", url(a b) gives BadUrl. The end of the input closes the url.
    CssToken ConsumeUrl() {
        CssToken token;
        token.type = CssTokenType::Url;
        while (!AtEnd() && IsWhite(At(0))) ++m_pos;
        while (!AtEnd()) {
            const char32_t c = m_in[m_pos];
            if (c == ')') {
                ++m_pos;
                return token;
            }
            if (IsWhite(c)) {
                while (!AtEnd() && IsWhite(At(0))) ++m_pos;
                if (AtEnd()) return token;
                if (At(0) == ')') {
                    ++m_pos;
                    return token;
                }
                ConsumeBadUrlRemnants();
                return Make(CssTokenType::BadUrl);
            }
            if (c == '"' || c == '\'' || c == '(' || IsNonPrintable(c)) {
                ConsumeBadUrlRemnants();
                return Make(CssTokenType::BadUrl);
            }
            if (c == '\\') {
                if (ValidEscape(0)) {
                    ++m_pos;
                    AppendUtf8(token.value, ConsumeEscape());
                    continue;
                }
                ConsumeBadUrlRemnants();
                return Make(CssTokenType::BadUrl);
            }
            AppendUtf8(token.value, c);
            ++m_pos;
        }
        return token;
    }

    CssToken ConsumeIdentLike() {
        std::string name = ConsumeName();
        CssToken token;
        if (!AtEnd() && At(0) == '(') {
            ++m_pos;
            bool isUrl = name.size() == 3 && (name[0] | 0x20) == 'u' && (name[1] | 0x20) == 'r' &&
                         (name[2] | 0x20) == 'l';
            if (isUrl) {
                // Looks past the white space without consuming it. When a quote follows, url stays
                // a plain Function token and the string comes as a token of its own; otherwise the
                // whole url becomes one Url or BadUrl token.
                std::size_t k = 0;
                while (!AtEnd(k) && IsWhite(At(k))) ++k;
                if (AtEnd(k) || (At(k) != '"' && At(k) != '\'')) return ConsumeUrl();
            }
            token.type = CssTokenType::Function;
            token.value = std::move(name);
            return token;
        }
        token.type = CssTokenType::Ident;
        token.value = std::move(name);
        return token;
    }

    CssToken Delim(char32_t c) {
        CssToken token;
        token.type = CssTokenType::Delim;
        AppendUtf8(token.value, c);
        return token;
    }

    CssToken Next() {
        // Comments first.
        while (!AtEnd(1) && At(0) == '/' && At(1) == '*') {
            // A comment yields no token, and one that is never closed runs to the end of the
            // input.
            m_pos += 2;
            while (!AtEnd() && !(At(0) == '*' && !AtEnd(1) && At(1) == '/')) ++m_pos;
            m_pos = AtEnd() ? m_in.size() : m_pos + 2;
        }
        if (AtEnd()) return Make(CssTokenType::End);
        const char32_t c = m_in[m_pos];
        if (IsWhite(c)) {
            while (!AtEnd() && IsWhite(At(0))) ++m_pos;
            return Make(CssTokenType::Whitespace);
        }
        if (c == '"' || c == '\'') {
            ++m_pos;
            return ConsumeString(c);
        }
        if (c == '#') {
            // Name characters are enough here, so "#123" is a Hash too, with hashId false. hashId
            // has to be worked out before ConsumeName moves past the name.
            if (!AtEnd(1) && (IsName(At(1)) || ValidEscape(1))) {
                ++m_pos;
                CssToken token;
                token.type = CssTokenType::Hash;
                token.hashId = StartsIdent(0);
                token.value = ConsumeName();
                return token;
            }
            ++m_pos;
            return Delim(c);
        }
        if (IsDigit(c)) return ConsumeNumeric();
        if (c == '+' || c == '.') {
            if (StartsNumber(0)) return ConsumeNumeric();
            ++m_pos;
            return Delim(c);
        }
        if (c == '-') {
            if (StartsNumber(0)) return ConsumeNumeric();
            // This test must stand before StartsIdent, since "--" already begins an ident and
            // "-->" would be read as a name followed by ">".
            if (!AtEnd(2) && At(1) == '-' && At(2) == '>') {
                m_pos += 3;
                return Make(CssTokenType::Cdc);
            }
            if (StartsIdent(0)) return ConsumeIdentLike();
            ++m_pos;
            return Delim(c);
        }
        if (c == '<') {
            if (!AtEnd(3) && At(1) == '!' && At(2) == '-' && At(3) == '-') {
                m_pos += 4;
                return Make(CssTokenType::Cdo);
            }
            ++m_pos;
            return Delim(c);
        }
        if (c == '@') {
            ++m_pos;
            if (StartsIdent(0)) {
                CssToken token;
                token.type = CssTokenType::AtKeyword;
                token.value = ConsumeName();
                return token;
            }
            return Delim(c);
        }
        if (c == '\\') {
            if (ValidEscape(0)) return ConsumeIdentLike();
            ++m_pos;
            return Delim(c);
        }
        if (IsNameStart(c)) return ConsumeIdentLike();
        ++m_pos;
        switch (c) {
            case '(':
                return Make(CssTokenType::OpenParen);
            case ')':
                return Make(CssTokenType::CloseParen);
            case '[':
                return Make(CssTokenType::OpenSquare);
            case ']':
                return Make(CssTokenType::CloseSquare);
            case '{':
                return Make(CssTokenType::OpenCurly);
            case '}':
                return Make(CssTokenType::CloseCurly);
            case ',':
                return Make(CssTokenType::Comma);
            case ':':
                return Make(CssTokenType::Colon);
            case ';':
                return Make(CssTokenType::Semicolon);
            default:
                return Delim(c);
        }
    }

    std::u32string m_in;
    std::size_t m_pos = 0;
};

}  // namespace

std::vector<CssToken> TokenizeCss(std::string_view text) {
    return Tokenizer(Preprocess(text)).Run();
}
