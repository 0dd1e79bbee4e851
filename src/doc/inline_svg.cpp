// Documented in inline_svg.h
#include "doc/inline_svg.h"

#include "doc/entities.h"
#include "doc/text_match.h"

namespace {

// Rewrites markup in one pass from left to right, appending to a single output string. The main
// loop cuts the source at each "<": the text before it goes through AppendText, and a start tag
// goes through AppendStartTag, which sends its attribute values through AppendText too. Comments,
// CDATA sections, processing instructions, end tags and declarations are copied. Nesting is not
// tracked, so unbalanced tags stay unbalanced.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsNameByte(char c) {
    return !IsBlank(c) && c != '=' && c != '>' && c != '/' && c != '"' && c != '\'' && c != '<';
}

// Text with HTML's named references written as numeric ones (XML's five
// and numeric references stay; an unknown name stays as written).
void AppendText(std::string_view text, std::string& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semi = text.find(';', amp);
        const std::string_view name =
            semi == std::string_view::npos ? std::string_view() : text.substr(amp + 1, semi - amp - 1);
        char32_t chars[2];
        int count = 0;
        const bool xmlOwn = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        // The next ";" may lie far off in the text, so a long stretch before it is not looked up
        // as a name.
        if (!name.empty() && name.size() <= 32 && name[0] != '#' && !xmlOwn)
            count = LookUpNamedReference(name, chars);
        // Only the "&" is written here and the scan resumes just after it, so the name follows as
        // ordinary text. "AT&T" has no ";", so its name is empty and it becomes "AT&amp;T".
        if (count == 0) {
            // "&" that begins no known reference is a plain ampersand.
            const bool reference = xmlOwn || (!name.empty() && name[0] == '#');
            out.append(reference ? "&" : "&amp;");
            i = amp + 1;
            continue;
        }
        for (int k = 0; k < count; ++k)
            out.append("&#" + std::to_string(static_cast<unsigned long>(chars[k])) + ";");
        i = semi + 1;
    }
}

// One start tag's text between "<" and ">" (name and attributes, a final
// "/" included), rewritten; root: the tag is the picture's root.
void AppendStartTag(std::string_view tag, bool root, std::string& out) {
    std::size_t i = 0;
    while (i < tag.size() && IsNameByte(tag[i])) ++i;
    out.append(tag.substr(0, i));
    bool hasXmlns = false, hasXlinkNs = false;
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    // The final "/" is kept out of the scan, or an unquoted value would swallow it: "rect
    // width=5/" gives the value 5, and the "/" is added back at the end.
    const std::size_t limit = selfClosing ? tag.size() - 1 : tag.size();
    while (i < limit) {
        while (i < limit && (IsBlank(tag[i]) || tag[i] == '/')) ++i;
        const std::size_t nameStart = i;
        while (i < limit && IsNameByte(tag[i])) ++i;
        const std::string_view name = tag.substr(nameStart, i - nameStart);
        // The index must move past the byte here, or the loop would never end.
        if (name.empty()) {
            if (i < limit) ++i;  // a stray byte ("=" or a quote) is dropped
            continue;
        }
        // A second index looks past the blanks for "=". Without one, i stays behind the name, so
        // in "a b=1" the a gets an empty value and b is read next.
        std::size_t j = i;
        while (j < limit && IsBlank(tag[j])) ++j;
        std::string value;
        if (j < limit && tag[j] == '=') {
            ++j;
            while (j < limit && IsBlank(tag[j])) ++j;
            if (j < limit && (tag[j] == '"' || tag[j] == '\'')) {
                const char quote = tag[j++];
                const std::size_t end = tag.find(quote, j);
                // A quote that is never closed makes the value run to the end of the tag.
                const std::size_t stop = end == std::string_view::npos || end > limit ? limit : end;
                value.assign(tag.substr(j, stop - j));
                j = stop < limit ? stop + 1 : limit;
            } else {
                const std::size_t start = j;
                while (j < limit && !IsBlank(tag[j])) ++j;
                value.assign(tag.substr(start, j - start));
            }
            i = j;
        }
        if (name == "xmlns") hasXmlns = true;
        if (name == "xmlns:xlink") hasXlinkNs = true;
        out += ' ';
        out.append(name);
        out.append("=\"");
        // The value is always written in double quotes, so one that stood in single quotes may
        // hold a quote to escape. AppendText leaves &quot; and &lt; alone, being XML's own.
        std::string escaped;
        for (char c : value) {
            if (c == '"')
                escaped += "&quot;";
            else if (c == '<')
                escaped += "&lt;";
            else
                escaped += c;
        }
        AppendText(escaped, out);
        out += '"';
    }
    // A declaration the page already wrote is not added again, because XML forbids a repeated
    // attribute.
    if (root && !hasXmlns) out.append(" xmlns=\"http://www.w3.org/2000/svg\"");
    if (root && !hasXlinkNs) out.append(" xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
    if (selfClosing) out += '/';
}

}  // namespace

// Documented in inline_svg.h
std::string XmlOfInlineSvg(std::string_view source) {
    std::string out;
    // The 80 covers the two namespace declarations, 78 bytes together.
    out.reserve(source.size() + source.size() / 8 + 80);
    bool root = true;
    std::size_t i = 0;
    while (i < source.size()) {
        const std::size_t lt = source.find('<', i);
        if (lt == std::string_view::npos) {
            AppendText(source.substr(i), out);
            break;
        }
        AppendText(source.substr(i, lt - i), out);
        const std::string_view rest = source.substr(lt);
        // Comments, CDATA sections and processing instructions as they are.
        std::string_view close;
        if (rest.substr(0, 4) == "<!--")
            close = "-->";
        else if (rest.substr(0, 9) == "<![CDATA[")
            close = "]]>";
        else if (rest.substr(0, 2) == "<?")
            close = "?>";
        // These are handled before tags because a ">" inside them does not end them. One that is
        // never closed takes the rest of the source.
        if (!close.empty()) {
            const std::size_t end = source.find(close, lt + 2);
            const std::size_t stop = end == std::string_view::npos ? source.size() : end + close.size();
            out.append(source.substr(lt, stop - lt));
            i = stop;
            continue;
        }
        const std::size_t gt = source.find('>', lt);
        // A tag without ">" takes the rest of the source and still gets its ">"; i then passes the
        // end and the loop stops.
        const std::size_t stop = gt == std::string_view::npos ? source.size() : gt;
        const std::string_view tag = source.substr(lt + 1, stop - lt - 1);
        out += '<';
        if (!tag.empty() && (tag[0] == '/' || tag[0] == '!'))
            out.append(tag);
        else if (!tag.empty() && IsAsciiLetter(static_cast<unsigned char>(tag[0]))) {
            AppendStartTag(tag, root, out);
            root = false;
        } else {
            // No tag starts here, so the "<" just written is taken back and escaped, and scanning
            // resumes right after it: "1 < 2" becomes "1 &lt; 2".
            out.pop_back();
            out.append("&lt;");
            i = lt + 1;
            continue;
        }
        out += '>';
        i = stop + 1;
    }
    return out;
}
