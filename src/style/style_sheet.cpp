// Documented in style_sheet.h
#include "style/style_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "doc/url.h"

namespace {

using T = CssTokenType;

// Folds the ASCII letters A to Z and leaves other bytes as they are, so the bytes of UTF-8
// sequences pass through unchanged and the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

// A function token already contains its opening parenthesis, so it counts as an opening bracket
// and is balanced by a plain CloseParen.
bool IsOpen(T t) {
    return t == T::Function || t == T::OpenParen || t == T::OpenSquare || t == T::OpenCurly;
}
bool IsClose(T t) {
    return t == T::CloseParen || t == T::CloseSquare || t == T::CloseCurly;
}

// The token after the block or function opening at p.
const CssToken* SkipBlock(const CssToken* p, const CssToken* end) {
    // Counts nesting without comparing the kinds of bracket, so "(]" ends a block too. Callers
    // that need a certain closing bracket look at the token before the returned pointer. A block
    // that is not closed runs to end. When p is an opening token before end, the result is at
    // least p + 1, which makes reading close[-1] valid.
    int depth = 0;
    for (; p < end; ++p) {
        if (IsOpen(p->type))
            ++depth;
        else if (IsClose(p->type) && --depth <= 0)
            return p + 1;
    }
    return end;
}

// The selector list reader of one rule's prelude.
class SelectorReader {
public:
    // Keeps references to the set and the limits, so both must outlive the reader. One reader can
    // serve many rules, because what it keeps between calls is the list depth, which is back at
    // zero after each Read.
    SelectorReader(StyleSheetSet& set, const StyleLimits& limits) : m_set(set), m_limits(limits) {}

    // Adds the selectors of [begin, end) for rule; false (nothing added) when
    // any of them does not parse: the whole rule is dropped then.
    bool Read(const CssToken* begin, const CssToken* end, std::uint32_t rule) {
        // The sizes before the rule are the way back. Selectors are appended to the shared arrays
        // while later ones in the list are still unread, so a failure at the third selector has to
        // remove the first two as well.
        const std::size_t simples = m_set.simples.size(), compounds = m_set.compounds.size(),
                          selectors = m_set.selectors.size(), lists = m_set.lists.size(),
                          listSelectors = m_set.listSelectors.size();
        const CssToken* start = begin;
        bool ok = true;
        for (const CssToken* p = begin; ok; ++p) {
            if (p == end || p->type == T::Comma) {
                // Runs at each top-level comma and once more at the end. An empty piece, as in
                // "a,,b" or "a,", reaches ReadOne as a range without compounds and fails, which
                // drops the rule.
                ok = ReadOne(start, p, rule);
                if (p == end) break;
                start = p + 1;
            } else if (IsOpen(p->type)) {
                // Steps over the block so that commas inside it, as in ":is(a, b)", do not split
                // the list. The minus one makes up for the loop's ++p, which then lands on the
                // token after the block, or on end when the block is unclosed.
                p = SkipBlock(p, end) - 1;
            }
        }
        if (!ok) {
            m_set.simples.resize(simples);
            m_set.compounds.resize(compounds);
            m_set.selectors.resize(selectors);
            m_set.lists.resize(lists);
            m_set.listSelectors.resize(listSelectors);
        }
        return ok;
    }

private:
    // A compound held outside the set until its whole selector has been read. left is the
    // combinator between it and the compound before it in the source.
    struct Parsed {
        std::vector<SimpleSelector> simples;
        Combinator left = Combinator::None;
    };

    static void SkipWhite(const CssToken*& p, const CssToken* end) {
        while (p < end && p->type == T::Whitespace) ++p;
    }

