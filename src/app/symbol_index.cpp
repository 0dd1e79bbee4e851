// Documented in symbol_index.h
#include "app/symbol_index.h"

#include <libxml/xmlreader.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "doc/entities.h"
#include "doc/tag_attributes.h"
#include "platform/ascii_case.h"

namespace {

// Turns a manual's own index, or failing that one page's HTML, into DocSymbol entries that tie a
// name to a page and a fragment. Four readers take bytes already in memory and append what they
// find without clearing the caller's list, so entries read before a fault stay there. Each passes
// its names through CleanName and drops an entry whose name comes out empty; the three index
// readers cut links with SplitLink. The two XML readers pull their input through ReadXmlBytes from
// a view that shrinks as it is read. The key functions at the end fold a name for look-up and keep
// no state.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Runs of blanks made one space, ends trimmed, a trailing "()" dropped, cut
// to kTargetNameMax bytes (never inside a UTF-8 sequence).
// No-break spaces count as blanks, and the marks manuals put beside a
// heading ("¶" after it, "◆" before it) are dropped.
std::string CleanName(std::string_view text) {
    // Marks and blanks go into out as single spaces first, and the "()" is looked for only after
    // the trailing space is gone: "open()¶" becomes "open() ", then "open()", then "open". The
    // second trim serves "open ()", which leaves "open " once the brackets are cut.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const std::string_view at = text.substr(i);
        std::size_t mark = 0;
        // The marks are matched as whole UTF-8 sequences, since their first bytes also begin other
        // characters that must be kept.
        if (at.substr(0, 2) == "\xC2\xA0" || at.substr(0, 2) == "\xC2\xB6") mark = 2;
        if (at.substr(0, 3) == "\xE2\x97\x86") mark = 3;
        // The cast matters where char is signed: without it each byte of a UTF-8 sequence would be
        // negative, so below 0x20, and would be turned into a space.
        if (mark || IsBlank(c) || static_cast<unsigned char>(c) < 0x20) {
            // Steps over the rest of the mark; the loop's own ++i takes the last byte.
            i += mark ? mark - 1 : 0;
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
            continue;
        }
        out.push_back(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "()") == 0) out.resize(out.size() - 2);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (out.size() > kTargetNameMax) {
        // out[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx) the
        // cut would split a character, so it moves back to that character's lead byte, which is
        // dropped too.
        std::size_t cut = kTargetNameMax;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// Cuts at the first "#". A link without one is all page and leaves symbol.fragment as it was; a
// link such as "#top" gives an empty page.
void SplitLink(std::string_view link, DocSymbol& symbol) {
    const std::size_t hash = link.find('#');
    symbol.page = std::string(link.substr(0, hash));
    if (hash != std::string_view::npos) symbol.fragment = std::string(link.substr(hash + 1));
}

// One inventory line: "name domain:role priority uri display-name". The
// name may hold blanks (labels do), so the role is the first later field
// holding ":" that is followed by a whole number.
void ParseInventoryLine(std::string_view line, std::vector<DocSymbol>& symbols) {
    // The fields are views into line, not copies, so the pointer differences below give their
    // offsets in line and the name can be taken with its inner blanks intact.
    std::vector<std::string_view> fields;
    std::size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ') ++p;
        const std::size_t start = p;
        while (p < line.size() && line[p] != ' ') ++p;
        if (p > start) fields.push_back(line.substr(start, p - start));
    }
    // Starts at 1 because the name takes at least one field, and stops while a priority and a uri
    // still follow the role. A name with a colon, as in "std::map cpp:class 1 ...", is not cut
    // short: fields[1] is tried first, and a number follows it.
    for (std::size_t i = 1; i + 2 < fields.size(); ++i) {
        const std::string_view role = fields[i], priority = fields[i + 1];
        if (role.find(':') == std::string_view::npos || priority.empty()) continue;
        const bool negative = priority[0] == '-';
        // A lone "-" has no digits and is refused here, as all_of would accept the empty range
        // after it.
        if (priority.size() == (negative ? 1u : 0u) ||
            !std::all_of(priority.begin() + (negative ? 1 : 0), priority.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (negative) return;  // kept out of search by its manual
        const std::size_t nameEnd =
            static_cast<std::size_t>(fields[i - 1].data() + fields[i - 1].size() - line.data());
        const std::string_view name = line.substr(0, nameEnd);
        std::string uri(fields[i + 2]);
        // With the name "os.path.join", the uri "library/os.path.html#$" becomes
        // "library/os.path.html#os.path.join". The name goes in as the line has it, before
        // CleanName, because the target in the page has that spelling. This must come before
        // SplitLink, as the "$" usually stands in the fragment.
        if (!uri.empty() && uri.back() == '$') uri.replace(uri.size() - 1, 1, name);
        DocSymbol symbol;
        symbol.name = CleanName(name);
        // A label's display name is what its manual shows ("Tutorial"); its
        // own name is a made-up key, so the display name is the one looked up.
        const std::size_t displayStart =
            static_cast<std::size_t>(fields[i + 2].data() + fields[i + 2].size() - line.data());
        const std::string display = CleanName(line.substr(std::min(line.size(), displayStart)));
        if (role == "std:label" || role == "std:doc") {
            if (display.empty() || display == "-") return;
            symbol.name = display;
        }
        symbol.kind = std::string(role);
        SplitLink(uri, symbol);
        if (!symbol.name.empty()) symbols.push_back(std::move(symbol));
        return;
    }
}

// Read callback for libxml2: copies the next bytes and moves the view at context past them. Once
// the view is empty it returns 0, which libxml2 takes as the end of input. The view must outlive
// the reader.
int ReadXmlBytes(void* context, char* buffer, int length) {
    auto* rest = static_cast<std::string_view*>(context);
    const std::size_t n = std::min<std::size_t>(rest->size(), length < 0 ? 0 : std::size_t(length));
    std::memcpy(buffer, rest->data(), n);
    rest->remove_prefix(n);
    return int(n);
}

// libxml2 hands over a copy of the value that the caller must release with xmlFree. A missing
// attribute and an empty one both give an empty string.
std::string Attribute(xmlTextReaderPtr reader, const char* name) {
    xmlChar* value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar*>(name));
    if (!value) return {};
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

}  // namespace

// Documented in symbol_index.h
bool ParseObjectsInventory(std::string_view bytes, std::vector<DocSymbol>& symbols) {
    // Four header lines: "# Sphinx inventory version 2", "# Project: ...",
    // "# Version: ...", "# The remainder of this file is compressed using zlib."
    if (bytes.substr(0, 28) != "# Sphinx inventory version 2") return false;
    std::size_t p = 0;
    for (int line = 0; line < 4; ++line) {
        // After the fourth pass p stands on the first byte of the zlib stream. The header lines
        // are found by their line ends alone, as the project and version lines vary in length.
        p = bytes.find('\n', p);
        if (p == std::string_view::npos) return false;
        ++p;
    }
    // Zeroed so that zlib uses its default allocators and sees no input yet; inflateInit reads
    // these fields.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + p));
    // avail_in is a 32-bit count on common platforms, so the size is capped rather than left to
    // wrap. All the input is given at once and never refilled.
    stream.avail_in = static_cast<uInt>(std::min<std::size_t>(bytes.size() - p, 0xFFFFFFFFu));
    std::string text;
    char chunk[64 * 1024];
    int status = Z_OK;
    while (status == Z_OK && text.size() < kInventoryTextLimit) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        // Stays Z_OK while there is more to come. A stream cut short uses up its input and then
        // gives Z_BUF_ERROR, and damaged data gives an error as well; both end the loop with the
        // text made so far.
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t made = sizeof chunk - stream.avail_out;
        text.append(chunk, std::min(made, kInventoryTextLimit - text.size()));
        if (status == Z_BUF_ERROR && stream.avail_in == 0) break;
    }
    inflateEnd(&stream);
    const bool whole = status == Z_STREAM_END;
    // A damaged stream keeps its whole lines up to the fault.
    std::string_view rest(text);
    // Text that stops early may end inside a line, and half a line could pass for a shorter entry.
    // "a\nb" keeps "a\n"; text without a line end keeps nothing.
    if (!whole) rest = rest.substr(0, rest.rfind('\n') == std::string_view::npos ? 0 : rest.rfind('\n') + 1);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line[0] != '#') ParseInventoryLine(line, symbols);
    }
    // A damaged stream still counts as read when it gave some text; it fails only when nothing at
    // all came out.
    return whole || !text.empty();
}

