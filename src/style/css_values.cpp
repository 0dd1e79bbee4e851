// Documented in css_values.h
#include "style/css_values.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Turns the tokens of a declaration block into typed values for a fixed set of longhand
// properties. The block is split at its top-level semicolons, each value is cut into components
// (single tokens, or functions and brackets whole), and readers for lengths, colours and keywords
// turn those into specified values. Shorthands are expanded into longhands, and a declaration that
// does not parse adds nothing to the output. Components are pointer pairs into the caller's
// tokens, which must outlive them; they are never empty, so the first token can be read without a
// check.
struct Range {
    const CssToken* begin;
    const CssToken* end;
    const CssToken& operator*() const { return *begin; }
    const CssToken* operator->() const { return begin; }
    bool IsFunction() const { return begin->type == CssTokenType::Function; }
};

// Folds only ASCII A to Z, so the other bytes of a UTF-8 name must match exactly and the result
// does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The end of the block or function that opens at p (the token after its
// closing bracket), or end.
const CssToken* SkipBlock(const CssToken* p, const CssToken* end) {
    // One depth serves all bracket kinds. The callers pass an opening token, which makes it 1; for
    // "(a(b)c)" it goes 1, 2, 1, 0, and the result is the token after the last bracket.
    int depth = 0;
    for (; p < end; ++p) {
        switch (p->type) {
            case CssTokenType::Function:
            case CssTokenType::OpenParen:
            case CssTokenType::OpenSquare:
            case CssTokenType::OpenCurly:
                ++depth;
                break;
            case CssTokenType::CloseParen:
            case CssTokenType::CloseSquare:
            case CssTokenType::CloseCurly:
                if (--depth <= 0) return p + 1;
                break;
            default:
                break;
        }
    }
    return end;
}

// The component values of [begin, end), white space left out: single
// tokens, and functions and bracket blocks whole.
std::vector<Range> Components(const CssToken* begin, const CssToken* end) {
    std::vector<Range> out;
    for (const CssToken* p = begin; p < end;) {
        if (p->type == CssTokenType::Whitespace) {
            ++p;
            continue;
        }
        // A closing bracket without an opening one is a component of its own. An unclosed block
        // runs to end, so the range of a function need not finish with its closing parenthesis.
        const CssToken* q = p + 1;
        if (p->type == CssTokenType::Function || p->type == CssTokenType::OpenParen ||
            p->type == CssTokenType::OpenSquare || p->type == CssTokenType::OpenCurly)
            q = SkipBlock(p, end);
        out.push_back({p, q});
        p = q;
    }
    return out;
}

bool IsIdent(const Range& r, std::string_view name) {
    return r->type == CssTokenType::Ident && EqualsNoCase(r->value, name);
}

// A row of the keyword tables below. Several names may share one value, and then nothing after
// parsing can tell them apart.
template <class T>
struct KeywordRow {
    const char* name;
    T value;
};

// Takes the size of the table from its type and searches the rows in order. out is left alone when
// nothing matches, so callers may declare it without a value but must not read it after false.
template <class T, std::size_t N>
bool LookUp(const Range& r, const KeywordRow<T> (&rows)[N], T& out) {
    if (r->type != CssTokenType::Ident) return false;
    for (const auto& row : rows) {
        if (EqualsNoCase(r->value, row.name)) {
            out = row.value;
            return true;
        }
    }
    return false;
}

// Layouts without a value of their own are stored as a near one: grid as Flex, flow-root as Block,
// inline-flex and inline-grid as InlineBlock, and contents as Inline.
const KeywordRow<Display> kDisplays[] = {
    {"inline", Display::Inline},
    {"block", Display::Block},
    {"inline-block", Display::InlineBlock},
    {"list-item", Display::ListItem},
    {"none", Display::None},
    {"table", Display::Table},
    {"inline-table", Display::InlineTable},
    {"table-row-group", Display::TableRowGroup},
    {"table-header-group", Display::TableHeaderGroup},
    {"table-footer-group", Display::TableFooterGroup},
    {"table-row", Display::TableRow},
    {"table-cell", Display::TableCell},
    {"table-column-group", Display::TableColumnGroup},
    {"table-column", Display::TableColumn},
    {"table-caption", Display::TableCaption},
    {"flex", Display::Flex},
    {"grid", Display::Flex},
    {"flow-root", Display::Block},
    {"inline-flex", Display::InlineBlock},
    {"inline-grid", Display::InlineBlock},
    {"contents", Display::Inline},
};
const KeywordRow<Visibility> kVisibilities[] = {
    {"visible", Visibility::Visible}, {"hidden", Visibility::Hidden}, {"collapse", Visibility::Collapse}};
const KeywordRow<FontStyle> kFontStyles[] = {
    {"normal", FontStyle::Normal}, {"italic", FontStyle::Italic}, {"oblique", FontStyle::Oblique}};
// end is stored as Right, whereas start keeps a value of its own.
const KeywordRow<TextAlign> kTextAligns[] = {
    {"start", TextAlign::Start},          {"left", TextAlign::Left},       {"right", TextAlign::Right},
    {"center", TextAlign::Center},        {"justify", TextAlign::Justify}, {"end", TextAlign::Right},
    {"-webkit-center", TextAlign::Center}};
const KeywordRow<WhiteSpace> kWhiteSpaces[] = {
    {"normal", WhiteSpace::Normal},    {"pre", WhiteSpace::Pre},
    {"nowrap", WhiteSpace::Nowrap},    {"pre-wrap", WhiteSpace::PreWrap},
    {"pre-line", WhiteSpace::PreLine}, {"break-spaces", WhiteSpace::PreWrap}};
