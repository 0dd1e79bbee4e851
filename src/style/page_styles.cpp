// Documented in page_styles.h
#include "style/page_styles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <unordered_map>

#include "doc/entities.h"
#include "doc/html_element.h"
#include "style/tag_body_scan.h"

namespace {

using namespace tag_body_scan;

// The body of element ordinal from the parser's side list, or the element's
// own text for a tag the table does not know.
class TagBodies {
public:
    explicit TagBodies(const DocumentContent& document) : m_bodies(document.tagBodies) {}
    // Called with ascending ordinals.
    std::string_view BodyOf(std::uint32_t ordinal, const HtmlElement* e) {
        const char* body = BodyTextOf(ordinal, e);
        return body ? std::string_view(body) : std::string_view();
    }
    // The same as a NUL-ended text (null for none), not yet measured.
    const char* BodyTextOf(std::uint32_t ordinal, const HtmlElement* e) {
        while (m_next < m_bodies.size() && m_bodies[m_next].element < ordinal) ++m_next;
        if (m_next < m_bodies.size() && m_bodies[m_next].element == ordinal) return m_bodies[m_next].body;
        if (e->kind == ELEM_UNKNOWN && e->text) return e->text.c_str();
        return nullptr;
    }

private:
    const std::vector<DocumentContent::TagBody>& m_bodies;
    std::size_t m_next = 0;
};

// Whether an unknown element's text is a comment or declaration rather than a tag.
bool IsMarkupDeclaration(const HtmlElement* e) {
    if (e->kind != ELEM_UNKNOWN) return false;
    const std::string_view t = e->text ? e->text.view() : std::string_view();
    if (t.empty()) return true;
    const char c = e->isStart ? t[0] : (t[0] == '/' && t.size() > 1 ? t[1] : t[0]);
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
}

enum TagFlag : std::uint8_t { kVoid = 1, kClosesParagraph = 2, kHeading = 4 };

// What the tree builder needs to know of a tag name.
std::uint8_t TagFlags(std::string_view name) {
    static const std::unordered_map<std::string_view, std::uint8_t> kFlags = [] {
        std::unordered_map<std::string_view, std::uint8_t> flags;
        for (const char* v : {"area",  "base",    "br",       "col",     "embed", "hr",     "img",
                              "input", "isindex", "link",     "meta",    "param", "source", "track",
                              "wbr",   "keygen",  "basefont", "bgsound", "frame", "image"})
            flags[v] |= kVoid;
        // Start tags that end an open paragraph.
        for (const char* n :
             {"address", "article",  "aside",      "blockquote", "center", "details", "dialog", "dir",  "div",
              "dl",      "fieldset", "figcaption", "figure",     "footer", "form",    "h1",     "h2",   "h3",
              "h4",      "h5",       "h6",         "header",     "hgroup", "hr",      "main",   "menu", "nav",
              "ol",      "p",        "pre",        "section",    "table",  "ul",      "li",     "dd",   "dt",
              "xmp",     "listing",  "plaintext",  "summary",    "search"})
            flags[n] |= kClosesParagraph;
        for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"}) flags[h] |= kHeading;
        return flags;
    }();
    const auto it = kFlags.find(name);
    return it == kFlags.end() ? 0 : it->second;
}

struct Node {
    std::int32_t parent = -1;
    std::int32_t previous = -1;  // previous sibling element
    std::uint32_t ordinal = 0;
    std::uint32_t tag = 0;
    std::uint32_t id = 0;
    std::uint32_t classBegin = 0;
    std::uint32_t attributeBegin = 0;
    std::uint16_t classCount = 0;
    std::uint16_t attributeCount = 0;
    bool lastChild = true;
    bool link = false;
    bool empty = true;                 // no element and no text inside
    std::uint16_t name = 0;            // the tag name (TagNames id), for the of-type kinds
    std::int32_t styleAttribute = -1;  // index in the set's styleAttributes
};

// Where each node stands among its siblings (1 for the first), made only
// when a selector asks.
struct SiblingPlaces {
    std::vector<std::uint32_t> child, childFromEnd, type, typeFromEnd;
    std::vector<std::int32_t> next;  // the next sibling, -1 for none
};

struct NodeAttribute {
    std::uint32_t name;
    std::string_view value;  // in the tag body, or in ElementTree::decodedValues
};

// An attribute name that an attribute selector of the sheets asks for.
struct AttributeName {
    std::string_view name;  // lower case
    std::uint32_t atom;
};

// The element tree of the flat list, with what the selectors ask of each
// element (names as atoms of the sheet set: a name no selector uses is left
// out).
struct ElementTree {
    std::vector<Node> nodes;
    std::vector<std::uint32_t> classes;
    std::vector<NodeAttribute> attributes;
    // The values that held character references, decoded (stable places).
    std::deque<std::string> decodedValues;
    // Per ordinal: the node whose style it takes, plus one (0: none).
    std::vector<std::uint32_t> nodeOf;
    // Per ordinal: the ordinal of the parent element's start tag (-1: none).
    std::vector<std::int32_t> parentOf;
    SiblingPlaces places;
    // By atom: whether a node carries it as its tag, id or a class.
    std::vector<bool> present;
};

// The tag names of one page as small numbers, with what the tree builder
// and the selectors need of each: its flags and its atom in the sheet set.
class TagNames {
public:
    enum Known : std::uint16_t {
        kP,
        kLi,
        kUl,
        kOl,
        kMenu,
        kDir,
        kTable,
        kTd,
        kTh,
        kBody,
        kDd,
        kDt,
        kDl,
        kTr,
        kThead,
        kTbody,
        kTfoot,
        kOption,
        kOptgroup,
        kSelect,
        kHead,
        kA,
        kButton,
        kCaption,
        kHtml,
        kArea,
        kLink,
        kKnownCount
    };
    static constexpr std::uint16_t kOther = 0xFFFF;  // past the most names kept