// Documented in symbol_index.h
bool ParseDevhelpBook(std::string_view bytes, DevhelpBook& book) {
    if (bytes.size() > 0x7FFFFFFF) return false;
    std::string_view rest = bytes;
    // No DTD, no network, no entity expanded, no error printed.
    xmlTextReaderPtr reader = xmlReaderForIO(ReadXmlBytes, nullptr, &rest, nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) return false;
    xmlTextReaderSetErrorHandler(reader, nullptr, nullptr);
    bool sawBook = false;
    // The reader gives 1 for a node, 0 at the end and -1 on a fault, so malformed XML ends the
    // loop just as the end does and the symbols found so far stay.
    while (xmlTextReaderRead(reader) == 1) {
        if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT) continue;
        const xmlChar* raw = xmlTextReaderConstLocalName(reader);
        const std::string_view name = raw ? reinterpret_cast<const char*>(raw) : "";
        // Only the first book element sets the title, link and base; keywords ahead of it are
        // ignored.
        if (name == "book" && !sawBook) {
            sawBook = true;
            book.title = CleanName(Attribute(reader, "title"));
            book.link = Attribute(reader, "link");
            book.base = Attribute(reader, "base");
        } else if (name == "keyword" && sawBook) {
            DocSymbol symbol;
            symbol.name = CleanName(Attribute(reader, "name"));
            symbol.kind = Attribute(reader, "type");
            SplitLink(Attribute(reader, "link"), symbol);
            // A keyword whose link is empty or only "#x" names no page to open and is dropped.
            if (!symbol.name.empty() && !symbol.page.empty()) book.symbols.push_back(std::move(symbol));
        }
    }
    xmlFreeTextReader(reader);
    return sawBook;
}

