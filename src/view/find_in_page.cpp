// Documented in find_in_page.h
#include "view/find_in_page.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "doc/document_content.h"
#include "render/layout_memo.h"
#include "view/frame_parts.h"
#include "view/page_view.h"
#include "view/selection.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}
char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The query as it is matched: no leading or trailing blanks, every inner
// sequence of blanks (and line ends) one space, folded unless case matters.
std::string Normalise(const std::string& query, bool matchCase) {
    std::string out;
    bool gap = false;
    for (char c : query) {
        if (IsBlank(c) || IsLineEnd(c)) {
            gap = !out.empty();
            continue;
        }
        if (gap) out.push_back(' ');
        gap = false;
        out.push_back(matchCase ? c : Fold(c));
    }
    return out;
}

// A place in the element list.
struct Cursor {
    const HtmlElement* element = nullptr;
    uint32_t ordinal = 0;
};

// Walks the text runs of the list (TITLE excluded) in order.
class RunWalker {
public:
    RunWalker(const DocumentContent& document, const LayoutMemo& memo) : m_document(document), m_memo(memo) {}

    // Places the walker on the element at ordinal or, when the memo is valid,
    // on the snapshot at or before it (so the walker knows whether it is in
    // TITLE); then steps up to ordinal.
    void Seek(uint32_t ordinal) {
        m_at = Cursor{m_document.elementHead, 0};
        m_inTitle = false;
        if (m_memo.Valid(m_document.elementHead) && !m_memo.snapshots.empty()) {
            size_t index = std::min<size_t>(ordinal / kSnapshotInterval, m_memo.snapshots.size() - 1);
            while (index > 0 && m_memo.snapshots[index].ordinal > ordinal) --index;
            const LayoutSnapshot& s = m_memo.snapshots[index];
            m_at = Cursor{s.element, s.ordinal};
            m_inTitle = s.inTitle != 0;
        }
        while (m_at.element && m_at.ordinal < ordinal) Step();
    }

    // The current element when it is a searchable run.
    bool AtRun() const {
        // What the page's styles hide is not found.
        return m_at.element && m_at.element->kind == ELEM_TEXT && !m_inTitle &&
               !m_at.element->text.IsNull() && m_document.HiddenAt(m_at.ordinal) == kShown;
    }
    const Cursor& At() const { return m_at; }
    bool Done() const { return m_at.element == nullptr; }

    void Step() {
        if (!m_at.element) return;
        if (m_at.element->kind == ELEM_TITLE) m_inTitle = m_at.element->isStart != 0;
        m_at.element = m_at.element->next;
        ++m_at.ordinal;
    }

    // The next run after the current element, when it goes on the line
    // where the current one ended; the walker stays where it was.
    std::optional<Cursor> NextOnLine() const {
        const HtmlElement* from = m_at.element;
        RunWalker probe = *this;
        probe.Step();
        while (!probe.Done() && !probe.AtRun()) probe.Step();
        if (probe.Done() || !from) return std::nullopt;
        if (probe.At().element->startY != from->endY) return std::nullopt;
        return probe.At();
    }

private:
    const DocumentContent& m_document;
    const LayoutMemo& m_memo;
    Cursor m_at;
    bool m_inTitle = false;
};

// Whether q (normalised) matches at byte offset of walker's run; the end of
// the match in *end.
bool MatchAt(const RunWalker& walker, uint32_t offset, const std::string& q, bool matchCase,
             TextPosition* end) {
    RunWalker w = walker;
    const char* text = w.At().element->text.c_str();
    uint32_t off = offset;
    // Moves on to the next run on the line; false at a line's end.
    auto nextRun = [&]() -> bool {
        std::optional<Cursor> next = w.NextOnLine();
        if (!next) return false;
        while (w.At().element != next->element) w.Step();
        text = w.At().element->text.c_str();
        off = 0;
        return true;
    };
    for (size_t qi = 0; qi < q.size(); ++qi) {
        if (q[qi] == ' ') {
            bool gap = false;
            for (;;) {
                const char c = text[off];
                if (c == '\0') {
                    if (!nextRun()) return false;
                    gap = true;
                } else if (IsBlank(c)) {
                    gap = true;
                    ++off;
                } else if (IsLineEnd(c)) {
                    return false;
                } else {
                    break;
                }
            }
            if (!gap) return false;
            continue;
        }
        while (text[off] == '\0') {
            if (!nextRun()) return false;
        }
        const char c = matchCase ? text[off] : Fold(text[off]);
        if (c != q[qi]) return false;
        ++off;
    }
    *end = TextPosition{w.At().ordinal, off};
    return true;
}

