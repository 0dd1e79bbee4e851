#include "render/text_runs.h"

#include <cstring>

#include "doc/app_settings.h"
#include "render/block_rules.h"
#include "render/layout_pen.h"
#include "render/link_rules.h"
#include "render/page_layout.h"
#include "render/style_fonts.h"
#include "render/text_positions.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsAscii(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

// Pieces longer than this are measured in chunks, so that a long remainder is
// measured only as far as the line has room.
constexpr size_t kMeasureChunk = 256;

// Width of text[begin, end), exact when it is not greater than limit; once
// the width is known to pass limit, some width greater than limit. Chunks are
// cut only next to an ASCII byte (see text_runs.h), so their widths add up to
// the width of the whole.
int64_t MeasureUpTo(DeviceContext& dc, const char* text, size_t begin, size_t end, int64_t limit) {
    int64_t sum = 0;
    while (begin < end) {
        size_t cut = end;
        if (end - begin > kMeasureChunk) {
            cut = begin + kMeasureChunk;
            while (cut < end && !IsAscii(text[cut]) && !IsAscii(text[cut - 1])) ++cut;
        }
        sum += dc.GetTextExtent(text + begin, int(cut - begin));
        if (sum > limit) return sum;
        begin = cut;
    }
    return sum;
}

int64_t SpaceWidth(LayoutPass& pass) {
    return pass.dc.GetTextExtent(" ", 1);
}

void DrawAtPen(LayoutPass& pass, const char* text, size_t count) {
    if (count == 0) return;
    LineText(pass, pass.penX, pass.penY, text, int(count), pass.textColour, pass.background,
             pass.isVisible(pass.lineTop));
}

// Text of the line at x, in the text colour.
void DrawAt(LayoutPass& pass, int x, const char* text, size_t count) {
    LineText(pass, x, pass.penY, text, int(count), pass.textColour, pass.background, true);
}

