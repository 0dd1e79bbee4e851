// The style sheet tokenizer: turns sheet text into the tokens of the CSS
// syntax standard (idents, functions, at-keywords, hashes, strings, urls,
// numbers, percentages, dimensions, delimiters and the bracket tokens), with
// its preprocessing (CR, FF and CR LF read as LF, NUL as U+FFFD), escapes
// and comments. Bad strings and bad urls come out as their own tokens, so
// that the rule reader can drop the construct that holds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class CssTokenType : std::uint8_t {
    Ident,
    Function,  // value: the name, without "("
    AtKeyword,
    Hash,  // value: the name; hashId when it would be an ident
    String,
    BadString,
    Url,
    BadUrl,
    Delim,  // value: the one character (UTF-8)
    Number,
    Percentage,
    Dimension,  // value: the unit
    Whitespace,
    Cdo,
    Cdc,
    Colon,
    Semicolon,
    Comma,
    OpenSquare,
    CloseSquare,
    OpenParen,
    CloseParen,
    OpenCurly,
    CloseCurly,
    End,
};

struct CssToken {
    CssTokenType type = CssTokenType::End;
    bool hashId = false;     // Hash: the name would start an ident
    bool isInteger = false;  // Number, Percentage, Dimension
    double number = 0;
    std::string value;
};

// The tokens of text, ending with one End token. The text is read as UTF-8;
// a sheet of n bytes gives at most n + 1 tokens.
std::vector<CssToken> TokenizeCss(std::string_view text);
