// Documented in page_styles.h (DescribeStyle): a computed style as text,
// for the styles command and the tests.
#include <cstdio>
#include <string>

#include "style/page_styles.h"

namespace {

// The top byte of a StyleColor is alpha and the low 24 bits are red, green and blue. An opaque
// 0xFFFF0000 gives "#ff0000", 0x80FF0000 gives "#ff000080" with alpha moved to the end, and alpha
// 0 gives "transparent" whatever the other bits hold.
std::string Hex(StyleColor c) {
    char buffer[16];
    if ((c >> 24) == 0xFF)
        std::snprintf(buffer, sizeof buffer, "#%06x", c & 0xFFFFFF);
    else if ((c >> 24) == 0)
        return "transparent";
    else
        std::snprintf(buffer, sizeof buffer, "#%06x%02x", c & 0xFFFFFF, c >> 24);
    return buffer;
}

// %g keeps six significant digits and drops trailing zeros, so 16 prints as "16" and 1.5 as "1.5",
// while 1234567 turns into "1.23457e+06". Values that differ only past the sixth digit give the
// same text, and DescribeStyle, which compares texts, then takes them as equal.
std::string Number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

// The unit comes from the kind alone; for Auto and None the stored value is ignored.
std::string Length(const StyleLength& l) {
    switch (l.kind) {
        case StyleLength::Px:
            return Number(l.value) + "px";
        case StyleLength::Percent:
            return Number(l.value) + "%";
        case StyleLength::Auto:
            return "auto";
        case StyleLength::None:
            return "none";
        case StyleLength::Number:
            return Number(l.value);
    }
    // Reached only when kind holds none of the enumerators above.
    return "?";
}

// N is deduced from the table, so the bounds check follows when a name is added. A value outside
// the table gives "?" instead of a read past its end; the negative test has to come before the
// cast to size_t.
template <std::size_t N>
const char* Name(const char* const (&names)[N], int value) {
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "?";
}

// Turns one property of s into text. styles is needed only for the font family, which s holds as
// an index into that object's list.
std::string ValueText(const ComputedStyle& s, Property p, const ComputedStyles& styles) {
    // These tables are indexed by the enum's numeric value, so each must list its names in the
    // enum's order. An enumerator inserted in the middle without its name here would shift every
    // later name without any error.
    static const char* const kDisplay[] = {
        "inline",    "block",        "inline-block",       "list-item",          "none",
        "table",     "inline-table", "table-row-group",    "table-header-group", "table-footer-group",
        "table-row", "table-cell",   "table-column-group", "table-column",       "table-caption",
        "flex"};
    static const char* const kVisibility[] = {"visible", "hidden", "collapse"};
    static const char* const kFontStyle[] = {"normal", "italic", "oblique"};
    static const char* const kAlign[] = {"start", "left", "right", "center", "justify"};
    static const char* const kWhite[] = {"normal", "pre", "nowrap", "pre-wrap", "pre-line"};
    static const char* const kBorder[] = {"none",   "hidden", "solid", "dotted", "dashed",
                                          "double", "groove", "ridge", "inset",  "outset"};
    static const char* const kFloat[] = {"none", "left", "right"};
    static const char* const kList[] = {
        "disc",        "circle",      "square",      "decimal",     "decimal-leading-zero",
        "lower-roman", "upper-roman", "lower-alpha", "upper-alpha", "none"};
    static const char* const kVertical[] = {"baseline", "sub",    "super",    "top",
                                            "middle",   "bottom", "text-top", "text-bottom"};
    static const char* const kPosition[] = {"static", "relative", "absolute", "fixed", "sticky"};
    static const char* const kOverflow[] = {"visible", "hidden", "scroll", "auto"};
    static const char* const kClear[] = {"none", "left", "right", "both"};
    // The side's index is the property's number modulo 4, so the four sides of a group must stay
    // consecutive in Property, and the remainders they get must match the order of the margin,
    // padding and border arrays. A property inserted ahead of them can break this.
    const int side = static_cast<int>(p) % 4;
    switch (p) {
        case Property::Display:
            return Name(kDisplay, static_cast<int>(s.display));
        case Property::Visibility:
            return Name(kVisibility, static_cast<int>(s.visibility));
        case Property::FontFamily: {
            const auto& f = styles.Families();
            // Index 0 stands for no family from the page and prints "(built-in)", as does an index
            // past the list.
            return s.fontFamily < f.size() && s.fontFamily ? f[s.fontFamily] : std::string("(built-in)");
        }
        case Property::FontSize:
            return Number(s.fontSize) + "px";
        case Property::FontWeight:
            return std::to_string(s.fontWeight);
        case Property::FontStyle:
            return Name(kFontStyle, static_cast<int>(s.fontStyle));
        case Property::Color:
            return Hex(s.color);
        case Property::BackgroundColor:
            return Hex(s.backgroundColor);
        case Property::TextAlign:
            return Name(kAlign, static_cast<int>(s.textAlign));
        case Property::TextDecoration: {
            // Each flag adds its word with a leading space and substr(1) drops the first one:
            // underline with line-through gives "underline line-through".
            std::string t;
            if (s.textDecoration & kUnderline) t += " underline";
            if (s.textDecoration & kOverline) t += " overline";
            if (s.textDecoration & kLineThrough) t += " line-through";
            return t.empty() ? std::string("none") : t.substr(1);
        }
        case Property::TextIndent:
            return Length(s.textIndent);
        case Property::WhiteSpace:
            return Name(kWhite, static_cast<int>(s.whiteSpace));
        case Property::MarginTop:
        case Property::MarginRight:
        case Property::MarginBottom:
        case Property::MarginLeft:
            return Length(s.margin[side]);
        case Property::PaddingTop:
        case Property::PaddingRight:
        case Property::PaddingBottom:
        case Property::PaddingLeft:
            return Length(s.padding[side]);
        case Property::BorderTopWidth:
        case Property::BorderRightWidth:
        case Property::BorderBottomWidth:
        case Property::BorderLeftWidth:
            return Number(s.borderWidth[side]) + "px";
        case Property::BorderTopStyle:
        case Property::BorderRightStyle:
        case Property::BorderBottomStyle:
        case Property::BorderLeftStyle:
            return Name(kBorder, static_cast<int>(s.borderStyle[side]));
        case Property::BorderTopColor:
        case Property::BorderRightColor:
        case Property::BorderBottomColor:
        case Property::BorderLeftColor:
            return Hex(s.borderColor[side]);
        case Property::Width:
            return Length(s.width);
        case Property::MaxWidth:
            return Length(s.maxWidth);
        case Property::Float:
            return Name(kFloat, static_cast<int>(s.floating));
        case Property::ListStyleType:
            return Name(kList, static_cast<int>(s.listStyleType));
        case Property::LineHeight:
            // Auto is how a normal line height is stored; a plain number such as 1.5 prints
            // without a unit.
            return s.lineHeight.kind == StyleLength::Auto ? std::string("normal") : Length(s.lineHeight);
        case Property::VerticalAlign:
            return Name(kVertical, static_cast<int>(s.verticalAlign));
        case Property::Position:
            return Name(kPosition, static_cast<int>(s.position));
        case Property::Overflow:
            return Name(kOverflow, static_cast<int>(s.overflow));
        case Property::Clear:
            return Name(kClear, static_cast<int>(s.clear));
        // A property with no case here shows as "?" in a full listing, but drops out when a parent
        // is given, since "?" equals "?" in the comparison.
        default:
            return "?";
    }
}

}  // namespace

