// libFuzzer target: ParseDocument on arbitrary bytes read from a file, then
// a walk over every list (reading each string to its end, so an unterminated
// or freed string shows under the sanitizers), then Free content. The same
// bytes fed to a PageParse in pieces (their size from the first byte) must
// make the same elements and side lists.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "platform/regular_file.h"

namespace {
volatile std::size_t g_sink;

bool SameText(const ElementText& a, const ElementText& b) {
    return a.IsNull() == b.IsNull() && (a.IsNull() || a.view() == b.view());
}

// Whether the two parses made the same elements, anchors and side lists.
bool SameParse(const DocumentContent& a, const DocumentContent& b) {
    const HtmlElement* x = a.elementHead;
    const HtmlElement* y = b.elementHead;
    for (; x && y; x = x->next, y = y->next) {
        if (x->kind != y->kind || x->isStart != y->isStart || !SameText(x->text, y->text)) return false;
        const HtmlAnchor* p = x->anchor;
        const HtmlAnchor* q = y->anchor;
        if (!p != !q) return false;
        if (p && (p->href.view() != q->href.view() || p->name.view() != q->name.view())) return false;
        const HtmlImage* i = x->image;
        const HtmlImage* j = y->image;
        if (!i != !j) return false;
        if (i && (i->src != j->src || i->alt != j->alt || i->inlineSvg != j->inlineSvg)) return false;
    }
    if (x || y || a.title != b.title || a.whiteAfter != b.whiteAfter) return false;
    if (a.tagBodies.size() != b.tagBodies.size() || a.styleTexts.size() != b.styleTexts.size()) return false;
    for (std::size_t k = 0; k < a.tagBodies.size(); ++k)
        if (a.tagBodies[k].element != b.tagBodies[k].element ||
            std::strcmp(a.tagBodies[k].body, b.tagBodies[k].body) != 0)
            return false;
    for (std::size_t k = 0; k < a.styleTexts.size(); ++k)
        if (a.styleTexts[k].element != b.styleTexts[k].element ||
            a.styleTexts[k].text != b.styleTexts[k].text)
            return false;
    return true;
}

void Touch(const char* s) {
    if (s) g_sink = g_sink + std::strlen(s);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The page comes the way the viewer reads one: from a regular file (one
    // memory-backed file, refilled per input), through the size check and
    // the reads. The bytes read must be the input.
    static const int fd = ::memfd_create("fuzz-html", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (fd >= 0 && ::ftruncate(fd, 0) == 0 && ::pwrite(fd, data, size, 0) == ssize_t(size)) {
        std::string read;
        if (!ReadRegularFile(path, read, kPageFileLimit) || read != bytes) __builtin_trap();
        bytes = std::move(read);
    }
    DocumentContent doc;
    const int result = ParseDocument(doc, bytes.data(), bytes.size());
    {
        DocumentContent pieces;
        const std::size_t chunk = size > 0 ? 1 + data[0] % 97 : 1;
        PageParse parse(pieces, PageEncoding(bytes.data(), bytes.size()));
        for (std::size_t at = 0; at < bytes.size(); at += chunk)
            parse.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at));
        if (parse.Finish() != result || !SameParse(doc, pieces)) __builtin_trap();
    }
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
