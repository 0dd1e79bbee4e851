// Documented in page_styles.h: the built-in sheet and the reading of a
// page's own sheets (style elements, linked sheets and their imports, style
// attributes).
#include <cstdint>
#include <string>
#include <vector>

#include "doc/entities.h"
#include "doc/url.h"
#include "platform/regular_file.h"
#include "style/page_styles.h"
#include "style/tag_body_scan.h"

namespace {

using namespace tag_body_scan;

constexpr const char kBuiltInSheet[] = R"css(
html, address, blockquote, body, center, dialog, div, figure, figcaption, footer, form, header, hr,
legend, listing, main, p, plaintext, pre, xmp, search, section, nav, article, aside, hgroup,
h1, h2, h3, h4, h5, h6, dl, dt, dd, ol, ul, menu, dir, details, summary, fieldset, optgroup { display: block }
head, title, style, script, template, link, meta, base, datalist, noscript, param, area, [hidden],
input[type=hidden i] { display: none }
li { display: list-item }
table { display: table }
caption { display: table-caption }
colgroup { display: table-column-group }
col { display: table-column }
thead { display: table-header-group }
tbody { display: table-row-group }
tfoot { display: table-footer-group }
tr { display: table-row }
td, th { display: table-cell }
th { font-weight: bold; text-align: center }
b, strong, h1, h2, h3, h4, h5, h6, dt { font-weight: bold }
h1 { font-size: 2em }
h2 { font-size: 1.5em }
h3 { font-size: 1.17em }
h5 { font-size: 0.83em }
h6 { font-size: 0.67em }
i, em, cite, var, address, dfn { font-style: italic }
tt, code, kbd, samp, pre, xmp, listing, plaintext { font-family: monospace }
pre, xmp, listing, plaintext { white-space: pre }
textarea { white-space: pre-wrap }
center { text-align: center }
u, ins, a:link { text-decoration: underline }
a:link { color: #0000ff }
s, strike, del { text-decoration: line-through }
sub { vertical-align: sub }
sup { vertical-align: super }
ol { list-style-type: decimal }
ul ul, ol ul, menu ul, dir ul { list-style-type: circle }
ul ul ul, ol ul ul, ul ol ul, ol ol ul { list-style-type: square }
)css";

}  // namespace

std::string_view BuiltInStyleSheet() {
    return std::string_view(kBuiltInSheet, sizeof kBuiltInSheet - 1);
}

namespace {

// ReadTagAttributes into the first entries of attributes, whose strings are
// reused from tag to tag; returns how many it filled.
std::size_t ReadTagAttributesInto(std::string_view body, std::string& name,
                                  std::vector<TagAttribute>& attributes) {
    std::size_t i = 0;
    while (i < body.size() && !IsAsciiBlank(body[i]) && body[i] != '/' && body[i] != '>') ++i;
    name.assign(body.substr(0, i));
    for (char& c : name) c = Lower(c);
    std::size_t count = 0;
    ScanTagAttributes(body.substr(i), [&](std::string_view rawName, std::string_view raw) {
        if (count == attributes.size()) attributes.emplace_back();
        TagAttribute& a = attributes[count];
        a.name.assign(rawName);
        for (char& c : a.name) c = Lower(c);
        a.value.clear();
        if (raw.find('&') != std::string_view::npos)
            AppendDecodedReferences(raw, TextEncoding::Utf8, a.value);
        else
            a.value.assign(raw);
        // The first of two attributes of one name counts.
        bool seen = false;
        for (std::size_t o = 0; o < count && !seen; ++o) seen = attributes[o].name == a.name;
        if (!seen) ++count;
    });
    return count;
}

}  // namespace

void ReadTagAttributes(std::string_view body, std::string& name, std::vector<TagAttribute>& attributes) {
    attributes.resize(ReadTagAttributesInto(body, name, attributes));
}