    explicit TagNames(const StyleSheetSet& set) : m_set(set) {
        for (const char* n :
             {"p",        "li",     "ul",   "ol", "menu",   "dir",     "table", "td",    "th",
              "body",     "dd",     "dt",   "dl", "tr",     "thead",   "tbody", "tfoot", "option",
              "optgroup", "select", "head", "a",  "button", "caption", "html",  "area",  "link"})
            Intern(n);
    }
    // The id of the name of kind (ElementTagName), looked up once per kind.
    std::uint16_t OfKind(int kind, std::string_view name) {
        if (kind < 0 || kind >= kKinds) return Intern(name);
        std::uint16_t& id = m_ofKind[static_cast<std::size_t>(kind)];
        if (id == kOther) id = Intern(name);
        return id;
    }
    std::uint16_t Intern(std::string_view name) {
        const auto it = m_ids.find(name);
        if (it != m_ids.end()) return it->second;
        if (m_flags.size() >= 60000) return kOther;
        const std::uint16_t id = static_cast<std::uint16_t>(m_flags.size());
        m_ids.emplace(std::string(name), id);
        m_flags.push_back(TagFlags(name));
        m_atoms.push_back(m_set.atoms.Find(name));
        return id;
    }
    std::uint8_t Flags(std::uint16_t id) const { return id < m_flags.size() ? m_flags[id] : 0; }
    std::uint32_t Atom(std::uint16_t id) const { return id < m_atoms.size() ? m_atoms[id] : 0; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    static constexpr int kKinds = 128;
    const StyleSheetSet& m_set;
    std::array<std::uint16_t, kKinds> m_ofKind = MakeUnset();
    static std::array<std::uint16_t, kKinds> MakeUnset() {
        std::array<std::uint16_t, kKinds> a;
        a.fill(kOther);
        return a;
    }
    std::unordered_map<std::string, std::uint16_t, Hash, std::equal_to<>> m_ids;
    std::vector<std::uint8_t> m_flags;
    std::vector<std::uint32_t> m_atoms;
};

struct OpenElement {
    std::int32_t node;
    std::uint32_t ordinal;
    std::uint16_t name;  // TagNames id
    std::int16_t kind;
    std::int32_t lastChild;  // the node of its last child so far, -1 for none
};

constexpr std::size_t kMaxOpen = 256;

// Pops the stack up to and including the topmost entry named one of names,
// when one is found above any of stops. Returns whether it popped.
bool CloseOpen(std::vector<OpenElement>& stack, std::initializer_list<std::uint16_t> names,
               std::initializer_list<std::uint16_t> stops) {
    for (std::size_t i = stack.size(); i-- > 0;) {
        const std::uint16_t n = stack[i].name;
        for (std::uint16_t want : names) {
            if (n == want) {
                stack.resize(i);
                return true;
            }
        }
        for (std::uint16_t stop : stops)
            if (n == stop) return false;
    }
    return false;
}

// What a tag body gave the tree: its name and the atoms of its id and
// classes, when it holds no attribute that attribute selectors ask for.
struct ReadBody {
    static constexpr std::size_t kClasses = 4;
    const char* body = nullptr;
    int kind = 0;
    std::uint16_t tag = 0;
    bool hasHref = false;
    std::uint8_t classCount = 0;
    std::uint32_t id = 0;
    std::uint32_t classes[kClasses] = {};
};
constexpr unsigned kBodyCacheBits = 10;

void PlaceSiblings(ElementTree& tree) {
    SiblingPlaces& places = tree.places;
    const std::vector<Node>& nodes = tree.nodes;
    const std::size_t count = nodes.size();
    places.child.assign(count, 1);
    places.childFromEnd.assign(count, 1);
    places.type.assign(count, 1);
    places.typeFromEnd.assign(count, 1);
    places.next.assign(count, -1);
    // The previous sibling of the same name: looked for along the siblings
    // (names repeat close by), or, when a page makes that walk long, by a
    // table of the last one seen per parent and name.
    constexpr std::uint64_t kWalkSteps = std::uint64_t(1) << 24;
    std::vector<std::int32_t> previousSame(count, -1);
    std::uint64_t steps = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const Node& node = nodes[n];
        if (node.previous < 0) continue;
        const std::size_t previous = static_cast<std::size_t>(node.previous);
        places.child[n] = places.child[previous] + 1;
        places.next[previous] = static_cast<std::int32_t>(n);
        for (std::int32_t b = node.previous; b >= 0 && steps <= kWalkSteps;
             b = nodes[static_cast<std::size_t>(b)].previous) {
            ++steps;
            if (nodes[static_cast<std::size_t>(b)].name == node.name) {
                previousSame[n] = b;
                break;
            }
        }
    }
    if (steps > kWalkSteps) {
        std::unordered_map<std::uint64_t, std::int32_t> last;
        for (std::size_t n = 0; n < count; ++n) {
            const Node& node = nodes[n];
            const std::uint64_t key =
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(node.parent + 1)) << 16 | node.name;
            auto [it, fresh] = last.emplace(key, static_cast<std::int32_t>(n));
            previousSame[n] = fresh ? -1 : it->second;
            it->second = static_cast<std::int32_t>(n);
        }
    }
    for (std::size_t n = 0; n < count; ++n)
        if (previousSame[n] >= 0) places.type[n] = places.type[static_cast<std::size_t>(previousSame[n])] + 1;
    // From the end: each node's count is final before the ones before it are made.
    for (std::size_t n = count; n-- > 0;) {
        const std::int32_t next = places.next[n];
        if (next >= 0) places.childFromEnd[n] = places.childFromEnd[static_cast<std::size_t>(next)] + 1;
        if (previousSame[n] >= 0)
            places.typeFromEnd[static_cast<std::size_t>(previousSame[n])] = places.typeFromEnd[n] + 1;
    }
}

// How many attribute names attribute selectors may name for them to be
// looked for one by one in each tag.
constexpr std::size_t kAttributeScan = 16;

