/*
 * Turns a Font command into a text style and carries a newly chosen font through to the open page.
 * RunFontCommand drives the sequence: ChooseStyleFont has the view remake the font, then records
 * it in the settings, and RefontFormControls reads it back from there for the controls. The window
 * is invalidated last, after the relayout has been requested.
 */
#include "view/style_font_commands.h"

#include <algorithm>
#include <optional>

#include "doc/app_settings.h"
#include "doc/form_controls.h"
#include "platform/font_chooser.h"
#include "view/navigation_host.h"

// Documented in style_font_commands.h
int FontCommandStyle(uint16_t id) {
    switch (id) {
        case ID_FONT_NORMAL:
            return STYLE_NORMAL;
        case ID_FONT_PREFORMATTED:
            return STYLE_FIXEDWIDTH;
        case ID_FONT_HEADER1:
            return STYLE_HEADER1;
        case ID_FONT_HEADER2:
            return STYLE_HEADER2;
        case ID_FONT_HEADER3:
            return STYLE_HEADER3;
        case ID_FONT_HEADER4:
            return STYLE_HEADER4;
        case ID_FONT_HEADER5:
            return STYLE_HEADER5;
        case ID_FONT_HEADER6:
            return STYLE_HEADER6;
        default:
            return -1;
    }
}

// Documented in style_font_commands.h
int ChooseStyleFont(PageViewInterface& view, AppSettings& settings, FontChooser& chooser, int style) {
    // Stops the -1 that FontCommandStyle gives for other commands, before style indexes the
    // settings arrays.
    if (style < 0 || style >= kTextStyleCount) return 0;
    const std::optional<ChosenFont> chosen = chooser.ChooseFont(
        settings.styleFonts[style], settings.stylePointSize[style], view.ScreenLogPixelsY());
    if (!chosen) return 0;
    // The settings are written only after the view has made the font, so a failure here leaves the
    // old font and point size recorded.
    if (!view.RemakeStyleFont(style, chosen->spec)) return 0;
    settings.styleFonts[style] = chosen->spec;
    settings.stylePointSize[style] = chosen->pointSize;
    view.SetRelayoutPending();
    if (FormControlSet* controls = view.FormControls()) HideFormControls(*controls);
    return 1;
}

// Documented in style_font_commands.h
void RefontFormControls(FormControlSet& controls, int style, const StyleFontSpec& font) {
    FormControlHost* host = controls.Host();
    if (!host) return;
    // The count is capped at kMaxEditControls, which bounds the index into editKinds.
    const int edits = std::min<int>(controls.editCount, kMaxEditControls);
    if (style == STYLE_NORMAL) {
        for (int i = 0; i < edits; ++i) {
            // Ids follow the slot, not the kind: with a text area in slot 0 and a single-line edit
            // in slot 1, only kFirstEditId + 1 is set here.
            if (controls.editKinds[i] == kEditSingleLine) host->SetFont(kFirstEditId + i, font);
        }
        const int buttons = std::min<int>(controls.buttonCount, kMaxButtonControls);
        for (int i = 0; i < buttons; ++i) host->SetFont(kFirstButtonId + i, font);
        const int combos = std::min<int>(controls.comboCount, kMaxComboControls);
        for (int i = 0; i < combos; ++i) host->SetFont(kFirstComboId + i, font);
    } else if (style == STYLE_FIXEDWIDTH) {
        for (int i = 0; i < edits; ++i) {
            if (controls.editKinds[i] == kEditTextArea) host->SetFont(kFirstEditId + i, font);
        }
    }
}

// Documented in style_font_commands.h
void RunFontCommand(PageViewInterface& view, AppSettings& settings, FontChooser& chooser, int style) {
    // Zero covers a bad style, a cancel and a failed remake alike.
    if (ChooseStyleFont(view, settings, chooser, style) == 0) return;
    if (FormControlSet* controls = view.FormControls())
        RefontFormControls(*controls, style, settings.styleFonts[style]);
    if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
}

// Documented in style_font_commands.h
bool FontCommandState(uint16_t id, CommandState* state) {
    if (FontCommandStyle(id) < 0) return false;
    state->enabled = true;
    return true;
}
