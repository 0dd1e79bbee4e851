// Documented in tokenizer.h
#include "doc/tokenizer.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(PELLIX_PORTABLE_SCAN)
#include <emmintrin.h>
#define PELLIX_VECTOR_SCAN 1
#else
#define PELLIX_VECTOR_SCAN 0
#endif

namespace tokenizer {

namespace {
// An ordinary run ends at a space once it holds more than 80 bytes.
constexpr std::size_t kRunSoftLimit = 80;

// True when one of the 8 bytes at p is a line end, "<" or "&": lets the run
// scanner step over plain text a word at a time (the classic zero-byte test
// on the word xor-ed with each byte value; exact, no false answers).
inline bool WordMayStop(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    auto hasByte = [&](unsigned char b) {
        std::uint64_t x = w ^ (kOnes * b);
        return (x - kOnes) & ~x & kHigh;
    };
    return (hasByte('\n') | hasByte('\r') | hasByte('<') | hasByte('&')) != 0;
}

template <RunStops kStops>
const char* ScanRunPortable(const char* p, const char* limit, bool& amp) {
    constexpr unsigned char kStop = kLineEnd | kLess | kStops;
    while (p < limit) {
        if (kStops == kStopLineOrLess && limit - p >= 8 && !WordMayStop(p)) {
            p += 8;
            continue;
        }
        const unsigned char c = ClassOf(*p);
        if (c & kStop) return p;
        amp |= (c & kAmp) != 0;
        ++p;
    }
    return limit;
}

#if PELLIX_VECTOR_SCAN
template <RunStops kStops>
inline void VectorMasks(const char* at, unsigned& stop, unsigned& amp) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i m = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    if constexpr (kStops == kStopAlsoSpace) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    if constexpr (kStops == kStopAlsoTab) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')));
    stop = static_cast<unsigned>(_mm_movemask_epi8(m));
    amp = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('&'))));
}

template <RunStops kStops>
const char* ScanRunVector(const char* p, const char* limit, bool& amp) {
    const char* const start = p;
    unsigned stop, amps;
    while (limit - p >= 16) {
        VectorMasks<kStops>(p, stop, amps);
        if (stop) {
            const unsigned i = static_cast<unsigned>(__builtin_ctz(stop));
            amp |= (amps & ((1u << i) - 1)) != 0;
            return p + i;
        }
        amp |= amps != 0;
        p += 16;
    }
    if (p == limit) return limit;
    if (limit - start < 16) return ScanRunPortable<kStops>(p, limit, amp);
    // The last bytes: the sixteen that end at limit, less those already seen.
    const unsigned seen = static_cast<unsigned>(p - (limit - 16));
    VectorMasks<kStops>(limit - 16, stop, amps);
    stop >>= seen;
    amps >>= seen;
    if (stop) {
        const unsigned i = static_cast<unsigned>(__builtin_ctz(stop));
        amp |= (amps & ((1u << i) - 1)) != 0;
        return p + i;
    }
    amp |= amps != 0;
    return limit;
}

// The bits of the bytes of the sixteen at `at` that equal a or b.
inline unsigned EitherMask(const char* at, __m128i a, __m128i b) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
}

// The first a or b in [p, limit) or nullptr. The bytes a tag or an
// attribute looks for are mostly near: sixteen at a time for the first 64
// bytes, without the cost of a call; after that memchr (for one byte), which
// is faster on long stretches. The last bytes of a stretch of sixteen or
// more: the sixteen that end at limit, less those already seen; of a shorter
// one, byte by byte.
inline const char* FindEitherVector(char a, char b, const char* p, const char* limit) {
    const char* const start = p;
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (int step = 0; limit - p >= 16; ++step, p += 16) {
        if (step == 4 && a == b)
            return static_cast<const char*>(std::memchr(p, a, static_cast<std::size_t>(limit - p)));
        const unsigned m = EitherMask(p, va, vb);
        if (m) return p + __builtin_ctz(m);
    }
    if (p == limit) return nullptr;
    if (limit - start >= 16) {
        const unsigned seen = static_cast<unsigned>(p - (limit - 16));
        const unsigned m = EitherMask(limit - 16, va, vb) >> seen;
        return m ? p + __builtin_ctz(m) : nullptr;
    }
    for (; p < limit; ++p)
        if (*p == a || *p == b) return p;
    return nullptr;
}

// A byte ORed with 0x20 equals a lower-case letter exactly when it is that
// letter in either case, so the pair search folds with one OR.
inline unsigned PairMask(const char* at, __m128i a, __m128i b) {
    const __m128i fold = _mm_set1_epi8(0x20);
    const __m128i v = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), fold);
    const __m128i w = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1)), fold);
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(w, b))));
}