    // One simple selector at p (for :not(), negated), into out.
    bool ReadSimple(const CssToken*& p, const CssToken* end, bool negated, std::vector<SimpleSelector>& out,
                    std::uint32_t counts[3]) {
        // Consumes one simple selector and moves p past it, raising one of the three counts: ids
        // in 0, classes, attributes and pseudo-classes in 1, tags and pseudo-elements in 2. "*"
        // raises none. On false, p, out and counts may be half updated, so the caller has to give
        // up the selector.
        SimpleSelector s{SimpleKind::Universal};
        s.negated = negated;
        if (p->type == T::Ident) {
            s.kind = SimpleKind::Tag;
            s.name = m_set.atoms.Intern(Lower(p->value));
            ++counts[2];
            ++p;
        } else if (p->type == T::Delim && p->value == "*") {
            ++p;
        } else if (p->type == T::Hash && p->hashId) {
            // Ids and class names are interned as written, while tag and attribute names are
            // lowercased first. Code that looks up atoms has to follow the same split or it will
            // not find them. A hash that is not a valid identifier, such as "#1a", does not come
            // here and fails.
            s.kind = SimpleKind::Id;
            s.name = m_set.atoms.Intern(p->value);
            ++counts[0];
            ++p;
        } else if (p->type == T::Delim && p->value == ".") {
            ++p;
            if (p >= end || p->type != T::Ident) return false;
            s.kind = SimpleKind::Class;
            s.name = m_set.atoms.Intern(p->value);
            ++counts[1];
            ++p;
        } else if (p->type == T::OpenSquare) {
            const CssToken* close = SkipBlock(p, end);
            // SkipBlock also stops on a bracket of another kind or at end, so the last token must
            // be checked before close - 1 is taken as the end of the contents.
            if (close[-1].type != T::CloseSquare) return false;
            if (!ReadAttribute(p + 1, close - 1, s)) return false;
            ++counts[1];
            p = close;
        } else if (p->type == T::Colon) {
            ++p;
            bool element = false;
            if (p < end && p->type == T::Colon) {
                element = true;
                ++p;
            }
            if (p >= end) return false;
            if (p->type == T::Function) {
                const std::string name = Lower(p->value);
                const CssToken* close = SkipBlock(p, end);
                if (close[-1].type != T::CloseParen) return false;
                // A nested :not() arrives with negated set, fails this test and is not among the
                // known functions below, so it makes the selector invalid.
                if (name == "not" && !element && !negated) {
                    // A list of simple selectors, each negated: :not(a, b)
                    // matches what is neither.
                    const CssToken* q = p + 1;
                    const CssToken* argsEnd = close - 1;
                    std::uint32_t inner[3] = {0, 0, 0};
                    std::uint32_t best[3] = {0, 0, 0};
                    for (;;) {
                        SkipWhite(q, argsEnd);
                        // Reached for an empty ":not()" and after a trailing comma, both of which
                        // are invalid.
                        if (q >= argsEnd) return false;
                        inner[0] = inner[1] = inner[2] = 0;
                        // Reads straight into out, so ":not(a, b)" becomes two negated simple
                        // selectors of the same compound, which must both hold. Each argument is
                        // one simple selector: in ":not(a.b)" the next token after "a" is no
                        // comma, and the read fails.
                        if (!ReadSimple(q, argsEnd, true, out, inner)) return false;
                        // The tuples compare ids first, then classes, then tags. For ":not(.a,
                        // #b)" inner is (0,1,0) and then (1,0,0), so best ends as (1,0,0) and that
                        // alone is added to counts.
                        if (std::tie(inner[0], inner[1], inner[2]) > std::tie(best[0], best[1], best[2]))
                            std::copy(inner, inner + 3, best);
                        SkipWhite(q, argsEnd);
                        if (q >= argsEnd) break;
                        if (q->type != T::Comma) return false;
                        ++q;
                    }
                    for (int k = 0; k < 3; ++k) counts[k] += best[k];
                    p = close;
                    return true;
                }
                if (!element && (name == "is" || name == "where")) {
                    // The most specific of the list counts for :is(), nothing for :where().
                    std::uint32_t best[3] = {0, 0, 0};
                    s.kind = SimpleKind::Matches;
                    // The arguments become a separate list in the set, and this simple selector
                    // stores its index. Negation stays on the simple selector, so ":not(:is(a,
                    // b))" needs no special case here.
                    s.list = ReadList(p + 1, close - 1, best);
                    if (s.list < 0) return false;
                    if (name == "is")
                        for (int k = 0; k < 3; ++k) counts[k] += best[k];
                    p = close;
                    out.push_back(s);
                    return true;
                }
                if (!element && (name == "nth-child" || name == "nth-last-child" || name == "nth-of-type" ||
                                 name == "nth-last-of-type")) {
                    s.kind = name == "nth-child"        ? SimpleKind::NthChild
                             : name == "nth-last-child" ? SimpleKind::NthLastChild
                             : name == "nth-of-type"    ? SimpleKind::NthOfType
                                                        : SimpleKind::NthLastOfType;
                    const CssToken* argsEnd = close - 1;
                    // "An+B of S": the list after "of" (child kinds only).
                    const CssToken* of = p + 1;
                    while (of < argsEnd && !(of->type == T::Ident && Lower(of->value) == "of")) ++of;
                    // With no "of" present the pointer stands at argsEnd and the whole argument is
                    // read as An+B. Otherwise the formula ends before "of" and the list starts
                    // after it.
                    if (!ReadAnPlusB(p + 1, of, s.a, s.b)) return false;
                    ++counts[1];
                    if (of < argsEnd) {
                        if (s.kind != SimpleKind::NthChild && s.kind != SimpleKind::NthLastChild)
                            return false;
                        // The list adds to the one count of the pseudo-class itself:
                        // ":nth-child(2n of .x)" gives (0,1,0) plus (0,1,0), so (0,2,0).
                        std::uint32_t best[3] = {0, 0, 0};
                        s.list = ReadList(of + 1, argsEnd, best);
                        if (s.list < 0) return false;
                        for (int k = 0; k < 3; ++k) counts[k] += best[k];
                    }
                    p = close;
                    out.push_back(s);
                    return true;
                }
                static const char* const kKnownFunctions[] = {"lang", "dir",     "has",
                                                              "host", "slotted", "part"};
                // A name in the table keeps the rule valid with a selector that matches nothing,
                // so the other selectors of its list still apply. A name outside the table fails
                // and takes the whole rule with it.
                bool known = false;
                for (const char* k : kKnownFunctions) known = known || name == k;
                if (!known) return false;
                s.kind = SimpleKind::Never;
                ++counts[1];
                p = close;
            } else if (p->type == T::Ident) {
                const std::string name = Lower(p->value);
                ++p;
                if (element) {
                    s.kind = SimpleKind::Never;
                    ++counts[2];
                } else if (name == "first-child") {
                    s.kind = SimpleKind::FirstChild;
                } else if (name == "last-child") {
                    s.kind = SimpleKind::LastChild;
                } else if (name == "root") {
                    s.kind = SimpleKind::Root;
                } else if (name == "empty") {
                    s.kind = SimpleKind::Empty;
                } else if (name == "only-child") {
                    s.kind = SimpleKind::OnlyChild;
                } else if (name == "only-of-type") {
                    s.kind = SimpleKind::OnlyOfType;
                } else if (name == "first-of-type" || name == "last-of-type") {
                    s.kind = name == "first-of-type" ? SimpleKind::NthOfType : SimpleKind::NthLastOfType;
                    // first-of-type and last-of-type are the nth kinds with b set to 1: the first
                    // of its type, counted from the start or from the end.
                    s.b = 1;
                } else if (name == "link" || name == "visited" || name == "any-link") {
                    s.kind = SimpleKind::Link;
                } else if (name == "before" || name == "after" || name == "first-line" ||
                           name == "first-letter") {
                    s.kind = SimpleKind::Never;
                    ++counts[2];
                    // The old one-colon pseudo-elements count as a tag and not as a class. This
                    // takes back in advance the ++counts[1] that ends the branch. If the count is
                    // 0 it wraps, and the increment brings it back to 0, which is well defined for
                    // unsigned values.
                    --counts[1];
                } else {
                    static const char* const kStates[] = {"hover",         "active",
                                                          "focus",         "focus-within",
                                                          "focus-visible", "target",
                                                          "checked",       "disabled",
                                                          "enabled",       "required",
                                                          "optional",      "invalid",
                                                          "valid",         "placeholder-shown",
                                                          "read-only",     "read-write",
                                                          "indeterminate", "default",
                                                          "defined"};
                    // As with the functions above, a listed state yields a selector that matches
                    // nothing but leaves its neighbours alive: in "a:hover, a.on" the second still
                    // works. An unlisted name drops the rule.
                    bool known = false;
                    for (const char* k : kStates) known = known || name == k;
                    if (!known) return false;
                    s.kind = SimpleKind::Never;
                }
                ++counts[1];
            } else {
                return false;
            }
        } else {
            return false;
        }
        if (negated && s.kind == SimpleKind::Never) {
            // :not(:hover) holds for every element of a still page.
            s.kind = SimpleKind::Universal;
        }
        out.push_back(s);
        return true;
    }