const KeywordRow<BorderStyle> kBorderStyles[] = {
    {"none", BorderStyle::None},     {"hidden", BorderStyle::Hidden}, {"solid", BorderStyle::Solid},
    {"dotted", BorderStyle::Dotted}, {"dashed", BorderStyle::Dashed}, {"double", BorderStyle::Double},
    {"groove", BorderStyle::Groove}, {"ridge", BorderStyle::Ridge},   {"inset", BorderStyle::Inset},
    {"outset", BorderStyle::Outset}};
const KeywordRow<Float> kFloats[] = {{"none", Float::None}, {"left", Float::Left}, {"right", Float::Right}};
const KeywordRow<Clear> kClears[] = {
    {"none", Clear::None}, {"left", Clear::Left}, {"right", Clear::Right}, {"both", Clear::Both}};
const KeywordRow<ListStyleType> kListStyles[] = {{"disc", ListStyleType::Disc},
                                                 {"circle", ListStyleType::Circle},
                                                 {"square", ListStyleType::Square},
                                                 {"decimal", ListStyleType::Decimal},
                                                 {"decimal-leading-zero", ListStyleType::DecimalLeadingZero},
                                                 {"lower-roman", ListStyleType::LowerRoman},
                                                 {"upper-roman", ListStyleType::UpperRoman},
                                                 {"lower-alpha", ListStyleType::LowerAlpha},
                                                 {"lower-latin", ListStyleType::LowerAlpha},
                                                 {"upper-alpha", ListStyleType::UpperAlpha},
                                                 {"upper-latin", ListStyleType::UpperAlpha},
                                                 {"none", ListStyleType::None}};
const KeywordRow<VerticalAlign> kVerticalAligns[] = {
    {"baseline", VerticalAlign::Baseline}, {"sub", VerticalAlign::Sub},
    {"super", VerticalAlign::Super},       {"top", VerticalAlign::Top},
    {"middle", VerticalAlign::Middle},     {"bottom", VerticalAlign::Bottom},
    {"text-top", VerticalAlign::TextTop},  {"text-bottom", VerticalAlign::TextBottom}};
const KeywordRow<Position> kPositions[] = {
    {"static", Position::Static}, {"relative", Position::Relative}, {"absolute", Position::Absolute},
    {"fixed", Position::Fixed},   {"sticky", Position::Sticky},     {"-webkit-sticky", Position::Sticky}};
// clip is stored as Hidden, so the two behave alike for whoever reads the value.
const KeywordRow<Overflow> kOverflows[] = {{"visible", Overflow::Visible},
                                           {"hidden", Overflow::Hidden},
                                           {"clip", Overflow::Hidden},
                                           {"scroll", Overflow::Scroll},
                                           {"auto", Overflow::Auto}};
// These are plain numbers that ParseFontSize passes on as keywords. Nothing is resolved to a
// length here, and smaller and larger cannot be, as they depend on the parent's size.
const KeywordRow<std::uint16_t> kFontSizes[] = {
    {"xx-small", kXxSmall}, {"x-small", kXSmall}, {"small", kSmall},      {"medium", kMedium},
    {"large", kLarge},      {"x-large", kXLarge}, {"xx-large", kXxLarge}, {"xxx-large", kXxxLarge},
    {"smaller", kSmaller},  {"larger", kLarger},
};

// A dimension whose unit is not in this table makes ParseLength return false.
const KeywordRow<SpecifiedValue::Unit> kUnits[] = {
    {"px", SpecifiedValue::Px}, {"pt", SpecifiedValue::Pt},   {"pc", SpecifiedValue::Pc},
    {"in", SpecifiedValue::In}, {"cm", SpecifiedValue::Cm},   {"mm", SpecifiedValue::Mm},
    {"em", SpecifiedValue::Em}, {"rem", SpecifiedValue::Rem}, {"ex", SpecifiedValue::Ex},
    {"ch", SpecifiedValue::Ch}, {"vw", SpecifiedValue::Vw},   {"vh", SpecifiedValue::Vh},
    {"q", SpecifiedValue::Q},
};

// The enum is stored as a bare number, so the value does not say which enum it came from. Only the
// property it belongs to tells how to read it: for LineHeight 0 stands for normal, for Width 1
// stands for auto.
template <class E>
SpecifiedValue KeywordValue(E e) {
    SpecifiedValue v;
    v.kind = SpecifiedValue::Keyword;
    v.keyword = static_cast<std::uint16_t>(e);
    return v;
}

// A length or percentage; a unitless 0 counts as 0px (and any number when
// unitlessOk). Negative values only when negativeOk.
bool ParseLength(const Range& r, SpecifiedValue& out, bool negativeOk, bool unitlessOk = false) {
    if (r->type == CssTokenType::Dimension) {
        SpecifiedValue::Unit unit;
        const Range unitRange = r;
        bool found = false;
        for (const auto& row : kUnits) {
            if (EqualsNoCase(unitRange->value, row.name)) {
                unit = row.value;
                found = true;
                break;
            }
        }
        if (!found) return false;
        out.kind = SpecifiedValue::Length;
        out.unit = unit;
        out.number = static_cast<float>(r->number);
    } else if (r->type == CssTokenType::Percentage) {
        // Percentages keep the number as written: 50% is stored as 50, not as 0.5.
        out.kind = SpecifiedValue::Percent;
        out.number = static_cast<float>(r->number);
    } else if (r->type == CssTokenType::Number && (r->number == 0 || unitlessOk)) {
        out.kind = SpecifiedValue::Length;
        out.unit = SpecifiedValue::Px;
        out.number = static_cast<float>(r->number);
    } else {
        return false;
    }
    // Tested after the conversion to float, so that a number such as 1e999 is refused although it
    // is a proper token. out has been written by then, so callers must discard it on false.
    if (!std::isfinite(out.number)) return false;
    return negativeOk || out.number >= 0;
}

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
// The values are 0xRRGGBB without alpha; ParseColor adds the opaque alpha. The table is searched
// row by row, so new names need no particular place, but they must be written in full as the sheet
// spells them.
const NamedColor kNamedColors[] = {
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
};

