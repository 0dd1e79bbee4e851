// Helpers of the parser tests: parse a text and describe the element list in
// short readable strings, so that a failing case shows what differs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"

namespace doc_test {

// "B+" / "B-" for a tag (kind without ELEM_, + for a start tag), followed by
// " 'text'" when the element has text; a text run is just "'text'".
inline std::string Describe(const HtmlElement& e) {
    std::string text = e.text ? "'" + e.text.str() + "'" : "";
    if (e.kind == ELEM_TEXT) return text.empty() ? "TEXT(null)" : text;
    std::string s = std::string(ElementKindName(e.kind)).substr(5) + (e.isStart ? "+" : "-");
    if (!text.empty()) s += " " + text;
    return s;
}

inline std::vector<std::string> DescribeAll(const DocumentContent& doc) {
    std::vector<std::string> out;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) out.push_back(Describe(*e));
    return out;
}

inline int Parse(DocumentContent& doc, std::string_view html) {
    return ParseDocument(doc, html.data(), html.size());
}

inline std::vector<std::string> ParseAndDescribe(std::string_view html) {
    DocumentContent doc;
    Parse(doc, html);
    return DescribeAll(doc);
}

// The n-th element (0-based) of a kind, or nullptr.
inline const HtmlElement* NthOfKind(const DocumentContent& doc, ElementKind kind, int n = 0) {
    for (const HtmlElement* e = doc.elementHead; e; e = e->next)
        if (e->kind == kind && n-- == 0) return e;
    return nullptr;
}

inline int CountElements(const DocumentContent& doc) {
    int n = 0;
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) ++n;
    return n;
}

}  // namespace doc_test