    // Reads what stands between the square brackets: a name, then optionally an operator, a value
    // and a case flag. p is a copy here, and the caller moves on by the closing bracket it has
    // already found.
    bool ReadAttribute(const CssToken* p, const CssToken* end, SimpleSelector& s) {
        SkipWhite(p, end);
        if (p >= end || p->type != T::Ident) return false;
        s.name = m_set.atoms.Intern(Lower(p->value));
        ++p;
        SkipWhite(p, end);
        if (p >= end) {
            s.kind = SimpleKind::AttrExists;
            return true;
        }
        if (p->type != T::Delim) return false;
        // Two-character operators arrive as two delimiter tokens, so "~=" is "~" followed by "=".
        // Blanks are not skipped between them, which makes "~ =" invalid.
        const char op = p->value[0];
        if (op == '=') {
            s.kind = SimpleKind::AttrEquals;
            ++p;
        } else {
            ++p;
            if (p >= end || p->type != T::Delim || p->value != "=") return false;
            ++p;
            switch (op) {
                case '~':
                    s.kind = SimpleKind::AttrIncludes;
                    break;
                case '|':
                    s.kind = SimpleKind::AttrDash;
                    break;
                case '^':
                    s.kind = SimpleKind::AttrPrefix;
                    break;
                case '$':
                    s.kind = SimpleKind::AttrSuffix;
                    break;
                case '*':
                    s.kind = SimpleKind::AttrSubstring;
                    break;
                default:
                    return false;
            }
        }
        SkipWhite(p, end);
        if (p >= end || (p->type != T::Ident && p->type != T::String)) return false;
        // The selector holds an index into attributeValues, not the text. The index is taken
        // before the push, so it names the entry added on the next line.
        s.value = static_cast<std::uint32_t>(m_set.attributeValues.size());
        m_set.attributeValues.push_back(p->value);
        ++p;
        SkipWhite(p, end);
        // An identifier after the value is a case flag, "i" or "s" in either case. Another word is
        // left unread and makes the final test fail.
        if (p < end && p->type == T::Ident &&
            (p->value == "i" || p->value == "I" || p->value == "s" || p->value == "S")) {
            s.caseInsensitive = p->value == "i" || p->value == "I";
            ++p;
            SkipWhite(p, end);
        }
        return p >= end;
    }

    // "odd", "even", "B", "An", "An+B" (with the signs and blanks the
    // syntax allows), into a and b; false when [p, end) is none of them.
    static bool ReadAnPlusB(const CssToken* p, const CssToken* end, std::int32_t& a, std::int32_t& b) {
        // The tokens are written back as text without blanks, then read.
        std::string text;
        for (; p < end; ++p) {
            if (p->type == T::Whitespace) continue;
            if (p->type == T::Number || p->type == T::Dimension) {
                // The bound keeps the conversion to long long defined and lets the value fit the
                // 32-bit results. Fractions such as "1.5n" are refused.
                if (!p->isInteger || std::fabs(p->number) > 1e9) return false;
                const long long n = static_cast<long long>(p->number);
                const bool afterSign = !text.empty() && (text.back() == '+' || text.back() == '-');
                // In "2n+1" the tokenizer makes the "+" part of the number 1, so the sign is not
                // visible in its value. Putting it back turns "2n" and 1 into "2n+1". A negative
                // number brings its own minus from to_string.
                if (n >= 0 && !text.empty() && !afterSign) text += '+';
                // When a separate sign token is already written, as in "2n - 1", the digits alone
                // may follow.
                text += std::to_string(afterSign ? std::llabs(n) : n);
                if (afterSign && n < 0) {
                    // "- -1": no such form.
                    return false;
                }
                // The unit can hold more than "n": "2n-1" is a single dimension with the number 2
                // and the unit "n-1", which is why the tokens are joined to text before the
                // formula is read.
                if (p->type == T::Dimension) text += Lower(p->value);
            } else if (p->type == T::Ident) {
                text += Lower(p->value);
            } else if (p->type == T::Delim && (p->value == "+" || p->value == "-")) {
                text += p->value;
            } else {
                return false;
            }
            if (text.size() > 64) return false;
        }
        if (text == "odd") {
            a = 2;
            b = 1;
            return true;
        }
        if (text == "even") {
            a = 2;
            b = 0;
            return true;
        }
        // [sign][digits]n[(+|-)digits] or [sign]digits.
        std::size_t i = 0;
        auto number = [&](long long& out) {
            const std::size_t start = i;
            out = 0;
            // Takes at most ten digits. An eleventh stays unread, so the caller's test for the end
            // of the text, or for "n", fails.
            while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 10)
                out = out * 10 + (text[i++] - '0');
            return i > start;
        };
        int sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
        long long first = 0;
        const bool digits = number(first);
        if (i < text.size() && text[i] == 'n') {
            ++i;
            // Without digits the factor is 1: "-n+3" gives a = -1 and b = 3, and "n" gives a = 1
            // and b = 0.
            a = static_cast<std::int32_t>(sign * (digits ? first : 1));
            b = 0;
            if (i == text.size()) return true;
            if (text[i] != '+' && text[i] != '-') return false;
            const int bSign = text[i++] == '-' ? -1 : 1;
            long long second = 0;
            if (!number(second)) return false;
            b = static_cast<std::int32_t>(bSign * second);
            return i == text.size();
        }
        // A plain number is a formula with a = 0, so "3" means the third alone. An empty text or a
        // lone sign has no digits and ends here as invalid.
        if (!digits || i != text.size()) return false;
        a = 0;
        b = static_cast<std::int32_t>(sign * first);
        return true;
    }

