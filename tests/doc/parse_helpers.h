// Helpers of the parser tests: parse a text and describe the element list in
// short readable strings, so that a failing case shows what differs.
#pragma once

#include <cstdio>
#include <optional>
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

// Everything a parse leaves in doc, one line per element with its record,
// then the anchor and picture lists, the forms and the side lists: two
// documents with the same description hold the same page.
inline std::string DescribeContent(const DocumentContent& doc) {
    std::string out;
    auto field = [&](std::string_view name, std::string_view value) {
        out += ' ';
        out += name;
        out += '=';
        out += value;
    };
    auto number = [&](std::string_view name, long long value) { field(name, std::to_string(value)); };
    auto optional = [&](std::string_view name, const std::optional<std::string>& value) {
        field(name, value ? *value : "(none)");
    };
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        out += Describe(*e);
        if (const HtmlAnchor* a = e->anchor) {
            field("href", a->href ? a->href.view() : "(null)");
            field("name", a->name ? a->name.view() : "(null)");
        } else if (const HtmlImage* im = e->image) {
            field("src", im->src);
            field("alt", im->alt);
            number("align", im->align);
            number("isMap", im->isMap);
            number("asked", im->askedWidth * 100000ll + im->askedHeight);
            field("svg", im->inlineSvg);
        } else if (const HtmlInput* in = e->input) {
            optional("input", in->name);
            number("type", in->type);
            number("size", in->size);
            number("max", in->maxLength);
            field("value", in->value);
            number("checked", in->checked);
            optional("src", in->src);
        } else if (const HtmlTextArea* t = e->textArea) {
            optional("area", t->name);
            number("rows", t->rows);
            number("cols", t->cols);
            field("text", t->defaultText);
        } else if (const HtmlSelect* sel = e->select) {
            optional("select", sel->name);
            number("multiple", sel->multiple);
            for (const HtmlOption* o = sel->firstOption; o; o = o->next) {
                optional("option", o->value);
                optional("label", o->text);
                number("selected", o->selected);
            }
        }
        out += '\n';
    }
    out += "anchors:";
    for (const HtmlAnchor* a = doc.anchorHead; a; a = a->next) field("", a->name ? a->name.view() : "-");
    out += "\nimages:";
    for (const HtmlImage* im = doc.imageHead; im; im = im->next) field("", im->src);
    out += "\nforms:";
    for (const HtmlForm* f = doc.formHead; f; f = f->next) {
        field("action", f->action);
        number("method", f->method);
    }
    out += "\ntitle: " + doc.title + "\nwhite after:";
    for (const std::uint32_t n : doc.whiteAfter) number("", n);
    out += "\ntag bodies:";
    for (const auto& body : doc.tagBodies) field(std::to_string(body.element), body.body);
    out += "\nstyles:";
    for (const auto& style : doc.styleTexts) field(std::to_string(style.element), style.text);
    out += '\n';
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
