// Fuzzes the SVG probe, and the making of inline SVG source into XML, on
// any bytes: both read only within their input, and the probe's answer is
// a size within its bounds or a refusal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "doc/inline_svg.h"
#include "image/svg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SvgProbe probe = ProbeSvg(bytes);
    if (probe.Ok() &&
        (probe.width < 1 || probe.width > kSvgMaxSide || probe.height < 1 || probe.height > kSvgMaxSide))
        std::abort();
    ProbeSvg(XmlOfInlineSvg(bytes));
    return 0;
}