    // A comma-separated list of selectors as a list of the set; its index,
    // or -1 when one of them does not parse. best gets the counts of the
    // most specific.
    std::int32_t ReadList(const CssToken* begin, const CssToken* end, std::uint32_t best[3]) {
        // ReadList, ReadComplex and ReadSimple call each other for nested lists such as
        // ":is(:is(a))". This limit is what bounds that recursion on the stack. The depth is
        // lowered again on success and on failure alike.
        if (m_depth >= m_limits.selectorDepth) return -1;
        ++m_depth;
        std::vector<Selector> selectors;
        bool ok = true;
        const CssToken* start = begin;
        for (const CssToken* p = begin; ok; ++p) {
            if (p == end || p->type == T::Comma) {
                Selector selector;
                std::uint32_t counts[3] = {0, 0, 0};
                ok = ReadComplex(start, p, selector, counts);
                if (ok) {
                    selectors.push_back(selector);
                    // Raises best and never lowers it, so the caller has to pass zeros to get the
                    // maximum of this list alone.
                    if (std::tie(counts[0], counts[1], counts[2]) > std::tie(best[0], best[1], best[2]))
                        std::copy(counts, counts + 3, best);
                }
                if (p == end) break;
                start = p + 1;
            } else if (IsOpen(p->type)) {
                p = SkipBlock(p, end) - 1;
            }
        }
        --m_depth;
        // One invalid selector fails the whole list, and through it the rule. Compounds and simple
        // selectors already appended are removed by Read, which truncates the arrays.
        if (!ok || selectors.empty()) return -1;
        // The list is described by a start and a count, so its selectors must lie side by side.
        // They are gathered locally and appended here because a nested list appends its own while
        // this one is being read.
        SelectorList list{static_cast<std::uint32_t>(m_set.listSelectors.size()),
                          static_cast<std::uint32_t>(selectors.size())};
        m_set.listSelectors.insert(m_set.listSelectors.end(), selectors.begin(), selectors.end());
        m_set.lists.push_back(list);
        return static_cast<std::int32_t>(m_set.lists.size() - 1);
    }

    bool ReadOne(const CssToken* begin, const CssToken* end, std::uint32_t rule) {
        Selector selector;
        std::uint32_t counts[3] = {0, 0, 0};
        if (!ReadComplex(begin, end, selector, counts)) return false;
        // ReadComplex leaves rule at 0. It is set for top-level selectors here, while those inside
        // :is() and similar lists keep the 0 and go to listSelectors instead.
        selector.rule = rule;
        m_set.selectors.push_back(selector);
        return true;
    }

    // One selector of compounds and combinators, its compounds and simple
    // selectors added to the set; counts gets its specificity's counts.
    bool ReadComplex(const CssToken* begin, const CssToken* end, Selector& selector,
                     std::uint32_t counts[3]) {
        // Compounds wait here until the selector is complete. A nested list inside one of them
        // appends compounds and simple selectors of its own to the set, and writing directly would
        // mix the two runs.
        std::vector<Parsed> compounds;  // left to right
        const CssToken* p = begin;
        SkipWhite(p, end);
        Combinator pending = Combinator::None;
        while (p < end) {
            Parsed compound;
            compound.left = compounds.empty() ? Combinator::None : pending;
            // A compound goes on until a blank or a combinator. Blanks and combinators within
            // brackets do not end it, since ReadSimple consumes those blocks whole.
            while (p < end && p->type != T::Whitespace &&
                   !(p->type == T::Delim && (p->value == ">" || p->value == "+" || p->value == "~"))) {
                if (!ReadSimple(p, end, false, compound.simples, counts)) return false;
            }
            // Catches a combinator with nothing before it, as in "> a" or "a > > b".
            if (compound.simples.empty()) return false;
            compounds.push_back(std::move(compound));
            if (compounds.size() > m_limits.compoundsPerSelector) return false;
            // The combinator after it, if any.
            bool white = p < end && p->type == T::Whitespace;
            SkipWhite(p, end);
            if (p >= end) break;
            if (p->type == T::Delim && (p->value == ">" || p->value == "+" || p->value == "~")) {
                pending = p->value == ">"   ? Combinator::Child
                          : p->value == "+" ? Combinator::NextSibling
                                            : Combinator::SubsequentSibling;
                ++p;
                SkipWhite(p, end);
                // A sign with no compound after it, as in "a >", is invalid.
                if (p >= end) return false;
            } else if (white) {
                pending = Combinator::Descendant;
            } else {
                return false;
            }
        }
        if (compounds.empty()) return false;
        // Taken after reading, when nested lists have finished appending, so the compounds pushed
        // below start exactly here.
        selector.firstCompound = static_cast<std::uint32_t>(m_set.compounds.size());
        selector.compoundCount = static_cast<std::uint16_t>(compounds.size());
        // Packs three counts of ten bits each, so that comparing two integers compares ids, then
        // classes, then tags. "#nav .item a" has the counts 1, 1, 1 and gives 1048576 + 1024 + 1 =
        // 1049601. Capping at 1023 keeps many classes from carrying over into the ids.
        selector.specificity = std::min<std::uint32_t>(counts[0], 1023) << 20 |
                               std::min<std::uint32_t>(counts[1], 1023) << 10 |
                               std::min<std::uint32_t>(counts[2], 1023);
        selector.rule = 0;
        // Stores the compounds from right to left, with the one for the matched element first. "a
        // > b" becomes b with left = Child, then a with left = None, so left always leads to the
        // next compound in the array.
        for (auto it = compounds.rbegin(); it != compounds.rend(); ++it) {
            Compound c;
            c.firstSimple = static_cast<std::uint32_t>(m_set.simples.size());
            // The same capped number limits the insert below, so the count and the stored run
            // agree.
            c.simpleCount = static_cast<std::uint16_t>(std::min<std::size_t>(it->simples.size(), 0xFFFF));
            c.left = it->left;
            m_set.simples.insert(m_set.simples.end(), it->simples.begin(),
                                 it->simples.begin() + c.simpleCount);
            m_set.compounds.push_back(c);
        }
        return true;
    }

