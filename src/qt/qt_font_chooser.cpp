// Documented in qt_font_chooser.h
#include "qt/qt_font_chooser.h"

#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <algorithm>
#include <cstring>

#include "qt/qt_font.h"

ChosenFont ChosenFontOf(const QFont& font, const StyleFontSpec& current, int logPixelsY) {
    ChosenFont chosen;
    chosen.spec = current;
    int points = font.pointSize();
    if (points <= 0 && font.pixelSize() > 0 && logPixelsY > 0) points = font.pixelSize() * 72 / logPixelsY;
    points = std::clamp(points, 1, 999);
    chosen.pointSize = static_cast<int16_t>(points);
    chosen.spec.height = static_cast<int16_t>(-(points * logPixelsY / 72));
    chosen.spec.weight = static_cast<int16_t>(font.bold() ? 700 : 400);
    chosen.spec.italic = font.italic() ? 1 : 0;
    chosen.spec.underline = font.underline() ? 1 : 0;
    chosen.spec.strikeOut = font.strikeOut() ? 1 : 0;
    // The face name slot keeps 31 bytes and its terminating zero.
    const QByteArray face = font.family().toUtf8();
    std::memset(chosen.spec.faceName, 0, sizeof chosen.spec.faceName);
    std::memcpy(chosen.spec.faceName, face.constData(),
                std::min<size_t>(size_t(face.size()), sizeof chosen.spec.faceName - 1));
    return chosen;
}

std::optional<ChosenFont> QtFontChooser::ChooseFont(const StyleFontSpec& current, int16_t pointSize,
                                                    int logPixelsY) {
    QFont initial = MakeQFont(current);
    // The dialog lists the families fontconfig has: it is given the family
    // the face resolves to ("Times New Roman" is Liberation Serif), so that
    // it selects that family and its weight instead of its own default.
    initial.setFamily(QFontInfo(initial).family());
    if (pointSize > 0) initial.setPointSize(pointSize);
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, m_parent);
    if (!ok) return std::nullopt;
    return ChosenFontOf(font, current, logPixelsY);
}