// The normalised query with what the one-pass scan of a run needs.
struct Query {
    Query(const std::string& normalised, bool caseMatters) : text(normalised), matchCase(caseMatters) {
        // Knuth-Morris-Pratt: fail[j] is the length of the longest proper
        // prefix of text[0, j] that is also its suffix.
        const size_t m = text.size();
        fail.assign(m, 0);
        for (size_t j = 1, k = 0; j < m; ++j) {
            while (k > 0 && text[j] != text[k]) k = fail[k - 1];
            if (text[j] == text[k]) ++k;
            fail[j] = uint32_t(k);
        }
        starts.assign(m, 0);
    }
    const std::string& text;
    bool matchCase;
    std::vector<uint32_t> fail;
    // Where each of the last text.size() tokens began (reused run to run).
    std::vector<uint32_t> starts;
};

struct TokenScan {
    bool stopped = false;    // the visitor asked to stop
    uint32_t tailStart = 0;  // where the run's last size - 1 tokens begin (not set when stopped)
    uint32_t length = 0;     // the run's length (not set when stopped)
};

// One pass over the run text from offset from, read as tokens: a sequence of
// blanks is one space, every other byte one character (folded unless case
// matters). A match that lies wholly in the run is exactly an occurrence of
// the query among the tokens (a blank of the query takes all the blanks
// there are, and the query ends with no blank), which the automaton finds
// in one pass; visit(start) is called for each, in order, until it returns
// true. A match starting among the last size - 1 tokens cannot lie wholly in
// the run (it may go on into the next run); those starts are the caller's.
template <class Visit>
TokenScan ScanTokens(const char* text, uint32_t from, Query& query, Visit&& visit) {
    const std::string& q = query.text;
    const uint64_t m = q.size();
    uint64_t n = 0;  // tokens read
    size_t j = 0;    // query bytes matched by the tokens that end here
    uint32_t i = from;
    while (text[i] != '\0') {
        const uint32_t start = i;
        char c;
        if (IsBlank(text[i])) {
            c = ' ';
            while (IsBlank(text[i])) ++i;
        } else {
            c = query.matchCase ? text[i] : Fold(text[i]);
            ++i;
        }
        query.starts[n % m] = start;
        ++n;
        while (j > 0 && q[j] != c) j = query.fail[j - 1];
        if (q[j] == c) ++j;
        if (j == m) {
            if (visit(query.starts[(n - m) % m])) return TokenScan{true, 0, 0};
            j = query.fail[m - 1];
        }
    }
    TokenScan scan;
    scan.length = i;
    if (m == 1)
        scan.tailStart = i;
    else
        scan.tailStart = n >= m - 1 ? query.starts[(n - (m - 1)) % m] : from;
    return scan;
}

// Whether the byte at i may begin a match (it is the query's first byte).
bool MayBegin(const char* text, uint32_t i, const Query& query) {
    const char c = text[i];
    return (query.matchCase ? c : Fold(c)) == query.text[0];
}

std::optional<TextRange> MatchFrom(const RunWalker& walker, uint32_t start, const Query& query) {
    TextPosition end;
    if (!MatchAt(walker, start, query.text, query.matchCase, &end)) return std::nullopt;
    return TextRange{TextPosition{walker.At().ordinal, start}, end};
}

// The first match in the run under the walker starting at or after offset
// from: one pass for the matches within the run, then the starts that may
// run on into the next run.
std::optional<TextRange> FirstInRun(const RunWalker& walker, uint32_t from, Query& query) {
    const char* text = walker.At().element->text.c_str();
    // The offset must not pass the run's end.
    uint32_t i = 0;
    while (i < from && text[i] != '\0') ++i;
    std::optional<uint32_t> inside;
    const TokenScan scan = ScanTokens(text, i, query, [&](uint32_t start) {
        inside = start;
        return true;
    });
    if (inside) return MatchFrom(walker, *inside, query);
    for (i = std::max(i, scan.tailStart); text[i] != '\0'; ++i) {
        if (!MayBegin(text, i, query)) continue;
        if (std::optional<TextRange> r = MatchFrom(walker, i, query)) return r;
    }
    return std::nullopt;
}

// The last match in the run under the walker starting before offset limit:
// the starts that may run on into the next run come last in the run, so
// they are tried first, from the end; then the last match within the run.
std::optional<TextRange> LastInRun(const RunWalker& walker, uint32_t limit, Query& query) {
    const char* text = walker.At().element->text.c_str();
    std::optional<uint32_t> inside;
    const TokenScan scan = ScanTokens(text, 0, query, [&](uint32_t start) {
        if (start >= limit) return true;
        inside = start;
        return false;
    });
    if (!scan.stopped) {
        for (uint32_t i = std::min(limit, scan.length); i > scan.tailStart;) {
            --i;
            if (!MayBegin(text, i, query)) continue;
            if (std::optional<TextRange> r = MatchFrom(walker, i, query)) return r;
        }
    }
    if (inside) return MatchFrom(walker, *inside, query);
    return std::nullopt;
}