bool IsUtf8Continuation(const LayoutPass& pass, char c) {
    return pass.inputs.textEncoding == TextEncoding::Utf8 && (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Draws text at x in the selection's highlight colours.
void DrawHighlighted(LayoutPass& pass, int x, const char* text, size_t count) {
    if (count == 0) return;
    const SelectionPaint& selection = pass.inputs.selection;
    LineText(pass, x, pass.penY, text, int(count), selection.text, selection.background, true);
}

// A measuring walk notes how far a piece that ends its line reached (its
// trailing blank left out).
void NoteMeasuredPiece(LayoutPass& pass, const char* text, size_t count) {
    while (count > 0 && text[count - 1] == ' ') --count;
    const int32_t penX = pass.penX;
    pass.SetPenX(int64_t(penX) + pass.dc.GetTextExtent(text, int(count)));
    pass.penX = penX;
}

enum class PieceKind { Flowing, Separator, Preformatted };

// Places count bytes of text at the pen, as DrawAtPen does, when the
// element's text positions are wanted: reports the piece to the inputs'
// textProbe and draws the selected bytes highlighted. first is the index of
// text[0] in the run: in the collapsed buffer for flowing text and
// separators (a separator's index is that of the text after it), in the raw
// text otherwise. The pen does not move.
void PlaceText(LayoutPass& pass, const char* text, size_t count, size_t first, PieceKind kind) {
    if (count > 0) pass.cellFresh = false;
    if (pass.inkless) return;
    if (!pass.positionsWanted) {
        DrawAtPen(pass, text, count);
        return;
    }
    if (count == 0) return;
    std::vector<uint32_t>& raw = pass.pieceRaw;
    raw.resize(count);
    for (size_t j = 0; j < count; ++j) {
        if (kind == PieceKind::Preformatted) {
            raw[j] = uint32_t(first + j);
        } else {
            const size_t k = first + (kind == PieceKind::Separator ? 0 : j);
            raw[j] = k < pass.rawOffsets.size() ? pass.rawOffsets[k] : uint32_t(pass.textLength);
        }
    }
    const bool visible = pass.isVisible(pass.lineTop);
    if (TextPieceSink* sink = pass.inputs.textProbe) {
        TextPiece piece;
        piece.element = pass.element;
        piece.ordinal = pass.ordinal;
        piece.textLength = pass.textLength;
        piece.bytes = text;
        piece.count = count;
        piece.raw = raw.data();
        piece.separator = kind == PieceKind::Separator;
        piece.preformatted = kind == PieceKind::Preformatted;
        piece.x = pass.penX;
        piece.y = pass.penY;
        ShiftedPosition(pass, &piece.x, &piece.y);
        piece.lineTop = pass.lineTop;
        piece.lineHeight = pass.lineHeight;
        piece.visible = visible;
        sink->Piece(piece, pass.dc);
    }
    if (!visible) {
        DrawAtPen(pass, text, count);  // it still stands on the line's baseline
        return;
    }
    const TextRange& range = pass.inputs.selection.range;
    if (pass.printingPass || range.Empty()) {
        DrawAt(pass, pass.penX, text, count);
        return;
    }
    if (kind == PieceKind::Separator) {
        if (range.Covers(TextPosition{pass.ordinal, raw[0]})) {
            DrawHighlighted(pass, pass.penX, text, count);
        } else {
            DrawAt(pass, pass.penX, text, count);
        }
        return;
    }
    uint32_t selBegin = 0;
    uint32_t selEnd = 0;
    size_t a = count;
    size_t z = count;
    if (range.Within(pass.ordinal, uint32_t(pass.textLength), &selBegin, &selEnd)) {
        a = 0;
        while (a < count && raw[a] < selBegin) ++a;
        z = a;
        while (z < count && raw[z] < selEnd) ++z;
        // Never split a character.
        while (a < count && IsUtf8Continuation(pass, text[a])) ++a;
        while (z < count && IsUtf8Continuation(pass, text[z])) ++z;
        if (z < a) z = a;
    }
    if (a >= z) {
        DrawAt(pass, pass.penX, text, count);
        return;
    }
    int x = pass.penX;
    if (a > 0) {
        DrawAt(pass, x, text, a);
        x += pass.dc.GetTextExtent(text, int(a));
    }
    DrawHighlighted(pass, x, text + a, z - a);
    if (z < count) {
        x += pass.dc.GetTextExtent(text + a, int(z - a));
        DrawAt(pass, x, text + z, count - z);
    }
}

// Collapses a run into the text buffer: leading and trailing blanks dropped
// (the blank rule decides the blank between runs), every sequence of blanks
// inside one space.
void Collapse(LayoutPass& pass, const char* text, size_t length) {
    std::string& out = pass.textBuffer;
    out.clear();
    size_t i = 0;
    while (i < length && IsBlank(text[i])) ++i;
    while (i < length) {
        if (IsBlank(text[i])) {
            out.push_back(' ');
            while (i < length && IsBlank(text[i])) ++i;
        } else {
            size_t j = i;
            while (j < length && !IsBlank(text[j])) ++j;
            out.append(text + i, j - i);
            i = j;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
}

// Runs place() in the text's style without a pending link's colour and
// underline: what stands before a link's first character (a list marker, the
// blank before its first word) is not part of the link.
template <typename Place>
void OutsidePendingLink(LayoutPass& pass, Place place) {
    PageLayout& layout = pass.layout;
    if (!pass.linkStartPending || !pass.currentLink || !layout.underlineOn) {
        place();
        return;
    }
    const ColorRef linkColour = pass.textColour;
    layout.underlineOn = 0;
    DropRunFont(pass);
    MakeRunFont(pass);
    pass.textColour = MakeRgb(0, 0, 0);
    pass.dc.SetTextColor(pass.textColour);
    place();
    layout.underlineOn = 1;
    DropRunFont(pass);
    MakeRunFont(pass);
    pass.textColour = linkColour;
    pass.dc.SetTextColor(linkColour);
}

// The separator blank before the piece at pieceStart. Before a link's first
// word it belongs to the text before the link: drawn without the link's
// colour and underline, and the link's box starts after it.
void PlaceSeparator(LayoutPass& pass, size_t pieceStart) {
    const int64_t width = SpaceWidth(pass);
    OutsidePendingLink(pass, [&] { PlaceText(pass, " ", 1, pieceStart, PieceKind::Separator); });
    pass.SetPenX(pass.penX + width);
}

// The flowing rule on the collapsed text buffer; without wrap the run is
// kept on one line (on the next one when it does not fit on this one).
void FlowText(LayoutPass& pass, bool wrap = true) {
    const std::string& buffer = pass.textBuffer;
    const char* text = buffer.data();
    const size_t len = buffer.size();
    DeviceContext& dc = pass.dc;
    if (!wrap && len > 0) {
        const int64_t room = int64_t(pass.WrapLimit()) - pass.penX;
        const int64_t w = MeasureUpTo(dc, text, 0, len, INT64_MAX / 2);
        if (w > room && pass.penX != pass.LineStartX()) {
            NoteLineWrapped(pass);
            if (!pass.GuardedLineBreak()) return;
        } else if (pass.penX != pass.LineStartX() && pass.separatorDue) {
            PlaceSeparator(pass, 0);
        }
        ReanchorLinkAtText(pass);
        PlaceText(pass, text, len, 0, PieceKind::Flowing);
        if (pass.measuring) NoteMeasuredPiece(pass, text, len);
        pass.SetPenX(pass.penX + w);
        return;
    }
    size_t pieceStart = 0;
    // The next space at or after spaceFrom (len when there is none), kept
    // between lines so that a long word is searched once, not once a line.
    size_t spaceFrom = 0;
    size_t nextSpace = 0;
    bool spaceKnown = false;
    auto findSpace = [&](size_t from) {
        if (!spaceKnown || from < spaceFrom || (nextSpace < from)) {
            const void* hit = std::memchr(text + from, ' ', len - from);
            nextSpace = hit ? size_t(static_cast<const char*>(hit) - text) : len;
            spaceFrom = from;
            spaceKnown = true;
        }
        return nextSpace;
    };

    while (pieceStart < len) {
        int64_t room = int64_t(pass.WrapLimit()) - pass.penX;
        int64_t w = MeasureUpTo(dc, text, pieceStart, len, room);
        if (w <= room) {
            if (pass.penX != pass.LineStartX() && pass.separatorDue) PlaceSeparator(pass, pieceStart);
            ReanchorLinkAtText(pass);
            PlaceText(pass, text + pieceStart, len - pieceStart, pieceStart, PieceKind::Flowing);
            pass.SetPenX(pass.penX + w);
            return;
        }

        // Find the break: the longest piece ending at a space that fits. The
        // candidates grow word by word; each is the last one plus its word,
        // cut after a space, so its width is the sum of the two.
        size_t lastFit = pieceStart;
        size_t i = pieceStart;
        size_t measuredEnd = pieceStart;  // width known of [pieceStart, measuredEnd)
        int64_t measured = 0;
        for (;;) {
            size_t space = findSpace(i);
            i = space < len - 1 ? space : len - 1;
            int64_t width = measured + MeasureUpTo(dc, text, measuredEnd, i + 1, room - measured);
            if (width > room || i == len - 1) break;
            lastFit = i;
            measured = width;
            measuredEnd = i + 1;
            ++i;
        }

        if (lastFit == pieceStart) {
            if (pass.penX == pass.LineStartX() && pass.narrowest) {
                // Measuring the narrowest width: a word is never cut.
                const size_t space = findSpace(pieceStart);
                lastFit = space < len ? space : len - 1;
            } else if (pass.penX == pass.LineStartX()) {
                // Alone on an empty line and still too wide: cut the word, so
                // the line takes the characters up to and including the one
                // that made it too wide (at least one, never an endless loop).
                lastFit = pieceStart;
                while (lastFit < i) {
                    if (!IsAscii(text[lastFit])) ++lastFit;  // taken with the byte after it
                    if (dc.GetTextExtent(text + pieceStart, int(lastFit - pieceStart + 1)) > room) break;
                    ++lastFit;
                }
                if (lastFit >= len) lastFit = len - 1;
            } else {
                NoteLineWrapped(pass);
                if (!pass.GuardedLineBreak()) return;
                continue;
            }
        }

        if (pass.penX != pass.LineStartX() && pass.separatorDue) PlaceSeparator(pass, pieceStart);
        ReanchorLinkAtText(pass);
        PlaceText(pass, text + pieceStart, lastFit - pieceStart + 1, pieceStart, PieceKind::Flowing);
        if (pass.measuring) NoteMeasuredPiece(pass, text + pieceStart, lastFit - pieceStart + 1);
        if (pass.lineAlign != 0) {
            // The line ends with this piece (its trailing blank left out):
            // an aligned line is placed by where its text ends.
            const size_t end = text[lastFit] == ' ' ? lastFit : lastFit + 1;
            NoteLineEnd(pass,
                        int64_t(pass.penX) + dc.GetTextExtent(text + pieceStart, int(end - pieceStart)));
        }
        NoteLineWrapped(pass);
        if (!pass.GuardedLineBreak()) return;
        pieceStart = lastFit + 1;
    }
}

void PreformattedText(LayoutPass& pass, const char* text, size_t length, size_t from = 0) {
    size_t i = from;
    for (; i < length; ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            if (!pass.GuardedLineBreak()) return;
        } else if (c == '\t') {
            TabStop(pass);
        } else if (c == ' ') {
            PlaceText(pass, " ", 1, i, PieceKind::Preformatted);
            pass.SetPenX(pass.penX + SpaceWidth(pass));
        } else {
            break;
        }
    }
    if (i >= length) return;
    PlaceText(pass, text + i, length - i, i, PieceKind::Preformatted);
    pass.SetPenX(pass.penX + MeasureUpTo(pass.dc, text, i, length, INT64_MAX / 2));
}

void PlainText(LayoutPass& pass, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            if (!pass.GuardedLineBreak()) return;
        } else if (c == '\t') {
            TabStop(pass);
        } else {
            PlaceText(pass, text + i, 1, i, PieceKind::Preformatted);
            pass.SetPenX(pass.penX + pass.dc.GetTextExtent(text + i, 1));
        }
    }
}

}  // namespace

