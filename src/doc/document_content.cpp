// Documented in document_content.h
#include "doc/document_content.h"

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