std::optional<TextRange> SearchForward(const DocumentContent& document, const LayoutMemo& memo,
                                       const std::string& q, bool matchCase, const TextPosition& from) {
    Query query(q, matchCase);
    RunWalker walker(document, memo);
    walker.Seek(from.ordinal);
    uint32_t offset = from.offset;
    for (; !walker.Done(); walker.Step(), offset = 0) {
        if (!walker.AtRun()) continue;
        if (std::optional<TextRange> r = FirstInRun(walker, offset, query)) return r;
    }
    return std::nullopt;
}

// The last match starting before `before`, searching a stretch of elements
// between two snapshots at a time, from the stretch that holds it back to
// the page's top.
std::optional<TextRange> SearchBackward(const DocumentContent& document, const LayoutMemo& memo,
                                        const std::string& q, bool matchCase, const TextPosition& before) {
    Query query(q, matchCase);
    const bool stretches = memo.Valid(document.elementHead) && !memo.snapshots.empty();
    uint32_t stretchStart =
        stretches
            ? memo.snapshots[std::min<size_t>(before.ordinal / kSnapshotInterval, memo.snapshots.size() - 1)]
                  .ordinal
            : 0;
    uint32_t lastOrdinal = before.ordinal;  // inclusive
    for (;;) {
        std::optional<TextRange> last;
        RunWalker walker(document, memo);
        walker.Seek(stretchStart);
        for (; !walker.Done() && walker.At().ordinal <= lastOrdinal; walker.Step()) {
            if (!walker.AtRun()) continue;
            const uint32_t limit = walker.At().ordinal == before.ordinal ? before.offset : UINT32_MAX;
            if (std::optional<TextRange> r = LastInRun(walker, limit, query)) last = r;
        }
        if (last) return last;
        if (stretchStart == 0) return std::nullopt;
        lastOrdinal = stretchStart - 1;
        stretchStart = stretchStart >= kSnapshotInterval ? stretchStart - kSnapshotInterval : 0;
    }
}

// Scrolls so that the match's line shows, with three lines above it, unless
// it shows already.
void ScrollToMatch(PageView& view, const TextRange& match) {
    const HtmlElement* element = view.Selection().ElementAt(match.start.ordinal);
    if (!element) return;
    const int64_t lineTop = element->startLineTop;
    const int64_t height = int64_t(view.Layout().layoutRect.bottom) - view.Layout().layoutRect.top;
    const int64_t context =
        3 * int64_t(view.Layout().lineHeight > 0 ? view.Layout().lineHeight : view.LineStep());
    const int64_t visibleTop = int64_t(view.Layout().scrollY) + context;
    const int64_t visibleBottom = int64_t(view.Layout().scrollY) + height - 2 * context;
    if (lineTop >= visibleTop && lineTop <= visibleBottom) return;
    const int64_t target =
        std::clamp<int64_t>(lineTop - context - 12, 0, std::max<int32_t>(0, view.Layout().maxScrollY));
    if (target == view.Layout().scrollY) return;
    ScrollAxisState& scroll = view.ScrollState(ScrollAxis::Vertical);
    scroll.pending = int32_t(target);
    scroll.pendingValid = 1;
    view.OnVScroll(SB_ENDSCROLL, 0);
}

FindOutcome Step(PageView& view, const FindState& state, const TextPosition& from, bool forward) {
    if (!view.Content()) return FindOutcome::NotFound;
    const std::string q = Normalise(state.query, state.matchCase);
    if (q.empty()) {
        view.Selection().Set(TextRange{});
        return FindOutcome::NotFound;
    }
    FindOutcome outcome = FindOutcome::Found;
    std::optional<TextRange> match =
        forward ? SearchForward(*view.Content(), view.Layout().layoutMemo, q, state.matchCase, from)
                : SearchBackward(*view.Content(), view.Layout().layoutMemo, q, state.matchCase, from);
    if (!match) {
        outcome = FindOutcome::Wrapped;
        match = forward ? SearchForward(*view.Content(), view.Layout().layoutMemo, q, state.matchCase,
                                        TextPosition{0, 0})
                        : SearchBackward(*view.Content(), view.Layout().layoutMemo, q, state.matchCase,
                                         TextPosition{UINT32_MAX, UINT32_MAX});
    }
    if (!match) return FindOutcome::NotFound;
    view.Selection().Set(*match);
    view.Selection().Anchor(match->start);
    ScrollToMatch(view, *match);
    return outcome;
}

