// Documented in draw_record.h
#include "headless/draw_record.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned char b) {
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

// Every mode other than White prints as "black".
const char* PenName(PenMode pen) {
    return pen == PenMode::White ? "white" : "black";
}

}  // namespace

// Documented in draw_record.h
std::string ColourHex(ColorRef colour) {
    std::string out = "#";
    AppendHexByte(out, RedOf(colour));
    AppendHexByte(out, GreenOf(colour));
    AppendHexByte(out, BlueOf(colour));
    return out;
}

// Documented in draw_record.h
std::string JsonByteString(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        // Read as 0 to 255 whatever the signedness of char, so byte 0xE9 is 233 and takes the
        // escape branch.
        const auto b = static_cast<unsigned char>(c);
        // These two are printable, so the range test below would let them through bare; an
        // unescaped quote would end the JSON string early.
        if (b == '"' || b == '\\') {
            out += '\\';
            out += char(b);
        } else if (b < 0x20 || b >= 0x7F) {
            out += "\\u00";
            AppendHexByte(out, b);
        } else {
            out += char(b);
        }
    }
    out += '"';
    return out;
}

// Documented in draw_record.h
std::string DrawRecordJson(const DrawRecord& r) {
    const auto n = [](int v) { return std::to_string(v); };
    switch (r.kind) {
        case DrawRecord::Kind::Text:
            // JsonByteString brings its own quotes, while ColourHex returns bare text and gets
            // them here.
            return "[\"text\"," + n(r.x) + "," + n(r.y) + "," + JsonByteString(r.text) + "," +
                   n(r.fontHeight) + "," + n(r.weight) + "," + n(r.italic) + "," + n(r.underline) + ",\"" +
                   ColourHex(r.colour) + "\"]";
        case DrawRecord::Kind::Line:
            return "[\"line\"," + n(r.x) + "," + n(r.y) + "," + n(r.x2) + "," + n(r.y2) + ",\"" +
                   PenName(r.pen) + "\"]";
        case DrawRecord::Kind::Bitmap:
            return "[\"bitmap\"," + n(r.x) + "," + n(r.y) + "," + n(r.width) + "," + n(r.height) + "]";
        case DrawRecord::Kind::Fill:
            return "[\"fill\"," + n(r.x) + "," + n(r.y) + "," + n(r.width) + "," + n(r.height) + ",\"" +
                   ColourHex(r.colour) + "\"]";
    }
    // Reached only when kind holds none of the four values; an empty array keeps the list around
    // it valid JSON.
    return "[]";
}

// Documented in draw_record.h
std::string DrawRecordsJson(const std::vector<DrawRecord>& records) {
    std::string out = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        // The comma goes in front of each record but the first, so none trails and an empty list
        // gives "[]".
        if (i > 0) out += ',';
        out += DrawRecordJson(records[i]);
    }
    out += ']';
    return out;
}

// Documented in draw_record.h
std::string DrawRecordLogLine(const DrawRecord& r) {
    const auto n = [](int v) { return std::to_string(v); };
    switch (r.kind) {
        case DrawRecord::Kind::Text: {
            std::string text = "\"";
            for (char c : r.text) {
                const auto b = static_cast<unsigned char>(c);
                // Unlike in the JSON form, the quote and backslash become hex too (\x22, \x5c). A
                // line feed turns into \x0a, so a record never spreads over two lines.
                if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') {
                    text += "\\x";
                    AppendHexByte(text, b);
                } else {
                    text += char(b);
                }
            }
            text += '"';
            return "TEXT x=" + n(r.x) + " y=" + n(r.y) + " h=" + n(r.fontHeight) + " w=" + n(r.weight) +
                   " i=" + n(r.italic) + " u=" + n(r.underline) + " " + ColourHex(r.colour) + " " + text;
        }
        case DrawRecord::Kind::Line:
            return "LINE " + n(r.x) + "," + n(r.y) + " " + n(r.x2) + "," + n(r.y2) + " " + PenName(r.pen);
        case DrawRecord::Kind::Bitmap:
            return "BITMAP x=" + n(r.x) + " y=" + n(r.y) + " " + n(r.width) + "x" + n(r.height);
        case DrawRecord::Kind::Fill:
            return "FILL x=" + n(r.x) + " y=" + n(r.y) + " " + n(r.width) + "x" + n(r.height) + " " +
                   ColourHex(r.colour);
    }
    // For a kind outside the four; DrawRecordsLog still adds its line end, leaving a blank line.
    return "";
}

// Documented in draw_record.h
std::string DrawRecordsLog(const std::vector<DrawRecord>& records) {
    std::string out;
    for (const DrawRecord& r : records) {
        out += DrawRecordLogLine(r);
        out += '\n';
    }
    return out;
}
