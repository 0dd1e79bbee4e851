// Documented in form_parser.h
#include "doc/form_parser.h"

#include <new>
#include <optional>
#include <string>

#include "doc/parser.h"
#include "doc/tag_attributes.h"
#include "doc/text_match.h"

namespace {
// Turns the body of a form, input, textarea, select or option tag into a heap record and appends
// it to lists kept in the document. Each parser reads attributes from a copy of the body,
// allocates the record, links it behind a cursor and fills it in; inputs, text areas and selection
// lists are also hung on the current element. Call order carries the structure: controls join the
// form made last, and options join document.currentSelect, which every select call resets. Small
// helpers turn attribute text into bounded numbers, flags and optional strings.
constexpr const char* kMallocFailed = "*ERROR* malloc() failed !";

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

std::optional<std::string> NullWhenEmpty(std::string&& s) {
    if (s.empty()) return std::nullopt;
    return std::move(s);
}

// Reads a number attribute; `fallback` when the attribute is empty.
int NumberAttribute(std::string& copy, std::string_view name, int fallback, DocumentContent& document) {
    std::string value;
    GetAttributeValue(copy, name, value, document);
    // The fallback covers only an empty value. Text without leading digits, such as "abc", reads
    // as 0 and is left to the caller to bound.
    return value.empty() ? fallback : ReadDecimal(value);
}

// The buffers of the controls are sized from these numbers, so they are kept
// within bounds: nothing at or below 0 (the default is taken), nothing above
// the 512-byte buffers of the pages' controls.
std::int16_t Bounded(int value, int fallback, int maximum) {
    // With fallback 20 and maximum 511, 0 and -3 give 20, 600 gives 511 and 30 stays 30.
    if (value < 1) return static_cast<std::int16_t>(fallback);
    if (value > maximum) return static_cast<std::int16_t>(maximum);
    return static_cast<std::int16_t>(value);
}

std::int16_t Flag(std::string& copy, std::string_view name, DocumentContent& document) {
    std::string value;
    GetAttributeValue(copy, name, value, document);
    // Any non-empty value sets the flag, whatever its text.
    return value.empty() ? 0 : 1;
}
}  // namespace

int ReadDecimal(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    // Once n reaches 32768 further digits are skipped, so n never exceeds 32767 * 10 + 9 = 327679
    // and fits even a 32-bit long. "999999" stops growing at 99999 and is then clamped to 32767.
    long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        // Saturate instead of overflowing: the fields are 16 bits wide.
        if (n < 32768) n = n * 10 + (value[i] - '0');
    }
    // The sign is applied before clamping so that -32768 stays reachable: "-40000" becomes -40000,
    // then -32768.
    if (negative) n = -n;
    if (n > 32767) n = 32767;
    if (n < -32768) n = -32768;
    return static_cast<int>(n);
}

InputType InputTypeFromValue(std::string_view value) {
    struct Keyword {
        const char* word;
        InputType type;
    };
    // Tested in this order; the first prefix match decides.
    static const Keyword kTypes[] = {
        {"text", INPUT_TEXT},         {"int", INPUT_INT},           {"float", INPUT_FLOAT},
        {"url", INPUT_URL},           {"checkbox", INPUT_CHECKBOX}, {"hidden", INPUT_HIDDEN},
        {"radio", INPUT_RADIO},       {"image", INPUT_IMAGE},       {"submit", INPUT_SUBMIT},
        {"reset", INPUT_RESET},       {"date", INPUT_DATE},         {"audio", INPUT_AUDIO},
        {"scribble", INPUT_SCRIBBLE}, {"range", INPUT_RANGE},
    };
    if (value.empty()) return INPUT_TEXT;
    // No word in the table is a prefix of another, so the order does not matter yet. A longer word
    // added later, such as "datetime", would have to stand before "date" to be found.
    for (const Keyword& k : kTypes)
        if (StartsWithNoCase(value, k.word)) return k.type;
    return INPUT_TEXT;
}

int ParseFormAttributes(std::string_view body, DocumentContent& document) {
    // The number passed with the body equals the length of the tag word: 4 for "form", and 5, 8 or
    // 6 in the other parsers.
    std::string copy = AttributeCopy(body, 4);
    if (copy.empty()) return 0;
    std::string action, method;
    GetAttributeValue(copy, "action", action, document);
    if (action.empty()) return 0;  // the previous form stays current
    GetAttributeValue(copy, "method", method, document);

    // The nothrow form yields null on failure, which is reported as a parse error. No list has
    // been touched by then, so the earlier forms stay intact.
    HtmlForm* form = new (std::nothrow) HtmlForm();
    if (!form) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    form->action = std::move(action);
    form->method = (Contains(method, "POST") || Contains(method, "Post") || Contains(method, "post"))
                       ? FORM_METHOD_POST
                       : FORM_METHOD_GET;
    // formCursor is both the tail of the form list and the form that later controls join.
    if (document.formCursor)
        document.formCursor->next = form;
    else
        document.formHead = form;
    document.formCursor = form;
    return 1;
}