void ShowStatus(PageView& view, FindOutcome outcome, bool forward) {
    if (view.Frame() && outcome == FindOutcome::Wrapped)
        view.Frame()->SetStatusText(FindStatusText(outcome, forward));
}

}  // namespace

// Documented in find_in_page.h
const char* FindStatusText(FindOutcome outcome, bool forward) {
    switch (outcome) {
        case FindOutcome::Wrapped:
            return forward ? "Reached end of page, continued from top"
                           : "Reached top of page, continued from bottom";
        case FindOutcome::NotFound:
            return "Not found";
        case FindOutcome::Found:
            break;
    }
    return "";
}

// Documented in find_in_page.h
std::optional<TextRange> FindText(const DocumentContent& document, const LayoutMemo& memo,
                                  const std::string& query, bool matchCase, const TextPosition& from,
                                  bool forward) {
    const std::string q = Normalise(query, matchCase);
    if (q.empty()) return std::nullopt;
    return forward ? SearchForward(document, memo, q, matchCase, from)
                   : SearchBackward(document, memo, q, matchCase, from);
}

// Documented in find_in_page.h
TextPosition PageFind::WindowTop() const {
    const PageView& view = m_view;
    if (!view.Content()) return {};
    const int64_t top = int64_t(view.Layout().scrollY) + view.Layout().layoutRect.top;
    const LayoutMemo& memo = view.Layout().layoutMemo;
    const HtmlElement* element = view.Content()->elementHead;
    uint32_t ordinal = 0;
    if (memo.Valid(view.Content()->elementHead)) {
        // The last snapshot whose earlier lines all lie above the top.
        auto it = std::partition_point(memo.snapshots.begin(), memo.snapshots.end(),
                                       [&](const LayoutSnapshot& s) { return int64_t(s.maxReachY) < top; });
        if (it != memo.snapshots.begin()) {
            element = (it - 1)->element;
            ordinal = (it - 1)->ordinal;
        }
    }
    // The first element that ends at or below the window's top.
    for (; element; element = element->next, ++ordinal) {
        if (int64_t(element->endY) + view.Layout().lineHeight > top) break;
    }
    return TextPosition{ordinal, 0};
}

// Documented in find_in_page.h
bool PageFind::FollowTextFragment(std::string_view fragment) {
    static constexpr std::string_view kDirective = ":~:text=";
    if (fragment.substr(0, kDirective.size()) != kDirective) return false;
    std::string_view encoded = fragment.substr(kDirective.size());
    encoded = encoded.substr(0, std::min(encoded.find('&'), encoded.find(',')));
    std::string text;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        auto hex = [](char c) {
            return c >= '0' && c <= '9'                     ? c - '0'
                   : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                            : -1;
        };
        if (encoded[i] == '%' && i + 2 < encoded.size() + 0 && hex(encoded[i + 1]) >= 0 &&
            hex(encoded[i + 2]) >= 0) {
            text += char(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
            i += 2;
        } else {
            text += encoded[i];
        }
    }
    m_state.query = text;
    m_state.matchCase = false;
    Step(m_view, m_state, TextPosition{0, 0}, true);
    return true;
}

// Documented in find_in_page.h
FindOutcome PageFind::AsYouType(const std::string& query, bool matchCase) {
    SetQuery(query, matchCase);
    const FindOutcome outcome = Step(m_view, m_state, WindowTop(), true);
    ShowStatus(m_view, outcome, true);
    return outcome;
}

// Documented in find_in_page.h
FindOutcome PageFind::Next() {
    const TextRange& selected = m_view.Selection().Range();
    const TextPosition from =
        selected.Empty() ? WindowTop() : TextPosition{selected.start.ordinal, selected.start.offset + 1};
    const FindOutcome outcome = Step(m_view, m_state, from, true);
    ShowStatus(m_view, outcome, true);
    return outcome;
}

// Documented in find_in_page.h
FindOutcome PageFind::Previous() {
    const TextRange& selected = m_view.Selection().Range();
    const TextPosition before = selected.Empty() ? WindowTop() : selected.start;
    const FindOutcome outcome = Step(m_view, m_state, before, false);
    ShowStatus(m_view, outcome, false);
    return outcome;
}

// Documented in find_in_page.h
void PageFind::SetQuery(const std::string& query, bool matchCase) {
    m_state.query = query;
    m_state.matchCase = matchCase;
}
