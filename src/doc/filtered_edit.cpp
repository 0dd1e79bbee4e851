// Documented in filtered_edit.h
#include "doc/filtered_edit.h"

#include <optional>
#include <string>

namespace {

// The field's text as a signed decimal number: leading blanks, an optional
// sign, at least one digit, nothing after the digits. Empty when the text is
// anything else or leaves -32768 to 32767.
std::optional<int> ReadFieldNumber(const std::string& text) {
    size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size()) return std::nullopt;
    long value = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stop before the value can overflow: anything past 32768 fails anyway.
        if (value > 32768) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 32767) return std::nullopt;
    return int(value);
}

}  // namespace

// Documented in filtered_edit.h
uint16_t CharClassOf(char32_t character) {
    if (character < 32) return kCharClassControl;
    if (character >= '0' && character <= '9') return kCharClassDigit;
    if ((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z'))
        return kCharClassLetter;
    if (character == '#' || character == '*' || character == ',' || character == '-') return kCharClassSign;
    return kCharClassOther;
}

// Documented in filtered_edit.h
bool FilteredEdit::FilterChar(char32_t character, FormControlHost& host, const ParentCommand& parent) const {
    if ((CharClassOf(character) & charMask) != 0) return true;
    Reject(host, parent);
    return false;
}

// Documented in filtered_edit.h
void FilteredEdit::VScroll(ScrollRequest request, FormControlHost& host, const ParentCommand& parent) const {
    const int step = request == ScrollRequest::LineUp ? 1 : -1;
    const std::optional<int> number = ReadFieldNumber(host.GetText(id));
    if (number && *number + step >= 0 && *number + step <= 32767) {
        host.SetText(id, std::to_string(*number + step));
    } else {
        Reject(host, parent);
    }
    host.SelectAll(id);
}

// Documented in filtered_edit.h
void FilteredEdit::Reject(FormControlHost& host, const ParentCommand& parent) const {
    const int answer = parent ? parent(id, kRejectedCharNotification) : 0;
    if (answer != kNoBeepAnswer) host.Beep();
}
