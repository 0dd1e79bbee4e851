// Documented in document_content.h
#include "doc/document_content.h"
#include <cstring>

DocumentContent::~DocumentContent() {
    FreeContent(*this);
}

void FreeContent(DocumentContent& document) {
    // Elements, their strings and the anchors live in the arena and go with
    // it. Pictures own heap strings and share their bitmap with the page's
    // other pictures of the same file; every picture is on the
    // picture list (and hangs from exactly one element, which goes with the
    // arena), so walking that short list instead of the elements frees them all.
    for (HtmlImage* image = document.imageHead; image;) {
        HtmlImage* next = image->next;
        delete image;
        image = next;
    }
    for (HtmlForm* form = document.formHead; form;) {
        for (HtmlTextArea* t = form->firstTextArea; t;) {
            HtmlTextArea* next = t->next;
            delete t;
            t = next;
        }
        for (HtmlSelect* s = form->firstSelect; s;) {
            for (HtmlOption* o = s->firstOption; o;) {
                HtmlOption* next = o->next;
                delete o;
                o = next;
            }
            HtmlSelect* next = s->next;
            delete s;
            s = next;
        }
        for (HtmlInput* i = form->firstInput; i;) {
            HtmlInput* next = i->next;
            delete i;
            i = next;
        }
        HtmlForm* next = form->next;
        delete form;
        form = next;
    }
    document.pictures.Clear();
    document.arena.Release();
    document.elementHead = document.elementCursor = nullptr;
    document.anchorHead = document.anchorCursor = nullptr;
    document.imageHead = document.imageCursor = nullptr;
    document.formHead = document.formCursor = nullptr;
    document.inputHead = document.inputCursor = nullptr;
    document.textAreaHead = document.textAreaCursor = nullptr;
    document.selectHead = document.selectCursor = nullptr;
    document.optionHead = document.optionCursor = nullptr;
    document.currentSelect = nullptr;
    document.currentTextArea = nullptr;
    document.whiteAfter.clear();
    document.tagBodies.clear();
    document.styleTexts.clear();
    document.hidden.clear();
    document.flowStyles.Clear();
}

// Documented in document_content.h
void ReportParseError(DocumentContent& document, const char* message) {
    if (document.parseErrorSink) document.parseErrorSink(message);
}

// Documented in document_content.h. Eight bytes at a time are first
// looked at for a 'y' of either case (a byte folded to lower case equal to
// 'y'), which most tag bodies lack: a big page's bodies are megabytes.
bool MentionsStyleWord(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto exactAt = [&](std::size_t y) {
        // "style" with its 'y' at y.
        return y >= 2 && y + 2 < n && (text[y - 2] | 0x20) == 's' && (text[y - 1] | 0x20) == 't' &&
               (text[y + 1] | 0x20) == 'l' && (text[y + 2] | 0x20) == 'e';
    };
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t folded = (word | (kOnes * 0x20)) ^ (kOnes * 'y');
        if (((folded - kOnes) & ~folded & kHighs) == 0) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if ((text[k] | 0x20) == 'y' && exactAt(k)) return true;
    }
    for (; i < n; ++i)
        if ((text[i] | 0x20) == 'y' && exactAt(i)) return true;
    return false;
}
