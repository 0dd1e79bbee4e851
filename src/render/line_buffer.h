// The line buffer: what a line draws is placed when the line is complete, so
// that the line can be centred or right-aligned within its start and wrap
// limit (LayoutPass::lineAlign) and its runs of different fonts, and the
// pictures in it, share one baseline.
//
// A full pass holds back the line's text pieces, pictures and form controls
// and the link and picture boxes that start on it; when the pen leaves the
// line (its line top changes, or the pass ends) it works out the line's shift
// across (dx) and its common baseline, stores both in the layout memo when
// they change anything, and draws the line. Every other pass (repaints, the
// pages of a print job, text probes) draws at once, taking the shift of the
// line from the memo, so that it draws exactly what the full pass drew.
//
// The baseline: every text piece has its own (its top plus its font's
// ascent); a picture taller than the text has the one the text after it
// stands on. The line's baseline is the lowest of them, and each piece moves
// down to it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/device_context.h"

class DibFile;
struct LayoutPass;
struct SharedPalette;

// How the full pass placed a line that is not drawn as laid out: moved right
// by dx, and its pieces moved down to a baseline this far below its top.
struct LineShift {
    int16_t dx = 0;
    // A justified line: justifyRoom pixels spread over its justifyGaps
    // blanks (those before its last word), the word after the k-th blank
    // moved right by justifyRoom * k / justifyGaps. 0 gaps: not justified.
    int16_t justifyRoom = 0;
    int32_t baseline = INT32_MIN;  // INT32_MIN: every piece stays where it was laid out
    int32_t justifyGaps = 0;
};

// The shifts of the lines a full pass moved, by LineKey: the document line
// top and the left edge of the table cell the line is in (the cells of a row
// have lines at the same top).
using LineShifts = std::unordered_map<int64_t, LineShift>;

inline int64_t LineKey(int32_t documentTop, int32_t cell) {
    return int64_t(uint64_t(uint32_t(documentTop)) << 32 | uint32_t(cell));
}

// The pieces of the line being laid out by a full pass.
struct LineBuffer {
    struct Text {
        int x = 0;
        int y = 0;
        int ascent = 0;
        DeviceFont* font = nullptr;
        ColorRef colour = 0;
        ColorRef background = 0;
        bool visible = false;  // the draw test where it was laid out
        int16_t lineHeight = 0;
        int16_t lineExtent = 0;
        int16_t raise = 0;  // drawn this far below its baseline (sub), above when negative (super)
        std::string bytes;
    };
    struct Picture {
        const DibFile* bitmap = nullptr;
        SharedPalette* palette = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool scaled = false;
        bool rebuild = false;
    };
    struct Control {
        int id = 0;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool hideFirst = false;
    };
    // One draw in the order the line made it.
    struct Step {
        enum class Kind : uint8_t { Text, Picture, Control } kind;
        uint32_t index;
    };

    bool open = false;      // a line is being collected
    int32_t lineTop = 0;    // its top (view y)
    int32_t cell = 0;       // LineCellOf when it began
    int32_t lineStart = 0;  // lineStartX and wrapLimit when it began
    int32_t wrapLimit = 0;
    int32_t right = 0;             // the rightmost pen position on it
    uint8_t align = 0;             // lineAlign when it began
    int32_t baseline = INT32_MIN;  // the lowest baseline so far, below lineTop
    int32_t highest = INT32_MAX;   // the highest one: the deepest drop is the difference
    bool baselinesDiffer = false;  // some piece stands on another baseline
    // Justified lines (the page's text-align: justify): the line began in a
    // justified run, and a wrap ended it (the last line of a paragraph is
    // not stretched); its blanks before its last word, the blanks after
    // that word so far, and the x its last word ends at.
    bool justify = false;
    bool wrapped = false;
    int32_t gaps = 0;
    int32_t pendingBlanks = 0;
    int32_t contentRight = INT32_MIN;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Control> controls;
    std::vector<Step> steps;
    std::vector<int32_t*> boxes;  // x fields of boxes that move with the line

    // The ascent of the font last measured (fonts stay alive for the pass).
    DeviceFont* ascentFont = nullptr;
    int ascent = 0;
    bool ascentKnown = false;

    // The repaint's look-up cache: the line top last looked up and its shift.
    bool cached = false;
    int64_t cachedKey = 0;
    LineShift cachedShift;
    int32_t blanksDrawn = 0;  // blanks of the cached line drawn so far (justified lines)
};

// The table cell the pass's pen is in, by the document x of its left edge;
// INT32_MIN outside cells. A line is the pieces at one line top in one cell.
int32_t LineCellOf(const LayoutPass& pass);

// Notes that the pen stands at penX on the pass's current line (SetPenX
// calls it): on a full pass a new line top ends the line collected so far,
// and the line's right end grows.
void NoteLinePen(LayoutPass& pass);
// Notes that the current line ends by a wrap (the text goes on on the next
// line): a justified line is stretched then.
void NoteLineWrapped(LayoutPass& pass);
// Notes that what the line holds reaches x (a piece placed just before the
// line breaks, whose end the pen never moves to).
void NoteLineEnd(LayoutPass& pass, int64_t x);

// Text laid out at (x, y) of the current line in the selected font and the
// colours given; visible: the pass's draw test held where it was laid out
// (an invisible piece still counts for the line's baseline). A piece that
// moves down to the baseline is drawn when the draw test holds where it
// ends up.
void LineText(LayoutPass& pass, int x, int y, const char* text, int count, ColorRef colour,
              ColorRef background, bool visible);

// The x and y a piece laid out at (x, y) with the selected font is drawn at
// on a pass that draws at once (its line's shift from the memo); on a full
// pass (x, y) themselves, as the line buffer moves them when it draws.
void ShiftedPosition(LayoutPass& pass, int* x, int* y);

// A picture drawn at (x, y) of the current line (scaled to width x height
// when scaled), with the baseline the text after it stands on.
void LinePicture(LayoutPass& pass, const DibFile& bitmap, int x, int y, int width, int height, bool scaled,
                 bool rebuild, bool visible);

// Records that a picture of the given height stands on the line (it moves
// the line's baseline as the text after it would), drawn or not.
void LinePictureBaseline(LayoutPass& pass, int height);

// A form control placed at (x1, y1)-(x2, y2) on the current line.
void LineControl(LayoutPass& pass, int id, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool hideFirst);

// Sets an x field of a box (a link's, a picture's, a control's) to x on the
// current line: it moves with the line (set again on the same line, it still
// moves once).
void LineBox(LayoutPass& pass, int32_t* field, int64_t x);

// Draws the line collected so far (full passes), storing its shift in the
// memo when it has one.
void FlushLine(LayoutPass& pass);
