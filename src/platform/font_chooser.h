// FontChooser: the platform's font dialog, as the Font commands use it. It
// shows the font described by a StyleFontSpec and its point size, and gives
// back the font the user chose. The Qt layer shows a QFontDialog.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/font_record.h"

struct ChosenFont {
    // The chosen font: height negative, the character height in pixels at
    // the logical pixels per inch given to the dialog.
    StyleFontSpec spec;
    int16_t pointSize = 0;
};

class FontChooser {
public:
    virtual ~FontChooser() = default;

    // Shows the dialog with current (height negative: pixels at logPixelsY)
    // and pointSize selected. Returns the chosen font, or nothing when the
    // user cancelled.
    virtual std::optional<ChosenFont> ChooseFont(const StyleFontSpec& current, int16_t pointSize,
                                                 int logPixelsY) = 0;
};