// -1 marks a character that is no hex digit and lets ParseColor refuse the colour. The bytes of a
// character beyond ASCII end up there too.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The test is written as !(v > 0) so that NaN becomes 0 along with zero and negatives, and lround
// sees only values between 0 and 255. Halves round up: 127.5 gives 128.
std::uint8_t Clamp255(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

// Packs alpha, red, green and blue from the top byte down, all given on a scale of 0 to 255.
// rgba(255, 0, 0, 0.5) arrives with an alpha of 127.5 and becomes 0x80FF0000.
StyleColor Argb(double a, double r, double g, double b) {
    return (std::uint32_t(Clamp255(a)) << 24) | (std::uint32_t(Clamp255(r)) << 16) |
           (std::uint32_t(Clamp255(g)) << 8) | Clamp255(b);
}

// One channel of the HSL conversion, with h in turns. Red and blue are asked for a third of a turn
// away from the hue, so h can leave 0 to 1 by less than a turn and one correction is enough. The
// channel rises from m1 to m2 over the first sixth, stays at m2 up to one half, falls back until
// two thirds and is m1 from there on.
double HueToRgb(double m1, double m2, double h) {
    if (h < 0) h += 1;
    if (h > 1) h -= 1;
    if (h * 6 < 1) return m1 + (m2 - m1) * h * 6;
    if (h * 2 < 1) return m2;
    if (h * 3 < 2) return m1 + (m2 - m1) * (2.0 / 3 - h) * 6;
    return m1;
}

// rgb(), rgba(), hsl(), hsla(): the arguments, commas or blanks between
// them, an optional "/ alpha".
bool ParseColorFunction(const Range& r, StyleColor& out) {
    const std::string& name = r->value;
    const bool rgb = EqualsNoCase(name, "rgb") || EqualsNoCase(name, "rgba");
    const bool hsl = EqualsNoCase(name, "hsl") || EqualsNoCase(name, "hsla");
    if (!rgb && !hsl) return false;
    const CssToken* argsEnd = r.end;
    // The closing parenthesis is in the range only if the sheet closed the function, so it is
    // tested for before it is cut off.
    if (argsEnd > r.begin + 1 && (argsEnd - 1)->type == CssTokenType::CloseParen) --argsEnd;
    // Alpha sits in the fourth slot and starts at 255, which makes a colour without alpha opaque.
    double values[4] = {0, 0, 0, 255};
    int count = 0;
    for (const Range& c : Components(r.begin + 1, argsEnd)) {
        // Commas and the slash are skipped wherever they stand. The running count alone decides
        // whether a number is a channel or the alpha.
        if (c->type == CssTokenType::Comma || (c->type == CssTokenType::Delim && c->value == "/")) continue;
        if (count >= 4) return false;
        if (c->type == CssTokenType::Number) {
            double v = c->number;
            // Alpha given as a number runs from 0 to 1 and is brought to the scale Argb expects:
            // 0.5 gives 127.5.
            if (count == 3) v *= 255;
            values[count++] = v;
        } else if (c->type == CssTokenType::Percentage) {
            double v = c->number;
            // Percentages of rgb channels and of alpha go to a scale of 0 to 255, so 20% gives 51.
            // Saturation and lightness go to 0 to 1, so 20% gives 0.2.
            if (rgb || count == 3)
                v = v * 2.55;
            else
                v = v / 100.0;
            values[count++] = v;
        } else if (c->type == CssTokenType::Dimension && hsl && count == 0 && EqualsNoCase(c->value, "deg")) {
            values[count++] = c->number;
        } else {
            return false;
        }
    }
    if (count < 3) return false;
    if (rgb) {
        out = Argb(values[3], values[0], values[1], values[2]);
        return true;
    }
    // The hue is reduced to one turn. fmod keeps the sign, so a negative result needs a full turn
    // added: -120 gives -1/3 and then 2/3.
    double h = std::fmod(values[0], 360.0) / 360.0;
    if (h < 0) h += 1;
    const double s = std::fmin(std::fmax(values[1], 0.0), 1.0);
    const double l = std::fmin(std::fmax(values[2], 0.0), 1.0);
    // For hsl(120, 100%, 50%) h is 1/3, s is 1 and l is 0.5, so m2 is 0.5 * 2 = 1 and m1 is 1 - 1
    // = 0. Red is taken at 2/3 and gives 0, green at 1/3 gives 1, blue at 0 gives 0, and the
    // colour is 0xFF00FF00.
    const double m2 = l <= 0.5 ? l * (s + 1) : l + s - l * s;
    const double m1 = l * 2 - m2;
    out = Argb(values[3], HueToRgb(m1, m2, h + 1.0 / 3) * 255, HueToRgb(m1, m2, h) * 255,
               HueToRgb(m1, m2, h - 1.0 / 3) * 255);
    return true;
}

// A colour, or currentColor (kind CurrentColor) in out.
bool ParseColorValue(const Range& r, SpecifiedValue& out) {
    StyleColor c = 0;
    // Kept as a kind of its own, because the colour it names is known only once the element's own
    // colour has been computed. It has to be caught here, as ParseColor would refuse the word.
    if (IsIdent(r, "currentcolor")) {
        out.kind = SpecifiedValue::CurrentColor;
        return true;
    }
    if (!ParseColor(r.begin, r.end, c)) return false;
    out.kind = SpecifiedValue::Color;
    out.color = c;
    return true;
}

// Declarations start out as not important; ParseOneDeclaration sets the flag on what was added
// once the value has been read.
void Add(std::vector<Declaration>& out, Property p, const SpecifiedValue& v) {
    out.push_back({p, false, v});
}

// This array and the four after it all run top, right, bottom, left. ParseBox and the border
// shorthands address them by the same index, and kSideNames further down follows it too, so a
// change of order must be made in all of them.
constexpr Property kMargins[4] = {Property::MarginTop, Property::MarginRight, Property::MarginBottom,
                                  Property::MarginLeft};
constexpr Property kPaddings[4] = {Property::PaddingTop, Property::PaddingRight, Property::PaddingBottom,
                                   Property::PaddingLeft};
constexpr Property kBorderWidths[4] = {Property::BorderTopWidth, Property::BorderRightWidth,
                                       Property::BorderBottomWidth, Property::BorderLeftWidth};
constexpr Property kBorderStyles4[4] = {Property::BorderTopStyle, Property::BorderRightStyle,
                                        Property::BorderBottomStyle, Property::BorderLeftStyle};
constexpr Property kBorderColors[4] = {Property::BorderTopColor, Property::BorderRightColor,
                                       Property::BorderBottomColor, Property::BorderLeftColor};

// Border widths: a length or thin, medium, thick.
bool ParseBorderWidth(const Range& r, SpecifiedValue& out) {
    // The keywords become fixed lengths of 1, 3 and 5 px, so whoever reads a border width finds a
    // length in every case.
    if (IsIdent(r, "thin") || IsIdent(r, "medium") || IsIdent(r, "thick")) {
        out.kind = SpecifiedValue::Length;
        out.unit = SpecifiedValue::Px;
        out.number = IsIdent(r, "thin") ? 1.f : IsIdent(r, "medium") ? 3.f : 5.f;
        return true;
    }
    // A percentage passes ParseLength but is no border width, hence the second test.
    return ParseLength(r, out, false) && out.kind == SpecifiedValue::Length;
}

using OneValueReader = bool (*)(const Range&, SpecifiedValue&);

// The keyword number 1 stands for auto, as it does for Width. Margins may be negative, unlike the
// padding read below.
bool ReadMargin(const Range& r, SpecifiedValue& v) {
    if (IsIdent(r, "auto")) {
        v = KeywordValue(1);
        return true;
    }
    return ParseLength(r, v, true);
}
bool ReadPadding(const Range& r, SpecifiedValue& v) {
    return ParseLength(r, v, false);
}
bool ReadBorderStyle(const Range& r, SpecifiedValue& v) {
    BorderStyle s;
    if (!LookUp(r, kBorderStyles, s)) return false;
    v = KeywordValue(s);
    return true;
}

// One to four values for top, right, bottom, left.
bool ParseBox(const std::vector<Range>& parts, OneValueReader read, const Property (&sides)[4],
              std::vector<Declaration>& out) {
    // All values are read before the first is added, so a bad one leaves out as it was.
    if (parts.empty() || parts.size() > 4) return false;
    SpecifiedValue v[4];
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!read(parts[i], v[i])) return false;
    // Fills the missing sides from the given ones. One value goes to all four; with "1px 2px" top
    // and bottom get 1px, right and left 2px; with three values left copies right.
    if (parts.size() == 1) v[1] = v[2] = v[3] = v[0];
    if (parts.size() == 2) v[2] = v[0], v[3] = v[1];
    if (parts.size() == 3) v[3] = v[1];
    for (int i = 0; i < 4; ++i) Add(out, sides[i], v[i]);
    return true;
}

