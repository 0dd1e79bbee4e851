// Documented in html_element.h and html_form.h
#include "doc/html_element.h"
#include "doc/html_form.h"

// Turns the numeric kind of an element or input field into a constant, readable name by indexing a
// static table. The number is the position in the table, so the order of the names must match the
// numbering of the kinds. A number outside a table gives a name ending in "?", so a caller never
// gets null and has nothing to free.
const char* ElementKindName(int kind) {
    // The "ELEM_?" entries hold places 1 and 52; dropping one would shift every later name.
    static const char* const kNames[] = {
        "ELEM_UNKNOWN",    "ELEM_?",         "ELEM_HTML",    "ELEM_TITLE",    "ELEM_HEAD",    "ELEM_BODY",
        "ELEM_LINK",       "ELEM_H1",        "ELEM_H2",      "ELEM_H3",       "ELEM_H4",      "ELEM_H5",
        "ELEM_H6",         "ELEM_ANCHOR",    "ELEM_P",       "ELEM_CENTER",   "ELEM_ADDRESS", "ELEM_XMP",
        "ELEM_UL",         "ELEM_OL",        "ELEM_LI",      "ELEM_DL",       "ELEM_DT",      "ELEM_DD",
        "ELEM_PRE",        "ELEM_PLAINTEXT", "ELEM_LISTING", "ELEM_ISINDEX",  "ELEM_MENU",    "ELEM_DIR",
        "ELEM_IMG",        "ELEM_FONT",      "ELEM_TT",      "ELEM_B",        "ELEM_I",       "ELEM_EM",
        "ELEM_STRONG",     "ELEM_CODE",      "ELEM_SAMP",    "ELEM_KBD",      "ELEM_VAR",     "ELEM_CITE",
        "ELEM_BLOCKQUOTE", "ELEM_STRIKE",    "ELEM_INPUT",   "ELEM_FORM",     "ELEM_HR",      "ELEM_BR",
        "ELEM_BASE",       "ELEM_SELECT",    "ELEM_OPTION",  "ELEM_TEXTAREA", "ELEM_?",       "ELEM_TEXT",
        "ELEM_ALIGN",      "ELEM_TABLE",     "ELEM_CAPTION", "ELEM_TR",       "ELEM_TD",      "ELEM_TH",
        "ELEM_DIV",        "ELEM_SECTION",   "ELEM_NAV",     "ELEM_FOOTER",   "ELEM_MAIN",    "ELEM_FIGURE",
        "ELEM_FIGCAPTION", "ELEM_DETAILS",   "ELEM_SUMMARY", "ELEM_THEAD",    "ELEM_TBODY",   "ELEM_TFOOT",
        "ELEM_COLGROUP",   "ELEM_COL",
    };
    // The bound comes from the table itself, so a name added at the end is covered at once. Here
    // 73 gives "ELEM_COL" and 74 gives "ELEM_?".
    if (kind < 0 || kind >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "ELEM_?";
    return kNames[kind];
}

const char* InputTypeName(int type) {
    static const char* const kNames[] = {
        "INPUT_TEXT",     "INPUT_INT",    "INPUT_FLOAT", "INPUT_DATE",   "INPUT_URL",
        "INPUT_CHECKBOX", "INPUT_RADIO",  "INPUT_RANGE", "INPUT_IMAGE",  "INPUT_SCRIBBLE",
        "INPUT_AUDIO",    "INPUT_SUBMIT", "INPUT_RESET", "INPUT_HIDDEN",
    };
    // The 14 names cover 0 to 13, so 13 gives "INPUT_HIDDEN", while 14 or -1 gives "INPUT_?".
    if (type < 0 || type >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "INPUT_?";
    return kNames[type];
}
