// Documented in line_buffer.h
#include "render/line_buffer.h"

#include <algorithm>
#include <new>

#include "image/dib_file.h"
#include "platform/child_controls.h"
#include "render/layout_memo.h"
#include "render/layout_pen.h"
#include "render/page_layout.h"

namespace {

int32_t DocumentTop(const LayoutPass& pass, int32_t viewTop) {
    return Clamp32(int64_t(viewTop) + pass.layout.scrollY);
}

// Whether the pass collects its lines: a full pass does; every other pass
// draws at once with the shifts the full pass stored.
bool Collects(const LayoutPass& pass) {
    return pass.fullPass && !pass.measuring;
}

// The shift of the pass's current line on a pass that draws at once.
const LineShift& ShiftOfLine(LayoutPass& pass) {
    LineBuffer& line = pass.line;
    const int64_t key = LineKey(DocumentTop(pass, pass.lineTop), LineCellOf(pass));
    if (!line.cached || line.cachedKey != key) {
        line.cached = true;
        line.cachedKey = key;
        line.cachedShift = LineShift{};
        line.blanksDrawn = 0;
        if (pass.useMemo) {
            const LineShifts& shifts = pass.layout.layoutMemo.lineShifts;
            const auto it = shifts.find(key);
            if (it != shifts.end()) line.cachedShift = it->second;
        }
    }
    return line.cachedShift;
}

// Starts collecting the pass's current line when none is open or the pen
// has left the open one.
void OpenLine(LayoutPass& pass) {
    LineBuffer& line = pass.line;
    const int32_t cell = LineCellOf(pass);
    if (line.open && line.lineTop == pass.lineTop && line.cell == cell) return;
    if (line.open) FlushLine(pass);
    line.open = true;
    line.lineTop = pass.lineTop;
    line.cell = cell;
    line.lineStart = pass.LineStartX();
    line.wrapLimit = pass.WrapLimit();
    line.right = pass.penX;
    line.align = pass.lineAlign;
    line.baseline = INT32_MIN;
    line.highest = INT32_MAX;
    line.baselinesDiffer = false;
    line.justify = pass.flow.justify;
    line.wrapped = false;
    line.gaps = 0;
    line.pendingBlanks = 0;
    line.contentRight = INT32_MIN;
}

// Counts the blanks of a piece laid out at x on a justified line, and where
// its last word ends.
void CountGaps(LineBuffer& line, DeviceContext& dc, int x, const char* text, int count) {
    int last = count - 1;
    while (last >= 0 && text[last] == ' ') --last;
    if (last < 0) {
        line.pendingBlanks += count;
        return;
    }
    int32_t blanks = line.pendingBlanks;
    for (int i = 0; i < last; ++i) blanks += text[i] == ' ' ? 1 : 0;
    line.gaps += blanks;
    line.pendingBlanks = count - 1 - last;
    line.contentRight = Clamp32(int64_t(x) + dc.GetTextExtent(text, last + 1));
}

// Draws a piece at x of a justified line: each word moved right by the
// share of the line's room its blanks before it on the line give it
// (blanksSeen: the line's blanks drawn before the piece; it counts on).
void DrawJustified(DeviceContext& dc, int x, int y, const char* bytes, int count, const LineShift& shift,
                   int32_t& blanksSeen) {
    int i = 0;
    while (i < count) {
        if (bytes[i] == ' ') {
            ++blanksSeen;
            ++i;
            continue;
        }
        int j = i;
        while (j < count && bytes[j] != ' ') ++j;
        const int64_t k = std::min(blanksSeen, shift.justifyGaps);
        const int64_t at =
            int64_t(x) + dc.GetTextExtent(bytes, i) + int64_t(shift.justifyRoom) * k / shift.justifyGaps;
        dc.TextOut(int(Clamp32(at)), y, bytes + i, j - i);
        i = j;
    }
}

int32_t BlanksIn(const char* bytes, int count) {
    int32_t n = 0;
    for (int i = 0; i < count; ++i) n += bytes[i] == ' ' ? 1 : 0;
    return n;
}

void NoteBaseline(LineBuffer& line, int32_t baseline) {
    if (line.baseline != INT32_MIN && baseline != line.baseline) line.baselinesDiffer = true;
    line.baseline = std::max(line.baseline, baseline);
    line.highest = std::min(line.highest, baseline);
}

int AscentOfSelected(LayoutPass& pass) {
    LineBuffer& line = pass.line;
    if (!line.ascentKnown || line.ascentFont != pass.selectedFont) {
        line.ascent = pass.dc.GetTextMetrics().ascent;
        line.ascentFont = pass.selectedFont;
        line.ascentKnown = true;
    }
    return line.ascent;
}

// The distance a piece whose top is y, in a font of the given ascent, moves
// down to the line's baseline.
int DropToBaseline(const LineShift& shift, int32_t lineTop, int y, int ascent) {
    if (shift.baseline == INT32_MIN) return 0;
    const int64_t drop = int64_t(lineTop) + shift.baseline - (int64_t(y) + ascent);
    return drop > 0 ? int(std::min<int64_t>(drop, INT16_MAX)) : 0;
}

}  // namespace