// "border" and its sides: width, style and colour in any order, each at
// most once; what is left out takes its initial value.
bool ParseBorderShorthand(const std::vector<Range>& parts, const int* sides, int sideCount,
                          std::vector<Declaration>& out) {
    if (parts.empty() || parts.size() > 3) return false;
    // These starting values stand for what the shorthand leaves out. "border: 0" therefore sets a
    // width of 0 and also resets the style to none and the colour to the current one.
    SpecifiedValue width, style, color;
    width.kind = SpecifiedValue::Length;
    width.number = 3;  // medium
    style = KeywordValue(BorderStyle::None);
    color.kind = SpecifiedValue::CurrentColor;
    bool hasWidth = false, hasStyle = false, hasColor = false;
    for (const Range& r : parts) {
        // Each part is offered to the readers that have not matched yet, which makes the order
        // free: in "red 1px solid" the first part fails as width and style and is taken as the
        // colour. In "1px 2px" the second width finds no reader left, and the whole declaration is
        // refused.
        SpecifiedValue v;
        if (!hasWidth && ParseBorderWidth(r, v)) {
            width = v;
            hasWidth = true;
        } else if (!hasStyle && ReadBorderStyle(r, v)) {
            style = v;
            hasStyle = true;
        } else if (!hasColor && ParseColorValue(r, v)) {
            color = v;
            hasColor = true;
        } else {
            return false;
        }
    }
    // sides holds indexes into the side arrays: 0 to 3 for border, a single one for border-left
    // and its like.
    for (int i = 0; i < sideCount; ++i) {
        Add(out, kBorderWidths[sides[i]], width);
        Add(out, kBorderStyles4[sides[i]], style);
        Add(out, kBorderColors[sides[i]], color);
    }
    return true;
}

// The font-family list: names as idents (joined by spaces) or strings,
// separated by commas.
bool ParseFamilyList(const std::vector<Range>& parts, std::size_t from, FamilyTable& families,
                     SpecifiedValue& out) {
    std::string list, name;
    bool inName = false;
    // Closes the name being built and appends it to list. It fails on an empty name, which refuses
    // a comma at the start or the end, two commas in a row and a value without names.
    auto flush = [&]() {
        if (name.empty()) return false;
        if (!list.empty()) list += ", ";
        list += name;
        name.clear();
        inName = false;
        return true;
    };
    for (std::size_t i = from; i < parts.size(); ++i) {
        const Range& r = parts[i];
        if (r->type == CssTokenType::Comma) {
            if (!flush()) return false;
        } else if (r->type == CssTokenType::Ident) {
            // Idents with no comma between them form one name, joined by a single blank however
            // they were spaced in the sheet: Times New Roman, serif gives the list "Times New
            // Roman, serif".
            if (inName) name += ' ';
            name += r->value;
            inName = true;
        } else if (r->type == CssTokenType::String && !inName && name.empty()) {
            name = r->value;
            if (name.empty()) return false;
        } else {
            return false;
        }
    }
    if (!flush()) return false;
    out.kind = SpecifiedValue::Family;
    // The list goes into the family table and the value keeps just its index, in the color field.
    // This comes last, so a refused list adds nothing to the table.
    out.color = families.Add(list);
    return true;
}