StyleSheetSet CollectPageStyles(const DocumentContent& document, const std::string& pageUrl,
                                const StyleLimits& limits) {
    StyleSheetSet set;
    ReadStyleSheet(set, BuiltInStyleSheet(), std::string(), StyleOrigin::UserAgent, -1, 0, limits, nullptr);

    std::uint64_t totalBytes = 0;
    int sheetsRead = 0;
    std::vector<std::string> chain;  // the files being read, outermost first
    // Reads the local file of url within the limits; false when it is not
    // to be read.
    auto readFile = [&](const std::string& url, std::string& text) {
        if (!IsLocalUrl(url)) {
            set.notes.push_back("not a local file: " + url);
            return false;
        }
        // A query or fragment ("theme.css?v=3") names no part of a file.
        const std::string path = LocalPathOfUrl(url.substr(0, url.find_first_of("?#")));
        if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
            set.notes.push_back("import loop: " + path);
            return false;
        }
        if (sheetsRead >= limits.sheets) {
            set.notes.push_back("too many sheets: " + path);
            return false;
        }
        if (totalBytes >= limits.totalBytes) {
            set.notes.push_back("sheets too large in all: " + path);
            return false;
        }
        FileReadFailure failure;
        const std::uint64_t limit = std::min(limits.sheetBytes, limits.totalBytes - totalBytes);
        if (!ReadRegularFile(path, text, limit, &failure)) {
            set.notes.push_back(path + ": " + failure.reason);
            return false;
        }
        ++sheetsRead;
        totalBytes += text.size();
        set.filesRead.push_back(path);
        return true;
    };
    ImportReader readImport = [&](const std::string& url, int, std::string& text) {
        if (!readFile(url, text)) return false;
        // The importing chain grows by this file while its own imports are
        // read: ReadStyleSheet is called right after by the importer.
        chain.push_back(LocalPathOfUrl(url.substr(0, url.find_first_of("?#"))));
        return true;
    };
    // The chain entry of an import stays until the import is read; the
    // reader below pops it afterwards by depth.
    struct ChainReader {
        std::vector<std::string>& chain;
        ImportReader& inner;
        bool operator()(const std::string& url, int depth, std::string& text) const {
            while (chain.size() + 1 > static_cast<std::size_t>(depth)) chain.pop_back();
            return inner(url, depth, text);
        }
    };
    ImportReader importer = ChainReader{chain, readImport};

    std::size_t nextStyle = 0;
    std::string name;
    std::vector<TagAttribute> attributes;
    // The page's first base element with an href gives the base of its
    // sheet links and of the imports of its style elements.
    std::string baseUrl = pageUrl;
    for (const DocumentContent::TagBody& kept : document.tagBodies) {
        if (!(kept.flags & DocumentContent::kBodyOfBase) || !kept.body) continue;
        const std::string_view body = kept.body;
        const std::size_t count = ReadTagAttributesInto(body, name, attributes);
        const TagAttribute* href = nullptr;
        for (std::size_t at = 0; at < count && !href; ++at)
            if (attributes[at].name == "href") href = &attributes[at];
        if (!href || href->value.empty()) continue;
        baseUrl = AbsoluteUrl(pageUrl, href->value);
        break;
    }
    // Every tag that can bring styles has a kept body (style elements and
    // other unrecognised tags keep theirs too): the element list itself is
    // not walked.
    for (const DocumentContent::TagBody& kept : document.tagBodies) {
        const std::uint32_t ordinal = kept.element;
        // (An end tag's word never mentions a style.)
        if (!(kept.flags & DocumentContent::kBodyMentionsStyle) || !kept.body) continue;
        const std::string_view body = kept.body;
        const std::size_t attributeCount = ReadTagAttributesInto(body, name, attributes);
        const std::string* media = nullptr;
        const std::string* styleValue = nullptr;
        const std::string* rel = nullptr;
        const std::string* href = nullptr;
        for (std::size_t at = 0; at < attributeCount; ++at) {
            const TagAttribute& a = attributes[at];
            if (a.name == "media") media = &a.value;
            if (a.name == "style") styleValue = &a.value;
            if (a.name == "rel") rel = &a.value;
            if (a.name == "href") href = &a.value;
        }
        std::int32_t condition = -1;
        if (media && (name == "style" || name == "link")) condition = AddMediaCondition(set, *media, -1);
        if (name == "style") {
            while (nextStyle < document.styleTexts.size() && document.styleTexts[nextStyle].element < ordinal)
                ++nextStyle;
            if (nextStyle < document.styleTexts.size() && document.styleTexts[nextStyle].element == ordinal) {
                chain.clear();
                ReadStyleSheet(set, document.styleTexts[nextStyle].text, baseUrl, StyleOrigin::Page,
                               condition, 0, limits, importer);
            }
        } else if (name == "link" && rel && href && ContainsToken(*rel, "stylesheet", true) &&
                   !ContainsToken(*rel, "alternate", true) && !href->empty()) {
            const std::string url = AbsoluteUrl(baseUrl, *href);
            chain.clear();
            std::string text;
            if (readFile(url, text)) {
                chain.push_back(LocalPathOfUrl(url.substr(0, url.find_first_of("?#"))));
                ReadStyleSheet(set, text, url, StyleOrigin::Page, condition, 1, limits, importer);
            }
        }
        if (styleValue && !styleValue->empty()) {
            StyleAttribute a;
            a.element = ordinal;
            a.firstDeclaration = static_cast<std::uint32_t>(set.declarations.size());
            a.declarationCount = ReadStyleAttribute(set, *styleValue);
            if (a.declarationCount) set.styleAttributes.push_back(a);
        }
    }
    return set;
}
