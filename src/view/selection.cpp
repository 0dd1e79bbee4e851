// Documented in selection.h
#include "view/selection.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "doc/entities.h"
#include "doc/save_ascii.h"
#include "doc/tag_table.h"
#include "platform/clipboard.h"
#include "platform/text_encoding.h"
#include "view/page_view.h"
#include "view/view_host.h"

namespace {

// True for the second and later bytes of a UTF-8 character, where no text boundary may fall: in C3
// A9 only A9 is one. In Windows-1252 each byte is a character, so the answer is false.
bool IsContinuation(TextEncoding encoding, char c) {
    return encoding == TextEncoding::Utf8 && (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
           u == '_';
}

// Whether an element of kind starts a new line of the page's own (a block,
// a line break, a table cell, a section): what lies between two of them is
// one paragraph, whose lines only the window's width wraps.
bool BreaksLines(int kind) {
    const BlockKind block = BlockKindOf(kind);
    return block.layout != BlockLayout::None || block.text != BlockText::None;
}

int ClampInt(int64_t v) {
    return int(std::clamp<int64_t>(v, INT_MIN / 4, INT_MAX / 4));
}

// The raw offset just after the last byte of a piece.
uint32_t PieceEnd(const TextPiece& piece) {
    // A separator ends at the offset where it starts, so it has no length in raw offsets. Other
    // pieces need count above 0, since count - 1 would wrap; the caller has already dropped empty
    // ones.
    return piece.separator ? piece.raw[0] : piece.raw[piece.count - 1] + 1;
}

// A placed piece with the x of each character boundary.
struct LocatedPiece {
    uint32_t ordinal = 0;
    int lineTop = 0;
    int lineHeight = 0;
    int left = 0;
    int right = 0;
    bool preformatted = false;
    std::vector<std::pair<uint32_t, int>> stops;  // (raw offset, x), in order, the end included
};

// Collects the visible pieces of a probe with their character boundaries.
class PieceCollector final : public TextPieceSink {
public:
    explicit PieceCollector(TextEncoding encoding) : m_encoding(encoding) {}

    void Piece(const TextPiece& piece, DeviceContext& dc) override {
        if (!piece.visible || piece.count == 0) return;
        LocatedPiece located;
        located.ordinal = piece.ordinal;
        located.lineTop = piece.lineTop;
        located.lineHeight = piece.lineHeight;
        located.left = piece.x;
        located.preformatted = piece.preformatted;
        for (size_t j = 0; j < piece.count; ++j) {
            if (IsContinuation(m_encoding, piece.bytes[j])) continue;
            const int x = piece.x + (j == 0 ? 0 : dc.GetTextExtent(piece.bytes, int(j)));
            located.stops.emplace_back(piece.separator ? piece.raw[0] : piece.raw[j], x);
        }
        located.right = piece.x + dc.GetTextExtent(piece.bytes, int(piece.count));
        located.stops.emplace_back(PieceEnd(piece), located.right);
        pieces.push_back(std::move(located));
    }

    std::vector<LocatedPiece> pieces;

private:
    TextEncoding m_encoding;
};

// The pointer leads into the collector's vector, so it is valid only while the collector lives and
// takes no further pieces.
struct Located {
    TextPosition position;
    const LocatedPiece* piece = nullptr;
};

// The piece nearest to (x, y): the nearest line first, then the nearest
// piece on it; and its character boundary nearest to x.
std::optional<Located> Locate(const PieceCollector& collector, int x, int y) {
    const LocatedPiece* best = nullptr;
    int64_t bestDy = 0;
    int64_t bestDx = 0;
    for (const LocatedPiece& p : collector.pieces) {
        const int64_t bottom = int64_t(p.lineTop) + std::max(1, p.lineHeight);
        // The distance is 0 inside the line, whose bottom is exclusive. With top 100 and height
        // 20, y = 119 gives 0, y = 120 gives 1 and y = 97 gives 3. Comparing dy before dx keeps a
        // point in the margin on its own line, even if a piece on another line is closer sideways.
        const int64_t dy = y < p.lineTop ? p.lineTop - y : (y >= bottom ? y - bottom + 1 : 0);
        const int64_t dx = x < p.left ? p.left - x : (x >= p.right ? x - p.right + 1 : 0);
        if (!best || dy < bestDy || (dy == bestDy && dx < bestDx)) {
            best = &p;
            bestDy = dy;
            bestDx = dx;
        }
    }
    if (!best || best->stops.empty()) return std::nullopt;
    const std::pair<uint32_t, int>* nearest = &best->stops.front();
    for (const auto& stop : best->stops) {
        // On a tie the earlier boundary stays: with stops at x 10 and 18, x = 14 picks 10 and x =
        // 15 picks 18.
        if (std::abs(int64_t(stop.second) - x) < std::abs(int64_t(nearest->second) - x)) nearest = &stop;
    }
    return Located{TextPosition{best->ordinal, nearest->first}, best};
}

bool CollectAround(PageSelection& selection, const PageLayout& layout, int y, PieceCollector& collector) {
    // The pass draws lines up to 100 pixels outside its band and ends at the
    // first line below it: a band from just above the point to a little
    // below it sees the lines around the point.
    const ViewRect band{layout.layoutRect.left, ClampInt(int64_t(y) - 2), layout.layoutRect.right,
                        ClampInt(int64_t(y) + 40)};
    return selection.ProbeText(band, collector);
}

// A drag upwards or to the left puts the pointer before the anchor, while a range needs its start
// first.
TextRange Ordered(const TextPosition& a, const TextPosition& b) {
    return a < b ? TextRange{a, b} : TextRange{b, a};
}

// Page bytes as UTF-8: a UTF-8 page's bytes as they are (a broken sequence
// becomes the replacement character), a Windows-1252 page's characters
// converted.
void AppendPageBytes(std::string& out, const char* bytes, size_t count, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        size_t i = 0;
        while (i < count) {
            char32_t c = 0;
            const int used = DecodeUtf8Character(bytes + i, count - i, &c);
            AppendUtf8(c, out);
            i += size_t(std::max(1, used));
        }
        return;
    }
    for (size_t i = 0; i < count; ++i)
        AppendUtf8(Windows1252ToUnicode(static_cast<unsigned char>(bytes[i])), out);
}

// Builds the text of a range from the pieces and tags a probe reports.
class TextBuilder final : public TextPieceSink {
public:
    TextBuilder(const TextRange& range, TextEncoding encoding, const FlowStyles& flow)
        : m_range(range), m_encoding(encoding), m_flow(flow) {}