int ParseInputAttributes(std::string_view body, DocumentContent& document) {
    HtmlForm* form = document.formCursor;
    HtmlElement* element = document.elementCursor;
    std::string copy = AttributeCopy(body, 5);
    if (copy.empty() || !form || !element) return 0;

    std::string name, type, value, src, align;
    GetAttributeValue(copy, "name", name, document);
    GetAttributeValue(copy, "type", type, document);
    std::int16_t size = Bounded(NumberAttribute(copy, "size", 20, document), 20, 511);
    int maxLength = NumberAttribute(copy, "maxlength", 9999, document);
    GetAttributeValue(copy, "value", value, document);
    std::int16_t checked = Flag(copy, "checked", document);
    std::int16_t disabled = Flag(copy, "disabled", document);
    std::int16_t error = Flag(copy, "error", document);
    GetAttributeValue(copy, "src", src, document);
    GetAttributeValue(copy, "align", align, document);

    HtmlInput* input = new (std::nothrow) HtmlInput();
    if (!input) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    // Each form has its own input list. The first input of a form starts a new one and moves
    // inputHead to it; inputCursor may still point into the previous form's list then, so linking
    // through it would join the two forms.
    if (!form->firstInput) {
        form->firstInput = input;
        document.inputHead = input;
    } else if (document.inputCursor) {
        document.inputCursor->next = input;
    }
    document.inputCursor = input;

    input->form = form;
    input->name = NullWhenEmpty(std::move(name));
    input->type = InputTypeFromValue(type);
    // "password" matches no entry in the type table and maps to INPUT_TEXT, so this flag is what
    // tells it apart.
    input->masked = StartsWithNoCase(type, "password") ? 1 : 0;
    input->size = size;
    // The cast loses nothing: ReadDecimal saturates to 16 bits and the default is 9999. Zero and
    // negative values are kept as read, without the bounds applied to size.
    input->maxLength = static_cast<std::int16_t>(maxLength);
    // The value buffer holds size + 1 bytes: the value is cut to size characters.
    if (value.size() > static_cast<std::size_t>(size)) value.resize(static_cast<std::size_t>(size));
    // Copied here before the next line moves from value; the other order would copy a moved-from
    // string. With size 3, "hello" is stored as "hel" in both fields.
    input->value = value;
    input->currentValue = std::move(value);
    input->checked = checked;
    input->disabled = disabled;
    input->error = error;
    input->src = NullWhenEmpty(std::move(src));
    input->align = AlignFromValue(align);
    element->input = input;
    return 1;
}

int ParseTextAreaAttributes(std::string_view body, DocumentContent& document) {
    HtmlForm* form = document.formCursor;
    HtmlElement* element = document.elementCursor;
    // Cleared before any check, so a tag that makes no record does not leave the previous text
    // area current.
    document.currentTextArea = nullptr;
    std::string copy = AttributeCopy(body, 8);
    if (copy.empty() || !form || !element) return 0;

    std::string name;
    GetAttributeValue(copy, "name", name, document);
    // These bounds cap HtmlTextArea::BufferSize: the defaults give (40 + 2) * 5 = 210 bytes, the
    // maxima (511 + 2) * 512 = 262656.
    std::int16_t rows = Bounded(NumberAttribute(copy, "rows", 5, document), 5, 512);
    std::int16_t cols = Bounded(NumberAttribute(copy, "cols", 40, document), 40, 511);

    HtmlTextArea* area = new (std::nothrow) HtmlTextArea();
    if (!area) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    if (!form->firstTextArea) {
        form->firstTextArea = area;
        document.textAreaHead = area;
    } else if (document.textAreaCursor) {
        document.textAreaCursor->next = area;
    }
    document.textAreaCursor = area;

    area->form = form;
    area->name = NullWhenEmpty(std::move(name));
    area->rows = rows;
    area->cols = cols;
    element->textArea = area;
    document.currentTextArea = area;
    return 1;
}

int ParseSelectAttributes(std::string_view body, DocumentContent& document) {
    HtmlForm* form = document.formCursor;
    HtmlElement* element = document.elementCursor;
    document.currentSelect = nullptr;
    std::string copy = AttributeCopy(body, 6);
    if (copy.empty() || !form || !element) return 0;

    // Searched for as a word in the copy instead of through Flag, which would need a non-empty
    // value.
    std::int16_t multiple =
        (Contains(copy, "multiple") || Contains(copy, "Multiple") || Contains(copy, "MULTIPLE")) ? 1 : 0;
    std::string name;
    GetAttributeValue(copy, "name", name, document);
    std::int16_t size = Bounded(NumberAttribute(copy, "size", 5, document), 5, 511);

    HtmlSelect* select = new (std::nothrow) HtmlSelect();
    if (!select) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    // As with inputs, a form's first list starts a fresh chain instead of being linked behind the
    // previous form's last one.
    if (!form->firstSelect) {
        form->firstSelect = select;
        document.selectHead = select;
    } else if (document.selectCursor) {
        document.selectCursor->next = select;
    }
    document.selectCursor = select;

    select->form = form;
    select->name = NullWhenEmpty(std::move(name));
    select->multiple = multiple;
    select->size = size;
    element->select = select;
    document.currentSelect = select;
    return 1;
}

int ParseOptionAttributes(std::string_view body, DocumentContent& document) {
    HtmlSelect* select = document.currentSelect;
    std::string copy = AttributeCopy(body, 6);
    // After a select tag that made no list, its options are dropped here and do not join an
    // earlier list. An empty copy does not stop this parser, unlike the others, so the option is
    // still made.
    if (!select) return 0;

    std::int16_t selected =
        (Contains(copy, "selected") || Contains(copy, "Selected") || Contains(copy, "SELECTED")) ? 1 : 0;
    std::string value;
    GetAttributeValue(copy, "value", value, document);

    HtmlOption* option = new (std::nothrow) HtmlOption();
    if (!option) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    // The chain restarts for every selection list, and optionHead follows the newest one. Options
    // hang from their list only, not from an element.
    if (!select->firstOption) {
        select->firstOption = option;
        document.optionHead = option;
    } else if (document.optionCursor) {
        document.optionCursor->next = option;
    }
    document.optionCursor = option;

    option->select = select;
    option->value = NullWhenEmpty(std::move(value));
    option->selected = selected;
    // Both start equal; the label in text is left null here.
    option->currentSelected = selected;
    return 1;
}
