// Documented in tag_attributes.h
#include "doc/tag_attributes.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "doc/entities.h"
#include "doc/parser.h"
#include "doc/text_match.h"
#include "doc/tokenizer.h"
#include "image/svg_picture.h"

namespace {
constexpr const char* kMallocFailed = "*ERROR* malloc() failed !";

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

}  // namespace

// Documented in tag_attributes.h
void RemoveSpacesAroundEquals(std::string& text) {
    std::size_t out = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] != ' ') {
            text[out++] = text[i++];
            continue;
        }
        std::size_t runEnd = i;
        while (runEnd < n && text[runEnd] == ' ') ++runEnd;
        bool touchesEquals = (out > 0 && text[out - 1] == '=') || (runEnd < n && text[runEnd] == '=');
        if (!touchesEquals) {
            for (std::size_t k = i; k < runEnd; ++k) text[out++] = ' ';
        }
        i = runEnd;
    }
    text.resize(out);
}

std::string AttributeCopy(std::string_view body, std::size_t skip) {
    if (body.size() <= skip) return std::string();
    std::size_t start = skip;
    while (start < body.size() && body[start] == ' ') ++start;
    return std::string(body.substr(start));
}

void GetAttributeValue(std::string& tagText, std::string_view attrName, std::string& out,
                       DocumentContent& document) {
    out.clear();
    // One look at the text: is there an "=" at all, and a space beside one?
    // (Callers reuse one copy for all attributes, so after the first call
    // there is nothing left to remove.)
    bool anyEquals = false;
    bool spaceBesideEquals = false;
    const char* text = tagText.data();
    const char* textEnd = text + tagText.size();
    for (const char* eq = text; eq < textEnd;) {
        eq = tokenizer::FindByte(tokenizer::DefaultScanPath(), '=', eq, textEnd);
        if (!eq) break;
        anyEquals = true;
        if ((eq > text && eq[-1] == ' ') || (eq + 1 < textEnd && eq[1] == ' ')) {
            spaceBesideEquals = true;
            break;
        }
        ++eq;
    }
    if (!anyEquals) return;
    if (spaceBesideEquals) RemoveSpacesAroundEquals(tagText);

    // The name is looked for anywhere in the lower-cased text: inside another
    // name or a value as well.
    std::size_t found = std::string::npos;
    const std::size_t n = tagText.size();
    if (!attrName.empty() && attrName.size() <= n) {
        // Candidates start with the name's first letter in either case.
        const char lower = attrName[0];
        const char upper =
            static_cast<char>(IsAsciiLetter(static_cast<unsigned char>(lower)) ? lower & ~0x20 : lower);
        const char* const t = tagText.data();
        const char* const last = t + (n - attrName.size());
        const tokenizer::ScanPath path = tokenizer::DefaultScanPath();
        for (const char* at = t;
             (at = tokenizer::FindEitherByte(path, lower, upper, at, last + 1)) != nullptr; ++at) {
            std::size_t k = 1;
            while (k < attrName.size() &&
                   AsciiToLower(static_cast<unsigned char>(at[k])) == static_cast<unsigned char>(attrName[k]))
                ++k;
            if (k == attrName.size()) {
                found = static_cast<std::size_t>(at - t);
                break;
            }
        }
    }
    if (found == std::string::npos) return;

    std::size_t eq = tagText.find('=', found);
    if (eq == std::string::npos) return;
    std::size_t p = eq + 1;
    while (p < n && tagText[p] == ' ') ++p;
    std::size_t stop;
    if (p < n && (tagText[p] == '"' || tagText[p] == '\'')) {
        // Single quotes delimit a value as double quotes do.
        const char quoteMark = tagText[p++];
        // The closing quote (the search for it the tokenizer's, sixteen bytes at a time).
        const char* quote = tokenizer::FindByte(tokenizer::DefaultScanPath(), quoteMark, tagText.data() + p,
                                                tagText.data() + n);
        stop = quote ? static_cast<std::size_t>(quote - tagText.data()) : std::string::npos;
    } else {
        stop = tagText.find(' ', p);
    }
    if (stop == std::string::npos) stop = n;

    // The value is assembled in the document's 512-byte scratch: it keeps at
    // most 511 bytes, the rest is dropped.
    std::size_t length = std::min(stop - p, kAttributeBufferSize - 1);
    std::memcpy(document.attributeScratch, tagText.data() + p, length);
    document.attributeScratch[length] = '\0';
    out.assign(document.attributeScratch, length);
    // During a parse the value's character references are decoded.
    if (const TextEncoding* encoding = AttributeDecodingScope::Current()) DecodeEntities(out, *encoding);
}

