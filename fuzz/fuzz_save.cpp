// libFuzzer target: both save writers on arbitrary page bytes. The bytes are
// parsed, given their form controls (headless) and written as ASCII text;
// then the same bytes go through the HTML copy, whose picture copies aim at
// a directory that does not exist, so no file is ever written. Checks that
// the HTML copy never grows beyond the page (it only drops bytes: CRs, blanks
// around "=", an unclosed tag at the end).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "doc/form_controls.h"
#include "doc/parser.h"
#include "doc/save_ascii.h"
#include "doc/save_html.h"
#include "platform/headless/headless_form_controls.h"

namespace {
constexpr const char* kNowhere = "/nonexistent-pellix-fuzz/";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    DocumentContent document;
    ParseDocument(document, bytes.data(), bytes.size());
    HeadlessFormControls host;
    FormControlSet controls(&host);
    CreateFormControls(controls, document, FormControlFonts{});
    std::string text;
    WriteAsciiText(document, "file:///nonexistent-pellix-fuzz/page.htm", &controls, text);

    std::string saveTarget = std::string(kNowhere) + "out.htm";
    std::string copy;
    WriteHtmlCopyOfBytes(bytes, "file:///nonexistent-pellix-fuzz/page.htm", HtmlCopyTarget{saveTarget, kNowhere},
                         copy);
    if (copy.size() > size) __builtin_trap();
    if (saveTarget.rfind(kNowhere, 0) != 0) __builtin_trap();
    return 0;
}
