// The form records of a parsed page: one HtmlForm per form start tag with an
// action, owning its inputs, text areas and selection lists; each selection
// list owns its options. Built by the form parsers (doc/form_parser.h), read by
// the run-time controls, the layout engine and Save as ASCII.
//
// A string field that may be null is a std::optional: null when its attribute
// was absent or empty. The fixed buffers of a control's value are kept as
// limits on the length of the std::string (see the size helpers below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "doc/html_element.h"

enum FormMethod : std::int16_t {
    FORM_METHOD_GET = 1,
    FORM_METHOD_POST = 2,
};

enum InputType : std::int16_t {
    INPUT_TEXT = 0,
    INPUT_INT = 1,
    INPUT_FLOAT = 2,
    INPUT_DATE = 3,
    INPUT_URL = 4,
    INPUT_CHECKBOX = 5,
    INPUT_RADIO = 6,
    INPUT_RANGE = 7,
    INPUT_IMAGE = 8,
    INPUT_SCRIBBLE = 9,
    INPUT_AUDIO = 10,
    INPUT_SUBMIT = 11,
    INPUT_RESET = 12,
    INPUT_HIDDEN = 13,
};

// Returns the code's name ("INPUT_CHECKBOX"), or "INPUT_?" for another value.
const char* InputTypeName(int type);

struct HtmlForm;
struct HtmlOption;

struct HtmlInput : HtmlRecord {
    HtmlInput() : HtmlRecord(RecordKind::Input) {}
    std::optional<std::string> name;
    std::int16_t type = INPUT_TEXT;  // InputType
    std::int16_t size = 20;          // size attribute, 1 to 511
    std::int16_t maxLength = 9999;   // maxlength attribute
    std::string value;               // value attribute cut to size characters
    std::int16_t checked = 0;
    std::string currentValue;         // value; later the control's text (at most size characters)
    std::int16_t currentChecked = 0;  // read back from the control; not set by the parser
    std::int16_t disabled = 0;
    std::int16_t error = 0;
    std::optional<std::string> src;
    std::int16_t align = IMG_ALIGN_NONE;  // ImageAlign
    std::int32_t x1 = 999, y1 = 999, x2 = 0, y2 = 0;
    HtmlForm* form = nullptr;     // owning form
    HtmlInput* next = nullptr;    // next input of the same form
    std::int16_t controlId = -1;  // run-time control, -1 until made
    // 1 for type=password: an INPUT_TEXT in every respect, but its text is
    // never shown or written (its control masks it, Save as ASCII writes
    // one "*" per character).
    std::int16_t masked = 0;
};

struct HtmlTextArea : HtmlRecord {
    HtmlTextArea() : HtmlRecord(RecordKind::TextArea) {}
    std::optional<std::string> name;
    std::string defaultText;  // text between the tags, at most BufferSize() - 1 bytes
    std::string currentText;  // later the control's text, same limit
    std::int16_t rows = 5;    // 1 to 512
    std::int16_t cols = 40;   // 1 to 511
    std::int32_t x1 = 999, y1 = 999, x2 = 0, y2 = 0;
    HtmlForm* form = nullptr;
    HtmlTextArea* next = nullptr;
    std::int16_t controlId = -1;

    // The text buffers' size: (cols + 2) x rows bytes, NUL included.
    std::size_t BufferSize() const {
        return static_cast<std::size_t>(cols + 2) * static_cast<std::size_t>(rows);
    }
};

struct HtmlSelect : HtmlRecord {
    HtmlSelect() : HtmlRecord(RecordKind::Select) {}
    std::optional<std::string> name;
    HtmlOption* firstOption = nullptr;
    std::int16_t multiple = 0;
    std::int16_t size = 5;  // 1 to 511
    std::int32_t x1 = 999, y1 = 999, x2 = 0, y2 = 0;
    HtmlForm* form = nullptr;
    HtmlSelect* next = nullptr;
    std::int16_t controlId = -1;
};

struct HtmlOption {
    std::optional<std::string> value;
    std::optional<std::string> text;  // the label, at most 127 bytes
    std::int16_t selected = 0;
    std::int16_t currentSelected = 0;
    HtmlOption* next = nullptr;    // next option of the same list
    HtmlSelect* select = nullptr;  // owning list
};

struct HtmlForm {
    std::string action;                     // never empty
    std::int16_t method = FORM_METHOD_GET;  // FormMethod
    HtmlInput* firstInput = nullptr;
    HtmlTextArea* firstTextArea = nullptr;
    HtmlSelect* firstSelect = nullptr;
    HtmlForm* next = nullptr;
};
