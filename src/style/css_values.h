// The properties the style engine keeps, their values as a sheet gives them
// (SpecifiedValue, one per longhand of a declaration) and as an element
// ends up with them (ComputedStyle), and the reader of a declaration block
// ("color: red; margin: 0 auto") into longhand declarations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "style/css_tokenizer.h"

// The longhand properties, in the order of the bits of ComputedStyle::fromPage.
enum class Property : std::uint8_t {
    Display,
    Visibility,
    FontFamily,
    FontSize,
    FontWeight,
    FontStyle,
    Color,
    BackgroundColor,
    TextAlign,
    TextDecoration,
    TextIndent,
    WhiteSpace,
    MarginTop,
    MarginRight,
    MarginBottom,
    MarginLeft,
    PaddingTop,
    PaddingRight,
    PaddingBottom,
    PaddingLeft,
    BorderTopWidth,
    BorderRightWidth,
    BorderBottomWidth,
    BorderLeftWidth,
    BorderTopStyle,
    BorderRightStyle,
    BorderBottomStyle,
    BorderLeftStyle,
    BorderTopColor,
    BorderRightColor,
    BorderBottomColor,
    BorderLeftColor,
    Width,
    MaxWidth,
    Float,
    ListStyleType,
    LineHeight,
    VerticalAlign,
    Position,
    Overflow,
    Clear,
    Count
};
inline constexpr int kPropertyCount = static_cast<int>(Property::Count);

// Whether a child takes the property from its parent when no rule sets it.
bool IsInherited(Property property);
// The property's name ("margin-top").
std::string_view PropertyName(Property property);

enum class Display : std::uint8_t {
    Inline,
    Block,
    InlineBlock,
    ListItem,
    None,
    Table,
    InlineTable,
    TableRowGroup,
    TableHeaderGroup,
    TableFooterGroup,
    TableRow,
    TableCell,
    TableColumnGroup,
    TableColumn,
    TableCaption,
    Flex,  // read as block
};
enum class Visibility : std::uint8_t { Visible, Hidden, Collapse };
enum class FontStyle : std::uint8_t { Normal, Italic, Oblique };
enum class TextAlign : std::uint8_t { Start, Left, Right, Center, Justify };
enum TextDecorationLine : std::uint8_t { kDecorNone = 0, kUnderline = 1, kOverline = 2, kLineThrough = 4 };
enum class WhiteSpace : std::uint8_t { Normal, Pre, Nowrap, PreWrap, PreLine };
enum class BorderStyle : std::uint8_t {
    None,
    Hidden,
    Solid,
    Dotted,
    Dashed,
    Double,
    Groove,
    Ridge,
    Inset,
    Outset
};
enum class Float : std::uint8_t { None, Left, Right };
enum class Clear : std::uint8_t { None, Left, Right, Both };
enum class ListStyleType : std::uint8_t {
    Disc,
    Circle,
    Square,
    Decimal,
    DecimalLeadingZero,
    LowerRoman,
    UpperRoman,
    LowerAlpha,
    UpperAlpha,
    None,
};
enum class VerticalAlign : std::uint8_t { Baseline, Sub, Super, Top, Middle, Bottom, TextTop, TextBottom };
enum class Position : std::uint8_t { Static, Relative, Absolute, Fixed, Sticky };
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll, Auto };

// A length as an element keeps it: pixels, a percentage of the containing
// block (resolved by the layout), auto or none.
struct StyleLength {
    enum Kind : std::uint8_t { Px, Percent, Auto, None, Number };
    float value = 0;
    Kind kind = Px;
    bool operator==(const StyleLength&) const = default;
};

// Colours are 0xAARRGGBB; alpha 0 is transparent.
using StyleColor = std::uint32_t;