ElementTree BuildTree(const DocumentContent& document, const StyleSheetSet& set) {
    using T = TagNames;
    ElementTree tree;
    TagNames names(set);
    std::vector<OpenElement> stack;
    std::int32_t lastRoot = -1;  // the last element without a parent
    auto nodeRef = [](std::int32_t node) { return static_cast<std::uint32_t>(node + 1); };
    TagBodies bodies(document);
    std::string name;
    std::size_t styleAttribute = 0;
    std::vector<AttributeName> selectorAttributes;
    for (const SimpleSelector& simple : set.simples) {
        if (simple.kind < SimpleKind::AttrExists || simple.kind > SimpleKind::AttrSubstring) continue;
        bool known = false;
        for (const AttributeName& a : selectorAttributes) known = known || a.atom == simple.name;
        if (!known) selectorAttributes.push_back({set.atoms.Name(simple.name), simple.name});
        if (selectorAttributes.size() > kAttributeScan) break;
    }
    // Past a few names, they are found by a table instead of one by one.
    std::unordered_map<std::string_view, std::uint32_t> attributeAtoms;
    if (selectorAttributes.size() > kAttributeScan) {
        for (const SimpleSelector& simple : set.simples)
            if (simple.kind >= SimpleKind::AttrExists && simple.kind <= SimpleKind::AttrSubstring)
                attributeAtoms.emplace(set.atoms.Name(simple.name), simple.name);
    }
    std::string lowered;
    tree.present.assign(set.atoms.Count(), false);
    std::vector<ReadBody> bodyCache(std::size_t(1) << kBodyCacheBits);
    std::vector<std::pair<const char*, std::uint16_t>> endWords(std::size_t(1) << kBodyCacheBits,
                                                                {nullptr, T::kOther});
    // The vectors are made at their full size at once: growing them would
    // copy them and touch twice the memory.
    std::size_t count = 0;
    for (const HtmlElement* e = document.elementHead; e; e = e->next) ++count;
    tree.nodeOf.reserve(count);
    tree.parentOf.reserve(count);
    tree.nodes.reserve(std::min(count, document.tagBodies.size() + count / 2));

    std::uint32_t ordinal = 0;
    for (const HtmlElement* e = document.elementHead; e; e = e->next, ++ordinal) {
        const std::int32_t top = stack.empty() ? -1 : stack.back().node;
        tree.parentOf.push_back(top >= 0 ? static_cast<std::int32_t>(stack.back().ordinal) : -1);
        if (e->kind == ELEM_TEXT || IsMarkupDeclaration(e)) {
            if (e->kind == ELEM_TEXT && top >= 0) tree.nodes[static_cast<std::size_t>(top)].empty = false;
            tree.nodeOf.push_back(nodeRef(top));
            continue;
        }
        if (!e->isStart) {
            // The end tag closes the nearest open element of its kind (its
            // name, for a tag the table does not know); a stray one closes nothing.
            std::uint16_t endName = T::kOther;
            // A kind that stands for many names (a phrase, a block) ends the
            // open element of the same name, told by the word the parser
            // keeps: </span> does not end an open abbr.
            const char* word = nullptr;
            if (e->kind == ELEM_PHRASE || e->kind == ELEM_BLOCK) {
                word = bodies.BodyTextOf(ordinal, e);
                if (word && word[0] != '/') word = nullptr;
            }
            if (e->kind == ELEM_UNKNOWN || word) {
                // The kept words are shared: each is read once.
                const char* const key = word ? word : e->text.c_str();
                std::pair<const char*, std::uint16_t>& slot =
                    endWords[(reinterpret_cast<std::uintptr_t>(key) >> 1) * 0x9E3779B97F4A7C15ull >>
                             (64 - kBodyCacheBits)];
                if (key && slot.first == key) {
                    endName = slot.second;
                } else {
                    std::string_view text = word ? std::string_view(word) : e->text.view();
                    if (!text.empty() && text[0] == '/') text.remove_prefix(1);
                    std::size_t k = 0;
                    while (k < text.size() && !IsAsciiBlank(text[k]) && text[k] != '/') ++k;
                    name.assign(text.substr(0, k));
                    for (char& c : name) c = Lower(c);
                    endName = names.Intern(name);
                    if (key) slot = {key, endName};
                }
            }
            std::int32_t closed = -1;
            for (std::size_t i = stack.size(); i-- > 0;) {
                const bool same = e->kind == ELEM_UNKNOWN || word
                                      ? stack[i].kind == e->kind && stack[i].name == endName
                                      : stack[i].kind == e->kind;
                if (same) {
                    closed = stack[i].node;
                    stack.resize(i);
                    break;
                }
            }
            tree.nodeOf.push_back(nodeRef(closed >= 0 ? closed : top));
            if (closed >= 0) {
                const std::int32_t up = tree.nodes[static_cast<std::size_t>(closed)].parent;
                tree.parentOf.back() =
                    up >= 0 ? static_cast<std::int32_t>(tree.nodes[static_cast<std::size_t>(up)].ordinal)
                            : -1;
            }
            continue;
        }
        const char* const bodyText = bodies.BodyTextOf(ordinal, e);
        // A body met before (the parser shares the short ones: a page
        // repeats "span class=n" thousands of times) is not read again.
        ReadBody* cached = nullptr;
        std::string_view body;
        if (bodyText) {
            ReadBody& slot =
                bodyCache[(reinterpret_cast<std::uintptr_t>(bodyText) >> 1) * 0x9E3779B97F4A7C15ull >>
                          (64 - kBodyCacheBits)];
            if (slot.body == bodyText && slot.kind == e->kind)
                cached = &slot;
            else
                body = bodyText;
        }
        // The tag word: the kind's own name, read without a copy when the
        // body starts with it (the usual case), else from the body.
        std::uint16_t tag = cached ? cached->tag : T::kOther;
        std::string_view word = cached ? std::string_view("-") : ElementTagName(e->kind);
        std::string_view rest;
        if (cached) {
        } else if (!body.empty()) {
            std::size_t k = 0;
            while (k < body.size() && !IsAsciiBlank(body[k]) && body[k] != '/' && body[k] != '>') ++k;
            rest = body.substr(k);
            if (EqualNoCase(body.substr(0, k), word)) {
                tag = names.OfKind(e->kind, word);
            } else {
                name.assign(body.substr(0, k));
                for (char& c : name) c = Lower(c);
                word = name;
            }
        } else if (!word.empty()) {
            tag = names.OfKind(e->kind, word);
        }
        if (word.empty()) {
            tree.nodeOf.push_back(nodeRef(top));
            continue;
        }
        if (tag == T::kOther) tag = names.Intern(word);
        // What HTML closes implicitly before this start tag.
        const std::uint8_t flags = names.Flags(tag);
        if (flags & kClosesParagraph)
            CloseOpen(stack, {T::kP},
                      {T::kButton, T::kTable, T::kTd, T::kTh, T::kCaption, T::kHtml, T::kBody});
        if (tag == T::kLi)
            CloseOpen(stack, {T::kLi},
                      {T::kUl, T::kOl, T::kMenu, T::kDir, T::kTable, T::kTd, T::kTh, T::kBody});
        if (tag == T::kDd || tag == T::kDt)
            CloseOpen(stack, {T::kDd, T::kDt}, {T::kDl, T::kTable, T::kTd, T::kTh, T::kBody});
        if (tag == T::kTr) CloseOpen(stack, {T::kTr}, {T::kTable});
        if (tag == T::kTd || tag == T::kTh) CloseOpen(stack, {T::kTd, T::kTh}, {T::kTr, T::kTable});
        if (tag == T::kThead || tag == T::kTbody || tag == T::kTfoot)
            CloseOpen(stack, {T::kThead, T::kTbody, T::kTfoot}, {T::kTable});
        if (tag == T::kOption || tag == T::kOptgroup) CloseOpen(stack, {T::kOption}, {T::kSelect, T::kBody});
        if (tag == T::kBody) CloseOpen(stack, {T::kHead}, {});
        if ((flags & kHeading) && !stack.empty() && (names.Flags(stack.back().name) & kHeading))
            stack.pop_back();
        if (tag == T::kA) CloseOpen(stack, {T::kA}, {T::kTable, T::kTd, T::kTh, T::kBody});

        Node node;
        node.ordinal = ordinal;
        node.parent = stack.empty() ? -1 : stack.back().node;
        node.tag = names.Atom(tag);
        node.classBegin = static_cast<std::uint32_t>(tree.classes.size());
        node.attributeBegin = static_cast<std::uint32_t>(tree.attributes.size());
        // Only what a selector can ask of: the id and the classes as atoms,
        // an href, and the attributes that attribute selectors name. The
        // first of two attributes of one name counts, as everywhere.
        bool hasHref = false;
        bool idSeen = false;
        bool classSeen = false;
        if (cached) {
            hasHref = cached->hasHref;
            node.id = cached->id;
            tree.classes.insert(tree.classes.end(), cached->classes, cached->classes + cached->classCount);
        }
        if (!cached)
            ScanTagAttributes(rest, [&](std::string_view rawName, std::string_view raw) {
                std::string_view value = raw;
                auto decoded = [&]() -> std::string_view {
                    if (raw.find('&') == std::string_view::npos) return raw;
                    std::string& out = tree.decodedValues.emplace_back();
                    AppendDecodedReferences(raw, TextEncoding::Utf8, out);
                    value = out;
                    return out;
                };
                if (EqualNoCase(rawName, "href")) hasHref = true;
                if (!idSeen && EqualNoCase(rawName, "id")) {
                    idSeen = true;
                    node.id = set.atoms.Find(decoded());
                }
                if (!classSeen && EqualNoCase(rawName, "class")) {
                    classSeen = true;
                    const std::string_view v = decoded();
                    std::size_t i = 0;
                    while (i < v.size() && tree.classes.size() - node.classBegin < 0xFFFF) {
                        while (i < v.size() && IsAsciiBlank(v[i])) ++i;
                        std::size_t j = i;
                        while (j < v.size() && !IsAsciiBlank(v[j])) ++j;
                        if (j > i) {
                            const std::uint32_t atom = set.atoms.Find(v.substr(i, j - i));
                            if (atom) tree.classes.push_back(atom);
                        }
                        i = j;
                    }
                }
                std::uint32_t wanted = 0;
                if (selectorAttributes.size() <= kAttributeScan) {
                    for (const AttributeName& a : selectorAttributes) {
                        if (EqualNoCase(rawName, a.name)) {
                            wanted = a.atom;
                            break;
                        }
                    }
                } else if (!selectorAttributes.empty()) {
                    lowered.assign(rawName);
                    for (char& c : lowered) c = Lower(c);
                    const auto it = attributeAtoms.find(lowered);
                    if (it != attributeAtoms.end()) wanted = it->second;
                }
                if (!wanted) return;
                bool again = false;
                for (std::size_t a = node.attributeBegin; a < tree.attributes.size() && !again; ++a)
                    again = tree.attributes[a].name == wanted;
                if (!again && tree.attributes.size() - node.attributeBegin < 0xFFFF)
                    tree.attributes.push_back({wanted, value.data() == raw.data() ? decoded() : value});
            });
        node.classCount = static_cast<std::uint16_t>(tree.classes.size() - node.classBegin);
        node.attributeCount = static_cast<std::uint16_t>(tree.attributes.size() - node.attributeBegin);
        if (!cached && bodyText && !body.empty() && node.attributeCount == 0 &&
            node.classCount <= ReadBody::kClasses) {
            ReadBody& slot =
                bodyCache[(reinterpret_cast<std::uintptr_t>(bodyText) >> 1) * 0x9E3779B97F4A7C15ull >>
                          (64 - kBodyCacheBits)];
            slot.body = bodyText;
            slot.kind = e->kind;
            slot.tag = tag;
            slot.id = node.id;
            slot.hasHref = hasHref;
            slot.classCount = static_cast<std::uint8_t>(node.classCount);
            std::copy(tree.classes.begin() + node.classBegin, tree.classes.end(), slot.classes);
        }
        node.link = hasHref && (tag == T::kA || tag == T::kArea || tag == T::kLink);
        node.name = tag;
        if (node.parent >= 0) tree.nodes[static_cast<std::size_t>(node.parent)].empty = false;
        while (styleAttribute < set.styleAttributes.size() &&
               set.styleAttributes[styleAttribute].element < ordinal)
            ++styleAttribute;
        if (styleAttribute < set.styleAttributes.size() &&
            set.styleAttributes[styleAttribute].element == ordinal)
            node.styleAttribute = static_cast<std::int32_t>(styleAttribute);

        const std::int32_t index = static_cast<std::int32_t>(tree.nodes.size());
        std::int32_t& last = node.parent >= 0 ? stack.back().lastChild : lastRoot;
        node.previous = last;
        if (last >= 0) tree.nodes[static_cast<std::size_t>(last)].lastChild = false;
        last = index;
        tree.present[node.tag] = true;
        tree.present[node.id] = true;
        for (std::size_t c = node.classBegin; c < tree.classes.size(); ++c)
            tree.present[tree.classes[c]] = true;
        tree.nodes.push_back(node);
        tree.nodeOf.push_back(nodeRef(index));
        tree.parentOf.back() = node.parent >= 0 ? static_cast<std::int32_t>(stack.back().ordinal) : -1;
        if (!(flags & kVoid) && stack.size() < kMaxOpen) stack.push_back({index, ordinal, tag, e->kind, -1});
    }
    bool placesAsked = false;
    for (const SimpleSelector& simple : set.simples)
        placesAsked =
            placesAsked || (simple.kind >= SimpleKind::NthChild && simple.kind <= SimpleKind::OnlyOfType);
    if (placesAsked) PlaceSiblings(tree);
    return tree;
}

