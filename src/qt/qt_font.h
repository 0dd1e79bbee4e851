// QtDeviceFont: a font of the Qt device contexts, made from a StyleFontSpec,
// with the advance tables that make measuring a table sum instead of text
// shaping. Measuring and drawing both walk a text with ForEachCharacter, so
// the width TextOut covers is exactly the width GetTextExtent returns.
//
// A StyleFontSpec maps to a QFont: pixel size = -height (|height| for a positive
// height, 12 for 0, at most kMaxPixelSize), weight as given (0 counts as 400;
// 700 is bold), italic, underline, strike-out, the face name found through
// fontconfig ("Times New Roman" finds Liberation Serif), kerning off. Faces
// that are fixed-pitch on DOS ("terminal", "courier", "courier new",
// "fixedsys", "lucida console", any letter case) get a monospace style hint.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/device_context.h"
#include "platform/text_encoding.h"

class QPaintDevice;

// The largest pixel size a font is made with. A page can ask for a huge FONT
// size; glyphs thousands of pixels high would only exhaust memory, so the
// size stops here (measuring and drawing use the same, capped, font).
constexpr int kMaxPixelSize = 1000;

// The QFont a spec maps to (see above).
QFont MakeQFont(const StyleFontSpec& spec);

// Whether the face name is one of the DOS fixed-pitch faces.
bool IsDosFixedPitchFace(const char* faceName);

// Whether the system's font database has a family of this name (case
// ignored); the database's families are read once.
bool IsInstalledFamily(std::string_view family);

class QtDeviceFont : public DeviceFont {
public:
    // device: the paint device whose resolution the metrics are taken for; null
    // for the screen's.
    QtDeviceFont(const StyleFontSpec& spec, QPaintDevice* device);

    const StyleFontSpec& Spec() const override { return m_spec; }
    const QFont& Font() const { return Resolved().font; }
    const QFontMetrics& FontMetrics() const { return Resolved().metrics; }

    // Cell height (ascent + descent), ascent, descent, average and maximum widths.
    TextMetrics Metrics() const { return Resolved().textMetrics; }

    // The advance of the character the byte b stands for in Windows-1252
    // (bytes below 0x80 are ASCII, so this serves UTF-8 pages for them too).
    // Each entry is filled on first use: a page uses few of the 256, and the
    // layout makes a font for every styled run, so a font must be cheap to make.
    int ByteAdvance(unsigned char b) const {
        int& advance = m_byteAdvance[b];
        if (advance < 0) advance = CharacterAdvance(Windows1252ToUnicode(b));
        return advance;
    }
    // The advance of any character: 0 for the invisible controls (C0, DEL,
    // C1), QFontMetrics::horizontalAdvance of the character otherwise (of the
    // lone character, so no shaping is involved). Cached.
    int CharacterAdvance(char32_t character) const;

    // Calls visit(character, x, advance) for each character of count bytes read
    // in encoding, x being the sum of the advances before it. Returns the sum
    // of all advances.
    template <typename Visit>
    int ForEachCharacter(const char* text, int count, TextEncoding encoding, Visit&& visit) const;

    // The width of count bytes: ForEachCharacter's sum, with no visit.
    int Measure(const char* text, int count, TextEncoding encoding) const;

    // What the Qt device context draws with, made on first use (a font the
    // layout only measures with never makes them) and kept with the font.
    //
    // The raw font of Font(): its glyphs are drawn at the table positions.
    const QRawFont& RawFont() const;
    // The raw font's glyph for a character (0: none in this font), looked up
    // once per font and character. Only for characters that stand alone in
    // a string as they do in any text (IsLoneGlyphCharacter).
    uint32_t GlyphIndex(char32_t character) const;
    // Underline and strike-out offsets from the baseline (down, up) and
    // their thickness, as QFontMetrics of Font() gives them.
    struct Decoration {
        int underlinePos = 0;
        int strikeOutPos = 0;
        int thickness = 1;
    };
    const Decoration& DecorationMetrics() const;
    // What tells this font's drawing from another's (the resolved QFont and
    // the cell metrics), for keys of drawn runs; made once.
    const std::string& RenderKey() const;
    // A number for RenderKey, the same for every font of the thread with the
    // same key (keys of drawn runs carry it instead of the key).
    uint32_t RenderId() const;

private:
    // The drawing data of a font, made on first use.
    struct Drawing {
        QRawFont raw;
        Decoration decoration;
        std::array<uint32_t, 256> latinGlyphs;  // by character below 256; kNoGlyphYet until looked up
        std::unordered_map<char32_t, uint32_t> otherGlyphs;
    };
    static constexpr uint32_t kNoGlyphYet = UINT32_MAX;
    Drawing& DrawingData() const;

    // The QFont, its metrics and the cell metrics. A font for a device is
    // resolved when it is made; a screen font (no device) on first use,
    // since the view makes a font for every text style and a page uses few:
    // a style never measured never has its face looked up and loaded.
    struct Resolution {
        QFont font;
        QFontMetrics metrics;
        TextMetrics textMetrics;
        Resolution(const StyleFontSpec& spec, QPaintDevice* device);
    };
    const Resolution& Resolved() const {
        if (!m_resolved) m_resolved = std::make_unique<Resolution>(m_spec, nullptr);
        return *m_resolved;
    }

    StyleFontSpec m_spec;
    mutable std::unique_ptr<Resolution> m_resolved;
    mutable std::array<int, 256> m_byteAdvance;  // -1: not measured yet
    mutable std::unordered_map<char32_t, int> m_advanceCache;
    mutable std::unique_ptr<Drawing> m_drawing;
    mutable std::string m_renderKey;
    mutable uint32_t m_renderId = 0;  // 0: not given yet
};

// Whether a character converts to a QString of its own, and is looked up in
// a font, the same alone as anywhere in a text: a character of the Basic
// Multilingual Plane that is no surrogate and no U+FEFF (which, first in a
// UTF-32 string, is read as its byte-order mark and dropped).
inline bool IsLoneGlyphCharacter(char32_t c) {
    return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFF && c != 0xFEFF);
}

// Whether a character is drawn at all (the controls have no glyph and no width).
inline bool IsInvisibleControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

template <typename Visit>
int QtDeviceFont::ForEachCharacter(const char* text, int count, TextEncoding encoding, Visit&& visit) const {
    if (text == nullptr || count <= 0) return 0;
    const auto length = size_t(count);
    int64_t x = 0;
    size_t pos = 0;
    while (pos < length) {
        const auto b = static_cast<unsigned char>(text[pos]);
        char32_t character;
        int advance;
        if (encoding == TextEncoding::Windows1252 || b < 0x80) {
            character = encoding == TextEncoding::Windows1252 ? Windows1252ToUnicode(b) : b;
            advance = ByteAdvance(b);
            ++pos;
        } else {
            pos += size_t(DecodeUtf8Character(text + pos, length - pos, &character));
            advance = CharacterAdvance(character);
        }
        // The sum is capped at the largest int, so a run of any length measures
        // and draws without overflow.
        visit(character, int(std::min<int64_t>(x, INT32_MAX)), advance);
        x += advance;
    }
    return int(std::min<int64_t>(x, INT32_MAX));
}
