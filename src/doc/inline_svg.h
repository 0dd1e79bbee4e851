// The source of an inline <svg> picture made into the XML document an SVG
// renderer reads. A page writes its pictures in HTML's looser form, which
// is no XML: attribute values without quotes, attributes without values,
// no namespace on the root, HTML's named character references. Each of
// those is rewritten (quotes added, the value "" given, the SVG and xlink
// namespaces declared on the root, a named reference other than XML's five
// written as a numeric one); everything else is kept as it is.
#pragma once

#include <string>
#include <string_view>

std::string XmlOfInlineSvg(std::string_view source);