    StyleSheetSet& m_set;
    const StyleLimits& m_limits;
    int m_depth = 0;  // lists being read around the current one
};

// The url of an @import prelude (a string or url token, or url("...")),
// and where the media list after it starts.
bool ImportUrl(const CssToken*& p, const CssToken* end, std::string& url) {
    while (p < end && p->type == T::Whitespace) ++p;
    if (p >= end) return false;
    if (p->type == T::String || p->type == T::Url) {
        url = p->value;
        ++p;
        return true;
    }
    if (p->type == T::Function && Lower(p->value) == "url") {
        const CssToken* close = SkipBlock(p, end);
        // The quoted form arrives as a function token with a string inside, and the first string
        // found is taken. p moves past the closing bracket, so the media list starts there.
        for (const CssToken* q = p + 1; q < close; ++q) {
            if (q->type == T::String) {
                url = q->value;
                p = close;
                return true;
            }
        }
    }
    return false;
}

// Turns the tokens of one sheet into rules of the shared set, recursing for @media blocks and
// through ReadStyleSheet for imports. It holds the sheet url and the import callback by reference,
// so both must outlive it.
class SheetReader {
public:
    SheetReader(StyleSheetSet& set, const std::string& sheetUrl, StyleOrigin origin, int depth,
                const StyleLimits& limits, const ImportReader& readImport)
        : m_set(set),
          m_url(sheetUrl),
          m_origin(origin),
          m_depth(depth),
          m_limits(limits),
          m_readImport(readImport),
          m_selectors(set, limits) {}

    // Reads rules until end, tagging each with the media condition given. It runs for the whole
    // sheet and again for the inside of each @media block, where topLevel is false and imports are
    // therefore ignored.
    void ReadRules(const CssToken* p, const CssToken* end, std::int32_t media, bool topLevel,
                   int blockDepth) {
        bool importsAllowed = topLevel;
        while (p < end) {
            const T type = p->type;
            if (type == T::Whitespace || type == T::Cdo || type == T::Cdc) {
                ++p;
                continue;
            }
            if (type == T::AtKeyword) {
                // Takes importsAllowed by reference: @charset and @import without a block leave it
                // as it is, and other at-rules clear it. A qualified rule clears it too, even one
                // that is then dropped.
                p = ReadAtRule(p, end, media, importsAllowed, blockDepth);
                continue;
            }
            importsAllowed = false;
            p = ReadQualifiedRule(p, end, media);
        }
    }

private:
    // From the at-keyword at p; returns where the next rule starts.
    const CssToken* ReadAtRule(const CssToken* p, const CssToken* end, std::int32_t media,
                               bool& importsAllowed, int blockDepth) {
        const std::string name = Lower(p->value);
        const CssToken* prelude = p + 1;
        const CssToken* q = prelude;
        // The prelude ends at the first semicolon or curly bracket outside other brackets, so a
        // semicolon inside "url(...)" or parentheses does not cut it short.
        while (q < end && q->type != T::Semicolon && q->type != T::OpenCurly) {
            if (IsOpen(q->type))
                q = SkipBlock(q, end);
            else
                ++q;
        }
        const CssToken* preludeEnd = q;
        const bool hasBlock = q < end && q->type == T::OpenCurly;
        // Where reading resumes in each case: after the block, after the semicolon, or at end when
        // the sheet stops in the middle of the rule.
        const CssToken* blockEnd = hasBlock ? SkipBlock(q, end) : (q < end ? q + 1 : end);
        if (name == "charset") return blockEnd;
        if (name == "import" && !hasBlock) {
            // An import that comes too late is still consumed, but not loaded.
            if (importsAllowed) ReadImport(prelude, preludeEnd, media);
            return blockEnd;
        }
        importsAllowed = false;
        // A @media block nested beyond the limit falls through and is skipped whole, which bounds
        // the recursion between ReadRules and this method.
        if (name == "media" && hasBlock && blockDepth < m_limits.blockDepth) {
            // The enclosing condition becomes the parent, so a rule in nested @media blocks needs
            // the conditions of all of them.
            const std::int32_t condition = AddMediaCondition(m_set, prelude, preludeEnd, media);
            const CssToken* inner = q + 1;
            const CssToken* innerEnd = blockEnd;
            // Leaves the closing bracket out of the inner range. An unclosed block may end without
            // one, hence the test.
            if (innerEnd > inner && innerEnd[-1].type == T::CloseCurly) --innerEnd;
            ReadRules(inner, innerEnd, condition, false, blockDepth + 1);
        }
        // Other at-rules (@font-face, @page, @keyframes, @supports, ...) are
        // skipped whole.
        return blockEnd;
    }

