// The style engine's entry points: the sheets of a parsed page (its style
// elements, linked local sheets with their imports, style attributes, over
// the built-in sheet of the viewer's own look) and the computed style of
// every element of the page's flat element list.
//
// The element list keeps start and end tags as elements of their own; the
// engine builds the element tree it needs for combinators from it (an
// open-element stack that closes what the page leaves open the way HTML
// does for paragraphs, list items, table rows and cells, and that ends a
// stray end tag's search at the stack's bottom), without changing the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document_content.h"
#include "style/css_values.h"
#include "style/style_sheet.h"

// The built-in sheet: the viewer's own look, as rules (display of each tag,
// the faces of the phrase tags, links, preformatted text).
std::string_view BuiltInStyleSheet();

// The sheets of the page parsed into document: the built-in sheet first,
// then the page's style elements and local linked sheets in page order (with
// their @import files), and the style attributes. pageUrl resolves the
// links. Files are read as regular files within limits; nothing is fetched
// from a network.
StyleSheetSet CollectPageStyles(const DocumentContent& document, const std::string& pageUrl,
                                const StyleLimits& limits = {});

// Per element of the list (by ordinal), its computed style. A start tag has
// its own; a text run, a comment and an empty tag inside an element have
// their element's; an end tag has the style of the element it closes.
class ComputedStyles {
public:
    std::size_t ElementCount() const { return m_styleOf.size(); }
    // The record of element ordinal (the root style for an ordinal past the end).
    const ComputedStyle& StyleOf(std::size_t ordinal) const;
    std::uint32_t StyleIndexOf(std::size_t ordinal) const {
        return ordinal < m_styleOf.size() ? m_styleOf[ordinal] : 0;
    }
    // Whether the page's styles hide the element: display: none on it or
    // an ancestor, or visibility hidden or collapse.
    bool IsHidden(std::size_t ordinal) const {
        const ComputedStyle& s = StyleOf(ordinal);
        return s.displayNone || s.visibility != Visibility::Visible;
    }
    // The distinct records (index 0 is the root's parent: the initial values).
    const std::vector<ComputedStyle>& Records() const { return m_records; }
    // Font-family lists by ComputedStyle::fontFamily.
    const std::vector<std::string>& Families() const { return m_families; }
    // The parent element (ordinal of its start tag) of ordinal's element, or -1.
    std::int64_t ParentOf(std::size_t ordinal) const;
    // Set when matching took more steps than a page may take, so that the
    // elements after some point were matched against no further rules.
    bool MatchingCut() const { return m_matchingCut; }

private:
    friend ComputedStyles ComputeStyles(const DocumentContent&, const StyleSheetSet&, const MediaContext&);
    std::vector<std::uint32_t> m_styleOf;
    std::vector<ComputedStyle> m_records;
    std::vector<std::string> m_families;
    std::vector<std::int32_t> m_parent;  // per ordinal
    bool m_matchingCut = false;
};

// Matches every element of document against sheets under context, applies
// the cascade (built-in rules, then the page's by specificity and order,
// then style attributes; important declarations above them in the same
// order) and inheritance, and computes the values.
ComputedStyles ComputeStyles(const DocumentContent& document, const StyleSheetSet& sheets,
                             const MediaContext& context = {});

// One attribute of a tag body, as the style engine reads it: names in lower
// case, values with their quotes removed and character references decoded.
struct TagAttribute {
    std::string name;
    std::string value;
};
// The tag name (lower case) and attributes of a tag body ("div class=x").
void ReadTagAttributes(std::string_view body, std::string& name, std::vector<TagAttribute>& attributes);

// The computed style as text, one "property: value" per kept property
// ("display: block; color: #ff0000; ..."), for the styles command and tests.
// With parent, only what differs: inherited values from the parent's, the
// others from their initial values.
std::string DescribeStyle(const ComputedStyle& style, const ComputedStyles& styles,
                          const ComputedStyle* parent = nullptr);
