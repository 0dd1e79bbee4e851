// Documented in qt_font.h
#include "qt/qt_font.h"

#include <QFontDatabase>
#include <QPaintDevice>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

const char* const kDosFixedPitchFaces[] = {"terminal", "courier", "courier new", "fixedsys",
                                           "lucida console"};

// ASCII-only case-insensitive equality, as face names are compared.
bool EqualsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? char(*a + 32) : *a;
        char y = *b >= 'A' && *b <= 'Z' ? char(*b + 32) : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

// The face name up to its NUL, never past the end of the 32-byte field.
QString FaceNameOf(const StyleFontSpec& spec) {
    const size_t n = strnlen(spec.faceName, sizeof spec.faceName);
    return QString::fromLatin1(spec.faceName, qsizetype(n));
}

// Whether a narrow and a wide letter have the same advance.
bool HasFixedAdvances(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
}

}  // namespace

// Documented in qt_font.h
bool IsInstalledFamily(std::string_view family) {
    // The font database's families, in lower case, read once: asking it
    // for every family list of every page would be slow.
    static const std::unordered_set<std::string> families = [] {
        std::unordered_set<std::string> names;
        for (const QString& name : QFontDatabase::families()) names.insert(name.toLower().toStdString());
        return names;
    }();
    std::string lower(family);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return families.count(lower) != 0;
}

// Documented in qt_font.h
bool IsDosFixedPitchFace(const char* faceName) {
    for (const char* face : kDosFixedPitchFaces)
        if (EqualsNoCase(faceName, face)) return true;
    return false;
}

// Documented in qt_font.h
QFont MakeQFont(const StyleFontSpec& spec) {
    QFont font;
    const QString face = FaceNameOf(spec);
    if (!face.isEmpty()) font.setFamily(face);
    char faceName[sizeof spec.faceName + 1] = {};
    std::memcpy(faceName, spec.faceName, sizeof spec.faceName);
    if (IsDosFixedPitchFace(faceName)) {
        // fontconfig knows substitutes for some of these faces (Courier New is
        // Liberation Mono) but not for all (Terminal, Fixedsys, Lucida
        // Console), and the style hint alone does not steer its choice; a face
        // whose letters do not come out equally wide is replaced by the
        // system's fixed-pitch family. (The font's own fixed-pitch flag is no
        // test: fontconfig does not set it for some monospace fonts.)
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        if (!HasFixedAdvances(font))
            font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    }
    int pixels = std::abs(int(spec.height));
    if (pixels == 0) pixels = 12;
    font.setPixelSize(std::min(pixels, kMaxPixelSize));
    const int weight = spec.weight <= 0 ? 400 : std::clamp(int(spec.weight), 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(spec.italic != 0);
    font.setUnderline(spec.underline != 0);
    font.setStrikeOut(spec.strikeOut != 0);
    font.setKerning(false);
    // Whole-pixel advances: a glyph's advance is then the same integer in a
    // string as alone, so Qt's own measuring agrees with the table sums.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Documented in qt_font.h
QtDeviceFont::Resolution::Resolution(const StyleFontSpec& spec, QPaintDevice* device)
    : font(MakeQFont(spec)), metrics(device ? QFontMetrics(font, device) : QFontMetrics(font)) {
    textMetrics.ascent = metrics.ascent();
    textMetrics.descent = metrics.descent();
    textMetrics.height = textMetrics.ascent + textMetrics.descent;
    textMetrics.aveCharWidth = metrics.averageCharWidth();
    textMetrics.maxCharWidth = metrics.maxWidth();
}

// Documented in qt_font.h
QtDeviceFont::QtDeviceFont(const StyleFontSpec& spec, QPaintDevice* device) : m_spec(spec) {
    // The device is not kept: its metrics are taken now.
    if (device) m_resolved = std::make_unique<Resolution>(spec, device);
    m_byteAdvance.fill(-1);
}

// Documented in qt_font.h
int QtDeviceFont::CharacterAdvance(char32_t character) const {
    if (IsInvisibleControl(character)) return 0;
    auto it = m_advanceCache.find(character);
    if (it != m_advanceCache.end()) return it->second;
    const QFontMetrics& metrics = Resolved().metrics;
    const int advance =
        std::max(0, character <= 0xFFFF ? metrics.horizontalAdvance(QChar(char16_t(character)))
                                        : metrics.horizontalAdvance(QString::fromUcs4(&character, 1)));
    m_advanceCache.emplace(character, advance);
    return advance;
}

// Documented in qt_font.h
QtDeviceFont::Drawing& QtDeviceFont::DrawingData() const {
    if (!m_drawing) {
        m_drawing = std::make_unique<Drawing>();
        m_drawing->raw = QRawFont::fromFont(Font());
        // The font's own metrics, not the device's: the decoration belongs to
        // the glyphs the raw font draws.
        const QFontMetrics decoration(Font());
        m_drawing->decoration.underlinePos = decoration.underlinePos();
        m_drawing->decoration.strikeOutPos = decoration.strikeOutPos();
        m_drawing->decoration.thickness = std::max(1, decoration.lineWidth());
        m_drawing->latinGlyphs.fill(kNoGlyphYet);
    }
    return *m_drawing;
}

// Documented in qt_font.h
const QRawFont& QtDeviceFont::RawFont() const {
    return DrawingData().raw;
}

// Documented in qt_font.h
const QtDeviceFont::Decoration& QtDeviceFont::DecorationMetrics() const {
    return DrawingData().decoration;
}

// Documented in qt_font.h
const std::string& QtDeviceFont::RenderKey() const {
    if (m_renderKey.empty()) {
        const TextMetrics metrics = Metrics();
        m_renderKey = Font().key().toStdString();
        for (const int value : {metrics.ascent, metrics.descent, metrics.height}) {
            m_renderKey += ';';
            m_renderKey += std::to_string(value);
        }
    }
    return m_renderKey;
}

// Documented in qt_font.h
uint32_t QtDeviceFont::RenderId() const {
    if (m_renderId == 0) {
        thread_local std::unordered_map<std::string, uint32_t> ids;
        m_renderId = ids.emplace(RenderKey(), uint32_t(ids.size() + 1)).first->second;
    }
    return m_renderId;
}

// Documented in qt_font.h
uint32_t QtDeviceFont::GlyphIndex(char32_t character) const {
    Drawing& drawing = DrawingData();
    uint32_t* slot;
    if (character < drawing.latinGlyphs.size()) {
        slot = &drawing.latinGlyphs[character];
    } else {
        auto it = drawing.otherGlyphs.find(character);
        if (it != drawing.otherGlyphs.end()) return it->second;
        slot = &drawing.otherGlyphs.emplace(character, kNoGlyphYet).first->second;
    }
    if (*slot == kNoGlyphYet) {
        // The cmap lookup takes one character at a time, so a character's
        // glyph alone is its glyph in any string.
        const QChar lone(char16_t(character & 0xFFFF));
        quint32 index = 0;
        int glyphs = 1;
        if (!drawing.raw.glyphIndexesForChars(&lone, 1, &index, &glyphs) || glyphs != 1) index = 0;
        *slot = index;
    }
    return *slot;
}

// Documented in qt_font.h
int QtDeviceFont::Measure(const char* text, int count, TextEncoding encoding) const {
    return ForEachCharacter(text, count, encoding, [](char32_t, int, int) {});
}