// --- Matching ---------------------------------------------------------------

enum class MatchResult { Matches, FailsLocally, FailsAllSiblings, FailsCompletely };

class Matcher {
public:
    Matcher(const StyleSheetSet& set, const ElementTree& tree) : m_set(set), m_tree(tree) {}

    bool Matches(const Selector& selector, std::int32_t node) {
        m_budget = 20000;
        const bool match = Check(selector, 0, node) == MatchResult::Matches;
        m_spent += static_cast<std::uint64_t>(20000 - std::max(m_budget, 0));
        return match;
    }
    // The steps of every match so far.
    std::uint64_t Spent() const { return m_spent; }

private:
    const Node& At(std::int32_t n) const { return m_tree.nodes[static_cast<std::size_t>(n)]; }

    const std::string_view* Attribute(const Node& node, std::uint32_t name) const {
        for (std::uint32_t i = 0; i < node.attributeCount; ++i) {
            const NodeAttribute& a = m_tree.attributes[node.attributeBegin + i];
            if (a.name == name) return &a.value;
        }
        return nullptr;
    }

    // Compared from the end: attribute values that differ mostly differ
    // there (file names, suffixes), and the loop beats a call for short ones.
    static bool Equal(std::string_view a, std::string_view b, bool noCase) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = a.size(); i-- > 0;) {
            if (a[i] == b[i]) continue;
            if (!noCase || Lower(a[i]) != Lower(b[i])) return false;
        }
        return true;
    }

    // Whether place (1 for the first) is a * k + b for some k >= 0.
    static bool AtPlace(std::int64_t place, std::int64_t a, std::int64_t b) {
        if (a == 0) return place == b;
        const std::int64_t d = place - b;
        return d % a == 0 && d / a >= 0;
    }

    // Whether one selector of list matches node n as its subject.
    bool ListMatches(std::int32_t list, std::int32_t n) {
        if (list < 0) return true;
        const SelectorList& l = m_set.lists[static_cast<std::size_t>(list)];
        for (std::uint32_t i = 0; i < l.count; ++i)
            if (Check(m_set.listSelectors[l.first + i], 0, n) == MatchResult::Matches) return true;
        return false;
    }

    // The place of n among its siblings that match list, from the start or
    // the end (0 past the step budget). How many siblings before (or after)
    // each node match is kept, so that a long row of siblings is counted
    // once, not once per sibling.
    std::int64_t PlaceAmong(std::int32_t list, std::int32_t n, bool fromEnd) {
        const SiblingPlaces& places = m_tree.places;
        auto step = [&](std::int32_t b) {
            return fromEnd ? places.next[static_cast<std::size_t>(b)] : At(b).previous;
        };
        auto keyOf = [&](std::int32_t b) {
            return static_cast<std::uint64_t>(static_cast<std::uint32_t>(list)) << 33 |
                   static_cast<std::uint64_t>(fromEnd) << 32 | static_cast<std::uint32_t>(b);
        };
        // A bound on what is kept: past it, counting starts over.
        if (m_placeCounts.size() > kPlaceCountsKept) m_placeCounts.clear();
        // Back to the nearest sibling whose count is known, or the first.
        m_path.clear();
        std::int64_t count = 0;
        for (std::int32_t b = step(n); b >= 0; b = step(b)) {
            const auto known = m_placeCounts.find(keyOf(b));
            if (known == m_placeCounts.end()) {
                m_path.push_back(b);
                continue;
            }
            count = known->second + (ListMatches(list, b) ? 1 : 0);
            if (m_budget <= 0) return 0;
            break;
        }
        // Forward again from the farthest of the others.
        for (std::size_t i = m_path.size(); i-- > 0;) {
            const std::int32_t b = m_path[i];
            m_placeCounts.emplace(keyOf(b), count);
            if (ListMatches(list, b)) ++count;
            if (m_budget <= 0) return 0;
        }
        m_placeCounts.emplace(keyOf(n), count);
        return count + 1;
    }

    bool SimpleMatches(const SimpleSelector& s, std::int32_t n) {
        const Node& node = At(n);
        const std::size_t at = static_cast<std::size_t>(n);
        bool match = false;
        switch (s.kind) {
            case SimpleKind::NthChild:
            case SimpleKind::NthLastChild: {
                if (node.parent < 0) break;
                const bool fromEnd = s.kind == SimpleKind::NthLastChild;
                if (s.list >= 0) {
                    if (!ListMatches(s.list, n)) break;
                    const std::int64_t place = PlaceAmong(s.list, n, fromEnd);
                    match = place > 0 && AtPlace(place, s.a, s.b);
                } else {
                    match =
                        AtPlace(fromEnd ? m_tree.places.childFromEnd[at] : m_tree.places.child[at], s.a, s.b);
                }
                break;
            }
            case SimpleKind::NthOfType:
                match = node.parent >= 0 && AtPlace(m_tree.places.type[at], s.a, s.b);
                break;
            case SimpleKind::NthLastOfType:
                match = node.parent >= 0 && AtPlace(m_tree.places.typeFromEnd[at], s.a, s.b);
                break;
            case SimpleKind::OnlyChild:
                match = node.parent >= 0 && node.previous < 0 && node.lastChild;
                break;
            case SimpleKind::OnlyOfType:
                match = node.parent >= 0 && m_tree.places.type[at] == 1 && m_tree.places.typeFromEnd[at] == 1;
                break;
            case SimpleKind::Empty:
                match = node.empty;
                break;
            case SimpleKind::Matches:
                match = ListMatches(s.list, n);
                break;
            case SimpleKind::Tag:
                match = node.tag == s.name;
                break;
            case SimpleKind::Universal:
                match = true;
                break;
            case SimpleKind::Id:
                match = node.id == s.name;
                break;
            case SimpleKind::Class:
                for (std::uint32_t i = 0; i < node.classCount && !match; ++i)
                    match = m_tree.classes[node.classBegin + i] == s.name;
                break;
            case SimpleKind::FirstChild:
                match = node.previous < 0 && node.parent >= 0;
                break;
            case SimpleKind::LastChild:
                match = node.lastChild && node.parent >= 0;
                break;
            case SimpleKind::Root:
                match = node.parent < 0;
                break;
            case SimpleKind::Link:
                match = node.link;
                break;
            case SimpleKind::Never:
                match = false;
                break;
            default: {
                const std::string_view* value = Attribute(node, s.name);
                if (!value) break;
                if (s.kind == SimpleKind::AttrExists) {
                    match = true;
                    break;
                }
                const std::string_view want = m_set.attributeValues[s.value];
                const std::string_view have = *value;
                const bool noCase = s.caseInsensitive;
                switch (s.kind) {
                    case SimpleKind::AttrEquals:
                        match = Equal(have, want, noCase);
                        break;
                    case SimpleKind::AttrIncludes:
                        match = !want.empty() && ContainsToken(have, want, noCase);
                        break;
                    case SimpleKind::AttrDash:
                        match = Equal(have, want, noCase) ||
                                (have.size() > want.size() && have[want.size()] == '-' &&
                                 Equal(have.substr(0, want.size()), want, noCase));
                        break;
                    case SimpleKind::AttrPrefix:
                        match = !want.empty() && have.size() >= want.size() &&
                                Equal(have.substr(0, want.size()), want, noCase);
                        break;
                    case SimpleKind::AttrSuffix:
                        match = !want.empty() && have.size() >= want.size() &&
                                Equal(have.substr(have.size() - want.size()), want, noCase);
                        break;
                    case SimpleKind::AttrSubstring:
                        if (want.empty() || have.size() < want.size()) break;
                        for (std::size_t i = 0; i + want.size() <= have.size() && !match; ++i)
                            match = Equal(have.substr(i, want.size()), want, noCase);
                        break;
                    default:
                        break;
                }
            }
        }
        return match != s.negated;
    }

    bool CompoundMatches(const Compound& c, std::int32_t n) {
        for (std::uint32_t i = 0; i < c.simpleCount; ++i)
            if (!SimpleMatches(m_set.simples[c.firstSimple + i], n)) return false;
        return true;
    }

    // Whether compounds [k, count) of selector, the k-th from the right,
    // match from node n leftwards. The results past Matches let the loops
    // over ancestors and siblings stop early, which keeps long selectors on
    // deep pages linear.
    MatchResult Check(const Selector& selector, std::uint32_t k, std::int32_t n) {
        if (--m_budget < 0) return MatchResult::FailsCompletely;
        const Compound& c = m_set.compounds[selector.firstCompound + k];
        if (!CompoundMatches(c, n)) return MatchResult::FailsLocally;
        if (k + 1 == selector.compoundCount) return MatchResult::Matches;
        switch (c.left) {
            case Combinator::Descendant:
                for (std::int32_t a = At(n).parent; a >= 0; a = At(a).parent) {
                    const MatchResult r = Check(selector, k + 1, a);
                    if (r == MatchResult::Matches || r == MatchResult::FailsCompletely) return r;
                }
                return MatchResult::FailsCompletely;
            case Combinator::Child: {
                const std::int32_t a = At(n).parent;
                if (a < 0) return MatchResult::FailsCompletely;
                const MatchResult r = Check(selector, k + 1, a);
                return r == MatchResult::FailsLocally ? MatchResult::FailsAllSiblings : r;
            }
            case Combinator::NextSibling: {
                const std::int32_t b = At(n).previous;
                if (b < 0) return MatchResult::FailsAllSiblings;
                return Check(selector, k + 1, b);
            }
            case Combinator::SubsequentSibling:
                for (std::int32_t b = At(n).previous; b >= 0; b = At(b).previous) {
                    const MatchResult r = Check(selector, k + 1, b);
                    if (r != MatchResult::FailsLocally) return r;
                }
                return MatchResult::FailsAllSiblings;
            case Combinator::None:
                break;
        }
        return MatchResult::FailsCompletely;
    }

    const StyleSheetSet& m_set;
    const ElementTree& m_tree;
    // For the "of" lists: per list, direction and node, how many of the
    // siblings before it (or after it) match the list.
    static constexpr std::size_t kPlaceCountsKept = std::size_t(1) << 20;
    std::unordered_map<std::uint64_t, std::int64_t> m_placeCounts;
    std::vector<std::int32_t> m_path;
    int m_budget = 0;
    std::uint64_t m_spent = 0;
};