// Pairs start at [p, limit - 1); each step looks at the sixteen starts of
// seventeen bytes. The last starts of a stretch of seventeen bytes or more:
// the sixteen that end at limit - 1, less those already seen; of a shorter
// one, byte by byte.
inline const char* FindPairVector(char a, char b, const char* p, const char* limit) {
    const char* const start = p;
    const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
    for (; limit - p >= 17; p += 16) {
        const unsigned m = PairMask(p, va, vb);
        if (m) return p + __builtin_ctz(m);
    }
    if (limit - p < 2) return nullptr;
    if (limit - start >= 17) {
        const unsigned seen = static_cast<unsigned>(p - (limit - 17));
        const unsigned m = PairMask(limit - 17, va, vb) >> seen;
        return m ? p + __builtin_ctz(m) : nullptr;
    }
    for (; limit - p >= 2; ++p)
        if ((p[0] | 0x20) == a && (p[1] | 0x20) == b) return p;
    return nullptr;
}

const char* FindNonAsciiVector(const char* p, const char* limit) {
    // Four vectors at a time: one test of their OR says whether any byte has
    // its high bit set.
    while (limit - p >= 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
        p += 64;
    }
    while (limit - p >= 16) {
        const unsigned m =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
        if (m) return p + __builtin_ctz(m);
        p += 16;
    }
    for (; p < limit; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return p;
    return limit;
}
#endif

const char* FindNonAsciiPortable(const char* p, const char* limit) {
    while (limit - p >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (w & 0x8080808080808080ull) break;
        p += 8;
    }
    for (; p < limit; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return p;
    return limit;
}

inline const char* Find(ScanPath path, char c, const char* p, const char* limit) {
    if (p >= limit) return nullptr;
#if PELLIX_VECTOR_SCAN
    if (path == ScanPath::Vector) return FindEitherVector(c, c, p, limit);
#else
    (void)path;
#endif
    return static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(limit - p)));
}

template <RunStops kStops>
inline const char* Scan(ScanPath path, const char* p, const char* limit, bool& amp) {
#if PELLIX_VECTOR_SCAN
    if (path == ScanPath::Vector) return ScanRunVector<kStops>(p, limit, amp);
#else
    (void)path;
#endif
    return ScanRunPortable<kStops>(p, limit, amp);
}
// The first "]]>" at or after from, or nullptr; a search that finds none
// is remembered in memo.
const char* FindCdataClose(const char* from, const char* end, EndMarkerMemo& memo) {
    if (memo.noCdataCloseFrom && from >= memo.noCdataCloseFrom) return nullptr;
    const std::string_view rest(from, static_cast<std::size_t>(end - from));
    const std::size_t at = rest.find("]]>");
    if (at != std::string_view::npos) return from + at;
    memo.noCdataCloseFrom = from;
    return nullptr;
}
}  // namespace

bool NamesTag(std::string_view body, std::string_view name) {
    if (body.size() < name.size() || !StartsWithNoCase(body, name)) return false;
    if (body.size() == name.size()) return true;
    const unsigned char c = static_cast<unsigned char>(body[name.size()]);
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/' || c == '>';
}

const char* ScanRun(ScanPath path, RunStops stops, const char* p, const char* limit, bool& amp) {
    switch (stops) {
        case kStopAlsoSpace:
            return Scan<kStopAlsoSpace>(path, p, limit, amp);
        case kStopAlsoTab:
            return Scan<kStopAlsoTab>(path, p, limit, amp);
        case kStopLineOrLess:
            break;
    }
    return Scan<kStopLineOrLess>(path, p, limit, amp);
}

const char* FindByte(ScanPath path, char c, const char* p, const char* limit) {
    return Find(path, c, p, limit);
}

const char* FindEitherByte(ScanPath path, char a, char b, const char* p, const char* limit) {
#if PELLIX_VECTOR_SCAN
    if (path == ScanPath::Vector) return FindEitherVector(a, b, p, limit);
#else
    (void)path;
#endif
    for (; p < limit; ++p)
        if (*p == a || *p == b) return p;
    return nullptr;
}

const char* FindLetterPair(ScanPath path, char a, char b, const char* p, const char* limit) {
#if PELLIX_VECTOR_SCAN
    if (path == ScanPath::Vector) return FindPairVector(a, b, p, limit);
#else
    (void)path;
#endif
    for (; limit - p >= 2; ++p)
        if ((p[0] | 0x20) == a && (p[1] | 0x20) == b) return p;
    return nullptr;
}

