// FormControlHost: the platform side of a page's run-time form controls. It
// makes the controls (single-line and multi-line edits, check boxes, radio
// buttons, push buttons, drop-down lists) as child windows of the page view,
// each under the id the form controls give it, reads and writes their state,
// and reports what the user does to them through FormControlEvents: every
// typed character (the character filter decides whether the edit takes it),
// the vertical-scroll requests of single-line edits, and clicks on buttons.
//
// The host is also the view's ChildControls: the layout moves, shows and
// hides the same controls by id. Every operation on an id without a control
// does nothing and returns false (or an empty value), as a control that could
// not be made is simply not found.
//
// Texts are page bytes, as the form records hold them; the host shows them in
// the page's text encoding (SetTextEncoding) and reads them back in it.
// Coordinates are client pixels of the view.
#pragma once

#include <string>
#include <string_view>

#include "platform/child_controls.h"
#include "platform/font_record.h"
#include "platform/text_encoding.h"

// The kinds of button a form control can be.
enum class ButtonKind {
    CheckBox,     // a check box that toggles itself, no caption
    RadioButton,  // a radio button that checks itself, no caption
    PushButton,   // Submit and Reset
};

// The two requests of an edit's vertical scrolling that the filter handles;
// any other request is not passed on.
enum class ScrollRequest { LineUp, LineDown };

// Where and how large a control is made.
struct ControlBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct EditSettings {
    ControlBox box;
    bool multiLine = false;  // a text area: automatic vertical and horizontal scrolling
    // A password field (single-line only): the control shows one mask sign
    // per character instead of its text, and offers no copy of it.
    bool masked = false;
    std::string text;  // initial text, page bytes
    StyleFontSpec font;
};

struct ButtonSettings {
    ControlBox box;
    ButtonKind kind = ButtonKind::PushButton;
    std::string caption;  // page bytes; empty for check boxes and radio buttons
    // Radio buttons only: the group the button belongs to. Only one radio
    // button of a group is checked at a time; radio buttons of different
    // groups do not affect each other.
    int radioGroup = 0;
    StyleFontSpec font;
};

struct ComboSettings {
    ControlBox box;  // the box of the closed list
    StyleFontSpec font;
};

// What the controls report. The form controls implement it; the host calls
// it on the GUI thread while it handles the user's input.
class FormControlEvents {
public:
    virtual ~FormControlEvents() = default;
    // A character typed into edit id (a character code: below 32 the control
    // characters such as backspace, tab and return; 128 and above every
    // character outside ASCII). true: the edit takes it as usual; false: the
    // character is dropped.
    virtual bool OnEditChar(int id, char32_t character) = 0;
    // A line-up or line-down request on single-line edit id (on Qt the Up and
    // Down keys and the mouse wheel over the field).
    virtual void OnEditScroll(int id, ScrollRequest request) = 0;
    // Button id was clicked; a check box or radio button has already changed
    // its own state.
    virtual void OnButtonClicked(int id) = 0;
};

class FormControlHost : public ChildControls {
public:
    // Where the controls' events go; null (the default) drops them, and the
    // edits then take every character.
    virtual void SetEvents(FormControlEvents* events) = 0;
    // How page bytes are shown; Windows1252 until set.
    virtual void SetTextEncoding(TextEncoding encoding) = 0;

    // Make a control with this id, shown, at its box. false when the platform
    // refuses (or the id is taken): nothing is made then.
    virtual bool CreateEdit(int id, const EditSettings& settings) = 0;
    virtual bool CreateButton(int id, const ButtonSettings& settings) = 0;
    virtual bool CreateComboBox(int id, const ComboSettings& settings) = 0;
    // Destroys the control; false when there is none.
    virtual bool Destroy(int id) = 0;

    // The text of an edit or the caption of a button.
    virtual std::string GetText(int id) const = 0;
    virtual bool SetText(int id, std::string_view text) = 0;
    // Selects the whole text of an edit.
    virtual bool SelectAll(int id) = 0;

    // Check boxes and radio buttons: 1 checked, 0 not (0 without a control).
    virtual int GetCheck(int id) const = 0;
    virtual bool SetCheck(int id, int checked) = 0;

    // Drop-down lists: appends an entry; returns its position, or -1.
    virtual int AddEntry(int id, std::string_view text) = 0;
    // The position of the selected entry, -1 when none is (or no control).
    virtual int GetSelection(int id) const = 0;
    // Selects the entry at position (-1: none); false without a control or
    // for a position outside the list.
    virtual bool SetSelection(int id, int position) = 0;

    virtual bool Enable(int id, bool enabled) = 0;
    virtual bool SetFont(int id, const StyleFontSpec& font) = 0;

    // The standard beep of a rejected character.
    virtual void Beep() = 0;
};
