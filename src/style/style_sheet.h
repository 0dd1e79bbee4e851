// Style sheets as the engine keeps them: the rules of every sheet of a page
// in cascade order, with their selectors (right to left, compound by
// compound), their declarations (longhands) and the media conditions they
// sit under; and the reader that fills them from sheet text, following the
// syntax standard's error recovery (a rule that does not parse is skipped to
// its end, the rest of the sheet is read).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "style/css_tokenizer.h"
#include "style/css_values.h"

// Names (tags, classes, ids, attributes) as small numbers. Tag and attribute
// names are kept in lower case, ids and classes as written.
class AtomTable {
public:
    static constexpr std::uint32_t kNone = 0;
    // The atom of name, made when new.
    std::uint32_t Intern(std::string_view name);
    // The atom of name, or kNone when no selector names it.
    std::uint32_t Find(std::string_view name) const;
    std::string_view Name(std::uint32_t atom) const { return m_names[atom]; }
    // How many atoms there are (kNone included): every atom is below it.
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_names.size()); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> m_atoms;
    std::vector<std::string> m_names{std::string()};
};

enum class SimpleKind : std::uint8_t {
    Tag,
    Universal,
    Id,
    Class,
    AttrExists,     // [a]
    AttrEquals,     // [a=v]
    AttrIncludes,   // [a~=v]
    AttrDash,       // [a|=v]
    AttrPrefix,     // [a^=v]
    AttrSuffix,     // [a$=v]
    AttrSubstring,  // [a*=v]
    FirstChild,
    LastChild,
    Root,
    Link,   // :link, :visited, :any-link: an anchor with an href
    Never,  // a state no element of a still page is in (:hover), or a pseudo-element
    // Positions among the element's siblings, 1 for the first: the place is
    // a * n + b for some n >= 0. The child kinds count the siblings that
    // match `list` when it is set (":nth-child(2n of .x)"); first-of-type
    // and the others are these with a = 0, b = 1.
    NthChild,
    NthLastChild,
    NthOfType,
    NthLastOfType,
    OnlyChild,
    OnlyOfType,
    Empty,    // no element and no text inside
    Matches,  // :is(), :where(): one of the selectors of `list` matches
};

struct SimpleSelector {
    SimpleKind kind;
    bool negated = false;          // inside :not()
    bool caseInsensitive = false;  // [a=v i]
    std::uint32_t name = 0;        // atom (tag, id, class, attribute name)
    std::uint32_t value = 0;       // attribute value: index in StyleSheetSet::attributeValues
    std::int32_t a = 0, b = 0;     // the Nth kinds' a * n + b
    std::int32_t list = -1;        // Matches and the Nth child kinds: index in StyleSheetSet::lists
};

// The selectors of one :is(), :where() or "of" list: those of
// [first, first + count) of StyleSheetSet::listSelectors.
struct SelectorList {
    std::uint32_t first;
    std::uint32_t count;
};

enum class Combinator : std::uint8_t { None, Descendant, Child, NextSibling, SubsequentSibling };

// A compound selector; `left` joins it to the compound on its left (None for
// the leftmost).
struct Compound {
    std::uint32_t firstSimple;
    std::uint16_t simpleCount;
    Combinator left;
};

struct Selector {
    std::uint32_t firstCompound;  // the rightmost; the others follow, leftwards
    std::uint16_t compoundCount;
    std::uint32_t specificity;  // ids << 20 | classes << 10 | types, each capped at 1023
    std::uint32_t rule;
};

enum class StyleOrigin : std::uint8_t { UserAgent, Page };

struct StyleRule {
    std::uint32_t firstDeclaration;
    std::uint32_t declarationCount;
    std::int32_t media;  // index in StyleSheetSet::media, -1 for none
    StyleOrigin origin;
};

