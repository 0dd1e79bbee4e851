// Documented in svg_picture.h
#include "image/svg_picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace {

const SvgRenderer* g_renderer = nullptr;

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The position of needle in text at or after from, or npos.
std::size_t FindFrom(std::string_view text, std::string_view needle, std::size_t from) {
    return from >= text.size() ? std::string_view::npos : text.find(needle, from);
}

// The end of a start or end tag whose "<" is at lt: the index of its ">"
// (quoted values may hold ">"), or npos.
std::size_t TagClose(std::string_view text, std::size_t lt) {
    char quote = 0;
    for (std::size_t i = lt + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The value of attribute name in a tag's text (after its name), or an empty
// view. Names are compared exactly (SVG is case-sensitive).
std::string_view AttributeValue(std::string_view tag, std::string_view name) {
    std::size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < tag.size() && IsNameByte(tag[i])) ++i;
        const std::string_view attr = tag.substr(nameStart, i - nameStart);
        if (attr.empty()) {
            ++i;
            continue;
        }
        while (i < tag.size() && IsBlank(tag[i])) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;
        ++i;
        while (i < tag.size() && IsBlank(tag[i])) ++i;
        std::string_view value;
        if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
            const char quote = tag[i++];
            const std::size_t end = tag.find(quote, i);
            const std::size_t stop = end == std::string_view::npos ? tag.size() : end;
            value = tag.substr(i, stop - i);
            i = stop + 1;
        } else {
            const std::size_t start = i;
            while (i < tag.size() && !IsBlank(tag[i])) ++i;
            value = tag.substr(start, i - start);
        }
        if (attr == name) return value;
    }
    return {};
}

// A number at the start of text (sign, digits, point, exponent); the bytes
// it took in used. False when there is none.
bool ReadNumber(std::string_view text, double& value, std::size_t& used) {
    std::size_t i = 0;
    char buffer[64];
    std::size_t n = 0;
    auto take = [&](char c) {
        if (n + 1 < sizeof buffer) buffer[n++] = c;
        ++i;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), digits = true;
    if (i < text.size() && text[i] == '.') {
        take('.');
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), digits = true;
    }
    if (!digits) return false;
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E') &&
        ((text[i + 1] >= '0' && text[i + 1] <= '9') || text[i + 1] == '-' || text[i + 1] == '+')) {
        take('e');
        if (text[i] == '-' || text[i] == '+') take(text[i]);
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]);
    }
    // from_chars reads the C locale's form whatever the program's locale.
    const char* first = buffer[0] == '+' ? buffer + 1 : buffer;
    if (std::from_chars(first, buffer + n, value).ec != std::errc()) return false;
    used = i;
    return std::isfinite(value);
}

// A length in pixels: a number and its unit (none or px; pt, pc, in, cm,
// mm, em, ex at 96 pixels per inch and a 16-pixel font). A percentage, a
// negative length or no number gives false.
bool LengthInPixels(std::string_view text, double& pixels) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    double value = 0;
    std::size_t used = 0;
    if (!ReadNumber(text, value, used) || value <= 0) return false;
    std::string_view unit = text.substr(used);
    while (!unit.empty() && IsBlank(unit.back())) unit.remove_suffix(1);
    struct Unit {
        std::string_view name;
        double pixels;
    };
    static constexpr Unit kUnits[] = {
        {"", 1},           {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16}, {"in", 96},
        {"cm", 96 / 2.54}, {"mm", 96 / 25.4}, {"em", 16},        {"ex", 8},
    };
    for (const Unit& u : kUnits) {
        if (unit == u.name) {
            pixels = value * u.pixels;
            return true;
        }
    }
    return false;
}

// The width and height of a viewBox ("min-x min-y width height", blanks or
// commas between); false unless both are positive.
bool ViewBoxSize(std::string_view text, double& width, double& height) {
    double numbers[4];
    std::size_t i = 0;
    for (double& number : numbers) {
        while (i < text.size() && (IsBlank(text[i]) || text[i] == ',')) ++i;
        std::size_t used = 0;
        if (!ReadNumber(text.substr(i), number, used)) return false;
        i += used;
    }
    width = numbers[2];
    height = numbers[3];
    return width > 0 && height > 0;
}

std::uint32_t Side(double pixels) {
    if (!(pixels >= 1)) return 1;
    if (pixels >= kSvgMaxSide) return kSvgMaxSide;
    return static_cast<std::uint32_t>(std::lround(pixels));
}