// Documented in symbol_index.h
bool ParseDoxygenTags(std::string_view bytes, std::vector<DocSymbol>& symbols) {
    if (bytes.size() > 0x7FFFFFFF) return false;
    std::string_view rest = bytes;
    xmlTextReaderPtr reader = xmlReaderForIO(ReadXmlBytes, nullptr, &rest, nullptr, nullptr,
                                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!reader) return false;
    xmlTextReaderSetErrorHandler(reader, nullptr, nullptr);
    // The fields of the compound or member being read; a member is complete
    // at its end tag, a compound's own entry once its filename is known.
    struct Entry {
        std::string kind, name, file, anchorFile, anchor;
    };
    // Text goes to the innermost entry, so a member's name does not run into its compound's. A
    // compound ends after the members inside it, so its symbol follows theirs in the list.
    std::vector<Entry> open;  // compound, then member inside it
    std::string field;        // the element whose text is being read
    bool sawTagFile = false;
    while (xmlTextReaderRead(reader) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        const xmlChar* raw = xmlTextReaderConstLocalName(reader);
        const std::string_view name = raw ? reinterpret_cast<const char*>(raw) : "";
        if (type == XML_READER_TYPE_ELEMENT) {
            if (name == "tagfile") sawTagFile = true;
            if (!sawTagFile) continue;
            if (name == "compound" || name == "member") {
                Entry entry;
                entry.kind = Attribute(reader, "kind");
                if (open.size() < 8) open.push_back(std::move(entry));
                // libxml2 reports no end element for one written as "<member/>", so its entry is
                // taken off here; left open, it would collect the text meant for the compound
                // around it.
                if (xmlTextReaderIsEmptyElement(reader) && !open.empty()) open.pop_back();
                field.clear();
            } else {
                field = std::string(name);
            }
        } else if ((type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) && !open.empty()) {
            const xmlChar* value = xmlTextReaderConstValue(reader);
            // Copied and then appended, not assigned, because one element's text can arrive as
            // several nodes.
            const std::string text = value ? reinterpret_cast<const char*>(value) : "";
            Entry& entry = open.back();
            if (field == "name")
                entry.name += text;
            else if (field == "filename")
                entry.file += text;
            else if (field == "anchorfile")
                entry.anchorFile += text;
            else if (field == "anchor")
                entry.anchor += text;
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            // Without this, the line break and indent after "</name>" could be added to the name.
            field.clear();
            if ((name != "compound" && name != "member") || open.empty()) continue;
            Entry entry = std::move(open.back());
            open.pop_back();
            DocSymbol symbol;
            symbol.name = CleanName(entry.name);
            symbol.kind = entry.kind;
            std::string page = name == "member" ? entry.anchorFile : entry.file;
            // Older tag files name pages without their extension.
            if (!page.empty() && page.find('.') == std::string::npos) page += ".html";
            SplitLink(page, symbol);
            // The anchor is an element of its own in a tag file, so it replaces whatever fragment
            // the page's link held.
            if (name == "member" && !entry.anchor.empty()) symbol.fragment = entry.anchor;
            if (!symbol.name.empty() && !symbol.page.empty()) symbols.push_back(std::move(symbol));
        }
    }
    xmlFreeTextReader(reader);
    return sawTagFile;
}