// Takes the size keywords first; anything else must be a length or percentage that is not
// negative.
bool ParseFontSize(const Range& r, SpecifiedValue& v) {
    std::uint16_t k;
    if (LookUp(r, kFontSizes, k)) {
        v = KeywordValue(k);
        return true;
    }
    return ParseLength(r, v, false);
}

// normal and bold become the numbers 400 and 700, while bolder and lighter stay keywords because
// they depend on the parent's weight. Numbers outside 1 to 1000 are refused.
bool ParseFontWeight(const Range& r, SpecifiedValue& v) {
    if (IsIdent(r, "normal")) {
        v.kind = SpecifiedValue::Number;
        v.number = 400;
    } else if (IsIdent(r, "bold")) {
        v.kind = SpecifiedValue::Number;
        v.number = 700;
    } else if (IsIdent(r, "bolder")) {
        v = KeywordValue(kWeightBolder);
    } else if (IsIdent(r, "lighter")) {
        v = KeywordValue(kWeightLighter);
    } else if (r->type == CssTokenType::Number && r->number >= 1 && r->number <= 1000) {
        v.kind = SpecifiedValue::Number;
        v.number = static_cast<float>(r->number);
    } else {
        return false;
    }
    return true;
}

// A bare number is kept as a Number and not as a length, so that 1.5 and 1.5em stay distinct: the
// first is a factor that applies to each inheriting element's own font size. normal is stored as
// keyword 0.
bool ParseLineHeight(const Range& r, SpecifiedValue& v) {
    if (IsIdent(r, "normal")) {
        v = KeywordValue(0);
        return true;
    }
    if (r->type == CssTokenType::Number) {
        if (r->number < 0 || !std::isfinite(r->number)) return false;
        v.kind = SpecifiedValue::Number;
        v.number = static_cast<float>(r->number);
        return true;
    }
    return ParseLength(r, v, false);
}

// "font": [style || weight || variant || stretch]* size [/ line-height] family.
bool ParseFontShorthand(const std::vector<Range>& parts, FamilyTable& families,
                        std::vector<Declaration>& out) {
    // Style, weight and line height start at their initial values, so the shorthand resets
    // whichever of them it does not mention. Size and family have no such default and must be
    // given.
    SpecifiedValue style = KeywordValue(FontStyle::Normal), weight, size, lineHeight = KeywordValue(0),
                   family;
    weight.kind = SpecifiedValue::Number;
    weight.number = 400;
    std::size_t i = 0;
    // Takes the words before the size in any order and stops at the first part that is none of
    // them, which must then be the size. For "italic bold 12px/1.5 Arial" it sets style and weight
    // and stops at index 2; the slash at 3 brings the line height from 4, and the family starts at
    // 5.
    for (; i < parts.size(); ++i) {
        const Range& r = parts[i];
        FontStyle fs;
        SpecifiedValue v;
        // normal fits several of these properties and changes none from its initial value, so it
        // can be skipped; small-caps is accepted but not kept.
        if (IsIdent(r, "normal") || IsIdent(r, "small-caps")) continue;
        if (LookUp(r, kFontStyles, fs)) {
            style = KeywordValue(fs);
            continue;
        }
        if (r->type != CssTokenType::Number && ParseFontWeight(r, v)) {
            weight = v;
            continue;
        }
        // A 0 is no weight and ends the loop, so that "0 serif" reads it as the size.
        if (r->type == CssTokenType::Number && r->number != 0 && ParseFontWeight(r, v)) {
            weight = v;
            continue;
        }
        break;
    }
    if (i >= parts.size() || !ParseFontSize(parts[i], size)) return false;
    ++i;
    if (i < parts.size() && parts[i]->type == CssTokenType::Delim && parts[i]->value == "/") {
        if (i + 1 >= parts.size() || !ParseLineHeight(parts[i + 1], lineHeight)) return false;
        i += 2;
    }
    // The family takes all remaining parts. Nothing has been added to out up to here, so each
    // refusal above leaves it unchanged.
    if (!ParseFamilyList(parts, i, families, family)) return false;
    Add(out, Property::FontStyle, style);
    Add(out, Property::FontWeight, weight);
    Add(out, Property::FontSize, size);
    Add(out, Property::LineHeight, lineHeight);
    Add(out, Property::FontFamily, family);
    return true;
}

