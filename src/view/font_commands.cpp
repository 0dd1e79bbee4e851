/*
 * Carries out the font and hot list commands and reports whether they are enabled. A font
 * command's id becomes a style index, the chooser proposes a font for that style, and the view
 * must accept it before the settings change. Only then are the form controls given the new font
 * and the window repainted. The hot list commands share the same settings: one runs the dialog and
 * opens the entry picked there, the other changes which file the list is kept in.
 */
#include "view/font_commands.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/hot_list_dialog.h"
#include "app/hot_list_file.h"
#include "doc/app_settings.h"
#include "doc/form_controls.h"
#include "platform/app_dialogs.h"
#include "platform/font_chooser.h"
#include "view/link_following.h"
#include "doc/document_template.h"
#include "view/link_state.h"
#include "view/navigation_host.h"
#include "doc/url.h"

namespace {

// Folds only the ASCII letters A to Z, whatever the locale, so bytes above 127 must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Documented in font_commands.h
int FontCommandStyle(uint16_t id) {
    // The result indexes the per-style arrays in the settings; -1 marks an id that is no font
    // command, which OptionCommandState relies on.
    switch (id) {
        case ID_FONT_NORMAL: return STYLE_NORMAL;
        case ID_FONT_PREFORMATTED: return STYLE_FIXEDWIDTH;
        case ID_FONT_HEADER1: return STYLE_HEADER1;
        case ID_FONT_HEADER2: return STYLE_HEADER2;
        case ID_FONT_HEADER3: return STYLE_HEADER3;
        case ID_FONT_HEADER4: return STYLE_HEADER4;
        case ID_FONT_HEADER5: return STYLE_HEADER5;
        case ID_FONT_HEADER6: return STYLE_HEADER6;
        default: return -1;
    }
}

// Documented in font_commands.h
int ChooseStyleFont(LinkView& view, AppSettings& settings, FontChooser& chooser, int style) {
    // Also turns away the -1 of FontCommandStyle before it can index the arrays.
    if (style < 0 || style >= kTextStyleCount) return 0;
    const std::optional<ChosenFont> chosen = chooser.ChooseFont(
        settings.styleFonts[style], settings.stylePointSize[style], view.ScreenLogPixelsY());
    if (!chosen) return 0;
    // The view goes first because it can refuse: on failure the settings still describe the font
    // in use.
    if (!view.RemakeStyleFont(style, chosen->spec)) return 0;
    settings.styleFonts[style] = chosen->spec;
    settings.stylePointSize[style] = chosen->pointSize;
    view.SetRelayoutPending();
    if (FormControlSet* controls = view.FormControls()) HideFormControls(*controls);
    return 1;
}

// Documented in font_commands.h
void RefontFormControls(FormControlSet& controls, int style, const StyleFontSpec& font) {
    FormControlHost* host = controls.Host();
    if (!host) return;
    // Capping the count keeps the index inside the control slots, and so the ids within the range
    // that starts at kFirstEditId.
    const int edits = std::min<int>(controls.editCount, kMaxEditControls);
    // Normal text sets the font of single-line edits, buttons and combos, fixed width that of text
    // areas; a header style changes no control.
    if (style == STYLE_NORMAL) {
        for (int i = 0; i < edits; ++i) {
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

// Documented in font_commands.h
void RunFontCommand(LinkView& view, AppSettings& settings, FontChooser& chooser, int style) {
    // Zero covers a cancelled chooser, a style out of range and a font the view refused; nothing
    // has changed then, so no repaint is needed.
    if (ChooseStyleFont(view, settings, chooser, style) == 0) return;
    if (FormControlSet* controls = view.FormControls())
        RefontFormControls(*controls, style, settings.styleFonts[style]);
    if (ViewWindow* window = view.Window()) window->InvalidateAll(true);
}

// Documented in font_commands.h
void RunHotListCommand(AppDialogs& dialogs, const LinkServices& services) {
    const std::string title = services.host.TitleOf(activeDocument);
    HotListDialog dialog(HotListPath(services.settings), CurrentUrl, title);
    dialog.ReportWritesTo(services.messages, services.settings.hotListReadOnlyTold);
    dialogs.RunHotListDialog(dialog);
    if (const std::optional<std::string>& url = dialog.GotoUrl()) {
        // An entry without a scheme ("homepage.htm") names a file beside the
        // hot list file, so a list that travels with its pages still works.
        const std::string target = url->find("://") == std::string::npos
                                       ? NormalizeUrl(ResolveReference(FileUrlForPath(HotListPath(services.settings)), *url))
                                       : *url;
        OpenUrlByType(target, false, services);
    }
}

// Documented in font_commands.h
void SetupHotListFile(AppSettings& settings, AppDialogs& dialogs) {
    OpenFileRequest request;
    request.title = "Open";
    request.initialName = settings.hotListFile;
    // Lets the user name a file that does not exist yet.
    request.fileMustExist = false;
    const std::optional<std::string> chosen = dialogs.AskOpenFileName(request);
    if (!chosen || chosen->empty()) return;
    if (EqualsNoCase(*chosen, settings.hotListFile)) return;
    // The setting may be a bare name: with "hot.htm" stored, choosing that file in the program's
    // home directory keeps the short form instead of storing the full path.
    if (EqualsNoCase(*chosen, settings.programDir + "/home/" + settings.hotListFile)) return;
    settings.hotListFile = chosen->substr(0, kSettingsTextMax);
}

// Documented in font_commands.h
bool OptionCommandState(uint16_t id, int16_t busy, CommandState* state) {
    if (id == ID_HOT_LIST) {
        // Only the value 1 disables the command; other nonzero values leave it enabled.
        state->enabled = busy != 1;
        return true;
    }
    if (FontCommandStyle(id) >= 0 || id == ID_SETUP_HOT_LIST || id == ID_REMOTE_SITE) {
        state->enabled = true;
        return true;
    }
    // The id is not handled here, and state is left untouched.
    return false;
}
