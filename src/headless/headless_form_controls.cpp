// Documented in headless_form_controls.h
#include "headless/headless_form_controls.h"

// Documented in headless_form_controls.h
const HeadlessControlState* HeadlessFormControls::State(int id) const {
    return Find(id);
}

// Documented in headless_form_controls.h
std::vector<int> HeadlessFormControls::Ids() const {
    // The map is ordered by id, so the result is ascending whatever order the controls were made
    // in: making 7 and then 3 gives 3, 7.
    std::vector<int> ids;
    ids.reserve(m_states.size());
    for (const auto& entry : m_states) ids.push_back(entry.first);
    return ids;
}

// Null means there is no such control. The pointer leads into a map node, so adding or erasing
// other controls leaves it valid; it dangles once this id itself is destroyed.
HeadlessControlState* HeadlessFormControls::Find(int id) {
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
}

const HeadlessControlState* HeadlessFormControls::Find(int id) const {
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : &it->second;
}

// The three public Create functions fill in a state and finish here, where the window and the
// state are added as a pair under one id.
bool HeadlessFormControls::Create(int id, const ControlBox& box, HeadlessControlState state) {
    // Refused and duplicate ids stop before anything is stored, so an existing control keeps its
    // own box and state.
    if (m_refused.count(id) != 0 || m_states.count(id) != 0) return false;
    // Controls are made visible, wherever their box is (off-screen at first).
    if (!m_windows.Add(id, box.x, box.y, box.width, box.height, true)) return false;
    // The state is stored only after the window was added, because Add can fail; a failed creation
    // therefore leaves no state behind.
    m_states.emplace(id, std::move(state));
    return true;
}

// Documented in form_control_host.h
bool HeadlessFormControls::CreateEdit(int id, const EditSettings& settings) {
    HeadlessControlState state;
    state.kind =
        settings.multiLine ? HeadlessControlKind::MultiLineEdit : HeadlessControlKind::SingleLineEdit;
    state.text = settings.text;
    state.font = settings.font;
    // Masking is dropped for a multi-line edit, even when the settings ask for it.
    state.masked = settings.masked && !settings.multiLine;
    return Create(id, settings.box, std::move(state));
}

// Documented in form_control_host.h
bool HeadlessFormControls::CreateButton(int id, const ButtonSettings& settings) {
    HeadlessControlState state;
    switch (settings.kind) {
        case ButtonKind::CheckBox:
            state.kind = HeadlessControlKind::CheckBox;
            break;
        case ButtonKind::RadioButton:
            state.kind = HeadlessControlKind::RadioButton;
            break;
        case ButtonKind::PushButton:
            state.kind = HeadlessControlKind::PushButton;
            break;
    }
    // The caption shares the text field with edits, so GetText and SetText work on buttons too.
    state.text = settings.caption;
    // The group is stored for every kind of button, but Click compares it only among radio
    // buttons.
    state.radioGroup = settings.radioGroup;
    state.font = settings.font;
    return Create(id, settings.box, std::move(state));
}

// Documented in form_control_host.h
bool HeadlessFormControls::CreateComboBox(int id, const ComboSettings& settings) {
    // The list starts with no entries and with selection -1, the defaults of the state; AddEntry
    // has to run before any position other than -1 can be selected.
    HeadlessControlState state;
    state.kind = HeadlessControlKind::ComboBox;
    state.font = settings.font;
    return Create(id, settings.box, std::move(state));
}

// Documented in form_control_host.h
bool HeadlessFormControls::Destroy(int id) {
    // An erase count of 0 means the id is unknown, and then the windows are not touched.
    if (m_states.erase(id) == 0) return false;
    m_windows.Remove(id);
    return true;
}

// Documented in form_control_host.h
std::string HeadlessFormControls::GetText(int id) const {
    const HeadlessControlState* state = Find(id);
    // An unknown id gives the same empty string as a control without text; State tells the two
    // apart.
    return state ? state->text : std::string();
}

// Documented in form_control_host.h
bool HeadlessFormControls::SetText(int id, std::string_view text) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    // The bytes are copied into a new string before the old text goes, so text may be a view of
    // this control's own text.
    state->text = std::string(text);
    state->allSelected = false;
    return true;
}

// Documented in form_control_host.h
bool HeadlessFormControls::SelectAll(int id) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    // Only a mark is set, on any kind of control. Type still appends afterwards instead of
    // replacing the text, and clears the mark.
    state->allSelected = true;
    return true;
}

// Documented in form_control_host.h
int HeadlessFormControls::GetCheck(int id) const {
    const HeadlessControlState* state = Find(id);
    return state ? state->checked : 0;
}