// One element's computed values. Records are shared between the elements
// whose values are all the same (ComputedStyles::StyleOf).
struct ComputedStyle {
    // Bit p set when property p's value comes from the page's rules (set on
    // this element or inherited from an ancestor where it was set), clear
    // when it is the built-in look's.
    std::uint64_t fromPage = 0;
    float fontSize = 16;  // px
    StyleColor color = 0xFF000000;
    StyleColor backgroundColor = 0;
    StyleColor borderColor[4] = {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000};  // top right bottom left
    float borderWidth[4] = {0, 0, 0, 0};  // px, 0 when the style is none
    StyleLength margin[4];
    StyleLength padding[4];
    StyleLength textIndent;
    StyleLength width{0, StyleLength::Auto};
    StyleLength maxWidth{0, StyleLength::None};
    StyleLength lineHeight{0, StyleLength::Auto};  // Auto is normal; Number a factor of fontSize
    std::uint32_t fontFamily = 0;  // index in ComputedStyles::Families(); 0 is the built-in face
    std::uint16_t fontWeight = 400;
    Display display = Display::Inline;
    Visibility visibility = Visibility::Visible;
    FontStyle fontStyle = FontStyle::Normal;
    TextAlign textAlign = TextAlign::Start;
    std::uint8_t textDecoration = kDecorNone;  // TextDecorationLine bits
    WhiteSpace whiteSpace = WhiteSpace::Normal;
    BorderStyle borderStyle[4] = {};
    Float floating = Float::None;
    ListStyleType listStyleType = ListStyleType::Disc;
    VerticalAlign verticalAlign = VerticalAlign::Baseline;
    Position position = Position::Static;
    Overflow overflow = Overflow::Visible;
    Clear clear = Clear::None;
    // Set when the element or one of its ancestors has display: none.
    bool displayNone = false;

    bool operator==(const ComputedStyle&) const = default;
    bool FromPage(Property p) const { return (fromPage >> static_cast<int>(p)) & 1; }
};

// A value as a declaration gives it, before it is computed for an element.
struct SpecifiedValue {
    enum Kind : std::uint8_t {
        Keyword,  // keyword: the property's enum value (or a font-size / font-weight keyword)
        Length,   // number in unit
        Percent,  // number
        Number,   // number (line-height factor, font-weight)
        Color,    // color
        Family,   // index into the sheet set's family list
        Inherit,  // "inherit"
        Initial,  // "initial"
        Unset,    // "unset"
        CurrentColor,
    };
    enum Unit : std::uint8_t { Px, Pt, Pc, In, Cm, Mm, Em, Rem, Ex, Ch, Vw, Vh, Q };
    Kind kind = Keyword;
    Unit unit = Px;
    std::uint16_t keyword = 0;
    float number = 0;
    std::uint32_t color = 0;
};

// Font-size keywords (SpecifiedValue::keyword of FontSize).
enum FontSizeKeyword : std::uint16_t {
    kXxSmall,
    kXSmall,
    kSmall,
    kMedium,
    kLarge,
    kXLarge,
    kXxLarge,
    kXxxLarge,
    kSmaller,
    kLarger
};
// Font-weight keywords beside numbers.
enum FontWeightKeyword : std::uint16_t { kWeightBolder = 1, kWeightLighter = 2 };

struct Declaration {
    Property property;
    bool important = false;
    SpecifiedValue value;
};

// The font-family lists of a sheet set: index 0 is "no family named" (the
// built-in face); each other entry is a list as written, names unquoted and
// joined by ", " ("DejaVu Sans Mono, monospace").
class FamilyTable {
public:
    FamilyTable() : m_names{std::string()} {}
    std::uint32_t Add(const std::string& list);
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
    std::unordered_map<std::string, std::uint32_t> m_index;
};

// Reads the declarations of tokens [begin, end) (the content of a block or
// of a style attribute) into out, longhands only; a declaration that does not
// parse, or names a property not kept, is skipped to its ";".
void ParseDeclarations(const CssToken* begin, const CssToken* end, FamilyTable& families,
                       std::vector<Declaration>& out);

// A colour value of one token run ("#fff", "rgb(1 2 3)", "red"); false when
// it is none. Exposed for the tests.
bool ParseColor(const CssToken* begin, const CssToken* end, StyleColor& out);
