// DrawRecord: one drawing call as a recording device context kept it, and its
// two printed forms: the JSON array of pellix-tool's `draws` and a one-line
// text form for tests ("TEXT x=12 y=40 ...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device_context.h"

struct DrawRecord {
    enum class Kind { Text, Line, Bitmap, Fill };
    Kind kind = Kind::Text;
    // Text and Bitmap: the top left corner. Line: the start point.
    int x = 0;
    int y = 0;
    // Line: the end point (excluded from the drawn pixels, as LineTo does).
    int x2 = 0;
    int y2 = 0;
    // Bitmap: the size of the copied rectangle. Fill: the size of the
    // rectangle, filled with colour.
    int width = 0;
    int height = 0;
    // Text: the bytes, and the fields of the selected font that the record keeps
    // (LOGFONT height, weight, italic, underline), the text colour and the cell
    // background colour. The background is compared but printed by neither form.
    std::string text;
    int fontHeight = 0;
    std::string face;  // the font's face name (printed by neither form)
    int weight = 0;
    int italic = 0;
    int underline = 0;
    ColorRef colour = 0;
    ColorRef background = 0;
    // Line: the pen.
    PenMode pen = PenMode::Black;

    friend bool operator==(const DrawRecord&, const DrawRecord&) = default;
};

// The record as pellix-tool prints it in `draws`:
//   ["text",x,y,S,height,weight,italic,underline,"#rrggbb"]
//   ["line",x1,y1,x2,y2,"black"|"white"]
//   ["bitmap",x,y,width,height]
//   ["fill",x,y,width,height,"#rrggbb"]
// S is a JSON string in which byte b is the character with code point b,
// written as \u00XX when it is not printable ASCII.
std::string DrawRecordJson(const DrawRecord& record);

// All records as one JSON array: "[" records joined by "," "]".
std::string DrawRecordsJson(const std::vector<DrawRecord>& records);

// The record as one line of the test log, without a line end:
//   TEXT x=12 y=40 h=-16 w=400 i=0 u=0 #000000 "Hello"
//   LINE 12,40 788,40 black
//   BITMAP x=12 y=40 32x20
//   FILL x=12 y=40 32x20 #rrggbb
// Bytes outside printable ASCII, the quote and the backslash are written \xHH.
std::string DrawRecordLogLine(const DrawRecord& record);

// The log lines of all records, each ended by "\n".
std::string DrawRecordsLog(const std::vector<DrawRecord>& records);

// "#rrggbb" of a colour, lower-case hex.
std::string ColourHex(ColorRef colour);

// The JSON string (quotes included) of page bytes: byte b is code point b.
std::string JsonByteString(const std::string& bytes);