// Documented in form_control_host.h
bool HeadlessFormControls::SetCheck(int id, int checked) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    // Any nonzero value is stored as 1, so 2 reads back as 1. Unlike Click, this neither unchecks
    // the other radio buttons of the group nor reports an event.
    state->checked = checked ? 1 : 0;
    return true;
}

// Documented in form_control_host.h
int HeadlessFormControls::AddEntry(int id, std::string_view text) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr || state->kind != HeadlessControlKind::ComboBox) return -1;
    state->entries.emplace_back(text);
    // The result is the position of the new entry, so the third one added returns 2. Equal texts
    // are kept as separate entries.
    return int(state->entries.size()) - 1;
}

// Documented in form_control_host.h
int HeadlessFormControls::GetSelection(int id) const {
    const HeadlessControlState* state = Find(id);
    // Kinds other than ComboBox also give -1, because SetSelection refuses to change their
    // default.
    return state ? state->selection : -1;
}

// Documented in form_control_host.h
bool HeadlessFormControls::SetSelection(int id, int position) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr || state->kind != HeadlessControlKind::ComboBox) return false;
    // With three entries, -1 (no selection) to 2 are accepted. The cast keeps the comparison
    // signed; against an unsigned size, -1 would turn into a huge number and be refused.
    if (position < -1 || position >= int(state->entries.size())) return false;
    state->selection = position;
    return true;
}

// Documented in form_control_host.h
bool HeadlessFormControls::Enable(int id, bool enabled) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    state->enabled = enabled;
    return true;
}

// Documented in form_control_host.h
bool HeadlessFormControls::SetFont(int id, const StyleFontSpec& font) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    state->font = font;
    return true;
}

// Documented in headless_form_controls.h
bool HeadlessFormControls::Type(int id, char32_t character) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr || (state->kind != HeadlessControlKind::SingleLineEdit &&
                             state->kind != HeadlessControlKind::MultiLineEdit)) {
        return false;
    }
    // The events are asked before anything changes, so a refused character leaves both the text
    // and the selection mark alone. Without events every character is accepted.
    if (m_events != nullptr && !m_events->OnEditChar(id, character)) return false;
    // The events may have destroyed nothing, but look the control up again
    // all the same: the handler is outside code.
    state = Find(id);
    if (state == nullptr) return false;
    // Backspace on an empty text, or a control character such as 9, changes no text but still
    // counts as taken and clears the selection mark.
    if (character == 8) {
        if (!state->text.empty()) state->text.pop_back();
    } else if (character >= 32) {
        state->text.push_back(character <= 255 ? char(character) : '?');
    }
    state->allSelected = false;
    return true;
}

// Documented in headless_form_controls.h
void HeadlessFormControls::TypeText(int id, const std::string& bytes) {
    // The unsigned type matters: a signed byte 0xE9 would widen to 0xFFFFFFE9 and be stored as
    // "?". A refused byte does not stop the ones after it.
    for (unsigned char b : bytes) Type(id, char32_t(b));
}

// Documented in headless_form_controls.h
bool HeadlessFormControls::Click(int id) {
    HeadlessControlState* state = Find(id);
    if (state == nullptr) return false;
    if (state->kind == HeadlessControlKind::CheckBox) {
        state->checked = state->checked ? 0 : 1;
    } else if (state->kind == HeadlessControlKind::RadioButton) {
        // The loop clears the clicked button along with the rest of its group, so its own check
        // must be set after the loop.
        for (auto& [otherId, other] : m_states) {
            if (other.kind == HeadlessControlKind::RadioButton && other.radioGroup == state->radioGroup)
                other.checked = 0;
        }
        state->checked = 1;
    } else if (state->kind != HeadlessControlKind::PushButton) {
        // Edits and drop-down lists are turned away before any event is sent.
        return false;
    }
    // The click is reported after the check states are final, so a handler calling GetCheck sees
    // the new values. The state pointer is not used after this call, in which the handler may
    // destroy the control.
    if (m_events != nullptr) m_events->OnButtonClicked(id);
    return true;
}

// Documented in headless_form_controls.h
bool HeadlessFormControls::Scroll(int id, ScrollRequest request) {
    const HeadlessControlState* state = Find(id);
    if (state == nullptr || state->kind != HeadlessControlKind::SingleLineEdit) return false;
    // No state changes here; the request is only passed on, and the result is true even when no
    // events are set.
    if (m_events != nullptr) m_events->OnEditScroll(id, request);
    return true;
}

// Documented in headless_form_controls.h
bool HeadlessFormControls::Pick(int id, int position) {
    // A pick follows the rules of SetSelection, so -1 is accepted too, and no event is sent.
    return SetSelection(id, position);
}