// Documented in line_buffer.h
int32_t LineCellOf(const LayoutPass& pass) {
    if (const int32_t cell = FloatCell(pass)) return cell;
    return pass.boxed ? pass.boxLeft : INT32_MIN;
}

// Documented in line_buffer.h
void NoteLinePen(LayoutPass& pass) {
    NoteLineEnd(pass, pass.penX);
}

// Documented in line_buffer.h
void NoteLineWrapped(LayoutPass& pass) {
    if (!Collects(pass)) return;
    LineBuffer& line = pass.line;
    if (line.open && line.lineTop == pass.lineTop && line.cell == LineCellOf(pass)) line.wrapped = true;
}

// Documented in line_buffer.h
void NoteLineEnd(LayoutPass& pass, int64_t x) {
    if (!Collects(pass)) return;
    OpenLine(pass);
    pass.line.right = std::max(pass.line.right, Clamp32(x));
}

// Documented in line_buffer.h
void ShiftedPosition(LayoutPass& pass, int* x, int* y) {
    *y += pass.pageFonts.lead + pass.pageFonts.raise;
    if (Collects(pass) || pass.measuring) return;
    const LineShift& shift = ShiftOfLine(pass);
    *x += shift.dx;
    if (shift.justifyGaps > 0)
        *x += int(int64_t(shift.justifyRoom) * std::min(pass.line.blanksDrawn, shift.justifyGaps) /
                  shift.justifyGaps);
    if (shift.baseline != INT32_MIN) *y += DropToBaseline(shift, pass.lineTop, *y, AscentOfSelected(pass));
}

// Documented in line_buffer.h
void LineText(LayoutPass& pass, int x, int y, const char* text, int count, ColorRef colour,
              ColorRef background, bool visible) {
    if (count <= 0 || pass.measuring) return;
    // The page's line height sets the text below the pen by half its
    // leading; sub and super move the glyphs off the line's baseline.
    y += pass.pageFonts.lead;
    const int raise = pass.pageFonts.raise;
    if (!Collects(pass)) {
        const LineShift& shift = ShiftOfLine(pass);
        x += shift.dx;
        if (shift.baseline != INT32_MIN) {
            const int drop = DropToBaseline(shift, pass.lineTop, y, AscentOfSelected(pass));
            if (drop > 0) {
                // Drawn where it stands after the drop, as the full pass decides.
                visible = pass.isVisibleWith(int64_t(pass.lineTop) + drop, pass.lineHeight, pass.lineExtent);
                y += drop;
            }
        }
        if (!visible) {
            if (shift.justifyGaps > 0) pass.line.blanksDrawn += BlanksIn(text, count);
            return;
        }
        pass.dc.SetTextColor(colour);
        pass.dc.SetBkColor(background);
        if (shift.justifyGaps > 0)
            DrawJustified(pass.dc, x, y + raise, text, count, shift, pass.line.blanksDrawn);
        else
            pass.dc.TextOut(x, y + raise, text, count);
        pass.dc.SetTextColor(pass.textColour);
        pass.dc.SetBkColor(pass.background);
        return;
    }
    OpenLine(pass);
    LineBuffer& line = pass.line;
    const int ascent = AscentOfSelected(pass);
    NoteBaseline(line, Clamp32(int64_t(y) - line.lineTop + ascent));
    if (line.justify) CountGaps(line, pass.dc, x, text, count);
    // A piece is kept when it is drawn, and also when it is not but lies
    // above the band: moved down to the baseline, it may come into it. (Below
    // the band it stays out of it.)
    if (!visible && int64_t(line.lineTop) >= int64_t(pass.clip.bottom)) return;
    line.steps.push_back({LineBuffer::Step::Kind::Text, uint32_t(line.texts.size())});
    line.texts.push_back(LineBuffer::Text{x, y, ascent, pass.selectedFont, colour, background, visible,
                                          pass.lineHeight, pass.lineExtent, int16_t(raise),
                                          std::string(text, size_t(count))});
}