const char* FindNonAscii(ScanPath path, const char* p, const char* limit) {
    if (p >= limit) return limit;
#if PELLIX_VECTOR_SCAN
    if (path == ScanPath::Vector) return FindNonAsciiVector(p, limit);
#else
    (void)path;
#endif
    return FindNonAsciiPortable(p, limit);
}

OrdinaryRun ScanOrdinaryRun(ScanPath path, const char* p, const char* end) {
    const char* s = p;
    while (s < end && (ClassOf(*s) & (kLineEnd | kTab))) ++s;
    OrdinaryRun run{s, s, s, s > p, false};

    // To a line end or a tag start; after the first 81 bytes also to a space.
    const char* q = s;
    const char* softLimit = (static_cast<std::size_t>(end - s) > kRunSoftLimit) ? s + kRunSoftLimit + 1 : end;
    while (q < softLimit) {
        q = Scan<kStopLineOrLess>(path, q, softLimit, run.amp);
        // At a line end or a "<": a "<" that starts no tag is text.
        if (q == softLimit || (ClassOf(*q) & kLineEnd) || IsTagStart(q, end)) break;
        ++q;
    }
    if (q == softLimit) {
        while (q < end) {
            q = Scan<kStopAlsoSpace>(path, q, end, run.amp);
            if (q == end || (ClassOf(*q) & (kLineEnd | kSpace)) || IsTagStart(q, end)) break;
            ++q;
        }
    }
    if (q == s) return run;

    run.end = q;
    if (q < end && (ClassOf(*q) & kLineEnd)) {
        const char other = *q == '\n' ? '\r' : '\n';
        if (IsTagStart(q + 1, end) || (q + 1 < end && q[1] == other && IsTagStart(q + 2, end)))
            run.end = q + 1;
    }
    run.start = run.skipped ? s - 1 : s;
    return run;
}

