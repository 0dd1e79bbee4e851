// libFuzzer target: ParseDocument on arbitrary bytes read from a file, then
// a walk over every list (reading each string to its end, so an unterminated
// or freed string shows under the sanitizers), then Free content.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "platform/regular_file.h"

namespace {
volatile std::size_t g_sink;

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
    ParseDocument(doc, bytes.data(), bytes.size());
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