// Documented in symbol_index.h
void ScanPageTargets(std::string_view html, std::string_view page, std::vector<DocSymbol>& symbols) {
    std::string target;  // the last id or name seen since the last heading
    std::string id;
    bool titled = false;
    std::size_t p = 0;
    while (p < html.size()) {
        const std::size_t open = html.find('<', p);
        if (open == std::string_view::npos) break;
        const std::size_t close = html.find('>', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view body = html.substr(open + 1, close - open - 1);
        p = close + 1;
        if (body.empty() || body[0] == '/' || body[0] == '!') continue;
        // Any element's id counts, not just an anchor's, and a later one replaces an earlier one:
        // the nearest before a heading wins.
        if (FindIdAttribute(body, id) && !id.empty()) target = id;
        const char c0 = LowerAscii(body[0]);
        // The length and blank tests keep out longer tag names that merely begin like a heading,
        // and the digit test keeps out "hr" and "head".
        const bool heading = c0 == 'h' && body.size() >= 2 && body[1] >= '1' && body[1] <= '4' &&
                             (body.size() == 2 || IsBlank(body[2]));
        const bool title = !titled && body.size() >= 5 && EqualsNoCase(body.substr(0, 5), "title") &&
                           (body.size() == 5 || IsBlank(body[5]));
        if (!heading && !title) {
            if (c0 == 'a' && body.size() > 2 && IsBlank(body[1])) {
                // <a name="x">: the older form of a target.
                std::string lower(body);
                // Lower-casing keeps the length, so an offset found in lower also holds in body.
                // The value is taken from body because fragments are case-sensitive.
                for (char& c : lower) c = LowerAscii(c);
                const std::size_t at = lower.find("name=");
                // The blank before it keeps "data-name=" from matching.
                if (at != std::string::npos && at > 0 && IsBlank(lower[at - 1])) {
                    std::size_t v = at + 5;
                    // A space in quote means the value is unquoted and ends at any blank;
                    // otherwise v moves past the opening quote and the value runs to its match.
                    const char quote =
                        v < body.size() && (body[v] == '"' || body[v] == '\'') ? body[v++] : ' ';
                    std::size_t e = v;
                    while (e < body.size() && body[e] != quote && (quote != ' ' || !IsBlank(body[e]))) ++e;
                    if (e > v) target = std::string(body.substr(v, e - v));
                }
            }
            continue;
        }
        // The text up to the element's end tag, tags left out.
        std::string lowerEnd = heading ? std::string("</h") + body[1] : std::string("</title");
        std::size_t end = p;
        std::string text;
        while (end < html.size()) {
            const std::size_t lt = html.find('<', end);
            text.append(html.substr(end, (lt == std::string_view::npos ? html.size() : lt) - end));
            if (lt == std::string_view::npos) {
                end = html.size();
                break;
            }
            const std::size_t gt = html.find('>', lt);
            if (gt == std::string_view::npos) {
                end = html.size();
                break;
            }
            const std::string_view tag = html.substr(lt, gt - lt);
            if (tag.size() >= lowerEnd.size() && EqualsNoCase(tag.substr(0, lowerEnd.size()), lowerEnd)) {
                end = gt + 1;
                break;
            }
            // Catches a target set inside the heading, as in "<h2><a id="x"></a>Text</h2>".
            // substr(1) drops the "<" so that the tag has the same form as body.
            if (FindIdAttribute(tag.substr(1), id) && !id.empty() && heading) target = id;
            end = gt + 1;
            // Keeps a heading with no end tag from swallowing the rest of the page: past 800 bytes
            // of text it stops, and the outer scan goes on from there. The room beyond
            // kTargetNameMax is for blanks and character references, which shrink later.
            if (text.size() > 4 * kTargetNameMax) break;
        }
        p = end;
        if (text.size() > 4 * kTargetNameMax) text.resize(4 * kTargetNameMax);
        // Decoded only now that the tags are out, so that "vector&lt;T&gt;" gives "vector<T>" and
        // the "<T>" is not taken for a tag.
        DecodeEntities(text);
        DocSymbol symbol;
        symbol.name = CleanName(text);
        symbol.kind = heading ? "heading" : "page";
        symbol.page = std::string(page);
        if (heading) {
            std::string own;
            // Read again because an id inside the heading may have replaced target; the heading's
            // own id comes first.
            if (FindIdAttribute(body, own) && !own.empty()) target = own;
            symbol.fragment = target;
            // Used up, so a later heading without a target of its own opens at the page's top, not
            // at this heading.
            target.clear();
        } else {
            titled = true;
        }
        if (!symbol.name.empty()) symbols.push_back(std::move(symbol));
    }
}

// Documented in symbol_index.h
std::string SymbolKey(std::string_view name) {
    std::string key(name);
    // Changes ASCII letters only and keeps the length; other UTF-8 bytes pass through, so accented
    // capitals stay distinct from their small letters.
    for (char& c : key) c = LowerAscii(c);
    return key;
}

// Documented in symbol_index.h
std::string SymbolTailKey(std::string_view name) {
    // Holds the start of the last part and moves on at each separator: "os.path.join" gives 3,
    // then 8, so "join"; "std::map" gives 5, past both colons. A single ":" does not separate, nor
    // does a "." or blank at the very end.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
        if ((name[i] == '.' || name[i] == ' ' ||
             (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')) &&
            i + 1 < name.size())
            cut = i + 1 + (name[i] == ':' ? 1 : 0);
    return SymbolKey(name.substr(std::min(cut, name.size())));
}