// The names (tags, ids, classes) that the ancestors of the element being
// matched carry, as a counting filter: each name counts in two of its
// counters while an ancestor that carries it is on the chain. A name whose
// two counters are not both above zero is carried by no ancestor; one whose
// are may be. A counter that reaches its top stays there (it may then say
// "may be" for ever, never "no" wrongly).
class AncestorFilter {
public:
    AncestorFilter() : m_counts(std::size_t(1) << kBits, 0) {}
    void Add(std::uint32_t atom) {
        Bump(First(atom), +1);
        Bump(Second(atom), +1);
    }
    void Remove(std::uint32_t atom) {
        Bump(First(atom), -1);
        Bump(Second(atom), -1);
    }
    bool MayHave(std::uint32_t atom) const { return m_counts[First(atom)] && m_counts[Second(atom)]; }

private:
    static constexpr unsigned kBits = 14;
    static constexpr std::uint16_t kTop = 0xFFFF;
    static std::size_t First(std::uint32_t atom) { return (atom * 2654435761u) >> (32 - kBits); }
    static std::size_t Second(std::uint32_t atom) {
        return ((atom ^ 0x5BD1E995u) * 0x85EBCA6Bu) >> (32 - kBits);
    }
    void Bump(std::size_t i, int by) {
        std::uint16_t& c = m_counts[i];
        if (c != kTop) c = static_cast<std::uint16_t>(c + by);
    }
    std::vector<std::uint16_t> m_counts;
};

// A selector of a bucket, with up to four names its subject's ancestors
// must carry (from the compounds a descendant or child combinator leads
// to): when the ancestors carry none of one of them, the selector cannot
// match and is not tried.
struct Candidate {
    std::uint32_t selector;
    std::uint8_t count = 0;
    std::uint32_t names[4] = {0, 0, 0, 0};
};

// The selectors that apply under the context, filed by what their rightmost
// compound asks for first: an id, else a class, else a tag, else nothing.
struct RuleIndex {
    // By atom: the bucket's place in buckets plus one, 0 for none.
    std::vector<std::uint32_t> byId, byClass, byTag;
    std::vector<std::vector<Candidate>> buckets;
    std::vector<Candidate> universal;

    const std::vector<Candidate>* Bucket(const std::vector<std::uint32_t>& by, std::uint32_t atom) const {
        if (atom >= by.size() || !by[atom]) return nullptr;
        return &buckets[by[atom] - 1];
    }
    void File(std::vector<std::uint32_t>& by, std::uint32_t atom, const Candidate& candidate) {
        if (atom >= by.size()) by.resize(atom + 1, 0);
        if (!by[atom]) {
            buckets.emplace_back();
            by[atom] = static_cast<std::uint32_t>(buckets.size());
        }
        buckets[by[atom] - 1].push_back(candidate);
    }

    // present: by atom, whether an element of the page carries that tag,
    // id or class. A selector that asks for one no element carries cannot
    // match and is not filed.
    RuleIndex(const StyleSheetSet& set, const MediaContext& context, const std::vector<bool>& present) {
        std::vector<char> ruleOn(set.rules.size());
        std::vector<signed char> mediaOn(set.media.size(), -1);
        for (std::size_t r = 0; r < set.rules.size(); ++r) {
            const StyleRule& rule = set.rules[r];
            bool on =
                rule.declarationCount > 0 && (context.pageStyles || rule.origin == StyleOrigin::UserAgent);
            if (on && rule.media >= 0) {
                signed char& m = mediaOn[static_cast<std::size_t>(rule.media)];
                if (m < 0) m = MediaMatches(set, rule.media, context) ? 1 : 0;
                on = m == 1;
            }
            ruleOn[r] = on;
        }
        for (std::uint32_t s = 0; s < set.selectors.size(); ++s) {
            const Selector& selector = set.selectors[s];
            if (!ruleOn[selector.rule]) continue;
            bool possible = true;
            for (std::uint32_t k = 0; k < selector.compoundCount && possible; ++k) {
                const Compound& here = set.compounds[selector.firstCompound + k];
                for (std::uint32_t i = 0; i < here.simpleCount && possible; ++i) {
                    const SimpleSelector& simple = set.simples[here.firstSimple + i];
                    if (simple.negated) continue;
                    if (simple.kind == SimpleKind::Id || simple.kind == SimpleKind::Class ||
                        simple.kind == SimpleKind::Tag)
                        possible = simple.name < present.size() && present[simple.name];
                }
            }
            if (!possible) continue;
            const Compound& c = set.compounds[selector.firstCompound];
            std::uint32_t id = 0, cls = 0, tag = 0;
            bool never = false;
            for (std::uint32_t i = 0; i < c.simpleCount; ++i) {
                const SimpleSelector& simple = set.simples[c.firstSimple + i];
                if (simple.negated) continue;
                if (simple.kind == SimpleKind::Id && !id) id = simple.name;
                if (simple.kind == SimpleKind::Class && !cls) cls = simple.name;
                if (simple.kind == SimpleKind::Tag && !tag) tag = simple.name;
                if (simple.kind == SimpleKind::Never) never = true;
            }
            if (never) continue;
            Candidate candidate;
            candidate.selector = s;
            for (std::uint32_t k = 0; k + 1 < selector.compoundCount && candidate.count < 4; ++k) {
                const Compound& here = set.compounds[selector.firstCompound + k];
                if (here.left != Combinator::Descendant && here.left != Combinator::Child) continue;
                const Compound& up = set.compounds[selector.firstCompound + k + 1];
                for (std::uint32_t i = 0; i < up.simpleCount && candidate.count < 4; ++i) {
                    const SimpleSelector& simple = set.simples[up.firstSimple + i];
                    if (simple.negated) continue;
                    if (simple.kind == SimpleKind::Id || simple.kind == SimpleKind::Class ||
                        simple.kind == SimpleKind::Tag)
                        candidate.names[candidate.count++] = simple.name;
                }
            }
            if (id)
                File(byId, id, candidate);
            else if (cls)
                File(byClass, cls, candidate);
            else if (tag)
                File(byTag, tag, candidate);
            else
                universal.push_back(candidate);
        }
    }
};