struct PropertyRow {
    const char* name;
    Property property;
};
// Maps names to longhands for ParseOneDeclaration and back again for PropertyName. The names must
// be in lower case, since a declaration's name is folded before it is compared.
const PropertyRow kLonghands[] = {
    {"display", Property::Display},
    {"visibility", Property::Visibility},
    {"font-family", Property::FontFamily},
    {"font-size", Property::FontSize},
    {"font-weight", Property::FontWeight},
    {"font-style", Property::FontStyle},
    {"color", Property::Color},
    {"background-color", Property::BackgroundColor},
    {"text-align", Property::TextAlign},
    {"text-decoration", Property::TextDecoration},
    {"text-indent", Property::TextIndent},
    {"white-space", Property::WhiteSpace},
    {"margin-top", Property::MarginTop},
    {"margin-right", Property::MarginRight},
    {"margin-bottom", Property::MarginBottom},
    {"margin-left", Property::MarginLeft},
    {"padding-top", Property::PaddingTop},
    {"padding-right", Property::PaddingRight},
    {"padding-bottom", Property::PaddingBottom},
    {"padding-left", Property::PaddingLeft},
    {"border-top-width", Property::BorderTopWidth},
    {"border-right-width", Property::BorderRightWidth},
    {"border-bottom-width", Property::BorderBottomWidth},
    {"border-left-width", Property::BorderLeftWidth},
    {"border-top-style", Property::BorderTopStyle},
    {"border-right-style", Property::BorderRightStyle},
    {"border-bottom-style", Property::BorderBottomStyle},
    {"border-left-style", Property::BorderLeftStyle},
    {"border-top-color", Property::BorderTopColor},
    {"border-right-color", Property::BorderRightColor},
    {"border-bottom-color", Property::BorderBottomColor},
    {"border-left-color", Property::BorderLeftColor},
    {"width", Property::Width},
    {"max-width", Property::MaxWidth},
    {"float", Property::Float},
    {"list-style-type", Property::ListStyleType},
    {"line-height", Property::LineHeight},
    {"vertical-align", Property::VerticalAlign},
    {"position", Property::Position},
    {"overflow", Property::Overflow},
    {"clear", Property::Clear},
};

