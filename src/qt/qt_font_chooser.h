// QtFontChooser: the Font commands' dialog, a QFontDialog showing the style's
// face, size and attributes and giving back the chosen font as a
// StyleFontSpec (height = -(point size x pixels per inch / 72)).
#pragma once

#include "platform/font_chooser.h"

class QWidget;

class QtFontChooser final : public FontChooser {
public:
    explicit QtFontChooser(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<ChosenFont> ChooseFont(const StyleFontSpec& current, int16_t pointSize,
                                         int logPixelsY) override;

private:
    QWidget* m_parent;
};

// The StyleFontSpec of a chosen font: current with face, height (from the point size
// at logPixelsY), weight, italic, underline and strike-out of font.
class QFont;
ChosenFont ChosenFontOf(const QFont& font, const StyleFontSpec& current, int logPixelsY);
