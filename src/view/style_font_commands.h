// The eight Font commands of the page view: a font for one text style, with
// the open page and its form controls brought in line. (Hot List and Setup
// Hot List File are the application's: app/hot_list_commands.h.)
#pragma once

#include <cstdint>

#include "platform/command_ids.h"

class FontChooser;
class FormControlSet;
class PageViewInterface;
struct AppSettings;
struct StyleFontSpec;

// The text style of a Font command (STYLE_NORMAL for ID_FONT_NORMAL and so
// on), or -1 for any other command.
int FontCommandStyle(uint16_t id);

// Shows the font dialog with the style's font record and point size. On OK
// the view's style font is made again from the chosen font, which the
// settings keep with its point size; the page is laid out again at the next
// paint, which shows the hidden form controls at their new places. Returns 1
// when the font changed; 0 when the user cancelled or the font could not be
// made (nothing changed).
int ChooseStyleFont(PageViewInterface& view, AppSettings& settings, FontChooser& chooser, int style);

// Gives the controls their new font: for STYLE_NORMAL the single-line
// edits, every button and every drop-down list; for STYLE_FIXEDWIDTH the
// text areas; nothing for the other styles.
void RefontFormControls(FormControlSet& controls, int style, const StyleFontSpec& font);

// A Font command for style: ChooseStyleFont; when the font changed, the
// controls get it and the whole view is repainted. A cancel repaints nothing.
void RunFontCommand(PageViewInterface& view, AppSettings& settings, FontChooser& chooser, int style);

// Update rule of the Font commands: always enabled. false (state untouched)
// for any other command.
bool FontCommandState(uint16_t id, CommandState* state);