// One value of a longhand.
bool ParseLonghand(Property p, const std::vector<Range>& parts, FamilyTable& families, SpecifiedValue& v) {
    // Font family, text decoration and overflow accept more than one part, so they are handled
    // before the test for a single one.
    if (p == Property::FontFamily) return ParseFamilyList(parts, 0, families, v);
    if (p == Property::TextDecoration) {
        // The line keywords of the shorthand; its style and colour are not kept.
        std::uint16_t lines = 0;
        // The keywords combine as bits, so "underline overline" sets both. Other parts, such as a
        // colour, are passed over, but at least one keyword has to be there; none alone gives 0.
        bool none = false;
        for (const Range& r : parts) {
            if (IsIdent(r, "none"))
                none = true;
            else if (IsIdent(r, "underline"))
                lines |= kUnderline;
            else if (IsIdent(r, "overline"))
                lines |= kOverline;
            else if (IsIdent(r, "line-through"))
                lines |= kLineThrough;
        }
        if (!none && lines == 0) return false;
        v = KeywordValue(lines);
        return true;
    }
    if (p == Property::Overflow) {
        // "overflow: x y": the first stands for both.
        if (parts.empty() || parts.size() > 2) return false;
        Overflow o;
        if (!LookUp(parts[0], kOverflows, o)) return false;
        v = KeywordValue(o);
        return true;
    }
    // From here on a value is exactly one component, so "text-align: left right" is refused as a
    // whole.
    if (parts.size() != 1) return false;
    const Range& r = parts[0];
    switch (p) {
        case Property::Display: {
            Display d;
            if (!LookUp(r, kDisplays, d)) return false;
            v = KeywordValue(d);
            return true;
        }
        case Property::Visibility: {
            Visibility x;
            if (!LookUp(r, kVisibilities, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::FontSize:
            return ParseFontSize(r, v);
        case Property::FontWeight:
            return ParseFontWeight(r, v);
        case Property::FontStyle: {
            FontStyle x;
            if (!LookUp(r, kFontStyles, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::Color:
        case Property::BackgroundColor:
        case Property::BorderTopColor:
        case Property::BorderRightColor:
        case Property::BorderBottomColor:
        case Property::BorderLeftColor:
            return ParseColorValue(r, v);
        case Property::TextAlign: {
            TextAlign x;
            if (!LookUp(r, kTextAligns, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::TextIndent:
            // An indent may be negative, which lets the first line hang out to the left; padding
            // and widths may not.
            return ParseLength(r, v, true);
        case Property::WhiteSpace: {
            WhiteSpace x;
            if (!LookUp(r, kWhiteSpaces, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::MarginTop:
        case Property::MarginRight:
        case Property::MarginBottom:
        case Property::MarginLeft:
            return ReadMargin(r, v);
        case Property::PaddingTop:
        case Property::PaddingRight:
        case Property::PaddingBottom:
        case Property::PaddingLeft:
            return ReadPadding(r, v);
        case Property::BorderTopWidth:
        case Property::BorderRightWidth:
        case Property::BorderBottomWidth:
        case Property::BorderLeftWidth:
            return ParseBorderWidth(r, v);
        case Property::BorderTopStyle:
        case Property::BorderRightStyle:
        case Property::BorderBottomStyle:
        case Property::BorderLeftStyle:
            return ReadBorderStyle(r, v);
        case Property::Width:
            if (IsIdent(r, "auto")) {
                v = KeywordValue(1);
                return true;
            }
            return ParseLength(r, v, false);
        case Property::MaxWidth:
            if (IsIdent(r, "none")) {
                // Keyword 1 stands for none here, whereas for Width it stands for auto, so the two
                // must not be read by the same rule.
                v = KeywordValue(1);
                return true;
            }
            return ParseLength(r, v, false);
        case Property::Float: {
            Float x;
            if (!LookUp(r, kFloats, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::Clear: {
            Clear x;
            if (!LookUp(r, kClears, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::ListStyleType: {
            ListStyleType x;
            if (!LookUp(r, kListStyles, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        case Property::LineHeight:
            return ParseLineHeight(r, v);
        case Property::VerticalAlign: {
            VerticalAlign x;
            if (LookUp(r, kVerticalAligns, x)) {
                v = KeywordValue(x);
                return true;
            }
            // Lengths raise or lower the box; kept as the baseline.
            if (!ParseLength(r, v, true)) return false;
            // The length is still parsed before it is replaced, so that a malformed one drops the
            // declaration instead of setting the baseline.
            v = KeywordValue(VerticalAlign::Baseline);
            return true;
        }
        case Property::Position: {
            Position x;
            if (!LookUp(r, kPositions, x)) return false;
            v = KeywordValue(x);
            return true;
        }
        // A property with no case here is refused, so a new longhand needs a case as well as its
        // row in kLonghands.
        default:
            return false;
    }
}

// One declaration "name: value [!important]" of [begin, end) into out.
void ParseOneDeclaration(const CssToken* begin, const CssToken* end, FamilyTable& families,
                         std::vector<Declaration>& out) {
    while (begin < end && begin->type == CssTokenType::Whitespace) ++begin;
    // Anything that does not begin with an ident and a colon is dropped silently, and so is a
    // stretch of nothing but white space between two semicolons.
    if (begin >= end || begin->type != CssTokenType::Ident) return;
    const std::string& name = begin->value;
    const CssToken* p = begin + 1;
    while (p < end && p->type == CssTokenType::Whitespace) ++p;
    if (p >= end || p->type != CssTokenType::Colon) return;
    std::vector<Range> parts = Components(p + 1, end);
    bool important = false;
    // The tokenizer has no token of its own for this mark, so it shows up as the last two
    // components. White space is already gone, which makes "! important" count as well.
    if (parts.size() >= 2 && IsIdent(parts.back(), "important") &&
        parts[parts.size() - 2]->type == CssTokenType::Delim && parts[parts.size() - 2]->value == "!") {
        important = true;
        parts.resize(parts.size() - 2);
    }
    if (parts.empty()) return;
    // A broken string or url spoils the whole declaration, even where another part, such as the
    // colour of a background, could be read.
    for (const Range& r : parts)
        if (r->type == CssTokenType::BadString || r->type == CssTokenType::BadUrl) return;
    // Marks where the output of this declaration begins, so that it can be cut off or flagged
    // without touching the earlier ones.
    const std::size_t first = out.size();

    // The keywords every property takes, for longhands and shorthands alike.
    std::vector<Property> longhands;
    // The name decides two things: which longhands are set, needed at once for inherit and the
    // like, and whether the value goes to a shorthand reader or to ParseLonghand.
    bool shorthand = true;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "margin") {
        longhands.assign(std::begin(kMargins), std::end(kMargins));
    } else if (lower == "padding") {
        longhands.assign(std::begin(kPaddings), std::end(kPaddings));
    } else if (lower == "border-width") {
        longhands.assign(std::begin(kBorderWidths), std::end(kBorderWidths));
    } else if (lower == "border-style") {
        longhands.assign(std::begin(kBorderStyles4), std::end(kBorderStyles4));
    } else if (lower == "border-color") {
        longhands.assign(std::begin(kBorderColors), std::end(kBorderColors));
    } else if (lower == "border" || lower == "border-top" || lower == "border-right" ||
               lower == "border-bottom" || lower == "border-left") {
        // border covers all four sides and so twelve longhands, border-left and its like one side
        // and three.
        for (int side = 0; side < 4; ++side) {
            static const char* const kSideNames[4] = {"border-top", "border-right", "border-bottom",
                                                      "border-left"};
            if (lower == "border" || lower == kSideNames[side]) {
                longhands.push_back(kBorderWidths[side]);
                longhands.push_back(kBorderStyles4[side]);
                longhands.push_back(kBorderColors[side]);
            }
        }
    } else if (lower == "font") {
        longhands = {Property::FontStyle, Property::FontWeight, Property::FontSize, Property::LineHeight,
                     Property::FontFamily};
    } else if (lower == "background") {
        // Of a background just the colour is kept, and of list-style just the marker type.
        longhands = {Property::BackgroundColor};
    } else if (lower == "list-style") {
        longhands = {Property::ListStyleType};
    } else if (lower == "text-decoration-line") {
        // A second name for text-decoration. It sets one longhand, so ParseLonghand reads it and
        // not a shorthand reader.
        longhands = {Property::TextDecoration};
        shorthand = false;
    } else {
        shorthand = false;
        for (const PropertyRow& row : kLonghands) {
            if (lower == row.name) {
                longhands = {row.property};
                break;
            }
        }
    }
    if (longhands.empty()) return;  // a property not kept

    // These words count only as the whole value: "margin: inherit" sets all four margins to
    // Inherit, while in "margin: inherit 1px" the word reaches ReadMargin, which refuses it.
    // revert is treated like unset.
    if (parts.size() == 1 && parts[0]->type == CssTokenType::Ident) {
        SpecifiedValue wide;
        bool isWide = true;
        if (IsIdent(parts[0], "inherit"))
            wide.kind = SpecifiedValue::Inherit;
        else if (IsIdent(parts[0], "initial"))
            wide.kind = SpecifiedValue::Initial;
        else if (IsIdent(parts[0], "unset") || IsIdent(parts[0], "revert"))
            wide.kind = SpecifiedValue::Unset;
        else
            isWide = false;
        if (isWide) {
            for (Property lp : longhands) Add(out, lp, wide);
            for (std::size_t i = first; i < out.size(); ++i) out[i].important = important;
            return;
        }
    }

    bool ok = false;
    if (!shorthand) {
        SpecifiedValue v;
        ok = ParseLonghand(longhands[0], parts, families, v);
        if (ok) Add(out, longhands[0], v);
    } else if (lower == "margin") {
        ok = ParseBox(parts, ReadMargin, kMargins, out);
    } else if (lower == "padding") {
        ok = ParseBox(parts, ReadPadding, kPaddings, out);
    } else if (lower == "border-width") {
        ok = ParseBox(parts, ParseBorderWidth, kBorderWidths, out);
    } else if (lower == "border-style") {
        ok = ParseBox(parts, ReadBorderStyle, kBorderStyles4, out);
    } else if (lower == "border-color") {
        ok = ParseBox(parts, ParseColorValue, kBorderColors, out);
    } else if (lower == "font") {
        ok = ParseFontShorthand(parts, families, out);
    } else if (lower == "background") {
        // The colour among the layers' parts; none is transparent.
        SpecifiedValue color;
        color.kind = SpecifiedValue::Color;
        // Images, positions and repeat words are passed over, and if several parts read as a
        // colour the last one wins. ok is set whatever was found, so a background with just an
        // image still resets an earlier background-color.
        for (const Range& r : parts) {
            SpecifiedValue v;
            if (r->type != CssTokenType::Function || !EqualsNoCase(r->value, "url")) {
                if (ParseColorValue(r, v)) color = v;
            }
        }
        Add(out, Property::BackgroundColor, color);
        ok = true;
    } else if (lower == "list-style") {
        // The first part that names a marker type is taken; other words and images are passed
        // over.
        for (const Range& r : parts) {
            ListStyleType x;
            if (LookUp(r, kListStyles, x)) {
                Add(out, Property::ListStyleType, KeywordValue(x));
                ok = true;
                break;
            }
        }
    } else {
        // Here the name is border or one of its sides, since the other shorthands were handled
        // above.
        int sides[4], count = 0;
        for (int side = 0; side < 4; ++side) {
            static const char* const kSideNames[4] = {"border-top", "border-right", "border-bottom",
                                                      "border-left"};
            if (lower == "border" || lower == kSideNames[side]) sides[count++] = side;
        }
        ok = ParseBorderShorthand(parts, sides, count, out);
    }
    // Cuts the output back to where this declaration began, so no reader can leave half a
    // shorthand behind.
    if (!ok) {
        out.resize(first);
        return;
    }
    // The mark belongs to the declaration as a whole, so every longhand that came from a shorthand
    // receives it.
    for (std::size_t i = first; i < out.size(); ++i) out[i].important = important;
}

}  // namespace

// Properties count as not inherited unless they are named here, so a new inherited one must be
// added to the list.
bool IsInherited(Property p) {
    switch (p) {
        case Property::Visibility:
        case Property::FontFamily:
        case Property::FontSize:
        case Property::FontWeight:
        case Property::FontStyle:
        case Property::Color:
        case Property::TextAlign:
        case Property::TextIndent:
        case Property::WhiteSpace:
        case Property::ListStyleType:
        case Property::LineHeight:
            return true;
        default:
            return false;
    }
}

// Searches the longhand table by value. The view points at a string literal and stays valid for
// the whole run; a property without a row gives "?".
std::string_view PropertyName(Property p) {
    for (const PropertyRow& row : kLonghands)
        if (row.property == p) return row.name;
    return "?";
}

// emplace inserts only a list that is new and otherwise finds the old entry, so equal lists share
// one index. A new list gets the size of m_names before the push, which is the very place it takes
// there; the two containers must therefore be changed together.
std::uint32_t FamilyTable::Add(const std::string& list) {
    const auto [it, fresh] = m_index.emplace(list, static_cast<std::uint32_t>(m_names.size()));
    if (fresh) m_names.push_back(list);
    return it->second;
}

// Accepts exactly one component, white space aside, so a colour followed by anything else is
// refused. out is written only on success.
bool ParseColor(const CssToken* begin, const CssToken* end, StyleColor& out) {
    const std::vector<Range> parts = Components(begin, end);
    if (parts.size() != 1) return false;
    const Range& r = parts[0];
    // hashId is not consulted, since a colour such as #123 does not begin like an ident.
    if (r->type == CssTokenType::Hash) {
        const std::string& h = r->value;
        int d[8];
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (std::size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexValue(h[i])) < 0) return false;
        // A short digit stands for itself doubled, and d * 16 + d is d * 17: #f80 gives 255, 136
        // and 0, so 0xFFFF8800. With four or eight digits the last ones are the alpha, which Argb
        // moves to the top byte: #ff800080 gives 0x80FF8000.
        if (h.size() <= 4) {
            const int a = h.size() == 4 ? d[3] * 17 : 255;
            out = Argb(a, d[0] * 17, d[1] * 17, d[2] * 17);
        } else {
            const int a = h.size() == 8 ? d[6] * 16 + d[7] : 255;
            out = Argb(a, d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
        }
        return true;
    }
    if (r.IsFunction()) return ParseColorFunction(r, out);
    if (r->type != CssTokenType::Ident) return false;
    if (EqualsNoCase(r->value, "transparent")) {
        // The alpha is 0, which sets it apart from black, stored as 0xFF000000.
        out = 0;
        return true;
    }
    for (const NamedColor& c : kNamedColors) {
        if (EqualsNoCase(r->value, c.name)) {
            out = 0xFF000000u | c.rgb;
            return true;
        }
    }
    return false;
}

void ParseDeclarations(const CssToken* begin, const CssToken* end, FamilyTable& families,
                       std::vector<Declaration>& out) {
    // Declarations end at a ";" at the top level; blocks inside a value
    // (functions, brackets) hold theirs.
    const CssToken* start = begin;
    for (const CssToken* p = begin; p <= end; ++p) {
        // The loop runs one step further than the last token, so that a final declaration without
        // a semicolon is closed too. p == end must be tested first, because the token at end is
        // not part of the block. An empty stretch, as in ";;", has p == start and is passed over.
        if (p == end || p->type == CssTokenType::Semicolon) {
            if (p > start) ParseOneDeclaration(start, p, families, out);
            start = p + 1;
            if (p == end) break;
            continue;
        }
        if (p->type == CssTokenType::Function || p->type == CssTokenType::OpenParen ||
            p->type == CssTokenType::OpenSquare || p->type == CssTokenType::OpenCurly) {
            // Stops one token before the end of the block, because ++p in the loop then lands on
            // the token after it. An unclosed block gives end - 1, and the next step closes the
            // declaration.
            p = SkipBlock(p, end) - 1;
        }
    }
}
