// Save as ASCII: a plain-text rendering of a page's element list, with the
// current contents of its form controls. Block tags become line ends, rules
// lines of 80 dashes, form fields their text in brackets; text runs are
// written as the page holds them, one space apart.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>

#include "doc/document_content.h"

class FormControlSet;

// Appends the text of document to archive: currentUrl and "\n", then one
// piece per element in list order (line ends are "\n", the platform's own;
// line ends inside the page's own text are copied as they stand):
//  - TITLE, H1 to H6, P, BLOCKQUOTE: "\n\n"; ADDRESS, UL, OL, LI, DL, DT,
//    DD, PRE, MENU, DIR, FORM, BR: "\n"; HR: "\n", 80 "-", "\n"; FONT
//    nothing; each of these sets atLineStart;
//  - an input with its record: by type, " [text] " for INPUT_TEXT, INPUT_INT,
//    INPUT_FLOAT and INPUT_URL (a password field, masked, writes one "*" per
//    character of its text instead), " x " or " o " for a check box or radio
//    button with a control, " <caption> " for Submit and Reset (" <> "
//    without a control), nothing for the other types (INPUT_DATE included);
//  - a selection list with its record: " [", the labels of the options whose
//    currentSelected is 1, "] "; a text area with its record: "\n[", its
//    control's text, "] "; these three clear atLineStart;
//  - a text run: its text without its leading spaces, after one space unless
//    atLineStart is set; atLineStart then tells whether the run ended with a
//    line feed;
//  - every other element writes nothing and keeps atLineStart (which starts
//    at 0: the URL line does not count as a line start).
// A control's text is read from its control (nothing without one), and
// before the walk every form's records are refreshed from their controls as
// Submit does (ReadBackForm). controls may be null: a page without controls.
void WriteAsciiText(DocumentContent& document, std::string_view currentUrl, FormControlSet* controls,
                    std::string& archive);

// The breaks Save as ASCII writes for a tag of kind: 2 for a blank line (a
// paragraph's end), 1 for a line end (a rule counts as one), 0 for none. Copy
// breaks the copied text the same way. flowDisplay is the element's
// FlowDisplay (doc/flow_styles.h): a block kind the page shows inline
// breaks nothing; start: the tag is a start tag.
int AsciiBreaksOfTag(int kind, std::uint8_t flowDisplay = 0, bool start = true);