const char* ScanPreformattedRun(ScanPath path, const char* p, const char* end, bool& amp) {
    const char* q = p;
    while (q < end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    while (q < end) {
        q = Scan<kStopAlsoTab>(path, q, end, amp);
        if (q == end || (ClassOf(*q) & (kLineEnd | kTab)) || IsTagStart(q, end)) break;
        ++q;
    }
    return q;
}

const char* ScanPlaintextRun(ScanPath path, const char* p, const char* end) {
    static constexpr char kClose[] = "plain";
    const char* q = p;
    while (q < end) {
        const char* lt = Find(path, '<', q, end);
        if (!lt) return end;
        if (end - lt >= 7 && lt[1] == '/' && StartsWithNoCase(std::string_view(lt + 2, 5), kClose)) return lt;
        q = lt + 1;
    }
    return q;
}

const char* ScanTextAreaPiece(const char* p, const char* end) {
    const char* q = p;
    while (q < end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    while (q < end) {
        const unsigned char c = ClassOf(*q);
        if (c & (kLineEnd | kTab)) break;
        if ((c & kLess) && IsTagStart(q, end)) break;
        ++q;
    }
    return q;
}

const char* ScanOptionLabel(ScanPath path, const char* p, const char* end, const char** textStart) {
    const char* q = p;
    while (q < end && (ClassOf(*q) & (kLineEnd | kTab | kSpace))) ++q;
    *textStart = q;
    while (q < end) {
        const char* lt = Find(path, '<', q, end);
        if (!lt) return end;
        if (IsTagStart(lt, end)) return lt;
        q = lt + 1;
    }
    return q;
}

namespace {
// The ">" that closes a comment whose body ("!--...") starts at body: the
// one of its "-->" or "--!>", or nullptr when the text ends first. The
// body keeps the dashes, as it keeps everything before the ">". Each ">"
// is looked at once, so the scan passes every byte once.
const char* FindCommentClose(ScanPath path, const char* body, const char* end) {
    const char* const text = body + 3;  // after "!--"
    // "<!-->" and "<!--->": an empty comment closed at once.
    if (text < end && *text == '>') return text;
    if (end - text >= 2 && text[0] == '-' && text[1] == '>') return text + 1;
    const char* p = text;
    while (p < end) {
        const char* gt = Find(path, '>', p, end);
        if (!gt) break;
        if (gt - text >= 2 && gt[-1] == '-' && gt[-2] == '-') return gt;
        if (gt - text >= 3 && gt[-1] == '!' && gt[-2] == '-' && gt[-3] == '-') return gt;
        p = gt + 1;
    }
    return nullptr;
}
}  // namespace

Tag ScanTag(ScanPath path, const char* p, const char* end, EndMarkerMemo& memo) {
    Tag tag{true, {}, nullptr};
    const char* body = p + 1;
    if (*body == '/') {
        tag.isStart = false;
        ++body;
    }
    const std::size_t left = static_cast<std::size_t>(end - body);
    const char* close = nullptr;
    std::size_t closeLength = 1;
    if (tag.isStart && left >= 8 && body[0] == '!' && body[1] == '[' &&
        StartsWithNoCase(std::string_view(body, 8), "![CDATA[")) {
        // A CDATA section ends at "]]>" (the section is one unknown tag);
        // where none follows, at the first ">" like any tag.
        if (close = FindCdataClose(body, end, memo); close) closeLength = 3;
    }
    bool comment = false;
    if (tag.isStart && left >= 3 && body[0] == '!' && body[1] == '-' && body[2] == '-') {
        // A comment ends at "-->" or "--!>" (a ">" right after its "<!--" or
        // "<!---" closes it empty); one without its close runs to the end of
        // the text. A ">" inside it ends nothing.
        comment = true;
        close = FindCommentClose(path, body, end);
    }
    if (!close && !comment) close = Find(path, '>', body, end);
    const char* bodyEnd = close ? close : end;
    const std::size_t length = static_cast<std::size_t>(bodyEnd - body);
    tag.body = std::string_view(body, length < kTagBodyMax ? length : kTagBodyMax);
    tag.after = close ? close + closeLength : nullptr;
    return tag;
}

const char* FindEndTag(ScanPath path, const char* from, const char* end, std::string_view name) {
    const char* p = from;
    while (p < end) {
        const char* lt = Find(path, '<', p, end);
        if (!lt) return nullptr;
        if (end - lt >= 2 && lt[1] == '/' &&
            NamesTag(std::string_view(lt + 2, static_cast<std::size_t>(end - lt - 2)), name))
            return lt;
        p = lt + 1;
    }
    return nullptr;
}

const char* FindSvgEnd(ScanPath path, const char* from, const char* end) {
    int depth = 1;
    const char* p = from;
    while (p < end) {
        const char* lt = Find(path, '<', p, end);
        if (!lt) return nullptr;
        const std::string_view rest(lt + 1, static_cast<std::size_t>(end - lt - 1));
        if (rest.substr(0, 3) == "!--" || rest.substr(0, 8) == "![CDATA[") {
            const std::string_view close = rest[1] == '-' ? "-->" : "]]>";
            const std::size_t at = rest.find(close, rest[1] == '-' ? 3 : 8);
            if (at == std::string_view::npos) return nullptr;
            p = lt + 1 + at + close.size();
            continue;
        }
        const bool endTag = !rest.empty() && rest[0] == '/';
        if (NamesTag(endTag ? rest.substr(1) : rest, "svg")) {
            if (endTag && --depth == 0) return lt;
            if (!endTag) {
                // A self-closed <svg/> opens nothing.
                const char* close = Find(path, '>', lt, end);
                if (!close) return nullptr;
                if (close[-1] != '/') ++depth;
                p = close + 1;
                continue;
            }
        }
        p = lt + 1;
    }
    return nullptr;
}

const char* SkipHiddenContent(ScanPath path, const char* from, const char* end, std::string_view name,
                              EndMarkerMemo& memo) {
    if (name != "template") {
        // Nothing in style and script content is a tag but its own end tag.
        const char* close = FindEndTag(path, from, end, name);
        return close ? close : end;
    }
    // Template content is read tag by tag as the page is: each tag runs to
    // its close, so a "</template>" inside a comment, a processing
    // instruction or another tag's body ends nothing.
    int depth = 1;
    const char* p = from;
    while (p < end) {
        const char* lt = Find(path, '<', p, end);
        if (!lt) break;
        if (!IsTagStart(lt, end)) {
            p = lt + 1;
            continue;
        }
        const Tag tag = ScanTag(path, lt, end, memo);
        if (!tag.after) break;
        if (NamesTag(tag.body, "template")) {
            if (!tag.isStart && --depth == 0) return lt;
            if (tag.isStart) ++depth;
        } else if (tag.isStart && (NamesTag(tag.body, "script") || NamesTag(tag.body, "style"))) {
            const std::string_view raw = NamesTag(tag.body, "script") ? "script" : "style";
            const char* rawEnd = FindEndTag(path, tag.after, end, raw);
            if (!rawEnd) break;
            p = rawEnd;
            continue;
        }
        p = tag.after;
    }
    return end;
}

}  // namespace tokenizer