// Documented in tag_attributes.h
bool FindIdAttribute(std::string_view body, std::string& out) {
    out.clear();
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    // Quick refusals: most tags hold no "id" in any case at all, and of the
    // rest most have no "id =" after a blank (the "=" signs are few, and
    // each is looked at from behind).
    const tokenizer::ScanPath path = tokenizer::DefaultScanPath();
    if (!tokenizer::FindLetterPair(path, 'i', 'd', body.data(), body.data() + body.size())) return false;
    bool maybe = false;
    for (std::size_t from = 0; from < body.size() && !maybe;) {
        const char* hit = tokenizer::FindByte(path, '=', body.data() + from, body.data() + body.size());
        if (!hit) break;
        std::size_t j = static_cast<std::size_t>(hit - body.data());
        from = j + 1;
        while (j > 0 && isSpace(body[j - 1])) --j;
        maybe = j >= 3 && (body[j - 1] | 0x20) == 'd' && (body[j - 2] | 0x20) == 'i' && isSpace(body[j - 3]);
    }
    if (!maybe) return false;
    std::string_view value;
    if (!FindAttributeValue(body, "id", &value)) return false;
    const std::size_t length = std::min(value.size(), kAttributeBufferSize - 1);
    out.assign(value.data(), length);
    if (const TextEncoding* encoding = AttributeDecodingScope::Current()) DecodeEntities(out, *encoding);
    return !out.empty();
}

// Documented in tag_attributes.h
bool FindAttributeValue(std::string_view body, std::string_view lowerName, std::string_view* out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    auto sameName = [&](std::string_view name) {
        if (name.size() != lowerName.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (char(c >= 'A' && c <= 'Z' ? c | 0x20 : c) != lowerName[i]) return false;
        }
        return true;
    };
    const std::size_t n = body.size();
    std::size_t p = 0;
    while (p < n && !isSpace(body[p]) && body[p] != '/') ++p;  // the tag name
    while (p < n) {
        while (p < n && (isSpace(body[p]) || body[p] == '/')) ++p;
        const std::size_t nameStart = p;
        while (p < n && !isSpace(body[p]) && body[p] != '=' && body[p] != '/') ++p;
        const std::string_view name = body.substr(nameStart, p - nameStart);
        std::size_t q = p;
        while (q < n && isSpace(body[q])) ++q;
        std::string_view value;
        bool hasValue = false;
        if (q < n && body[q] == '=') {
            ++q;
            while (q < n && isSpace(body[q])) ++q;
            hasValue = true;
            if (q < n && (body[q] == '"' || body[q] == '\'')) {
                const char quote = body[q++];
                std::size_t close = body.find(quote, q);
                if (close == std::string_view::npos) close = n;
                value = body.substr(q, close - q);
                p = close < n ? close + 1 : n;
            } else {
                const std::size_t start = q;
                while (q < n && !isSpace(body[q])) ++q;
                value = body.substr(start, q - start);
                p = q;
            }
        }
        if (name.empty() && !hasValue) {
            if (p < n) ++p;  // a stray byte; never loop without progress
            continue;
        }
        if (sameName(name)) {
            // The first attribute of the name holds, even without a value: a
            // later one is not read.
            if (!hasValue) return false;
            *out = value;
            return true;
        }
    }
    return false;
}