enum class MediaType : std::uint8_t { All, Screen, Print, Other };
struct MediaFeature {
    enum Kind : std::uint8_t { MinWidth, MaxWidth, Width, Unknown } kind;
    float px;
};
struct MediaQuery {
    bool negated = false;
    MediaType type = MediaType::All;
    std::vector<MediaFeature> features;
};
// A media query list, under the condition of the rule around it (parent).
struct MediaCondition {
    std::vector<MediaQuery> queries;
    std::int32_t parent = -1;
};

// What the rules are matched against: the medium and the width of the
// page's window (or the paper), in pixels.
struct MediaContext {
    MediaType medium = MediaType::Screen;
    float widthPx = 1024;
    // The page's rules apply; false keeps only the built-in look.
    bool pageStyles = true;
};

// A style attribute's declarations: those of [firstDeclaration, +count) of
// the set, for the element of ordinal `element`.
struct StyleAttribute {
    std::uint32_t element;
    std::uint32_t firstDeclaration;
    std::uint32_t declarationCount;
};

struct StyleSheetSet {
    AtomTable atoms;
    std::vector<std::string> attributeValues;
    FamilyTable families;
    std::vector<SimpleSelector> simples;
    std::vector<Compound> compounds;
    std::vector<Selector> selectors;
    // The selectors inside pseudo-classes, which belong to no rule of their own.
    std::vector<SelectorList> lists;
    std::vector<Selector> listSelectors;
    std::vector<StyleRule> rules;  // in cascade order
    std::vector<Declaration> declarations;
    std::vector<MediaCondition> media;
    std::vector<StyleAttribute> styleAttributes;  // ascending by element
    // The local files read for the page (linked and imported sheets), and
    // what was refused or cut short, one line each, for the styles command.
    std::vector<std::string> filesRead;
    std::vector<std::string> notes;
    // Rules by a hash of their selectors, declarations, media and origin:
    // a rule written again later makes the earlier one void (it would lose
    // to it everywhere), so that a sheet repeated a million times costs one.
    std::unordered_map<std::uint64_t, std::uint32_t> rulesByContent;
};

// Bounds of the sheets of one page.
struct StyleLimits {
    std::uint64_t sheetBytes = 4u << 20;    // one linked or imported file
    std::uint64_t totalBytes = 32u << 20;   // all files of the page
    int importDepth = 8;                    // @import inside @import ...
    int sheets = 256;                       // files read for one page
    std::size_t rules = 1u << 20;           // rules kept
    int blockDepth = 32;                    // @media inside @media ...
    std::size_t compoundsPerSelector = 64;  // longer selectors are dropped
    int selectorDepth = 4;                  // :is() inside :is() ...
};

// Reads the sheet at url for an @import: its text, or false when it is not
// to be read (not local, refused, a loop, past a limit). The reader calls it
// with the url resolved against the importing sheet's.
using ImportReader = std::function<bool(const std::string& url, int depth, std::string& text)>;

// Reads sheet text into set: its rules after those already there, under the
// media condition `media` (-1 for none). sheetUrl resolves its @import urls,
// which go to readImport (null: imports are skipped) with depth + 1.
void ReadStyleSheet(StyleSheetSet& set, std::string_view text, const std::string& sheetUrl,
                    StyleOrigin origin, std::int32_t media, int depth, const StyleLimits& limits,
                    const ImportReader& readImport);

// The declarations of a style attribute's value, appended to the set's;
// returns the count.
std::uint32_t ReadStyleAttribute(StyleSheetSet& set, std::string_view value);

// A media query list ("screen and (min-width: 40em), print") as a condition
// of the set under parent; returns its index.
std::int32_t AddMediaCondition(StyleSheetSet& set, const CssToken* begin, const CssToken* end,
                               std::int32_t parent);
std::int32_t AddMediaCondition(StyleSheetSet& set, std::string_view text, std::int32_t parent);

// Whether condition (an index of set.media, -1 for none) holds in context.
bool MediaMatches(const StyleSheetSet& set, std::int32_t condition, const MediaContext& context);