    void ReadImport(const CssToken* p, const CssToken* end, std::int32_t media) {
        std::string url;
        if (!ImportUrl(p, end, url)) return;
        if (!m_readImport) return;
        // Also what ends a sheet that imports itself. With a limit of 1, a sheet at depth 0 may
        // import, and the sheet it loads may not.
        if (m_depth + 1 > m_limits.importDepth) {
            m_set.notes.push_back("import too deep: " + url);
            return;
        }
        const std::string resolved = AbsoluteUrl(m_url, url);
        std::string text;
        // A failed load leaves the set unchanged. The media condition is added after this point,
        // so none is created for an import that brings no rules.
        if (!m_readImport(resolved, m_depth + 1, text)) return;
        std::int32_t condition = media;
        while (p < end && p->type == T::Whitespace) ++p;
        // A media list after the url narrows the importing sheet's condition. Without one, the
        // imported rules share that condition's index.
        if (p < end) condition = AddMediaCondition(m_set, p, end, media);
        // The imported rules are appended now, before the rest of this sheet is read, so they get
        // lower numbers than the rules that follow the @import.
        ReadStyleSheet(m_set, text, resolved, m_origin, condition, m_depth + 1, m_limits, m_readImport);
    }

    const CssToken* ReadQualifiedRule(const CssToken* p, const CssToken* end, std::int32_t media) {
        const CssToken* prelude = p;
        while (p < end && p->type != T::OpenCurly) {
            if (IsOpen(p->type))
                p = SkipBlock(p, end);
            else
                ++p;
        }
        if (p >= end) return end;  // a prelude without a block: dropped
        const CssToken* blockEnd = SkipBlock(p, end);
        const CssToken* body = p + 1;
        const CssToken* bodyEnd = blockEnd;
        if (bodyEnd > body && bodyEnd[-1].type == T::CloseCurly) --bodyEnd;
        // The limit counts the rules of the whole set, imported sheets included. Reading goes on
        // past each further rule, but nothing is stored for it.
        if (m_set.rules.size() >= m_limits.rules) {
            if (!m_noteFull) m_set.notes.push_back("rule limit reached");
            m_noteFull = true;
            return blockEnd;
        }
        // The number the rule will have once it is pushed. Selectors are stored with it
        // beforehand, so no other rule may be added between here and the push. A dropped rule
        // leaves the number free for the next.
        const std::uint32_t rule = static_cast<std::uint32_t>(m_set.rules.size());
        for (const CssToken* t = prelude; t < p; ++t)
            if (t->type == T::BadString || t->type == T::BadUrl) return blockEnd;
        const std::size_t firstSelector = m_set.selectors.size();
        if (!m_selectors.Read(prelude, p, rule)) return blockEnd;
        StyleRule r;
        // Declarations are parsed after the selectors have been accepted, so a rule with an
        // invalid selector leaves none behind. The start is noted first, and the count is what the
        // parser appended.
        r.firstDeclaration = static_cast<std::uint32_t>(m_set.declarations.size());
        ParseDeclarations(body, bodyEnd, m_set.families, m_set.declarations);
        r.declarationCount = static_cast<std::uint32_t>(m_set.declarations.size() - r.firstDeclaration);
        r.media = media;
        r.origin = m_origin;
        m_set.rules.push_back(r);
        // Has to follow the push, because Content reads the rule back from the set.
        VoidEarlierCopy(rule, firstSelector);
        return blockEnd;
    }