// Documented in text_runs.h
void TabStop(LayoutPass& pass) {
    int64_t step = int64_t(8) * pass.dc.GetTextMetrics().aveCharWidth;
    if (step <= 0) return;  // no stops to move to
    int64_t start = pass.LineStartX();
    int64_t target;
    if (pass.penX < start) {
        target = start;
    } else {
        target = start + ((pass.penX - start) / step + 1) * step;
    }
    if (target > pass.WrapLimit()) target = pass.WrapLimit();
    if (target > pass.penX) pass.SetPenX(target);
}

// Documented in text_runs.h
void ApplyPreformatRule(LayoutPass& pass, const HtmlElement& element) {
    bool start = element.isStart != 0;
    pass.blockStyle = start ? STYLE_FIXEDWIDTH : STYLE_NORMAL;
    pass.fixedDepth = 0;
    SelectStyleFont(pass, pass.blockStyle);
    pass.lineHeight = Clamp16(int64_t(SelectedCellHeight(pass)) + pass.layout.extraLeading);
    if (element.kind == ELEM_PRE) {
        pass.inPre = start ? 1 : 0;
        if (start) pass.NewLine(pass.lineHeight);
    } else {
        pass.inPlain = start ? 1 : 0;
    }
}

// Documented in text_runs.h
void ApplyTextRule(LayoutPass& pass, const HtmlElement& element) {
    if (element.text.IsNull() || pass.inTitle) return;
    const char* text = element.text.c_str();
    size_t length = std::strlen(text);
    pass.textLength = length;
    MakeRunFont(pass);
    // The page's white-space for the run (outside PRE and PLAINTEXT, which
    // keep their own); from: the first byte laid out.
    RunWhiteSpace white;
    size_t from = 0;
    if (!pass.inPlain && !pass.inPre && !pass.document.flowStyles.whiteSpace.empty()) {
        white = RunWhiteSpaceOf(pass.document.flowStyles.WhiteSpaceAt(pass.ordinal));
        if (white.lineEndBefore && length > 0) {
            from = 1;
            if (!pass.GuardedLineBreak()) {
                DropRunFont(pass);
                return;
            }
        }
    }
    // The lines this run opens are stretched when the page justifies it.
    pass.flow.justify = pass.document.flowStyles.JustifiedAt(pass.ordinal);
    const bool keptPre = white.keepBlanks && !white.wrap;
    const bool keptWrap = white.keepBlanks && white.wrap;
    {
        // Positions are worked out only where they are used: for a probe, and
        // for the elements the selection reaches (its separators included).
        const TextRange& range = pass.inputs.selection.range;
        pass.positionsWanted =
            (pass.inputs.textProbe != nullptr && !pass.measuring) ||
            (!range.Empty() && range.start.ordinal <= pass.ordinal && pass.ordinal <= range.end.ordinal);
        if (pass.positionsWanted && keptWrap) {
            pass.rawOffsets.resize(length - from);
            for (size_t k = from; k < length; ++k) pass.rawOffsets[k - from] = uint32_t(k);
        } else if (pass.positionsWanted && !pass.inPlain && !pass.inPre && !keptPre) {
            CollapsedRawOffsets(text + from, length - from, pass.rawOffsets);
            for (uint32_t& k : pass.rawOffsets) k += uint32_t(from);
        }
    }
    if (pass.inPlain || pass.inPre || keptPre) {
        OutsidePendingLink(pass, [&] { DrawListMarker(pass); });
        ReanchorLinkAtText(pass);
        if (pass.inPlain)
            PlainText(pass, text, length);
        else
            PreformattedText(pass, text, length, from);
    } else {
        // A run of blanks draws no list marker: the item's marker waits for
        // its first word, and the link's box for its first character.
        if (keptWrap) {
            // The run's blanks are its own: kept as they are (a tab as a
            // blank), and no separator is added before it.
            pass.textBuffer.assign(text + from, length - from);
            for (char& c : pass.textBuffer)
                if (c == '\t') c = ' ';
        } else {
            Collapse(pass, text + from, length - from);
        }
        if (!pass.textBuffer.empty()) OutsidePendingLink(pass, [&] { DrawListMarker(pass); });
        // The blank rule. A run that goes on where the last one left the pen
        // gets a blank only when the page has white space between them;
        // after anything else on the line (a picture, a control, a list
        // marker) it gets one as before.
        const PageLayout& view = pass.layout;
        const bool joined = int64_t(pass.penX) + view.scrollX == pass.joinX &&
                            int64_t(pass.lineTop) + view.scrollY == pass.joinLineTop;
        const bool leadingWhite = length > 0 && IsBlank(text[0]);
        const bool trailingWhite = length > 0 && IsBlank(text[length - 1]);
        pass.separatorDue = !keptWrap && !pass.cellStart && (!joined || pass.whiteSeen || leadingWhite);
        if (pass.positionsWanted && pass.rawOffsets.size() != pass.textBuffer.size())
            pass.positionsWanted = false;
        if (pass.textBuffer.empty()) {
            if (length > 0) pass.whiteSeen = 1;  // a run of blanks is white space
        } else {
            FlowText(pass, white.wrap);
            pass.cellStart = 0;
            pass.joinX = Clamp32(int64_t(pass.penX) + view.scrollX);
            pass.joinLineTop = Clamp32(int64_t(pass.lineTop) + view.scrollY);
            pass.whiteSeen = trailingWhite ? 1 : 0;
        }
        pass.separatorDue = true;
    }
    pass.flow.justify = false;
    DropRunFont(pass);
}
