// A parsed page with its form controls made on the in-memory host: the
// fixture of the form-control tests. Members are destroyed in reverse
// order, so the control set (which destroys its controls) goes before the
// host, and both before the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "doc/document_content.h"
#include "doc/form_controls.h"
#include "doc/parser.h"
#include "headless/headless_form_controls.h"

namespace forms_test {

// The fonts of the tests: a 16-pixel normal font and a 13-pixel fixed-width
// font whose record gives a width of 7.
inline FormControlFonts TestFonts() {
    FormControlFonts fonts;
    fonts.normal.height = -16;
    fonts.normal.weight = 400;
    fonts.fixedWidth.height = -13;
    fonts.fixedWidth.width = 7;
    fonts.fixedWidth.weight = 400;
    return fonts;
}

struct FormPage {
    DocumentContent document;
    HeadlessFormControls host;
    FormControlSet set{&host};
    std::vector<std::pair<int, int>> commands;  // what reached the view's own command handling
    int parentAnswer = 0;

    explicit FormPage(std::string_view html, bool create = true) {
        ParseDocument(document, html.data(), html.size());
        set.parentCommand = [this](int id, int code) {
            commands.emplace_back(id, code);
            return parentAnswer;
        };
        if (create) CreateFormControls(set, document, TestFonts());
    }

    HtmlForm& Form(int n = 0) {
        HtmlForm* form = document.formHead;
        while (n-- > 0 && form != nullptr) form = form->next;
        return *form;
    }
    HtmlInput& Input(int n, int formIndex = 0) {
        HtmlInput* input = Form(formIndex).firstInput;
        while (n-- > 0 && input != nullptr) input = input->next;
        return *input;
    }
    HtmlSelect& Select(int n = 0, int formIndex = 0) {
        HtmlSelect* select = Form(formIndex).firstSelect;
        while (n-- > 0 && select != nullptr) select = select->next;
        return *select;
    }
    HtmlTextArea& TextArea(int n = 0, int formIndex = 0) {
        HtmlTextArea* area = Form(formIndex).firstTextArea;
        while (n-- > 0 && area != nullptr) area = area->next;
        return *area;
    }
    const HeadlessControlState& State(int id) const { return *host.State(id); }
};

}  // namespace forms_test
