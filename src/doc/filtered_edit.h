// FilteredEdit: the edit control of a text input or text area, with the mask
// of character classes that may be typed into it (charMask) and the two
// behaviours that the plain platform edit lacks: the character filter, which
// drops a character outside the mask, tells the view and beeps; and the
// vertical-scroll request of number fields, which steps the number in the
// field up or down by one.
//
// The control window itself is the host's (platform/form_control_host.h);
// this record says which id it has and what it accepts.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/form_control_host.h"

// Character classes and their mask bits. A control character matches every
// mask that has any of the four class bits, so backspace, tab and return
// always reach the edit.
inline constexpr uint16_t kCharClassControl = 0xF000;  // codes below 32
inline constexpr uint16_t kCharClassDigit = 0x1000;    // "0" to "9"
inline constexpr uint16_t kCharClassLetter = 0x2000;   // "A" to "Z", "a" to "z"
inline constexpr uint16_t kCharClassOther = 0x4000;    // every other code, 128 and above included
inline constexpr uint16_t kCharClassSign = 0x8000;     // "#", "*", "," and "-"

// The masks the form controls give their edits.
inline constexpr uint16_t kMaskAnyText = 0xF000;  // text fields and text areas
inline constexpr uint16_t kMaskDigits = 0x1000;   // INPUT_INT and INPUT_FLOAT

// The notification code of a rejected character, sent to the view as a
// command from the edit's id.
inline constexpr int kRejectedCharNotification = 0x8000;
// The view's answer that suppresses the beep.
inline constexpr int kNoBeepAnswer = -1;

// The class bit of a character code.
uint16_t CharClassOf(char32_t character);

// Sends a command (control id, notification code) to the view and returns
// its answer.
using ParentCommand = std::function<int(int id, int code)>;

class FilteredEdit {
public:
    int16_t id = 0;         // control id; 0 until the control is made
    uint16_t charMask = 0;  // the classes that may be typed

    // The character filter: true when the class of character shares a bit
    // with charMask (the edit then takes it as usual). Otherwise the
    // character is rejected: the view gets the command (id,
    // kRejectedCharNotification), and unless it answers kNoBeepAnswer the
    // host beeps; the result is false. parent may be empty (then it answers 0).
    bool FilterChar(char32_t character, FormControlHost& host, const ParentCommand& parent) const;

    // The vertical-scroll request: line up adds 1 to the number in the field,
    // line down subtracts 1. The field's text is read as a signed decimal
    // number (leading blanks, an optional sign, then digits and nothing else,
    // within -32768 to 32767, the range of the field's 16-bit number); when
    // that succeeds and the new value lies within 0 to 32767 it becomes the
    // text, otherwise the request is rejected as a character is (command and
    // beep). In both cases the whole text is then selected.
    void VScroll(ScrollRequest request, FormControlHost& host, const ParentCommand& parent) const;

private:
    void Reject(FormControlHost& host, const ParentCommand& parent) const;
};
