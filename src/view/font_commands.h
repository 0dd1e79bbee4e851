// The option commands of the page view: the eight Font commands (a font for
// one text style, with the open page and its form controls brought in line),
// Hot List (32804), Setup Hot List File (33833) and the remote-site button
// (32790), which shows nothing.
#pragma once

#include <cstdint>

#include "platform/command_ids.h"

class AppDialogs;
class FontChooser;
class FormControlSet;
class LinkView;
class NavigationHost;
struct AppSettings;
struct LinkServices;
struct StyleFontSpec;

// The text style of a Font command (STYLE_NORMAL for 32781 and so on), or
// -1 for any other command.
int FontCommandStyle(uint16_t id);

// ChooseStyleFont: shows the font dialog with the style's font description
// and point size; on OK makes the view's style font again from the chosen
// one, stores the description and the point size in the settings, lays the
// page out again at the next paint and hides the form controls (that paint
// shows them again at their new places). Returns 1 when the font changed; 0
// when the user cancelled or the font could not be made (nothing changed).
int ChooseStyleFont(LinkView& view, AppSettings& settings, FontChooser& chooser, int style);

// Gives the controls their new font: for STYLE_NORMAL the single-line
// edits, every button and every drop-down list; for STYLE_FIXEDWIDTH the
// text areas; nothing for the other styles.
void RefontFormControls(FormControlSet& controls, int style, const StyleFontSpec& font);

// A Font command for style: ChooseStyleFont; when the font changed, the
// controls get it and the whole view is repainted. A cancel repaints nothing.
void RunFontCommand(LinkView& view, AppSettings& settings, FontChooser& chooser, int style);

// Hot List: runs the Hot List dialog on the hot list file with the shown URL and
// the active page's title for Add; a Goto opens its URL with OpenUrlByType
// (not replacing) once the dialog has closed.
void RunHotListCommand(AppDialogs& dialogs, const LinkServices& services);

// Setup Hot List File: asks for a file, offering the current hotListFile (one
// that does not exist yet may be named). A file already configured (also
// as programDir + "/home/" + hotListFile; letters compared without case, the
// values keeping their case) changes nothing; otherwise hotListFile becomes
// the path (cut to 127 bytes). The dialog reads the new file the next time it
// opens.
void SetupHotListFile(AppSettings& settings, AppDialogs& dialogs);

// Update rule of the option commands: Hot List is enabled while busy is not
// 1, the Font commands, Setup Hot List File and the remote-site button always.
bool OptionCommandState(uint16_t id, int16_t busy, CommandState* state);
