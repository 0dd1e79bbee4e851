// The run-time form controls of a page: which control each form record gets
// (a drop-down list per selection list, an edit per text input and text
// area, a button per check box, radio button, Submit and Reset), with which
// settings, under which id; the character filter and scroll requests of the
// edits; the Submit and Reset buttons; and the destruction of every control
// with the view.
//
// The view holds one FormControlSet. Its arrays have the fixed sizes of the
// page's control ids: 80 edits (ids 10000 to 10079), 125 buttons (10080 to
// 10204) and 25 drop-down lists (10205 to 10229). Records beyond those
// limits get no control and are never retried; the layout then does not
// place them.
#pragma once

#include <cstdint>

#include "doc/document_content.h"
#include "doc/filtered_edit.h"
#include "platform/font_record.h"
#include "platform/form_control_host.h"

inline constexpr int kMaxEditControls = 80;
inline constexpr int kMaxButtonControls = 125;
inline constexpr int kMaxComboControls = 25;
inline constexpr int kFirstEditId = 10000;
inline constexpr int kFirstButtonId = 10080;
inline constexpr int kFirstComboId = 10205;

// editKinds values.
inline constexpr int16_t kEditSingleLine = 1;
inline constexpr int16_t kEditTextArea = 2;

// Where and how large every control is made: off-screen, until the layout
// moves it to its box.
inline constexpr int kCreateX = -100;
inline constexpr int kCreateY = -100;
inline constexpr int kCreateHeight = 35;
inline constexpr int kComboCreateWidth = 200;

// A push button, check box or radio button.
struct ButtonControl {
    int16_t id = 0;  // 0 until made
    ButtonKind kind = ButtonKind::PushButton;
};

// A drop-down list.
struct ComboControl {
    int16_t id = 0;  // 0 until made
};

// The fonts the controls are made with: the view's normal and fixed-width
// style fonts (heights negative, in pixels).
struct FormControlFonts {
    StyleFontSpec normal;
    StyleFontSpec fixedWidth;
};

class FormControlSet : public FormControlEvents {
public:
    // host may be null (a view without controls); it must outlive the set.
    explicit FormControlSet(FormControlHost* host = nullptr);
    // Destroys every control that the set made (DestroyFormControls).
    ~FormControlSet() override;
    FormControlSet(const FormControlSet&) = delete;
    FormControlSet& operator=(const FormControlSet&) = delete;

    // Attaches the host the controls are made on and routes its events here.
    // Only before the first control is made.
    void AttachHost(FormControlHost* host);
    FormControlHost* Host() const { return m_host; }

    FilteredEdit editControls[kMaxEditControls];
    int16_t editKinds[kMaxEditControls] = {};  // kEditSingleLine or kEditTextArea
    ButtonControl buttonControls[kMaxButtonControls];
    ComboControl comboControls[kMaxComboControls];
    int16_t editCount = 0;
    int16_t buttonCount = 0;
    int16_t comboCount = 0;

    // The page whose records the controls stand for; set by CreateFormControls.
    DocumentContent* document = nullptr;
    // The view's ordinary command handling, for the commands that are not
    // ButtonCommand's (an edit's rejected-character notification among them).
    // Empty: such commands are answered 0.
    ParentCommand parentCommand;

    // Whether id lies in the range in use of its group: 10000 up to 10000 +
    // editCount, 10080 up to 10080 + buttonCount, 10205 up to 10205 + comboCount.
    bool InEditRange(int id) const { return id >= kFirstEditId && id < kFirstEditId + editCount; }
    bool InButtonRange(int id) const { return id >= kFirstButtonId && id < kFirstButtonId + buttonCount; }
    bool InComboRange(int id) const { return id >= kFirstComboId && id < kFirstComboId + comboCount; }

    // A command from control id with a notification code, as the view gets
    // it: ids in the button range go to ButtonCommand (answer 1 when it
    // handled the command), every other command to parentCommand.
    int OnCommand(int id, int code);