// Documented in tag_attributes.h
int ParseBlockAlign(std::string_view body, DocumentContent& document) {
    HtmlElement* element = document.elementCursor;
    std::string_view value;
    if (!element || !FindAttributeValue(body, "align", &value)) return 0;
    auto is = [&](std::string_view word) {
        if (value.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((value[i] | 0x20) != word[i]) return false;
        return true;
    };
    const char* kept = nullptr;
    if (is("center") || is("middle"))
        kept = "center";
    else if (is("right"))
        kept = "right";
    else if (is("left") || is("justify"))
        kept = "left";
    if (!kept) return 0;
    const char* text = document.arena.Intern(kept, std::char_traits<char>::length(kept));
    if (!text) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    element->text.Set(text);
    return 1;
}

// Documented in tag_attributes.h
int AddIdTarget(std::string_view body, DocumentContent& document) {
    HtmlElement* element = document.elementCursor;
    if (!element) return 0;
    static thread_local std::string id;
    if (!FindIdAttribute(body, id)) return 0;
    // An anchor already named so needs no second target.
    if (HtmlAnchor* own = element->anchor; own && own->name.view() == id) return 0;
    HtmlAnchor* target = document.arena.New<HtmlAnchor>();
    const char* nameCopy = target ? document.arena.Intern(id.data(), id.size()) : nullptr;
    if (!target || !nameCopy) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    target->name = HtmlText(nameCopy);
    target->element = element;
    if (document.anchorCursor)
        document.anchorCursor->next = target;
    else
        document.anchorHead = target;
    document.anchorCursor = target;
    return 1;
}

// Documented in tag_attributes.h
bool IsIdTarget(const HtmlAnchor& anchor) {
    return anchor.element == nullptr || anchor.element->anchor.Get() != &anchor;
}

// Documented in tag_attributes.h
bool IsFragmentTargetOnly(const HtmlAnchor& anchor) {
    return anchor.href.IsNull() && !(anchor.name.view().starts_with('#'));
}

int ParseAnchorAttributes(std::string_view body, DocumentContent& document) {
    HtmlElement* element = document.elementCursor;
    if (!element || body.size() <= 1) return 0;
    // Line ends are left out, so attributes split only by a line break run together.
    // A big page has 100,000 anchors: the work strings keep their capacity
    // from one anchor to the next instead of being allocated each time.
    static thread_local std::string copy, name, href;
    copy.assign(body.substr(1));
    if (tokenizer::FindEitherByte(tokenizer::DefaultScanPath(), '\r', '\n', copy.data(),
                                  copy.data() + copy.size()))
        copy.erase(std::remove_if(copy.begin(), copy.end(), [](char c) { return c == '\r' || c == '\n'; }),
                   copy.end());
    if (copy.empty()) return 0;

    GetAttributeValue(copy, "name", name, document);
    GetAttributeValue(copy, "href", href, document);
    std::size_t hash = href.find('#');
    if (hash != std::string::npos) {
        name.assign(href, hash);
        href.resize(hash);
    }
    if (href.empty() && name.empty()) return 0;

    HtmlAnchor* anchor = document.arena.New<HtmlAnchor>();
    const char* hrefCopy = href.empty() ? nullptr : document.arena.Intern(href.data(), href.size());
    const char* nameCopy = name.empty() ? nullptr : document.arena.Intern(name.data(), name.size());
    if (!anchor || (!href.empty() && !hrefCopy) || (!name.empty() && !nameCopy)) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    anchor->href = HtmlText(hrefCopy);
    anchor->name = HtmlText(nameCopy);
    anchor->hrefFragment = hash != std::string::npos && !href.empty() ? 1 : 0;
    anchor->element = element;
    if (document.anchorCursor)
        document.anchorCursor->next = anchor;
    else
        document.anchorHead = anchor;
    document.anchorCursor = anchor;
    element->anchor = anchor;
    return 1;
}

namespace {

// A width or height attribute in pixels: digits (a "px" after them allowed),
// at most kSvgMaxSide; 0 for a percentage, anything else or nothing.
std::uint32_t PixelsOfAttribute(std::string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    std::uint64_t n = 0;
    const std::size_t first = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        n = std::min<std::uint64_t>(n * 10 + std::uint64_t(value[i] - '0'), kSvgMaxSide);
        ++i;
    }
    if (i == first) return 0;
    if (i < value.size() && value[i] == '.') {  // "48.5": the whole pixels
        ++i;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    }
    std::string_view rest = value.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    if (!rest.empty() && rest != "px") return 0;
    return std::uint32_t(n);
}

}  // namespace

int ParsePictureAttributes(std::string_view body, DocumentContent& document) {
    HtmlElement* element = document.elementCursor;
    std::string copy = AttributeCopy(body, 3);
    if (!element || copy.empty()) return 0;

    std::string src, alt, align;
    GetAttributeValue(copy, "src", src, document);
    if (src.empty()) return 0;
    GetAttributeValue(copy, "alt", alt, document);
    if (alt.empty()) alt = " ";
    GetAttributeValue(copy, "align", align, document);
    std::string width, height;
    GetAttributeValue(copy, "width", width, document);
    GetAttributeValue(copy, "height", height, document);

    HtmlImage* image = new (std::nothrow) HtmlImage();
    if (!image) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    image->src = std::move(src);
    image->alt = std::move(alt);
    image->align = AlignFromValue(align);
    image->askedWidth = PixelsOfAttribute(width);
    image->askedHeight = PixelsOfAttribute(height);
    // Only these three spellings count, anywhere in the tag (also in a value).
    image->isMap = (Contains(copy, "ismap") || Contains(copy, "ISMAP") || Contains(copy, "Ismap")) ? 1 : 0;
    if (document.imageCursor)
        document.imageCursor->next = image;
    else
        document.imageHead = image;
    document.imageCursor = image;
    element->image = image;
    return 1;
}

ImageAlign AlignFromValue(std::string_view align) {
    if (align.empty()) return IMG_ALIGN_NONE;
    if (StartsWithNoCase(align, "top")) return IMG_ALIGN_TOP;
    if (StartsWithNoCase(align, "middle")) return IMG_ALIGN_MIDDLE;
    return IMG_ALIGN_NONE;
}

int ParseFontSize(std::string_view body, DocumentContent& document) {
    HtmlElement* element = document.elementCursor;
    std::string copy = AttributeCopy(body, 4);
    if (!element || copy.empty()) return 0;
    std::string size;
    GetAttributeValue(copy, "size", size, document);
    if (size.empty()) return 0;
    const char* text = document.arena.Intern(size.data(), size.size());
    if (!text) {
        ReportParseError(document, kMallocFailed);
        return 0;
    }
    element->text.Set(text);
    return 1;
}