    void Element(const HtmlElement& element, uint32_t ordinal) override {
        if (ordinal <= m_range.start.ordinal || ordinal > m_range.end.ordinal) return;
        m_pendingBreak = std::max(
            m_pendingBreak, AsciiBreaksOfTag(element.kind, m_flow.DisplayAt(ordinal), element.isStart != 0));
        if (BreaksLines(element.kind)) m_lineElement = true;
        // A table's cells are copied with tabs between them and its rows
        // with line ends, so that the text pastes into a spreadsheet.
        if (element.isStart && element.kind == ELEM_TR) {
            m_pendingBreak = std::max(m_pendingBreak, 1);
            m_pendingCell = false;
        } else if (element.isStart && (element.kind == ELEM_TD || element.kind == ELEM_TH)) {
            m_pendingCell = true;
        }
    }

    void Piece(const TextPiece& piece, DeviceContext& /*dc*/) override {
        if (piece.count == 0) return;
        if (piece.separator) {
            if (m_range.Covers(TextPosition{piece.ordinal, piece.raw[0]})) m_pendingSpace = true;
            return;
        }
        uint32_t begin = 0;
        uint32_t end = 0;
        if (!m_range.Within(piece.ordinal, uint32_t(piece.textLength), &begin, &end)) return;
        size_t a = 0;
        while (a < piece.count && piece.raw[a] < begin) ++a;
        size_t z = a;
        while (z < piece.count && piece.raw[z] < end) ++z;
        while (a < piece.count && IsContinuation(m_encoding, piece.bytes[a])) ++a;
        while (z < piece.count && IsContinuation(m_encoding, piece.bytes[z])) ++z;
        if (a >= z) return;
        if (!text.empty() && m_pendingCell && m_pendingBreak == 0) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            text.push_back('\t');
        } else if (!text.empty()) {
            int breaks = m_pendingBreak;
            bool wrapped = false;
            if (breaks == 0 && piece.lineTop != m_lineTop) {
                // Preformatted lines end where the page's text does; an
                // element that starts a line (a row, a section) ends one; a
                // line the window's width wrapped goes on after a blank.
                if (piece.preformatted) {
                    breaks = 1;
                    if (piece.lineHeight > 0)
                        breaks = std::max(1, int((int64_t(piece.lineTop) - m_lineTop) / piece.lineHeight));
                } else if (m_lineElement) {
                    breaks = 1;
                } else {
                    // A word too long for the line is cut without a blank.
                    wrapped = piece.ordinal != m_lastOrdinal || piece.raw[a] != m_lastEnd;
                }
            }
            if (breaks > 0) {
                while (!text.empty() && text.back() == ' ') text.pop_back();
                text.append(size_t(std::min(breaks, 2)), '\n');
            } else if ((m_pendingSpace || wrapped) && text.back() != ' ') {
                text.push_back(' ');
            }
        }
        AppendPageBytes(text, piece.bytes + a, z - a, m_encoding);
        m_lastOrdinal = piece.ordinal;
        m_lastEnd = piece.raw[z - 1] + 1;
        m_lineTop = piece.lineTop;
        m_pendingBreak = 0;
        m_pendingSpace = false;
        m_lineElement = false;
        m_pendingCell = false;
    }

