// libFuzzer target: the style sheet reader and the matcher. The input is
// split at its first NUL byte into a sheet and a page (no NUL: the input is
// both the sheet and the page); the sheet is read as a style element of the
// page and as a style attribute, every element is matched, and every record
// must be one of the computed records. The sheet is also read for its
// imports as Save as HTML reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "doc/document_content.h"
#include "doc/parser.h"
#include "doc/save_html.h"
#include "doc/url.h"
#include "style/page_styles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view sheet = nul == std::string_view::npos ? input : input.substr(0, nul);
    const std::string_view body = nul == std::string_view::npos ? input : input.substr(nul + 1);
    std::string page = "<style>";
    page.append(sheet);
    page += "</style><div class=a id=b style=\"";
    page.append(sheet.substr(0, 200));
    page += "\">";
    page.append(body);
    const std::vector<std::string> imports = SheetImports(sheet);
    if (imports.size() > kSheetImportsMax) __builtin_trap();
    for (const std::string& url : imports)
        if (url.empty() || url.size() > kUrlMax) __builtin_trap();
    DocumentContent doc;
    ParseDocument(doc, page.data(), page.size());
    const StyleSheetSet sheets = CollectPageStyles(doc, "file:///nowhere/page.htm");
    for (MediaType medium : {MediaType::Screen, MediaType::Print}) {
        MediaContext media;
        media.medium = medium;
        media.widthPx = medium == MediaType::Print ? 700 : 1024;
        const ComputedStyles styles = ComputeStyles(doc, sheets, media);
        std::size_t count = 0;
        for (const HtmlElement* e = doc.elementHead; e; e = e->next) ++count;
        if (styles.ElementCount() != count) __builtin_trap();
        for (std::size_t i = 0; i < count; ++i) {
            if (styles.StyleIndexOf(i) >= styles.Records().size()) __builtin_trap();
            const ComputedStyle& s = styles.StyleOf(i);
            if (s.fontFamily >= styles.Families().size()) __builtin_trap();
            if (!(s.fontSize >= 0 && s.fontSize <= 10000)) __builtin_trap();
            if (styles.ParentOf(i) >= static_cast<std::int64_t>(i)) __builtin_trap();
        }
        if (!styles.Records().empty()) (void)DescribeStyle(styles.Records().back(), styles);
    }
    return 0;
}
