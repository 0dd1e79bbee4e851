// pellix-tool elements FILE: the element list of FILE as JSON Lines, one object
// per element in list order, then one line with the title and the forms.
#include <cstdio>
#include <string>
#include <unordered_map>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "json_writer.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

// Parses a whole file into a DocumentContent, then walks its linked lists and appends JSON text to
// one string, which goes to standard output in chunks. RunElements opens and closes each element's
// object; AppendInput and AppendSelect only add a nested member to it, and both begin with a
// comma, so they may be called only once the object already holds a member. Controls refer to
// their form by its position in the document's form list, so the forms are numbered before the
// elements are walked.
void AppendInput(std::string& out, const HtmlInput& in, int form) {
    out += ",\"input\":{\"form\":";
    json::AppendNumber(out, form);
    json::AppendKey(out, "name");
    json::AppendString(out, in.name);
    json::AppendKey(out, "type");
    json::AppendString(out, InputTypeName(in.type));
    json::AppendKey(out, "size");
    json::AppendNumber(out, in.size);
    json::AppendKey(out, "maxLength");
    json::AppendNumber(out, in.maxLength);
    json::AppendKey(out, "value");
    json::AppendString(out, in.value);
    json::AppendKey(out, "checked");
    json::AppendNumber(out, in.checked);
    json::AppendKey(out, "disabled");
    json::AppendNumber(out, in.disabled);
    json::AppendKey(out, "error");
    json::AppendNumber(out, in.error);
    json::AppendKey(out, "src");
    json::AppendString(out, in.src);
    json::AppendKey(out, "align");
    json::AppendNumber(out, in.align);
    out += "}";
}

// The form number comes from the caller because HtmlSelect holds only a pointer to its form. A
// select without options still gets an empty array.
void AppendSelect(std::string& out, const HtmlSelect& sel, int form) {
    out += ",\"select\":{\"form\":";
    json::AppendNumber(out, form);
    json::AppendKey(out, "name");
    json::AppendString(out, sel.name);
    json::AppendKey(out, "multiple");
    json::AppendNumber(out, sel.multiple);
    json::AppendKey(out, "size");
    json::AppendNumber(out, sel.size);
    json::AppendKey(out, "options");
    out += "[";
    for (const HtmlOption* o = sel.firstOption; o; o = o->next) {
        // Comparing with the head of the list puts a comma before each option but the first,
        // without a counter.
        if (o != sel.firstOption) out += ",";
        out += "{\"value\":";
        json::AppendString(out, o->value);
        json::AppendKey(out, "text");
        json::AppendString(out, o->text);
        json::AppendKey(out, "selected");
        json::AppendNumber(out, o->selected);
        out += "}";
    }
    out += "]}";
}

int RunElements(int argc, char** argv) {
    if (argc != 2) return ToolUsageError("usage: pellix-tool elements FILE");
    const char* path = argv[1];
    std::string bytes;
    std::string reason;
    if (!ReadToolFile(path, bytes, reason)) return ToolReadError(path, reason);

    DocumentContent doc;
    ParseDocument(doc, bytes.data(), bytes.size());
    // The source text is not used again, so its memory is given back before the output grows.
    // clear() alone would keep the capacity. This holds only while the parsed document does not
    // point into bytes.
    bytes.clear();
    bytes.shrink_to_fit();

    // Numbers the forms from 0 in list order, the order in which the last line prints them, so a
    // control with "form":1 belongs to the second entry of "forms".
    std::unordered_map<const HtmlForm*, int> formIndex;
    int n = 0;
    for (const HtmlForm* f = doc.formHead; f; f = f->next) formIndex[f] = n++;
    // A null or unlisted form gives -1. Looking it up with operator[] would insert it with the
    // value 0 and tie the control to the first form.
    auto indexOf = [&](const HtmlForm* f) {
        auto it = formIndex.find(f);
        return it == formIndex.end() ? -1 : it->second;
    };

    std::string out;
    // Once standard output refused a write, the rest of the list is not
    // formatted for nothing; the check at exit reports it.
    auto flush = [&] {
        const bool written = WriteStandardOutput(out);
        out.clear();
        return written;
    };
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        out += "{\"kind\":";
        json::AppendString(out, ElementKindName(e->kind));
        json::AppendKey(out, "isStart");
        json::AppendNumber(out, e->isStart);
        json::AppendKey(out, "text");
        json::AppendString(out, e->text.c_str());
        // At most one nested object is written per element: the first pointer that is set wins, in
        // the order anchor, image, input, text area, select. An element with none of them keeps
        // just kind, isStart and text.
        if (const HtmlAnchor* a = e->anchor) {
            out += ",\"anchor\":{\"href\":";
            json::AppendString(out, a->href.c_str());
            json::AppendKey(out, "name");
            json::AppendString(out, a->name.c_str());
            out += "}";
        } else if (const HtmlImage* im = e->image) {
            out += ",\"image\":{\"src\":";
            json::AppendString(out, im->src);
            json::AppendKey(out, "alt");
            json::AppendString(out, im->alt);
            json::AppendKey(out, "align");
            json::AppendNumber(out, im->align);
            json::AppendKey(out, "isMap");
            json::AppendNumber(out, im->isMap);
            out += "}";
        } else if (const HtmlInput* in = e->input) {
            AppendInput(out, *in, indexOf(in->form));
        } else if (const HtmlTextArea* t = e->textArea) {
            out += ",\"textArea\":{\"form\":";
            json::AppendNumber(out, indexOf(t->form));
            json::AppendKey(out, "name");
            json::AppendString(out, t->name);
            json::AppendKey(out, "rows");
            json::AppendNumber(out, t->rows);
            json::AppendKey(out, "cols");
            json::AppendNumber(out, t->cols);
            json::AppendKey(out, "defaultText");
            json::AppendString(out, t->defaultText);
            out += "}";
        } else if (const HtmlSelect* s = e->select) {
            AppendSelect(out, *s, indexOf(s->form));
        }
        out += "}\n";
        // Checked only after a complete line, so the buffer can pass 65536 bytes by up to one
        // element's line. A refused write ends the command here, without the title line.
        if (out.size() > (1u << 16) && !flush()) return 2;
    }
    // This line is written even when the element list is empty. It has no "kind" member, which
    // tells it apart from the element lines.
    out += "{\"title\":";
    json::AppendString(out, doc.title);
    json::AppendKey(out, "forms");
    out += "[";
    for (const HtmlForm* f = doc.formHead; f; f = f->next) {
        if (f != doc.formHead) out += ",";
        out += "{\"action\":";
        json::AppendString(out, f->action);
        json::AppendKey(out, "method");
        json::AppendNumber(out, f->method);
        out += "}";
    }
    out += "]}\n";
    flush();
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(elements, "elements", "FILE", RunElements);
