// Reads NCSA server-side map files and finds the URL for a point.
//
// A map file is plain text, one region per line: "default URL",
// "poly URL x1,y1 x2,y2 ...", "circle URL cx,cy ex,ey",
// "rect URL x1,y1 x2,y2", "point URL x,y"; empty lines and lines beginning
// with "#" are comments, other type words are ignored. Type words are
// compared with letter case. Coordinates are runs of the digits 0 to 9, in
// picture pixels from the top-left corner, separated by any mix of white
// space and commas, read in pairs.
//
// The first region (in file order) that holds the point wins; otherwise the
// nearest "point" line (the earlier one on a tie); otherwise the "default"
// line (one written after a "point" line is ignored).
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

class MessageBox;

// A map line holds at most 99 pairs: the table has 100 entries and the entry
// after the last pair read gets x = -1 as its end marker. Pairs beyond the
// 99th are read (a lone x among them is still "Missing Y Coordinate") but
// not stored, so such a region has its first 99 vertices.
inline constexpr size_t kMapPairsMax = 99;
inline constexpr size_t kMapTableSize = kMapPairsMax + 1;

struct MapPoint {
    double x = -1;
    double y = -1;
};

// The coordinates of one map line. Entries past the end marker hold -1, -1.
struct MapCoordinates {
    MapPoint pairs[kMapTableSize];
    size_t count = 0;  // pairs read and stored, at most kMapPairsMax
};

// Reads one line of a map file into line (at most 255 characters). A CR is
// replaced by the character after it; a line ends at LF, at the character
// with code 4, or when 255 characters have been read, in which case the next
// character is dropped and the rest of the physical line is read as a new
// line. A NUL ends the line's text (the rest up to the line end is dropped).
// Returns false when the end of the input was met while reading this line:
// the caller stops without using it, so a last line without a line feed is
// ignored.
bool ReadMapLine(std::istream& in, std::string& line);

// Reads the coordinate pairs of text (the part of a line after its URL) into
// table. Returns false when a pair has its x but no y.
bool ReadMapCoordinates(std::string_view text, MapCoordinates& table);

// One line of a map file in its parts: the type is the first word, the URL
// the second (empty when the line has none), the coordinates are the pairs
// of the text after the URL (ReadMapCoordinates). Words end at white space
// (space, tab, line feed, vertical tab, form feed, carriage return); a line
// that begins with white space has an empty type.
struct MapLine {
    std::string_view type;
    std::string_view url;
    MapCoordinates coordinates;
    // false: a pair had its x but no y ("Missing Y Coordinate").
    bool coordinatesComplete = true;
};

// Reads a map file line by line (ReadMapLine), passes over empty lines and
// comments, and gives each other line in its parts. What a line means (which
// "default" counts, which region holds a point, what is a fault) is the
// caller's to decide.
class MapLineReader {
public:
    explicit MapLineReader(std::istream& in) : m_in(in) {}

    // Reads on to the next line that is neither empty nor a comment and puts
    // its parts in line; its views hold until the next call. Returns false at
    // the end of the input (line is then left alone).
    bool Next(MapLine& line);
    // The text of the line read last. After Next returned false: the last
    // line of the input, which had no line feed and is not used (empty when
    // the input ended with a line feed).
    std::string_view Text() const { return m_text; }
    // Where the line read last began in the input (the stream's tellg); -1
    // where the stream cannot tell its place.
    std::streamoff Start() const { return m_start; }

private:
    std::istream& m_in;
    std::string m_text;
    std::streamoff m_start = -1;
};

// Region tests on the point (x, y) and a line's table; each returns 1 inside
// and 0 outside. Rect: corners (x1, y1) top left and (x2, y2) bottom right,
// edges included (corners in another order hold nothing). Circle: centre
// (cx, cy) through (ex, ey), the circle line included. Polygon: even-odd
// crossing test along a ray toward increasing x, over the vertices up to the
// end marker; a vertex at the point's height counts as below it.
int PointInRect(double x, double y, const MapCoordinates& table);
int PointInCircle(double x, double y, const MapCoordinates& table);
int PointInPolygon(double x, double y, const MapCoordinates& table);

// The result URL of a target written in the map file at mapPath (a local
// path): "c:/x" or "c:\x" gives "file:///c:/x"; a URL containing "://" is
// taken as it stands (cut to 255 characters); anything else is resolved
// against "file://" + mapPath made absolute. The result is normalised.
std::string ResolveMapTarget(std::string_view mapPath, std::string_view url);

// The messages the lookup shows.
inline constexpr const char* kMapOpenFailedFormat = "Couldn't open configuration file: %s";
inline constexpr const char* kMapMissingY = "Missing Y Coordinate";
inline constexpr const char* kMapNoDefault = "No default specified.";

// The lookup for the click (x, y) on a picture whose map file is at path (a
// local path). Returns the target URL, normalised. On failure shows one
// message on messages ("Couldn't open configuration file: " + path, "Missing
// Y Coordinate" or "No default specified.") and returns nothing.
std::optional<std::string> LookupImageMap(const std::string& path, double x, double y, MessageBox& messages);

// The lookup over map text already open (for the fuzzer and the tests);
// mapPath is the path targets are resolved against.
std::optional<std::string> LookupImageMapStream(std::istream& in, const std::string& mapPath, double x,
                                                double y, MessageBox& messages);