// The drawn size from the root's attributes.
void SizeFromRoot(std::string_view root, SvgProbe& probe) {
    double width = 0, height = 0, boxWidth = 0, boxHeight = 0;
    const bool hasWidth = LengthInPixels(AttributeValue(root, "width"), width);
    const bool hasHeight = LengthInPixels(AttributeValue(root, "height"), height);
    const bool hasBox = ViewBoxSize(AttributeValue(root, "viewBox"), boxWidth, boxHeight);
    if (!hasWidth && !hasHeight) {
        width = hasBox ? boxWidth : kSvgDefaultWidth;
        height = hasBox ? boxHeight : kSvgDefaultHeight;
    } else if (!hasHeight) {
        height = hasBox ? width * boxHeight / boxWidth : kSvgDefaultHeight;
    } else if (!hasWidth) {
        width = hasBox ? height * boxWidth / boxHeight : kSvgDefaultWidth;
    }
    probe.width = Side(width);
    probe.height = Side(height);
}

// Whether the tag name at text (after "<") is svg, with or without a prefix.
bool NamesSvg(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && IsNameByte(text[n])) ++n;
    const std::string_view name = text.substr(0, n);
    return name == "svg" || (name.size() > 4 && name.substr(name.size() - 4) == ":svg");
}

}  // namespace

// Documented in svg_picture.h
// Documented in svg_picture.h
SvgSize SvgSizeFor(std::uint32_t width, std::uint32_t height, std::uint32_t askedWidth,
                   std::uint32_t askedHeight) noexcept {
    const auto side = [](std::uint64_t v) {
        return std::uint32_t(std::clamp<std::uint64_t>(v, 1, kSvgMaxSide));
    };
    width = side(width);
    height = side(height);
    if (askedWidth > 0 && askedHeight > 0) return {side(askedWidth), side(askedHeight)};
    if (askedWidth > 0) {
        const std::uint32_t w = side(askedWidth);
        return {w, side((std::uint64_t(w) * height + width / 2) / width)};
    }
    if (askedHeight > 0) {
        const std::uint32_t h = side(askedHeight);
        return {side((std::uint64_t(h) * width + height / 2) / height), h};
    }
    return {width, height};
}

SvgProbe ProbeSvg(std::string_view text) noexcept {
    SvgProbe probe;
    if (text.size() > kSvgFileLimit) {
        probe.status = SvgProbeStatus::TooLarge;
        return probe;
    }
    if (text.find("<!ENTITY") != std::string_view::npos) {
        probe.status = SvgProbeStatus::Entities;
        return probe;
    }
    int depth = 0;
    std::uint32_t elements = 0;
    bool rootSeen = false;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        std::size_t next;
        if (rest.substr(0, 4) == "<!--") {
            next = FindFrom(text, "-->", i + 4);
            if (next != std::string_view::npos) next += 3;
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            next = FindFrom(text, "]]>", i + 9);
            if (next != std::string_view::npos) next += 3;
        } else if (rest.substr(0, 2) == "<?") {
            next = FindFrom(text, "?>", i + 2);
            if (next != std::string_view::npos) next += 2;
        } else if (rest.substr(0, 2) == "<!") {
            // A declaration; an internal subset in brackets may hold ">".
            const std::size_t gt = text.find('>', i);
            const std::size_t bracket = text.find('[', i);
            if (bracket != std::string_view::npos && (gt == std::string_view::npos || bracket < gt)) {
                next = FindFrom(text, "]", bracket);
                if (next != std::string_view::npos) next = FindFrom(text, ">", next);
            } else {
                next = gt;
            }
            if (next != std::string_view::npos) ++next;
        } else if (rest.substr(0, 2) == "</") {
            next = TagClose(text, i);
            if (next != std::string_view::npos) ++next;
            if (depth > 0) --depth;
            if (rootSeen && depth == 0) return probe;  // the root ended: nothing after it counts
        } else {
            const std::size_t close = TagClose(text, i);
            if (close == std::string_view::npos) break;
            const bool selfClosing = text[close - 1] == '/';
            if (!rootSeen) {
                if (!NamesSvg(rest.substr(1))) return probe;
                rootSeen = true;
                std::size_t nameEnd = i + 1;
                while (nameEnd < close && IsNameByte(text[nameEnd])) ++nameEnd;
                SizeFromRoot(text.substr(nameEnd, close - nameEnd), probe);
                probe.status = SvgProbeStatus::Ok;
            }
            if (++elements > kSvgMaxElements) {
                probe.status = SvgProbeStatus::TooMany;
                return probe;
            }
            if (!selfClosing && ++depth > kSvgMaxDepth) {
                probe.status = SvgProbeStatus::TooDeep;
                return probe;
            }
            if (selfClosing && rootSeen && depth == 0) return probe;
            next = close + 1;
        }
        if (next == std::string_view::npos) break;
        i = next;
    }
    return probe;
}

// Documented in svg_picture.h
void InstallSvgRenderer(const SvgRenderer* renderer) {
    g_renderer = renderer;
}

// Documented in svg_picture.h
const SvgRenderer* InstalledSvgRenderer() {
    return g_renderer;
}