    // The selectors [first, last) of rule, as numbers to hash and compare.
    std::vector<std::uint64_t> Content(std::uint32_t rule, std::size_t first, std::size_t last) const {
        const StyleRule& r = m_set.rules[rule];
        // The condition is compared by its index. Rules in two @media blocks with the same text
        // have different indexes and do not count as copies, whereas a sheet imported twice
        // without a media list can produce copies.
        std::vector<std::uint64_t> out{static_cast<std::uint64_t>(r.media),
                                       static_cast<std::uint64_t>(r.origin)};
        for (std::size_t s = first; s < last; ++s) {
            const Selector& sel = m_set.selectors[s];
            // Marks where a selector starts and how many compounds follow. Together with the
            // counts per compound it keeps different groupings of the same simple selectors apart.
            out.push_back(0xFFFFFFFF00000000ull | sel.compoundCount);
            for (std::uint32_t c = 0; c < sel.compoundCount; ++c) {
                const Compound& comp = m_set.compounds[sel.firstCompound + c];
                out.push_back(static_cast<std::uint64_t>(comp.left) << 32 | comp.simpleCount);
                for (std::uint32_t k = 0; k < comp.simpleCount; ++k) {
                    const SimpleSelector& x = m_set.simples[comp.firstSimple + k];
                    // value is an index only for attribute kinds that compare with a text, so it
                    // is looked up for those alone. The range test needs these kinds to stay
                    // adjacent in SimpleKind, from AttrEquals to AttrSubstring.
                    const std::string& value =
                        x.kind >= SimpleKind::AttrEquals && x.kind <= SimpleKind::AttrSubstring
                            ? m_set.attributeValues[x.value]
                            : std::string();
                    out.push_back(static_cast<std::uint64_t>(x.kind) << 48 |
                                  static_cast<std::uint64_t>(x.negated) << 40 |
                                  static_cast<std::uint64_t>(x.caseInsensitive) << 32 | x.name);
                    out.push_back(std::hash<std::string>()(value));
                    out.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.a)) << 32 |
                                  static_cast<std::uint32_t>(x.b));
                    // Lists are compared by index, not by contents. Each reading of ":is(...)"
                    // creates a new list, so two copies of such a rule look different and both
                    // stay in force.
                    out.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.list)));
                }
            }
        }
        for (std::uint32_t d = r.firstDeclaration; d < r.firstDeclaration + r.declarationCount; ++d) {
            const Declaration& decl = m_set.declarations[d];
            const SpecifiedValue& v = decl.value;
            std::uint32_t number;
            // Takes the bits of the number instead of converting it, so fractions survive and
            // values are equal when their bits are.
            std::memcpy(&number, &v.number, sizeof number);
            out.push_back(static_cast<std::uint64_t>(decl.property) << 56 |
                          static_cast<std::uint64_t>(decl.important) << 48 |
                          static_cast<std::uint64_t>(v.kind) << 40 |
                          static_cast<std::uint64_t>(v.unit) << 32 | v.keyword);
            out.push_back(static_cast<std::uint64_t>(number) << 32 | v.color);
        }
        return out;
    }

    // When the new rule repeats an earlier one exactly, empties the earlier. The copy has the same
    // selectors, origin, condition and declarations and comes later, so it wins wherever both
    // apply. Emptying the later one instead could let a rule between them win.
    void VoidEarlierCopy(std::uint32_t rule, std::size_t firstSelector) {
        const std::vector<std::uint64_t> content = Content(rule, firstSelector, m_set.selectors.size());
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint64_t v : content) h = (h ^ v) * 1099511628211ull;
        // The map goes from the hash of the content to the latest rule that has it. A new hash
        // means there is no copy to look for.
        auto [it, fresh] = m_set.rulesByContent.emplace(h, rule);
        if (fresh) return;
        const std::uint32_t earlier = it->second;
        // The entry moves on to the new rule because the earlier one may be emptied below. A third
        // copy is then compared with the second, which still has its declarations.
        it->second = rule;
        // The earlier rule's selectors: those that name it, in one run.
        std::size_t first = 0, last = 0;
        // Walks back from the new rule's first selector. Rules append their selectors in rising
        // order of number, so the earlier rule's form one run, and a smaller number means the run
        // is not there.
        for (std::size_t s = firstSelector; s-- > 0;) {
            if (m_set.selectors[s].rule == earlier) {
                last = s + 1;
                first = s;
                while (first > 0 && m_set.selectors[first - 1].rule == earlier) --first;
                break;
            }
            if (m_set.selectors[s].rule < earlier) break;
        }
        // The full comparison guards against two different contents with the same hash. Setting
        // the count to 0 keeps the rule and its selectors in place, so no index has to change.
        if (last > first && Content(earlier, first, last) == content)
            m_set.rules[earlier].declarationCount = 0;
    }

    StyleSheetSet& m_set;
    const std::string& m_url;
    StyleOrigin m_origin;
    int m_depth;
    const StyleLimits& m_limits;
    const ImportReader& m_readImport;
    SelectorReader m_selectors;
    // Limits the note to one per reader. Each imported sheet has its own reader and can add a note
    // of its own.
    bool m_noteFull = false;
};

// Gives a length in CSS pixels, or -1 for a token that is none. Callers test for a negative
// result, so a length below zero is refused in the same way.
float MediaLengthPx(const CssToken& t) {
    // Zero is the one number accepted without a unit.
    if (t.type == T::Number && t.number == 0) return 0;
    if (t.type != T::Dimension) return -1;
    const std::string unit = Lower(t.value);
    const double n = t.number;
    if (unit == "px") return static_cast<float>(n);
    // Both units count 16 pixels here, whatever font size the page sets: "48em" gives 768.
    if (unit == "em" || unit == "rem") return static_cast<float>(n * 16);
    // There are 96 pixels and 72 points to the inch, so "12pt" gives 16.
    if (unit == "pt") return static_cast<float>(n * 96 / 72);
    if (unit == "in") return static_cast<float>(n * 96);
    if (unit == "cm") return static_cast<float>(n * 96 / 2.54);
    if (unit == "mm") return static_cast<float>(n * 96 / 25.4);
    return -1;
}

// One query of a media query list, [begin, end).
MediaQuery ReadQuery(const CssToken* p, const CssToken* end) {
    MediaQuery q;
    bool sawType = false, bad = false;
    while (p < end) {
        if (p->type == T::Whitespace) {
            ++p;
            continue;
        }
        if (p->type == T::Ident) {
            const std::string word = Lower(p->value);
            // "not" and "only" are keywords before the media type. After it they count as a second
            // type and spoil the query. "only" and "and" change nothing in the result.
            if (word == "not" && !sawType)
                q.negated = true;
            else if (word == "only" && !sawType) {
            } else if (word == "and") {
            } else if (!sawType) {
                sawType = true;
                q.type = word == "all"      ? MediaType::All
                         : word == "screen" ? MediaType::Screen
                         : word == "print"  ? MediaType::Print
                                            : MediaType::Other;
            } else {
                bad = true;
            }
            ++p;
            continue;
        }
        if (p->type == T::OpenParen) {
            const CssToken* close = SkipBlock(p, end);
            const CssToken* a = p + 1;
            const CssToken* b = close > a && close[-1].type == T::CloseParen ? close - 1 : close;
            while (a < b && a->type == T::Whitespace) ++a;
            // Starts as Unknown and is pushed in any case, so a feature that is not understood,
            // such as "(orientation: landscape)" or "(width >= 600px)", still takes part and makes
            // the match fail.
            MediaFeature f{MediaFeature::Unknown, 0};
            if (a < b && a->type == T::Ident) {
                const std::string name = Lower(a->value);
                ++a;
                while (a < b && a->type == T::Whitespace) ++a;
                if (a < b && a->type == T::Colon) {
                    ++a;
                    while (a < b && a->type == T::Whitespace) ++a;
                    // The -1 stands for a missing value, as in "(min-width:)", and leaves the
                    // feature Unknown like an unreadable one.
                    const float px = a < b ? MediaLengthPx(*a) : -1;
                    if (px >= 0) {
                        f.px = px;
                        if (name == "min-width") f.kind = MediaFeature::MinWidth;
                        if (name == "max-width") f.kind = MediaFeature::MaxWidth;
                        if (name == "width") f.kind = MediaFeature::Width;
                    }
                }
            }
            q.features.push_back(f);
            p = close;
            continue;
        }
        bad = true;
        ++p;
    }
    if (bad) {
        // A query that does not parse is "not all".
        q.negated = false;
        q.type = MediaType::Other;
        q.features.clear();
    }
    return q;
}