    std::string text;

private:
    TextRange m_range;
    TextEncoding m_encoding;
    const FlowStyles& m_flow;
    int m_pendingBreak = 0;
    bool m_pendingSpace = false;
    bool m_lineElement = false;  // an element since the last piece starts a line
    bool m_pendingCell = false;
    int m_lineTop = 0;
    // The element of the last piece and the raw offset after its last byte.
    uint32_t m_lastOrdinal = 0;
    uint32_t m_lastEnd = 0;
};

uint32_t ElementCount(const PageView& view) {
    const DocumentContent* document = view.Content();
    if (!document) return 0;
    const LayoutMemo& memo = view.Layout().layoutMemo;
    if (memo.Valid(document->elementHead)) return uint32_t(memo.carried.size());
    uint32_t count = 0;
    for (const HtmlElement* e = document->elementHead; e; e = e->next) ++count;
    return count;
}

}  // namespace

// Documented in selection.h
void PageSelection::TakeHighlightColours(ViewHost& host) {
    host.HighlightColours(&m_paint.background, &m_paint.text);
}

// Documented in selection.h
void PageSelection::Painted(DeviceContext& dc) {
    if (!m_view.Layout().printing && !m_probe) m_paintContext = &dc;
}

// Documented in selection.h
void PageSelection::ContextGone(const DeviceContext* dc) {
    if (m_paintContext == dc) m_paintContext = nullptr;
}

// Documented in selection.h
void PageSelection::Anchor(const TextPosition& at) {
    m_gesture.hasAnchor = true;
    m_gesture.anchor = at;
}