// Documented in line_buffer.h
void LinePictureBaseline(LayoutPass& pass, int height) {
    if (!Collects(pass)) return;
    OpenLine(pass);
    // The text after a picture stands on the line's bottom, lineHeight above
    // the picture's foot.
    if (height > pass.lineHeight)
        NoteBaseline(pass.line, Clamp32(int64_t(height) - pass.lineHeight + AscentOfSelected(pass)));
}

// Documented in line_buffer.h
void LinePicture(LayoutPass& pass, const DibFile& bitmap, int x, int y, int width, int height, bool scaled,
                 bool rebuild, bool visible) {
    if (!visible) return;
    if (!Collects(pass)) {
        x += ShiftOfLine(pass).dx;
        if (scaled)
            bitmap.DrawScaled(pass.dc, *pass.inputs.palette, x, y, width, height, rebuild);
        else
            bitmap.Draw(pass.dc, *pass.inputs.palette, 0, 0, x, y, 0, 0, RasterOp::SrcCopy, rebuild);
        return;
    }
    OpenLine(pass);
    LineBuffer& line = pass.line;
    line.justify = false;  // only lines of text are stretched
    line.steps.push_back({LineBuffer::Step::Kind::Picture, uint32_t(line.pictures.size())});
    line.pictures.push_back(
        LineBuffer::Picture{&bitmap, pass.inputs.palette, x, y, width, height, scaled, rebuild});
}

// Documented in line_buffer.h
void LineControl(LayoutPass& pass, int id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool hideFirst) {
    ChildControls* controls = pass.inputs.controls;
    if (controls == nullptr || pass.measuring) return;
    if (!Collects(pass)) {
        const int16_t dx = ShiftOfLine(pass).dx;
        x1 = Clamp32(int64_t(x1) + dx);
        x2 = Clamp32(int64_t(x2) + dx);
        if (hideFirst) controls->Hide(id);
        controls->Move(id, x1, y1, Clamp32(int64_t(x2) - x1), Clamp32(int64_t(y2) - y1));
        controls->Show(id);
        return;
    }
    OpenLine(pass);
    LineBuffer& line = pass.line;
    line.justify = false;
    line.steps.push_back({LineBuffer::Step::Kind::Control, uint32_t(line.controls.size())});
    line.controls.push_back(LineBuffer::Control{id, x1, y1, x2, y2, hideFirst});
}

// Documented in line_buffer.h
void LineBox(LayoutPass& pass, int32_t* field, int64_t x) {
    if (pass.measuring) return;  // a measuring walk places nothing for good
    if (!Collects(pass)) {
        *field = Clamp32(x + ShiftOfLine(pass).dx);
        return;
    }
    // The line before is placed first: the field belongs to this one now.
    OpenLine(pass);
    *field = Clamp32(x);
    std::vector<int32_t*>& boxes = pass.line.boxes;
    if (std::find(boxes.begin(), boxes.end(), field) == boxes.end()) boxes.push_back(field);
}