// --- Computing values -------------------------------------------------------

struct Winner {
    const SpecifiedValue* value = nullptr;
    bool fromPage = false;
};

float LengthPx(const SpecifiedValue& v, float fontSize, float rootFontSize, const MediaContext& context) {
    const float n = v.number;
    switch (v.unit) {
        case SpecifiedValue::Px:
            return n;
        case SpecifiedValue::Pt:
            return n * 96.f / 72.f;
        case SpecifiedValue::Pc:
            return n * 16.f;
        case SpecifiedValue::In:
            return n * 96.f;
        case SpecifiedValue::Cm:
            return n * 96.f / 2.54f;
        case SpecifiedValue::Mm:
            return n * 96.f / 25.4f;
        case SpecifiedValue::Q:
            return n * 96.f / 101.6f;
        case SpecifiedValue::Em:
            return n * fontSize;
        case SpecifiedValue::Rem:
            return n * rootFontSize;
        case SpecifiedValue::Ex:
        case SpecifiedValue::Ch:
            return n * fontSize / 2;
        case SpecifiedValue::Vw:
            return n * context.widthPx / 100;
        case SpecifiedValue::Vh:
            return n * context.widthPx * 0.75f / 100;
    }
    return n;
}

float Bounded(float v) {
    if (!std::isfinite(v)) return 0;
    return std::clamp(v, -1e6f, 1e6f);
}

class StyleComputer {
public:
    StyleComputer(const MediaContext& context) : m_context(context) {}

    void SetRootFontSize(float px) { m_rootFontSize = px; }

    ComputedStyle Compute(const ComputedStyle& parent, const Winner (&w)[kPropertyCount], bool isRoot) {
        ComputedStyle s;  // initial values
        const ComputedStyle initial;
        // Which winner applies, or none: the value to use is then inherited
        // (for inherited properties and "inherit") or initial.
        auto use = [&](Property p, const SpecifiedValue*& v) -> int {
            const Winner& x = w[static_cast<int>(p)];
            v = x.value;
            const int bit = static_cast<int>(p);
            bool inherit = IsInherited(p);
            if (v) {
                if (v->kind == SpecifiedValue::Inherit) {
                    inherit = true;
                    v = nullptr;
                } else if (v->kind == SpecifiedValue::Initial) {
                    inherit = false;
                    v = nullptr;
                } else if (v->kind == SpecifiedValue::Unset) {
                    v = nullptr;
                }
            }
            if (v) {
                if (x.fromPage) s.fromPage |= std::uint64_t(1) << bit;
                return 1;
            }
            if (x.value && x.fromPage && !inherit) s.fromPage |= std::uint64_t(1) << bit;
            if (inherit) {
                if (parent.FromPage(p) || (x.value && x.fromPage)) s.fromPage |= std::uint64_t(1) << bit;
                return 0;
            }
            return -1;
        };
        const SpecifiedValue* v = nullptr;

        // Font size first: the other lengths count their em in it.
        int how = use(Property::FontSize, v);
        const float parentSize = parent.fontSize;
        if (how == 1) {
            if (v->kind == SpecifiedValue::Keyword) {
                static const float kScale[] = {3.f / 5, 3.f / 4, 8.f / 9, 1, 6.f / 5, 3.f / 2, 2, 3};
                if (v->keyword == kSmaller)
                    s.fontSize = parentSize / 1.2f;
                else if (v->keyword == kLarger)
                    s.fontSize = parentSize * 1.2f;
                else
                    s.fontSize = m_context.widthPx > 0 ? kBase * kScale[std::min<int>(v->keyword, 7)] : kBase;
            } else if (v->kind == SpecifiedValue::Percent) {
                s.fontSize = parentSize * v->number / 100;
            } else if (v->kind == SpecifiedValue::Length) {
                const float rootBase = isRoot ? kBase : m_rootFontSize;
                s.fontSize = LengthPx(*v, parentSize, rootBase, m_context);
            }
        } else {
            s.fontSize = how == 0 ? parentSize : kBase;
        }
        s.fontSize = std::clamp(Bounded(s.fontSize), 0.f, 10000.f);
        const float fs = s.fontSize;
        const float rootFs = isRoot ? fs : m_rootFontSize;

        auto length = [&](Property p, StyleLength& out, const StyleLength& inherited, const StyleLength& init,
                          StyleLength::Kind keywordKind) {
            const int h = use(p, v);
            if (h == 1) {
                if (v->kind == SpecifiedValue::Keyword)
                    out = StyleLength{0, keywordKind};
                else if (v->kind == SpecifiedValue::Percent)
                    out = StyleLength{Bounded(v->number), StyleLength::Percent};
                else if (v->kind == SpecifiedValue::Length)
                    out = StyleLength{Bounded(LengthPx(*v, fs, rootFs, m_context)), StyleLength::Px};
                else if (v->kind == SpecifiedValue::Number)
                    out = StyleLength{Bounded(v->number), StyleLength::Number};
            } else {
                out = h == 0 ? inherited : init;
            }
        };
        Keyword(Property::Display, s.display, parent.display, initial.display, s, w, parent);

        // Colour before the others: currentColor reads it.
        how = use(Property::Color, v);
        if (how == 1)
            s.color = v->kind == SpecifiedValue::Color ? v->color : parent.color;
        else
            s.color = how == 0 ? parent.color : initial.color;

        for (int side = 0; side < 4; ++side) {
            length(static_cast<Property>(static_cast<int>(Property::MarginTop) + side), s.margin[side],
                   parent.margin[side], initial.margin[side], StyleLength::Auto);
            length(static_cast<Property>(static_cast<int>(Property::PaddingTop) + side), s.padding[side],
                   parent.padding[side], initial.padding[side], StyleLength::Auto);
            Keyword(static_cast<Property>(static_cast<int>(Property::BorderTopStyle) + side),
                    s.borderStyle[side], parent.borderStyle[side], initial.borderStyle[side], s, w, parent);
            how = use(static_cast<Property>(static_cast<int>(Property::BorderTopWidth) + side), v);
            if (how == 1)
                s.borderWidth[side] = Bounded(LengthPx(*v, fs, rootFs, m_context));
            else
                s.borderWidth[side] = how == 0 ? parent.borderWidth[side] : 3;  // medium
            if (s.borderStyle[side] == BorderStyle::None || s.borderStyle[side] == BorderStyle::Hidden)
                s.borderWidth[side] = 0;
            how = use(static_cast<Property>(static_cast<int>(Property::BorderTopColor) + side), v);
            if (how == 1)
                s.borderColor[side] = v->kind == SpecifiedValue::Color ? v->color : s.color;
            else
                s.borderColor[side] = how == 0 ? parent.borderColor[side] : s.color;
        }
        length(Property::TextIndent, s.textIndent, parent.textIndent, initial.textIndent, StyleLength::Px);
        length(Property::Width, s.width, parent.width, initial.width, StyleLength::Auto);
        length(Property::MaxWidth, s.maxWidth, parent.maxWidth, initial.maxWidth, StyleLength::None);
        // Line height: normal, a factor (kept as such for the children), or pixels.
        how = use(Property::LineHeight, v);
        if (how == 1) {
            if (v->kind == SpecifiedValue::Keyword)
                s.lineHeight = StyleLength{0, StyleLength::Auto};
            else if (v->kind == SpecifiedValue::Number)
                s.lineHeight = StyleLength{Bounded(v->number), StyleLength::Number};
            else if (v->kind == SpecifiedValue::Percent)
                s.lineHeight = StyleLength{Bounded(fs * v->number / 100), StyleLength::Px};
            else
                s.lineHeight = StyleLength{Bounded(LengthPx(*v, fs, rootFs, m_context)), StyleLength::Px};
        } else {
            s.lineHeight = how == 0 ? parent.lineHeight : initial.lineHeight;
        }

        how = use(Property::BackgroundColor, v);
        if (how == 1)
            s.backgroundColor = v->kind == SpecifiedValue::Color ? v->color : s.color;
        else
            s.backgroundColor = how == 0 ? parent.backgroundColor : initial.backgroundColor;

        how = use(Property::FontFamily, v);
        if (how == 1)
            s.fontFamily = v->kind == SpecifiedValue::Family ? v->color : parent.fontFamily;
        else
            s.fontFamily = how == 0 ? parent.fontFamily : initial.fontFamily;

        how = use(Property::FontWeight, v);
        if (how == 1) {
            const int pw = parent.fontWeight;
            if (v->kind == SpecifiedValue::Number)
                s.fontWeight = static_cast<std::uint16_t>(std::clamp(v->number, 1.f, 1000.f));
            else if (v->keyword == kWeightBolder)
                s.fontWeight = pw < 350 ? 400 : pw < 550 ? 700 : 900;
            else
                s.fontWeight = static_cast<std::uint16_t>(pw < 100   ? pw
                                                          : pw < 550 ? 100
                                                          : pw < 750 ? 400
                                                                     : 700);
        } else {
            s.fontWeight = how == 0 ? parent.fontWeight : initial.fontWeight;
        }

        how = use(Property::TextDecoration, v);
        if (how == 1)
            s.textDecoration = static_cast<std::uint8_t>(v->keyword);
        else
            s.textDecoration = how == 0 ? parent.textDecoration : initial.textDecoration;

        Keyword(Property::Visibility, s.visibility, parent.visibility, initial.visibility, s, w, parent);
        Keyword(Property::FontStyle, s.fontStyle, parent.fontStyle, initial.fontStyle, s, w, parent);
        Keyword(Property::TextAlign, s.textAlign, parent.textAlign, initial.textAlign, s, w, parent);
        Keyword(Property::WhiteSpace, s.whiteSpace, parent.whiteSpace, initial.whiteSpace, s, w, parent);
        Keyword(Property::Float, s.floating, parent.floating, initial.floating, s, w, parent);
        Keyword(Property::ListStyleType, s.listStyleType, parent.listStyleType, initial.listStyleType, s, w,
                parent);
        Keyword(Property::VerticalAlign, s.verticalAlign, parent.verticalAlign, initial.verticalAlign, s, w,
                parent);
        Keyword(Property::Position, s.position, parent.position, initial.position, s, w, parent);
        Keyword(Property::Overflow, s.overflow, parent.overflow, initial.overflow, s, w, parent);
        Keyword(Property::Clear, s.clear, parent.clear, initial.clear, s, w, parent);

        // A floated or taken-out box, and the root, are blocks.
        if (isRoot || s.floating != Float::None || s.position == Position::Absolute ||
            s.position == Position::Fixed) {
            if (s.display == Display::Inline || s.display == Display::InlineBlock ||
                (s.display >= Display::TableRowGroup && s.display <= Display::TableCaption))
                s.display = Display::Block;
            else if (s.display == Display::InlineTable)
                s.display = Display::Table;
        }
        s.displayNone = parent.displayNone || s.display == Display::None;
        return s;
    }

private:
    static constexpr float kBase = 16;

