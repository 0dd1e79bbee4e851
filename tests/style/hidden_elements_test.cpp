// The hidden marks the style engine leaves with the document, and the cheap
// test that spares a page without styles any style pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "style/hidden_elements.h"

namespace {

struct Parsed {
    explicit Parsed(const std::string& html) { ParseDocument(document, html.data(), html.size()); }
    DocumentContent document;
};

TEST(PageMayHaveStyles, SeesEveryWayAPageCanStyleItself) {
    struct Case {
        std::string html;
        bool styled;
    };
    const std::string pad(13, 'x');  // moves the word across eight-byte steps
    const std::vector<Case> cases = {
        {"<p class=a>plain <b>page</b> with style in its text</p>", false},
        {"<p title='yyyy type body'>no word</p>", false},
        {"<style>p{}</style><p>x", true},
        {"<P STYLE=\"color:red\">x", true},
        {"<link rel=StyleSheet href=a.css><p>x", true},
        {"<p class=" + pad + " data-" + pad + "-sTyLe=1>x", true},
        {"<p class=" + pad + "sty le>x", false},
        // A tag the parser does not know styles itself too.
        {"<my-note style='display:none'>x</my-note>", true},
        {"<my-note class=a>x</my-note></span>", false},
    };
    for (const Case& c : cases) {
        Parsed page(c.html);
        EXPECT_EQ(PageMayHaveStyles(page.document), c.styled) << c.html;
    }
}

TEST(MarkHiddenElements, MarksOnlyWhatThePageHides) {
    Parsed page(
        "<html><head><title>T</title><style>.n{display:none} .g{visibility:hidden}</style></head>"
        "<body><p>a<span class=n>b</span><span class=g>c</span></p></body></html>");
    MediaContext media;
    MarkHiddenElements(page.document, "file:///p.htm", media);
    std::vector<std::string> marked;
    std::size_t i = 0;
    for (const HtmlElement* e = page.document.elementHead; e; e = e->next, ++i) {
        const std::uint8_t h = page.document.HiddenAt(i);
        if (h != kShown && e->kind == ELEM_TEXT)
            marked.push_back(std::string(e->text.view()) + "=" + std::to_string(h));
    }
    // The title is the viewer's own to leave out; b has no room, c no ink.
    EXPECT_EQ(marked, (std::vector<std::string>{"b=1", "c=2"}));
    media.pageStyles = false;
    MarkHiddenElements(page.document, "file:///p.htm", media);
    EXPECT_TRUE(page.document.hidden.empty());
}

}  // namespace