// Documented in selection.h
HtmlElement* PageSelection::ElementAt(uint32_t ordinal) const {
    if (!m_view.Content()) return nullptr;
    HtmlElement* element = m_view.Content()->elementHead;
    uint32_t at = 0;
    const LayoutMemo& memo = m_view.Layout().layoutMemo;
    if (memo.Valid(m_view.Content()->elementHead) && !memo.snapshots.empty()) {
        size_t index = std::min<size_t>(ordinal / kSnapshotInterval, memo.snapshots.size() - 1);
        while (index > 0 && memo.snapshots[index].ordinal > ordinal) --index;
        element = memo.snapshots[index].element;
        at = memo.snapshots[index].ordinal;
    }
    while (element && at < ordinal) {
        element = element->next;
        ++at;
    }
    return element;
}

// Documented in selection.h
bool PageSelection::ProbeText(const ViewRect& band, TextPieceSink& sink) {
    if (!m_paintContext || !m_view.Content() || m_view.Layout().relayoutPending || m_view.Layout().printing)
        return false;
    DeviceContext& dc = *m_paintContext;
    dc.SetDrawingEnabled(false);
    m_probe = &sink;
    m_view.OnPaint(dc, &band);
    m_probe = nullptr;
    dc.SetDrawingEnabled(true);
    return true;
}

// Documented in selection.h
std::optional<TextPosition> PageSelection::PositionAt(int x, int y) {
    PieceCollector collector(m_view.Encoding());
    if (!CollectAround(*this, m_view.Layout(), y, collector)) return std::nullopt;
    std::optional<Located> located = Locate(collector, x, y);
    if (!located) return std::nullopt;
    return located->position;
}

// Documented in selection.h
std::optional<TextRange> PageSelection::WordAt(int x, int y) {
    std::optional<TextPosition> at = PositionAt(x, y);
    if (!at) return std::nullopt;
    const HtmlElement* element = ElementAt(at->ordinal);
    if (!element || element->text.IsNull()) return std::nullopt;
    const std::string_view text = element->text.view();
    size_t offset = std::min<size_t>(at->offset, text.size());
    // The boundary nearest to the point may be the word's end.
    if ((offset >= text.size() || !IsWordByte(text[offset])) && offset > 0 && IsWordByte(text[offset - 1]))
        --offset;
    if (offset >= text.size() || !IsWordByte(text[offset])) return TextRange{*at, *at};
    size_t begin = offset;
    size_t end = offset;
    while (begin > 0 && IsWordByte(text[begin - 1])) --begin;
    while (end < text.size() && IsWordByte(text[end])) ++end;
    return TextRange{{at->ordinal, uint32_t(begin)}, {at->ordinal, uint32_t(end)}};
}

// Documented in selection.h
std::optional<TextRange> PageSelection::LineAt(int x, int y) {
    PieceCollector collector(m_view.Encoding());
    if (!CollectAround(*this, m_view.Layout(), y, collector)) return std::nullopt;
    std::optional<Located> located = Locate(collector, x, y);
    if (!located) return std::nullopt;
    const int lineTop = located->piece->lineTop;
    std::optional<TextRange> line;
    for (const LocatedPiece& p : collector.pieces) {
        if (p.lineTop != lineTop || p.stops.empty()) continue;
        const TextPosition first{p.ordinal, p.stops.front().first};
        const TextPosition last{p.ordinal, p.stops.back().first};
        if (!line) {
            line = TextRange{first, last};
        } else {
            line->start = std::min(line->start, first);
            line->end = std::max(line->end, last);
        }
    }
    return line;
}

// Documented in selection.h
std::optional<TextRange> PageSelection::ParagraphAt(int x, int y) {
    PieceCollector collector(m_view.Encoding());
    if (!CollectAround(*this, m_view.Layout(), y, collector)) return std::nullopt;
    std::optional<Located> located = Locate(collector, x, y);
    if (!located) return std::nullopt;
    // A preformatted line is as the page writes it: the line is the paragraph.
    if (located->piece->preformatted) return LineAt(x, y);
    if (!m_view.Content()) return std::nullopt;
    // From after the last element before the point that starts a line, up to
    // the next one.
    const uint32_t at = located->position.ordinal;
    uint32_t start = 0;
    uint32_t ordinal = 0;
    const HtmlElement* e = m_view.Content()->elementHead;
    for (; e && ordinal < at; e = e->next, ++ordinal)
        if (BreaksLines(e->kind)) start = ordinal + 1;
    for (; e && !(ordinal > at && BreaksLines(e->kind)); e = e->next) ++ordinal;
    return TextRange{{start, 0}, {ordinal, 0}};
}