    template <class E>
    void Keyword(Property p, E& out, const E& inherited, const E& init, ComputedStyle& s,
                 const Winner (&w)[kPropertyCount], const ComputedStyle& parent) {
        const Winner& x = w[static_cast<int>(p)];
        const SpecifiedValue* v = x.value;
        const int bit = static_cast<int>(p);
        bool inherit = IsInherited(p);
        if (v && v->kind == SpecifiedValue::Keyword) {
            out = static_cast<E>(v->keyword);
            if (x.fromPage) s.fromPage |= std::uint64_t(1) << bit;
            return;
        }
        if (v && v->kind == SpecifiedValue::Inherit) inherit = true;
        if (v && v->kind == SpecifiedValue::Initial) inherit = false;
        if (inherit) {
            out = inherited;
            if (parent.FromPage(p) || (v && x.fromPage)) s.fromPage |= std::uint64_t(1) << bit;
        } else {
            out = init;
            if (v && x.fromPage) s.fromPage |= std::uint64_t(1) << bit;
        }
    }

    const MediaContext& m_context;
    float m_rootFontSize = kBase;
};

// The records computed so far by what they were computed from (the
// parent's record, whether the element is the root, its style attribute
// and its matched rules in cascade order): siblings and cousins that match
// the same rules share one computation.
class CascadeMemo {
public:
    static constexpr std::uint32_t kMissing = UINT32_MAX;
    static std::uint64_t Hash(const std::vector<std::uint32_t>& key) {
        std::uint64_t h = 0xCBF29CE484222325ull;
        for (std::uint32_t w : key) {
            h = (h ^ w) * 0x9E3779B97F4A7C15ull;
            h ^= h >> 29;
        }
        return h;
    }
    std::uint32_t Find(std::uint64_t hash, const std::vector<std::uint32_t>& key) const {
        for (std::uint32_t e = First(hash); e != kMissing; e = m_entries[e].next) {
            const Entry& entry = m_entries[e];
            if (entry.length == key.size() &&
                std::equal(key.begin(), key.end(), m_words.begin() + entry.offset))
                return entry.record;
        }
        return kMissing;
    }
    void Add(std::uint64_t hash, const std::vector<std::uint32_t>& key, std::uint32_t record) {
        Entry entry{static_cast<std::uint32_t>(m_words.size()), static_cast<std::uint32_t>(key.size()),
                    record, kMissing};
        m_words.insert(m_words.end(), key.begin(), key.end());
        if ((m_used + 1) * 2 > m_slots.size()) Grow();
        Slot& slot = SlotOf(hash);
        if (slot.entry == kMissing) {
            slot.hash = hash;
            ++m_used;
        } else {
            entry.next = slot.entry;
        }
        slot.entry = static_cast<std::uint32_t>(m_entries.size());
        m_entries.push_back(entry);
    }

private:
    struct Entry {
        std::uint32_t offset, length, record, next;
    };
    // An open-addressed table of the first entry of each hash.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t entry = kMissing;
    };
    std::uint32_t First(std::uint64_t hash) const {
        if (m_slots.empty()) return kMissing;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.entry == kMissing) return kMissing;
            if (slot.hash == hash) return slot.entry;
        }
    }
    Slot& SlotOf(std::uint64_t hash) {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.entry == kMissing || slot.hash == hash) return slot;
        }
    }
    void Grow() {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot());
        for (const Slot& slot : old)
            if (slot.entry != kMissing) SlotOf(slot.hash) = slot;
    }
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_words;
};