// Documented in line_buffer.h
void FlushLine(LayoutPass& pass) {
    LineBuffer& line = pass.line;
    if (!line.open) return;
    line.open = false;

    LineShift shift;
    if (line.align != 0) {
        const int64_t room = int64_t(line.wrapLimit) - line.right;
        if (room > 0) shift.dx = Clamp16(line.align == 1 ? room / 2 : room);
    }
    if (line.baselinesDiffer) shift.baseline = line.baseline;
    if (line.justify && line.wrapped && line.gaps > 0 && line.contentRight != INT32_MIN) {
        const int64_t room = int64_t(line.wrapLimit) - line.contentRight - shift.dx;
        if (room > 0) {
            shift.justifyRoom = Clamp16(room);
            shift.justifyGaps = line.gaps;
        }
    }
    if (shift.dx != 0 || shift.baseline != INT32_MIN || shift.justifyGaps != 0) {
        try {
            pass.layout.layoutMemo.lineShifts[LineKey(DocumentTop(pass, line.lineTop), line.cell)] = shift;
        } catch (const std::bad_alloc&) {
            // Without its entry the line is drawn as laid out on repaints.
        }
    }
    for (int32_t* x : line.boxes) *x = Clamp32(int64_t(*x) + shift.dx);
    if (shift.baseline != INT32_MIN) {
        // Every piece counts, also those not kept (below the band).
        int32_t& deepest = pass.layout.layoutMemo.deepestDrop;
        deepest = std::max<int32_t>(deepest, Clamp32(int64_t(line.baseline) - line.highest));
    }

    DeviceContext& dc = pass.dc;
    DeviceFont* selected = pass.selectedFont;
    bool fontChanged = false;
    int32_t blanksDrawn = 0;
    for (const LineBuffer::Step& step : line.steps) {
        switch (step.kind) {
            case LineBuffer::Step::Kind::Text: {
                const LineBuffer::Text& t = line.texts[step.index];
                if (t.font != selected) {
                    dc.SelectFont(t.font);
                    selected = t.font;
                    fontChanged = true;
                }
                const int drop = DropToBaseline(shift, line.lineTop, t.y, t.ascent);
                const bool visible =
                    drop > 0 ? pass.isVisibleWith(int64_t(line.lineTop) + drop, t.lineHeight, t.lineExtent)
                             : t.visible;
                if (!visible) {
                    blanksDrawn += BlanksIn(t.bytes.data(), int(t.bytes.size()));
                    break;
                }
                dc.SetTextColor(t.colour);
                dc.SetBkColor(t.background);
                const int y = t.y + drop + t.raise;
                const int x = int(Clamp32(int64_t(t.x) + shift.dx));
                if (shift.justifyGaps > 0)
                    DrawJustified(dc, x, y, t.bytes.data(), int(t.bytes.size()), shift, blanksDrawn);
                else
                    dc.TextOut(x, y, t.bytes.data(), int(t.bytes.size()));
                break;
            }
            case LineBuffer::Step::Kind::Picture: {
                const LineBuffer::Picture& p = line.pictures[step.index];
                const int x = int(Clamp32(int64_t(p.x) + shift.dx));
                if (p.scaled)
                    p.bitmap->DrawScaled(dc, *p.palette, x, p.y, p.width, p.height, p.rebuild);
                else
                    p.bitmap->Draw(dc, *p.palette, 0, 0, x, p.y, 0, 0, RasterOp::SrcCopy, p.rebuild);
                break;
            }
            case LineBuffer::Step::Kind::Control: {
                const LineBuffer::Control& c = line.controls[step.index];
                ChildControls* controls = pass.inputs.controls;
                if (controls == nullptr) break;
                const int32_t x1 = Clamp32(int64_t(c.x1) + shift.dx);
                const int32_t x2 = Clamp32(int64_t(c.x2) + shift.dx);
                if (c.hideFirst) controls->Hide(c.id);
                controls->Move(c.id, x1, c.y1, Clamp32(int64_t(x2) - x1), Clamp32(int64_t(c.y2) - c.y1));
                controls->Show(c.id);
                break;
            }
        }
    }
    if (fontChanged) dc.SelectFont(pass.selectedFont);
    dc.SetTextColor(pass.textColour);
    dc.SetBkColor(pass.background);
    line.texts.clear();
    line.pictures.clear();
    line.controls.clear();
    line.steps.clear();
    line.boxes.clear();
}
