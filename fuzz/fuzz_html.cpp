// libFuzzer target: ParseDocument on arbitrary bytes, then a walk over every
// list (reading each string to its end, so an unterminated or freed string
// shows under the sanitizers), then Free content.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "doc/document_content.h"
#include "doc/parser.h"

namespace {
volatile std::size_t g_sink;

void Touch(const char* s) {
    if (s) g_sink = g_sink + std::strlen(s);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DocumentContent doc;
    ParseDocument(doc, reinterpret_cast<const char*>(data), size);
    for (const HtmlElement* e = doc.elementHead; e; e = e->next) {
        Touch(e->text.c_str());
        if (const HtmlAnchor* a = e->anchor) {
            Touch(a->href.c_str());
            Touch(a->name.c_str());
            if (a->element != e) __builtin_trap();
        }
        if (const HtmlImage* im = e->image) Touch(im->src.c_str());
    }
    for (const HtmlForm* f = doc.formHead; f; f = f->next) {
        Touch(f->action.c_str());
        for (const HtmlInput* in = f->firstInput; in; in = in->next) {
            if (in->value.size() > static_cast<std::size_t>(in->size) || in->form != f) __builtin_trap();
        }
        for (const HtmlTextArea* t = f->firstTextArea; t; t = t->next) {
            if (t->defaultText.size() >= t->BufferSize()) __builtin_trap();
        }
        for (const HtmlSelect* s = f->firstSelect; s; s = s->next) {
            for (const HtmlOption* o = s->firstOption; o; o = o->next) {
                if (o->text && o->text->size() > 127) __builtin_trap();
            }
        }
    }
    if (doc.title.size() > 254) __builtin_trap();
    FreeContent(doc);
    return 0;
}
