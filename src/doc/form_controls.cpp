// Documented in form_controls.h
#include "doc/form_controls.h"

#include <algorithm>

namespace {

// The height of a text area: (rows + 1) character heights of the fixed-width
// font record (its height is negative: the character height). Kept within
// 0 to 32767, since a page may give any number of rows.
int TextAreaHeight(const HtmlTextArea& area, const StyleFontSpec& fixedWidth) {
    // With 4 rows and a font height of -16 this is 5 * 16 = 80 pixels.
    const long height = long(area.rows + 1) * -long(fixedWidth.height);
    return int(std::clamp(height, 0L, 32767L));
}

// The width follows the same bounds as the height: 40 columns of a font 8 pixels wide give 320,
// and a product outside 0 to 32767 is brought to the nearer end.
int TextAreaWidth(const HtmlTextArea& area, const StyleFontSpec& fixedWidth) {
    const long width = long(area.cols) * long(fixedWidth.width);
    return int(std::clamp(width, 0L, 32767L));
}

// A record without a control holds a negative id; the functions below put -1 back when the host
// refuses one.
bool HasControl(int16_t controlId) {
    return controlId >= 0;
}

// Needs a host and a free slot in comboControls; CreateFormControls checks both. The id follows
// from the count, so with 3 lists made the next is 10208. As the count grows only on success, a
// refused id is offered again to the next list.
void MakeComboBox(FormControlSet& set, HtmlSelect& select, const FormControlFonts& fonts) {
    FormControlHost& host = *set.Host();
    const int id = kFirstComboId + set.comboCount;
    select.controlId = int16_t(id);
    ComboSettings settings;
    settings.box = {kCreateX, kCreateY, kComboCreateWidth, kCreateHeight};
    settings.font = fonts.normal;
    if (!host.CreateComboBox(id, settings)) {
        select.controlId = -1;
        set.document->controlsIncomplete = 1;
        return;
    }
    bool anySelected = false;
    int first = -1;
    for (HtmlOption* option = select.firstOption; option != nullptr; option = option->next) {
        // An option without text still gets an entry, because ReadBackForm and ResetForm find an
        // option's entry by counting along the record list. Leaving one out would shift all those
        // after it.
        const int position =
            host.AddEntry(id, option->text ? std::string_view(*option->text) : std::string_view(" "));
        // Stays negative until the host reports a position, so the fallback below never selects an
        // entry that was not added.
        if (first < 0) first = position;
        if (option->selected && position >= 0) {
            // Runs for each option marked selected, so the last one wins.
            host.SetSelection(id, position);
            anySelected = true;
        }
    }
    // A drop-down list with no option marked selected shows its first, as
    // the first option is then the selected one.
    if (!anySelected && first >= 0) host.SetSelection(id, first);
    set.comboControls[set.comboCount].id = int16_t(id);
    ++set.comboCount;
}

// Makes the next edit control for a record whose control id is controlId,
// with the character filter charMask and the kind of edit; on failure the
// record keeps no control and the set is marked incomplete.
void MakeEdit(FormControlSet& set, int16_t& controlId, const EditSettings& settings, uint16_t charMask,
              int16_t kind) {
    // The slot number and the id go together: slot n holds id 10000 + n, which EditOf relies on to
    // turn an id back into an index. The caller has checked that n is below kMaxEditControls.
    const int n = set.editCount;
    const int id = kFirstEditId + n;
    controlId = int16_t(id);
    if (!set.Host()->CreateEdit(id, settings)) {
        controlId = -1;
        set.document->controlsIncomplete = 1;
        return;
    }
    set.editControls[n].id = int16_t(id);
    set.editControls[n].charMask = charMask;
    set.editKinds[n] = kind;
    // Grows last: until then InEditRange rejects the id, so an event raised during creation does
    // not reach a half-filled slot.
    ++set.editCount;
}

// The box is measured with the same fixed-width font that the edit is given, so columns and rows
// match the characters shown.
void MakeTextArea(FormControlSet& set, HtmlTextArea& area, const FormControlFonts& fonts) {
    EditSettings settings;
    settings.box = {kCreateX, kCreateY, TextAreaWidth(area, fonts.fixedWidth),
                    TextAreaHeight(area, fonts.fixedWidth)};
    settings.multiLine = true;
    settings.text = area.defaultText;
    settings.font = fonts.fixedWidth;
    MakeEdit(set, area.controlId, settings, kMaskAnyText, kEditTextArea);
}

void MakeSingleLineEdit(FormControlSet& set, HtmlInput& input, const FormControlFonts& fonts) {
    EditSettings settings;
    settings.box = {kCreateX, kCreateY, input.size, kCreateHeight};
    settings.text = input.value;
    settings.font = fonts.normal;
    settings.masked = input.masked != 0;
    // The mask is the only difference between number fields and the other text-like inputs; dates
    // and URLs accept any text.
    const bool digitsOnly = input.type == INPUT_INT || input.type == INPUT_FLOAT;
    MakeEdit(set, input.controlId, settings, digitsOnly ? kMaskDigits : kMaskAnyText, kEditSingleLine);
}

// Makes all three kinds of button, which share one id range and one array. The caller checks that
// a slot is free.
void MakeButton(FormControlSet& set, HtmlInput& input, const FormControlFonts& fonts) {
    FormControlHost& host = *set.Host();
    const int n = set.buttonCount;
    const int id = kFirstButtonId + n;
    input.controlId = int16_t(id);
    ButtonSettings settings;
    settings.box = {kCreateX, kCreateY, input.size, kCreateHeight};
    settings.font = fonts.normal;
    switch (input.type) {
        case INPUT_CHECKBOX:
            settings.kind = ButtonKind::CheckBox;
            break;
        case INPUT_RADIO: {
            settings.kind = ButtonKind::RadioButton;
            const std::string name = input.name.value_or(std::string());
            // Only a change of name from the radio button before starts a group. Starting from
            // group 0, the names "a", "a", "b" give groups 1, 1, 2, while "a", "b", "a" give 1, 2,
            // 3: a name that comes back later does not rejoin its earlier group.
            if (name != set.radioGroupName) {
                ++set.radioGroup;
                set.radioGroupName = name;
            }
            settings.radioGroup = set.radioGroup;
            break;
        }
        default:
            settings.kind = ButtonKind::PushButton;
            settings.caption = ButtonCaption(input);
            break;
    }
    if (!host.CreateButton(id, settings)) {
        input.controlId = -1;
        set.document->controlsIncomplete = 1;
        return;
    }
    // Done after creation, as the check state is not part of the settings. Push buttons have none.
    if (settings.kind != ButtonKind::PushButton) host.SetCheck(id, input.checked ? 1 : 0);
    set.buttonControls[n].id = int16_t(id);
    set.buttonControls[n].kind = settings.kind;
    ++set.buttonCount;
}

// Picks the control for an input and checks the group's limit, which the Make functions do not do
// before they write to their arrays.
void MakeInputControl(FormControlSet& set, HtmlInput& input, const FormControlFonts& fonts) {
    // Made controls have ids from 10000 up, so a retry passes over them here and makes only what
    // is lacking.
    if (input.controlId > 0) return;
    if (IsTextLikeInput(input.type)) {
        // When the group is full the record is skipped without setting controlsIncomplete, so that
        // no retry is asked for a control that cannot be had.
        if (set.editCount < kMaxEditControls) MakeSingleLineEdit(set, input, fonts);
        return;
    }
    switch (input.type) {
        case INPUT_CHECKBOX:
        case INPUT_RADIO:
        case INPUT_SUBMIT:
        case INPUT_RESET:
            if (set.buttonCount < kMaxButtonControls) MakeButton(set, input, fonts);
            return;
        default:
            // Hidden, image, scribble, audio and range inputs get no control.
            return;
    }
}

// Calls action with the id of every control the set has made, edits first,
// then buttons, then combo boxes.
template <typename Action>
void ForEachControlId(const FormControlSet& set, Action action) {
    // Counting is enough to name every control: a count grows only when a control is made, so the
    // ids in use have no gaps.
    for (int n = 0; n < set.editCount; ++n) action(kFirstEditId + n);
    for (int n = 0; n < set.buttonCount; ++n) action(kFirstButtonId + n);
    for (int n = 0; n < set.comboCount; ++n) action(kFirstComboId + n);
}

// The limit is in bytes; shorter text is returned unchanged.
std::string CutTo(std::string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

// Documented in form_controls.h
FormControlSet::FormControlSet(FormControlHost* host) {
    // m_host is still null here, so AttachHost has nothing to detach and just registers this set
    // for events.
    AttachHost(host);
}

// Documented in form_controls.h
FormControlSet::~FormControlSet() {
    // The controls go first, while the host is still attached. Taking back the event pointer
    // afterwards keeps the host from calling a set that no longer exists.
    DestroyFormControls(*this);
    if (m_host != nullptr) m_host->SetEvents(nullptr);
}

// Documented in form_controls.h
void FormControlSet::AttachHost(FormControlHost* host) {
    // The former host is released before the new one is stored, so at most one host sends its
    // events here. A null host leaves the set without controls.
    if (m_host != nullptr) m_host->SetEvents(nullptr);
    m_host = host;
    if (m_host != nullptr) m_host->SetEvents(this);
}

// Documented in form_controls.h
int FormControlSet::OnCommand(int id, int code) {
    // An id in the button range stays here even when no input has it; the answer is then 0 and
    // parentCommand is not asked.
    if (InButtonRange(id)) return ButtonCommand(*this, id) ? 1 : 0;
    return parentCommand ? parentCommand(id, code) : 0;
}

// Documented in form_controls.h
const FilteredEdit* FormControlSet::EditOf(int id) const {
    // The range check also guards the index: only slots below editCount are handed out.
    if (!InEditRange(id)) return nullptr;
    return &editControls[id - kFirstEditId];
}

// Documented in form_controls.h
bool FormControlSet::OnEditChar(int id, char32_t character) {
    const FilteredEdit* edit = EditOf(id);
    if (edit == nullptr || m_host == nullptr) return true;
    // The filter's notifications carry an edit id, which is outside the button range, so OnCommand
    // passes them on to parentCommand.
    return edit->FilterChar(character, *m_host, [this](int from, int code) { return OnCommand(from, code); });
}

// Documented in form_controls.h
void FormControlSet::OnEditScroll(int id, ScrollRequest request) {
    const FilteredEdit* edit = EditOf(id);
    if (edit == nullptr || m_host == nullptr) return;
    // A text area scrolls its own lines; only single-line fields step a number.
    if (editKinds[id - kFirstEditId] != kEditSingleLine) return;
    edit->VScroll(request, *m_host, [this](int from, int code) { return OnCommand(from, code); });
}

// Documented in form_controls.h
void FormControlSet::OnButtonClicked(int id) {
    OnCommand(id, 0);
}

// Documented in form_controls.h
void CreateFormControls(FormControlSet& set, DocumentContent& document, const FormControlFonts& fonts) {
    // Cleared before the pass and set again by a refusal, so afterwards it tells about this pass
    // alone. Without a host it stays clear and RetryFormControls has nothing to do.
    document.controlsIncomplete = 0;
    set.radioGroupName.clear();
    // Has to be set before the loops, as the Make functions report a refusal through it.
    // ButtonCommand walks the same document later, so it must live as long as commands can arrive.
    set.document = &document;
    if (set.Host() == nullptr) return;
    for (HtmlForm* form = document.formHead; form != nullptr; form = form->next) {
        for (HtmlSelect* select = form->firstSelect; select != nullptr; select = select->next) {
            if (set.comboCount < kMaxComboControls && select->controlId < 0)
                MakeComboBox(set, *select, fonts);
        }
        for (HtmlTextArea* area = form->firstTextArea; area != nullptr; area = area->next) {
            // Text areas and single-line inputs share the 80 edits. A form's text areas come
            // first, so they take their ids before its inputs do.
            if (set.editCount < kMaxEditControls && area->controlId < 0) MakeTextArea(set, *area, fonts);
        }
        for (HtmlInput* input = form->firstInput; input != nullptr; input = input->next) {
            MakeInputControl(set, *input, fonts);
        }
    }
}

// Documented in form_controls.h
void RetryFormControls(FormControlSet& set, DocumentContent& document, const FormControlFonts& fonts) {
    if (document.controlsIncomplete) CreateFormControls(set, document, fonts);
}

// Documented in form_controls.h
bool ButtonCommand(FormControlSet& set, int id) {
    // Null until the first CreateFormControls.
    if (set.document == nullptr) return false;
    for (HtmlForm* form = set.document->formHead; form != nullptr; form = form->next) {
        for (HtmlInput* input = form->firstInput; input != nullptr; input = input->next) {
            // Ids are unique across all forms of the page, so the first match is the right one and
            // also tells which form the button belongs to.
            if (input->controlId != id) continue;
            if (input->type == INPUT_SUBMIT) {
                ReadBackForm(set, *form);
            } else if (input->type == INPUT_RESET) {
                ResetForm(set, *form);
            }
            // Check boxes and radio buttons end here too: their state stays in the control until
            // ReadBackForm fetches it.
            return true;
        }
    }
    return false;
}

// Documented in form_controls.h
void ReadBackForm(FormControlSet& set, HtmlForm& form) {
    // Writes only the current fields of the records. The parsed ones (selected, defaultText,
    // value, checked) stay untouched, since ResetForm restores the controls from them.
    FormControlHost* host = set.Host();
    if (host == nullptr) return;
    for (HtmlSelect* select = form.firstSelect; select != nullptr; select = select->next) {
        if (!HasControl(select->controlId)) continue;
        const int selection = host->GetSelection(select->controlId);
        int position = 0;
        for (HtmlOption* option = select->firstOption; option != nullptr; option = option->next, ++position) {
            // A selection of 2 among three options gives 0, 0, 1. A negative selection matches no
            // position and clears them all.
            option->currentSelected = position == selection ? 1 : 0;
        }
    }
    for (HtmlTextArea* area = form.firstTextArea; area != nullptr; area = area->next) {
        if (!HasControl(area->controlId) || !area->name) continue;
        std::string text = host->GetText(area->controlId);
        // Empty text leaves currentText as it was. With a BufferSize() of 256, at most 255 bytes
        // are kept.
        if (!text.empty()) area->currentText = CutTo(std::move(text), area->BufferSize() - 1);
    }
    for (HtmlInput* input = form.firstInput; input != nullptr; input = input->next) {
        if (!HasControl(input->controlId)) continue;
        if (input->type == INPUT_CHECKBOX || input->type == INPUT_RADIO) {
            input->currentChecked = int16_t(host->GetCheck(input->controlId));
        } else if (IsTextLikeInput(input->type) && input->name) {
            std::string text = host->GetText(input->controlId);
            // A negative size is raised to 0 first; converted to size_t as it is, it would become
            // a huge limit and cut nothing.
            if (!text.empty())
                input->currentValue = CutTo(std::move(text), size_t(std::max<int16_t>(input->size, 0)));
        }
    }
}

// Documented in form_controls.h
void ResetForm(FormControlSet& set, HtmlForm& form) {
    // Changes the controls only; the current fields of the records keep their values until the
    // next read-back.
    FormControlHost* host = set.Host();
    if (host == nullptr) return;
    for (HtmlSelect* select = form.firstSelect; select != nullptr; select = select->next) {
        if (!HasControl(select->controlId)) continue;
        int position = 0;
        bool anySelected = false;
        for (HtmlOption* option = select->firstOption; option != nullptr; option = option->next, ++position) {
            if (option->selected) {
                host->SetSelection(select->controlId, position);
                anySelected = true;
            }
        }
        // The same fallback as at creation: with no option marked, the first entry is selected. A
        // list without options is left alone.
        if (!anySelected && select->firstOption) host->SetSelection(select->controlId, 0);
    }
    for (HtmlTextArea* area = form.firstTextArea; area != nullptr; area = area->next) {
        if (HasControl(area->controlId)) host->SetText(area->controlId, area->defaultText);
    }
    for (HtmlInput* input = form.firstInput; input != nullptr; input = input->next) {
        if (!HasControl(input->controlId)) continue;
        if (input->type == INPUT_CHECKBOX || input->type == INPUT_RADIO) {
            host->SetCheck(input->controlId, input->checked ? 1 : 0);
        } else if (IsTextLikeInput(input->type)) {
            host->SetText(input->controlId, input->value);
        } else if (input->type == INPUT_SUBMIT || input->type == INPUT_RESET) {
            host->SetText(input->controlId, ButtonCaption(*input));
        }
    }
}

// Documented in form_controls.h
void HideFormControls(FormControlSet& set) {
    FormControlHost* host = set.Host();
    if (host == nullptr) return;
    ForEachControlId(set, [host](int id) { host->Hide(id); });
}

// Documented in form_controls.h
void DestroyFormControls(FormControlSet& set) {
    FormControlHost* host = set.Host();
    // Must run before the counts are cleared, as they say which ids exist. A second call finds
    // them at 0 and destroys nothing, so calling this before the destructor does no harm.
    if (host != nullptr) ForEachControlId(set, [host](int id) { host->Destroy(id); });
    set.editCount = 0;
    set.buttonCount = 0;
    set.comboCount = 0;
}

// Documented in form_controls.h
std::string ButtonCaption(const HtmlInput& input) {
    // Used both when the button is made and when ResetForm restores it, so the two captions agree.
    if (!input.value.empty()) return input.value;
    return input.type == INPUT_RESET ? "Reset" : "Submit";
}

// Documented in form_controls.h
bool IsTextLikeInput(int type) {
    // Creation, read-back and reset all ask this function, so a type added here gets an edit and
    // is also read and reset as one.
    return type == INPUT_TEXT || type == INPUT_INT || type == INPUT_FLOAT || type == INPUT_DATE ||
           type == INPUT_URL;
}