// Documented in selection.h
std::string PageSelection::TextOf(const TextRange& range) {
    if (range.Empty() || !m_view.Content()) return {};
    const HtmlElement* first = ElementAt(range.start.ordinal);
    if (!first) return {};
    const HtmlElement* last = ElementAt(range.end.ordinal);
    const int64_t top = int64_t(first->startLineTop) - m_view.Layout().scrollY - 1;
    const int64_t bottom =
        last ? int64_t(last->endY) - m_view.Layout().scrollY + 2 * int64_t(m_view.Layout().lineHeight) + 2
             : INT_MAX / 4;
    TextBuilder builder(range, m_view.Encoding(), m_view.Content()->flowStyles);
    if (!ProbeText(ViewRect{m_view.Layout().layoutRect.left, ClampInt(top), m_view.Layout().layoutRect.right,
                            ClampInt(bottom)},
                   builder))
        return {};
    return builder.text;
}

// Documented in selection.h
TextRange PageSelection::WholePage() const {
    return TextRange{TextPosition{0, 0}, TextPosition{ElementCount(m_view), 0}};
}

// Documented in selection.h
void PageSelection::Set(const TextRange& range) {
    TextRange next = range.Empty() ? TextRange{} : range;
    if (next.start == m_paint.range.start && next.end == m_paint.range.end) return;
    m_paint.range = next;
    if (m_view.Window()) m_view.Window()->InvalidateAll(false);
}

// Documented in selection.h
bool PageSelection::Copy() {
    Clipboard* clipboard = m_view.Host().SelectionClipboard();
    if (m_paint.range.Empty() || !clipboard) return false;
    clipboard->SetText(TextOf(m_paint.range));
    return true;
}

// Documented in selection.h
void PageSelection::Press(int x, int y, bool shift, int clicks) {
    SelectionGesture& g = m_gesture;
    g.pressed = true;
    g.dragging = false;
    g.selected = false;
    g.pressX = x;
    g.pressY = y;
    if (clicks >= 2) {
        std::optional<TextRange> r = clicks >= 3 ? ParagraphAt(x, y) : WordAt(x, y);
        if (r) {
            Set(*r);
            g.hasAnchor = true;
            g.anchor = r->start;
        }
        g.selected = true;
        return;
    }
    std::optional<TextPosition> at = PositionAt(x, y);
    if (shift && at && g.hasAnchor) {
        Set(Ordered(g.anchor, *at));
        g.selected = true;
        return;
    }
    Set(TextRange{});
    g.hasAnchor = at.has_value();
    if (at) g.anchor = *at;
}

// Documented in selection.h
void PageSelection::Drag(int x, int y) {
    SelectionGesture& g = m_gesture;
    if (!g.pressed) return;
    if (!g.dragging) {
        if (std::abs(x - g.pressX) <= kDragDistance && std::abs(y - g.pressY) <= kDragDistance) return;
        g.dragging = true;
    }
    if (!g.hasAnchor) return;
    if (std::optional<TextPosition> at = PositionAt(x, y)) Set(Ordered(g.anchor, *at));
}

// Documented in selection.h
bool PageSelection::Release(int /*x*/, int /*y*/) {
    SelectionGesture& g = m_gesture;
    if (!g.pressed) return false;
    g.pressed = false;
    const bool click = !g.dragging && !g.selected;
    Clipboard* clipboard = m_view.Host().SelectionClipboard();
    if (!click && !m_paint.range.Empty() && clipboard) clipboard->SetPrimarySelection(TextOf(m_paint.range));
    return click;
}