std::size_t HashStyle(const ComputedStyle& s) {
    std::size_t h = std::hash<std::uint64_t>()(s.fromPage);
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 0x100000001B3ull + (h >> 29); };
    std::uint32_t f;
    std::memcpy(&f, &s.fontSize, 4);
    mix(f);
    mix(s.color);
    mix(s.backgroundColor);
    mix(static_cast<std::uint64_t>(s.display) | static_cast<std::uint64_t>(s.fontWeight) << 8 |
        static_cast<std::uint64_t>(s.fontFamily) << 24 | static_cast<std::uint64_t>(s.displayNone) << 56);
    for (int i = 0; i < 4; ++i) {
        std::memcpy(&f, &s.margin[i].value, 4);
        mix(f ^ (static_cast<std::uint32_t>(s.margin[i].kind) << 28));
        std::memcpy(&f, &s.padding[i].value, 4);
        mix(f);
    }
    return h;
}

}  // namespace

const ComputedStyle& ComputedStyles::StyleOf(std::size_t ordinal) const {
    static const ComputedStyle kInitial;
    if (m_records.empty()) return kInitial;
    return m_records[ordinal < m_styleOf.size() ? m_styleOf[ordinal] : 0];
}

std::int64_t ComputedStyles::ParentOf(std::size_t ordinal) const {
    return ordinal < m_parent.size() ? m_parent[ordinal] : -1;
}

ComputedStyles ComputeStyles(const DocumentContent& document, const StyleSheetSet& sheets,
                             const MediaContext& context) {
    // The most selector steps one page may take (about a minute of
    // matching); past it the elements left get no more rules.
    constexpr std::uint64_t kMatchStepLimit = 4000000000ull;
    ComputedStyles out;
    ElementTree tree = BuildTree(document, sheets);
    const RuleIndex index(sheets, context, tree.present);
    Matcher matcher(sheets, tree);
    StyleComputer computer(context);
    out.m_families = sheets.families.Names();
    out.m_records.push_back(ComputedStyle());
    std::vector<std::uint32_t> nodeStyle(tree.nodes.size(), 0);

    // Records by content, and the record of each (parent record, matched
    // rules, style attribute) seen before: siblings that match the same
    // rules share their computation.
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> byHash;
    CascadeMemo memo;
    std::vector<std::uint32_t> matched;  // selectors
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
    std::vector<std::uint32_t> key;
    Winner winners[kPropertyCount];
    std::vector<std::int32_t> chain;  // the ancestors of the node, outermost first
    AncestorFilter ancestors;
    auto namesOf = [&](const Node& node, auto&& visit) {
        if (node.tag) visit(node.tag);
        if (node.id) visit(node.id);
        for (std::uint32_t c = 0; c < node.classCount; ++c) visit(tree.classes[node.classBegin + c]);
    };

    for (std::size_t n = 0; n < tree.nodes.size(); ++n) {
        const Node& node = tree.nodes[n];
        const std::int32_t ni = static_cast<std::int32_t>(n);
        matched.clear();
        // The ancestors, kept on a stack along the document order (parents
        // come first): the elements that are not the node's leave it.
        while (!chain.empty() && chain.back() != node.parent) {
            namesOf(tree.nodes[static_cast<std::size_t>(chain.back())],
                    [&](std::uint32_t atom) { ancestors.Remove(atom); });
            chain.pop_back();
        }
        auto tryBucket = [&](const std::vector<Candidate>& bucket) {
            if (matcher.Spent() > kMatchStepLimit) {
                out.m_matchingCut = true;
                return;
            }
            for (const Candidate& c : bucket) {
                bool possible = true;
                for (std::uint8_t k = 0; k < c.count && possible; ++k)
                    possible = ancestors.MayHave(c.names[k]);
                if (possible && matcher.Matches(sheets.selectors[c.selector], ni))
                    matched.push_back(c.selector);
            }
        };
        auto tryMap = [&](const std::vector<std::uint32_t>& by, std::uint32_t atom) {
            if (const std::vector<Candidate>* bucket = atom ? index.Bucket(by, atom) : nullptr)
                tryBucket(*bucket);
        };
        tryMap(index.byId, node.id);
        for (std::uint32_t c = 0; c < node.classCount; ++c) {
            // A class written twice finds its bucket once.
            const std::uint32_t atom = tree.classes[node.classBegin + c];
            bool again = false;
            for (std::uint32_t d = 0; d < c && !again; ++d) again = tree.classes[node.classBegin + d] == atom;
            if (!again) tryMap(index.byClass, atom);
        }
        tryMap(index.byTag, node.tag);
        tryBucket(index.universal);
        chain.push_back(ni);
        namesOf(node, [&](std::uint32_t atom) { ancestors.Add(atom); });

        // The matched rules in cascade order: built-in before the page's,
        // then by specificity, then by place. A rule matched through two of
        // its selectors comes twice; the later place decides, as it should.
        order.clear();
        for (std::uint32_t s : matched) {
            const Selector& sel = sheets.selectors[s];
            const StyleRule& rule = sheets.rules[sel.rule];
            const std::uint64_t originRank = rule.origin == StyleOrigin::UserAgent ? 0 : 1;
            order.push_back({originRank << 62 | std::uint64_t(sel.specificity) << 32 | sel.rule, sel.rule});
        }
        std::sort(order.begin(), order.end());
        const std::uint32_t parentStyle =
            node.parent >= 0 ? nodeStyle[static_cast<std::size_t>(node.parent)] : 0;
        key.clear();
        key.push_back(parentStyle);
        key.push_back(node.parent < 0 ? 1 : 0);
        const bool styleAttributeOn = node.styleAttribute >= 0 && context.pageStyles;
        key.push_back(styleAttributeOn ? static_cast<std::uint32_t>(node.styleAttribute) + 1 : 0);
        for (const auto& o : order) key.push_back(o.second);
        const std::uint64_t keyHash = CascadeMemo::Hash(key);
        const std::uint32_t known = memo.Find(keyHash, key);
        if (known != CascadeMemo::kMissing) {
            nodeStyle[n] = known;
            continue;
        }

        for (Winner& w : winners) w = Winner();
        auto apply = [&](std::uint32_t first, std::uint32_t count, bool important, bool page) {
            for (std::uint32_t d = first; d < first + count; ++d) {
                const Declaration& decl = sheets.declarations[d];
                if (decl.important != important) continue;
                winners[static_cast<int>(decl.property)] = Winner{&decl.value, page};
            }
        };
        const StyleAttribute* attribute =
            styleAttributeOn ? &sheets.styleAttributes[static_cast<std::size_t>(node.styleAttribute)]
                             : nullptr;
        // Normal declarations: built-in, page rules, the style attribute;
        // then important ones: page rules, the style attribute, built-in.
        for (int pass = 0; pass < 2; ++pass) {
            const bool important = pass == 1;
            for (const auto& o : order) {
                const StyleRule& rule = sheets.rules[o.second];
                if (rule.origin == StyleOrigin::UserAgent && important) continue;
                apply(rule.firstDeclaration, rule.declarationCount, important,
                      rule.origin == StyleOrigin::Page);
            }
            if (attribute) apply(attribute->firstDeclaration, attribute->declarationCount, important, true);
        }
        for (const auto& o : order) {
            const StyleRule& rule = sheets.rules[o.second];
            if (rule.origin == StyleOrigin::UserAgent)
                apply(rule.firstDeclaration, rule.declarationCount, true, false);
        }

        const ComputedStyle& parentRecord = out.m_records[parentStyle];
        ComputedStyle style = computer.Compute(parentRecord, winners, node.parent < 0);
        if (node.parent < 0 && n == 0) computer.SetRootFontSize(style.fontSize);
        const std::size_t h = HashStyle(style);
        std::uint32_t record = UINT32_MAX;
        for (std::uint32_t r : byHash[h]) {
            if (out.m_records[r] == style) {
                record = r;
                break;
            }
        }
        if (record == UINT32_MAX) {
            record = static_cast<std::uint32_t>(out.m_records.size());
            out.m_records.push_back(style);
            byHash[h].push_back(record);
        }
        memo.Add(keyHash, key, record);
        nodeStyle[n] = record;
    }

    // The per-ordinal node references become the records, in place.
    for (std::uint32_t& ref : tree.nodeOf) ref = ref ? nodeStyle[ref - 1] : 0;
    out.m_styleOf = std::move(tree.nodeOf);
    out.m_parent = std::move(tree.parentOf);
    return out;
}
