// HeadlessFormControls: the form controls kept in memory, for pellix-tool and
// the tests. Each control is its id, its box and shown flag (kept by a
// HeadlessChildControls, so the layout's moves and pellix-tool's listing see
// the same windows) and its state: text, check state, entries and selection,
// enabled flag and font. The Type, Click and Scroll operations stand in for
// the user: they go through the same events as the Qt controls do.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "headless/headless_child_controls.h"
#include "platform/form_control_host.h"

enum class HeadlessControlKind { SingleLineEdit, MultiLineEdit, CheckBox, RadioButton, PushButton, ComboBox };

struct HeadlessControlState {
    HeadlessControlKind kind = HeadlessControlKind::SingleLineEdit;
    std::string text;  // edit text or button caption
    int checked = 0;
    int radioGroup = 0;
    std::vector<std::string> entries;
    int selection = -1;
    bool enabled = true;
    bool allSelected = false;  // SelectAll was the last thing done to the text
    bool masked = false;       // made as a password field
    StyleFontSpec font;
};

class HeadlessFormControls : public FormControlHost {
public:
    // The windows: boxes and shown flags, in id order.
    const HeadlessChildControls& Windows() const { return m_windows; }
    // The state of control id, or null.
    const HeadlessControlState* State(int id) const;
    // Number of beeps so far.
    int BeepCount() const { return m_beeps; }
    // Ids of the controls that exist, in order.
    std::vector<int> Ids() const;
    // The encoding SetTextEncoding gave (texts are kept as bytes whatever it is).
    TextEncoding Encoding() const { return m_encoding; }

    // While id is in this set, making a control with that id fails (a
    // platform that refuses to make a window).
    void RefuseCreation(int id) { m_refused.insert(id); }
    void AllowCreation(int id) { m_refused.erase(id); }

    // The user types character into edit id: the filter decides (through the
    // events); a taken character is appended to the text, except backspace
    // (8), which removes the last byte, and the other control characters,
    // which change nothing. A character above 255 is appended as "?". Returns
    // whether the edit took it. Typing a string types each byte.
    bool Type(int id, char32_t character);
    void TypeText(int id, const std::string& bytes);
    // The user clicks button id: a check box toggles, a radio button checks
    // itself and unchecks the others of its group; then the click is reported.
    bool Click(int id);
    // A line-up or line-down request on a single-line edit.
    bool Scroll(int id, ScrollRequest request);
    // The user picks entry position of drop-down list id.
    bool Pick(int id, int position);

    // FormControlHost
    void SetEvents(FormControlEvents* events) override { m_events = events; }
    void SetTextEncoding(TextEncoding encoding) override { m_encoding = encoding; }
    bool CreateEdit(int id, const EditSettings& settings) override;
    bool CreateButton(int id, const ButtonSettings& settings) override;
    bool CreateComboBox(int id, const ComboSettings& settings) override;
    bool Destroy(int id) override;
    std::string GetText(int id) const override;
    bool SetText(int id, std::string_view text) override;
    bool SelectAll(int id) override;
    int GetCheck(int id) const override;
    bool SetCheck(int id, int checked) override;
    int AddEntry(int id, std::string_view text) override;
    int GetSelection(int id) const override;
    bool SetSelection(int id, int position) override;
    bool Enable(int id, bool enabled) override;
    bool SetFont(int id, const StyleFontSpec& font) override;
    void Beep() override { ++m_beeps; }

    // ChildControls
    bool Exists(int id) const override { return m_windows.Exists(id); }
    bool Move(int id, int x, int y, int width, int height) override {
        return m_windows.Move(id, x, y, width, height);
    }
    bool Show(int id) override { return m_windows.Show(id); }
    bool Hide(int id) override { return m_windows.Hide(id); }

    // Moves every control, as scrolling the view's window does.
    void Offset(int dx, int dy) { m_windows.Offset(dx, dy); }

private:
    bool Create(int id, const ControlBox& box, HeadlessControlState state);
    HeadlessControlState* Find(int id);
    const HeadlessControlState* Find(int id) const;

    HeadlessChildControls m_windows;
    std::map<int, HeadlessControlState> m_states;
    std::set<int> m_refused;
    FormControlEvents* m_events = nullptr;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    int m_beeps = 0;
};