// All features and the type must hold together. The negation is applied last, to the combined
// result, so "not screen and (min-width: 600px)" is true on a 500 pixel wide screen.
bool QueryMatches(const MediaQuery& q, const MediaContext& context) {
    bool match = q.type == MediaType::All || q.type == context.medium;
    for (const MediaFeature& f : q.features) {
        switch (f.kind) {
            case MediaFeature::MinWidth:
                match = match && context.widthPx >= f.px;
                break;
            case MediaFeature::MaxWidth:
                match = match && context.widthPx <= f.px;
                break;
            case MediaFeature::Width:
                match = match && context.widthPx == f.px;
                break;
            case MediaFeature::Unknown:
                match = false;
                break;
        }
    }
    return q.negated ? !match : match;
}

}  // namespace

// Gives equal names the same number, so selectors can be compared by number. Atoms count up from
// the table's current size, and the atom is the name's position in m_names, which requires both
// containers to grow together.
std::uint32_t AtomTable::Intern(std::string_view name) {
    auto it = m_atoms.find(name);
    if (it != m_atoms.end()) return it->second;
    const std::uint32_t atom = static_cast<std::uint32_t>(m_names.size());
    m_names.emplace_back(name);
    m_atoms.emplace(std::string(name), atom);
    return atom;
}

// Looks a name up without adding it. kNone means that nothing has interned the name so far.
std::uint32_t AtomTable::Find(std::string_view name) const {
    auto it = m_atoms.find(name);
    return it == m_atoms.end() ? kNone : it->second;
}

// Splits the list at top-level commas, appends one condition to the set and returns its index. A
// new condition is appended even if an equal one exists.
std::int32_t AddMediaCondition(StyleSheetSet& set, const CssToken* begin, const CssToken* end,
                               std::int32_t parent) {
    MediaCondition condition;
    condition.parent = parent;
    const CssToken* start = begin;
    bool any = false;
    for (const CssToken* p = begin;; ++p) {
        if (p == end || p->type == T::Comma) {
            const CssToken* a = start;
            while (a < p && a->type == T::Whitespace) ++a;
            if (a < p) {
                condition.queries.push_back(ReadQuery(a, p));
                any = true;
            } else if (p != end || any) {
                MediaQuery never;
                never.type = MediaType::Other;
                condition.queries.push_back(never);
            }
            if (p == end) break;
            start = p + 1;
        } else if (IsOpen(p->type)) {
            p = SkipBlock(p, end) - 1;
        }
    }
    // An empty list is "all": no queries.
    set.media.push_back(std::move(condition));
    return static_cast<std::int32_t>(set.media.size() - 1);
}

// Leaves the last token out of the range, as the other entry points that tokenize do, so
// TokenizeCss must return at least one token even for empty text.
std::int32_t AddMediaCondition(StyleSheetSet& set, std::string_view text, std::int32_t parent) {
    const std::vector<CssToken> tokens = TokenizeCss(text);
    return AddMediaCondition(set, tokens.data(), tokens.data() + tokens.size() - 1, parent);
}

bool MediaMatches(const StyleSheetSet& set, std::int32_t condition, const MediaContext& context) {
    int guard = 0;
    // Climbs from the innermost condition to its parents. A negative index means no further
    // condition, so a rule outside any @media matches at once. The guard ends the walk after 4096
    // steps even if the parents form a loop.
    while (condition >= 0 && static_cast<std::size_t>(condition) < set.media.size() && guard++ < 4096) {
        const MediaCondition& c = set.media[static_cast<std::size_t>(condition)];
        if (!c.queries.empty()) {
            bool any = false;
            // Within one condition a single matching query is enough, while along the parents each
            // condition has to match. A rule in "@media print" inside "@media (min-width: 600px)"
            // needs both.
            for (const MediaQuery& q : c.queries) any = any || QueryMatches(q, context);
            if (!any) return false;
        }
        condition = c.parent;
    }
    return true;
}

// Appends the rules of one sheet to the set, after whatever it already holds. Sheets therefore
// have to be read in the order in which they should count. ReadImport calls this again for each
// loaded import with a greater depth.
void ReadStyleSheet(StyleSheetSet& set, std::string_view text, const std::string& sheetUrl,
                    StyleOrigin origin, std::int32_t media, int depth, const StyleLimits& limits,
                    const ImportReader& readImport) {
    const std::vector<CssToken> tokens = TokenizeCss(text);
    SheetReader reader(set, sheetUrl, origin, depth, limits, readImport);
    // The tokens live until ReadRules returns, imports included, so the pointers into them stay
    // valid throughout.
    reader.ReadRules(tokens.data(), tokens.data() + tokens.size() - 1, media, true, 0);
}

// Parses declarations without selectors and creates no rule. The return value is how many were
// appended to set.declarations. They begin at the size the array had before the call, so a caller
// who needs them must note that size first.
std::uint32_t ReadStyleAttribute(StyleSheetSet& set, std::string_view value) {
    const std::vector<CssToken> tokens = TokenizeCss(value);
    const std::size_t before = set.declarations.size();
    ParseDeclarations(tokens.data(), tokens.data() + tokens.size() - 1, set.families, set.declarations);
    return static_cast<std::uint32_t>(set.declarations.size() - before);
}