// Walks the properties in enum order. style and parent must both belong to styles, as their font
// family indexes are looked up there. With a parent the result is empty if nothing differs.
std::string DescribeStyle(const ComputedStyle& style, const ComputedStyles& styles,
                          const ComputedStyle* parent) {
    std::string out;
    const ComputedStyle initial;
    for (int p = 0; p < kPropertyCount; ++p) {
        const Property property = static_cast<Property>(p);
        const std::string value = ValueText(style, property, styles);
        if (parent) {
            // Inherited values against the parent's, the others against
            // their initial values (a border's colour: the element's own).
            if (IsInherited(property)) {
                // Compared as text, so two family indexes that name the same list count as equal.
                if (ValueText(*parent, property, styles) == value) continue;
            } else if (property >= Property::BorderTopColor && property <= Property::BorderLeftColor) {
                // A border colour that was not set follows the element's own colour, so no fixed
                // initial value would do: red text with a red border colour lists only the text
                // colour, if that differs from the parent's.
                if (style.borderColor[p % 4] == style.color) continue;
            } else if (ValueText(initial, property, styles) == value) {
                continue;
            }
        }
        if (!out.empty()) out += "; ";
        out += PropertyName(property);
        out += ": ";
        out += value;
    }
    // displayNone also covers an element hidden through an ancestor, which its own display value
    // doesn't show. The bare word "hidden" closes the text, as in "color: #ff0000; hidden", and is
    // left out when the parent is hidden already.
    if (style.displayNone && (!parent || !parent->displayNone)) out += out.empty() ? "hidden" : "; hidden";
    return out;
}