    // FormControlEvents: typed characters go through the edit's filter,
    // scroll requests of single-line edits step their number, clicks become
    // commands (OnCommand with code 0).
    bool OnEditChar(int id, char32_t character) override;
    void OnEditScroll(int id, ScrollRequest request) override;
    void OnButtonClicked(int id) override;

    // The creation pass's radio grouping: the name of the group the last
    // radio button made belongs to (cleared at every pass), and the number
    // of the group that last started (kept, so that a retry starts new groups).
    std::string radioGroupName;
    int radioGroup = 0;

private:
    const FilteredEdit* EditOf(int id) const;

    FormControlHost* m_host = nullptr;
};

// CreateFormControls (command ID_CREATE_CONTROLS): clears the document's
// controlsIncomplete and the remembered radio group name; then for each form in order makes the controls
// of its selection lists, then its text areas, then its inputs, each list in
// order, for the records whose controlId is still unset, while their group
// has ids left:
//  - selection list: a drop-down list, 200 x 35 at (-100, -100), one entry per
//    option (its text, or " " without one), the last selected option
//    selected, the normal font;
//  - text area: a multi-line edit with charMask 0xF000, cols x the fixed-width
//    font record's width wide and (rows + 1) x its character height
//    high, holding defaultText, in the fixed-width font; editKinds 2;
//  - INPUT_TEXT, INPUT_INT, INPUT_FLOAT, INPUT_DATE, INPUT_URL: a single-line
//    edit, size x 35, holding value, charMask 0x1000 for INPUT_INT and
//    INPUT_FLOAT (digits only), 0xF000 otherwise; editKinds 1;
//  - INPUT_CHECKBOX, INPUT_RADIO: a check box or radio button, size x 35, set
//    to checked; a radio button starts a new group when its name (null counts
//    as empty) differs from the remembered one, which it then becomes;
//  - INPUT_SUBMIT, INPUT_RESET: a push button, size x 35, captioned value or
//    "Submit" / "Reset" when value is empty;
//  - the other input types get no control.
// A record gets controlId = first id of its group + the group's count, and
// the count grows. A control the host refuses to make puts controlId back
// to -1, sets the document's controlsIncomplete and does not advance the
// count.
void CreateFormControls(FormControlSet& set, DocumentContent& document, const FormControlFonts& fonts);

// The retry at the start of every paint: CreateFormControls when the
// document's controlsIncomplete is set (it then makes only the missing
// controls).
void RetryFormControls(FormControlSet& set, DocumentContent& document, const FormControlFonts& fonts);

// ButtonCommand(id): finds the input whose controlId is id. Submit reads the
// form's controls back into its records (ReadBackForm); Reset puts them back
// to the parsed state (ResetForm); a check box or radio button needs nothing
// more. true when the command was one of these three (an input with that id
// exists), false otherwise.
bool ButtonCommand(FormControlSet& set, int id);

// Submit's read-back: every option's currentSelected (1 for the option at the
// list's selection, else 0); the non-empty text of each named text area, cut
// to BufferSize() - 1 bytes, into currentText; each check box's and radio
// button's state into currentChecked; the non-empty text of each named
// text-like input, cut to size bytes, into currentValue. Only records with a
// control take part. Nothing is sent anywhere.
void ReadBackForm(FormControlSet& set, HtmlForm& form);

// Reset: each selection list selects every selected option's entry (the last
// wins); each text area's text becomes defaultText; check boxes and radio
// buttons are set to checked; text-like inputs get value; Submit and Reset
// get their captions again.
void ResetForm(FormControlSet& set, HtmlForm& form);

// Hides every control made (the view's style font changed: the next full pass
// shows them again).
void HideFormControls(FormControlSet& set);

// Destroys every control made (ids 10000 + n for n below editCount, 10080 + n
// below buttonCount, 10205 + n below comboCount) and sets the counts to 0.
void DestroyFormControls(FormControlSet& set);

// The caption of a Submit or Reset input: value, or "Submit" / "Reset" when
// it is empty. Also the label the layout measures for the button's box.
std::string ButtonCaption(const HtmlInput& input);

// Whether an input type gets a single-line edit (the text-like inputs).
bool IsTextLikeInput(int type);
