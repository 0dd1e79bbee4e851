#include "render/text_runs.h"

#include <cstring>

#include "app/settings.h"
#include "render/block_rules.h"
#include "render/layout_globals.h"
#include "render/layout_pen.h"
#include "render/link_rules.h"
#include "render/style_fonts.h"
#include "view/quillet_view.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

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

int64_t SpaceWidth(LayoutPass& pass) { return pass.dc.GetTextExtent(" ", 1); }

void DrawAtPen(LayoutPass& pass, const char* text, size_t count) {
    if (count == 0) return;
    if (pass.isVisible(pass.lineTop)) pass.dc.TextOut(pass.penX, pass.penY, text, int(count));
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

// The flowing rule on the collapsed text buffer.
void FlowText(LayoutPass& pass) {
    const std::string& buffer = pass.textBuffer;
    const char* text = buffer.data();
    const size_t len = buffer.size();
    DeviceContext& dc = pass.dc;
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
            if (pass.penX != pass.LineStartX() && pass.separatorDue) {
                DrawAtPen(pass, " ", 1);
                pass.SetPenX(pass.penX + SpaceWidth(pass));
            }
            DrawAtPen(pass, text + pieceStart, len - pieceStart);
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
            if (pass.penX == pass.LineStartX()) {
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
                if (!pass.GuardedLineBreak()) return;
                continue;
            }
        }

        if (pass.penX != pass.LineStartX() && pass.separatorDue) {
            DrawAtPen(pass, " ", 1);
            pass.SetPenX(pass.penX + SpaceWidth(pass));
        }
        DrawAtPen(pass, text + pieceStart, lastFit - pieceStart + 1);
        if (!pass.GuardedLineBreak()) return;
        pieceStart = lastFit + 1;
    }
}

void PreformattedText(LayoutPass& pass, const char* text, size_t length) {
    size_t i = 0;
    for (; i < length; ++i) {
        char c = text[i];
        if (c == '\r') continue;
        if (c == '\n') {
            if (!pass.GuardedLineBreak()) return;
        } else if (c == '\t') {
            TabStop(pass);
        } else if (c == ' ') {
            DrawAtPen(pass, " ", 1);
            pass.SetPenX(pass.penX + SpaceWidth(pass));
        } else {
            break;
        }
    }
    if (i >= length) return;
    DrawAtPen(pass, text + i, length - i);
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
            DrawAtPen(pass, text + i, 1);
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
    SelectStyleFont(pass, start ? STYLE_FIXEDWIDTH : STYLE_NORMAL);
    pass.lineHeight = Clamp16(int64_t(SelectedCellHeight(pass)) + TheLayoutGlobals().extraLeading);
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
    MakeRunFont(pass);
    ReanchorLinkAtText(pass);
    DrawListMarker(pass);
    if (pass.inPlain) {
        PlainText(pass, text, length);
    } else if (pass.inPre) {
        PreformattedText(pass, text, length);
    } else {
        // The blank rule. A run that goes on where the last one left the pen
        // gets a blank only when the page has white space between them;
        // after anything else on the line (a picture, a control, a list
        // marker) it gets one as before.
        const CQuilletView& view = pass.view;
        const bool joined = int64_t(pass.penX) + view.scrollX == pass.joinX &&
                            int64_t(pass.lineTop) + view.scrollY == pass.joinLineTop;
        const bool leadingWhite = length > 0 && IsBlank(text[0]);
        const bool trailingWhite = length > 0 && IsBlank(text[length - 1]);
        pass.separatorDue = !pass.cellStart && (!joined || pass.whiteSeen || leadingWhite);
        Collapse(pass, text, length);
        if (pass.textBuffer.empty()) {
            if (length > 0) pass.whiteSeen = 1;  // a run of blanks is white space
        } else {
            FlowText(pass);
            pass.cellStart = 0;
            pass.joinX = Clamp32(int64_t(pass.penX) + view.scrollX);
            pass.joinLineTop = Clamp32(int64_t(pass.lineTop) + view.scrollY);
            pass.whiteSeen = trailingWhite ? 1 : 0;
        }
        pass.separatorDue = true;
    }
    DropRunFont(pass);
}
