// Documented in image_map.h
#include "view/image_map.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <streambuf>

#include "doc/url.h"
#include "platform/message_box.h"
#include "platform/regular_file.h"

namespace {

// The line buffer of the reader holds 255 characters and a terminating zero.
constexpr size_t kMapLineMax = 255;
// The character with code 4 ends a line as a line feed does.
constexpr int kEndOfTransmission = 4;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the run of digits at text[pos] as a real; pos moves past it. A run
// too long for a double gives infinity.
double ReadNumber(std::string_view text, size_t& pos) {
    size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos])) ++pos;
    double value = 0;
    auto result = std::from_chars(text.data() + start, text.data() + pos, value);
    if (result.ec == std::errc::result_out_of_range) value = HUGE_VAL;
    return value;
}

void SkipSeparators(std::string_view text, size_t& pos) {
    while (pos < text.size() && (IsWhite(text[pos]) || text[pos] == ',')) ++pos;
}

// Whether (x, y) lies at or above the point's height in the crossing test:
// a vertex at the point's own height counts as lying on the side of larger y.
bool AtOrBelow(double vertexY, double y) {
    return vertexY >= y;
}

// The crossing count of one edge from a to b for the ray from (x, y).
int EdgeCrossing(const MapPoint& a, const MapPoint& b, double x, double y) {
    if (AtOrBelow(a.y, y) == AtOrBelow(b.y, y)) return 0;
    if ((a.x >= x) == (b.x >= x)) return a.x >= x ? 1 : 0;
    double crossX = a.x - (a.y - y) * (b.x - a.x) / (b.y - a.y);
    return crossX >= x ? 1 : 0;
}

// A stream buffer that reads an open descriptor in blocks and closes it when
// done. A read error ends the input as the end of the file does.
class DescriptorReadBuffer final : public std::streambuf {
public:
    explicit DescriptorReadBuffer(int fd) : m_fd(fd) {}
    ~DescriptorReadBuffer() override { ::close(m_fd); }
    DescriptorReadBuffer(const DescriptorReadBuffer&) = delete;
    DescriptorReadBuffer& operator=(const DescriptorReadBuffer&) = delete;

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            ssize_t got = ::read(m_fd, m_block, sizeof m_block);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return traits_type::eof();
            setg(m_block, m_block, m_block + got);
            return traits_type::to_int_type(*gptr());
        }
    }

private:
    int m_fd;
    char m_block[16384];
};

}  // namespace

bool ReadMapLine(std::istream& in, std::string& line) {
    line.clear();
    for (;;) {
        int c = in.get();
        if (c == '\r') c = in.get();
        if (c == std::char_traits<char>::eof()) return false;
        if (c == '\n' || c == kEndOfTransmission) break;
        // The buffer is full: this character is dropped and the rest of the
        // physical line is read as the next line.
        if (line.size() >= kMapLineMax) break;
        line.push_back(char(c));
    }
    // The line is a NUL-terminated text: a NUL byte ends it.
    size_t nul = line.find('\0');
    if (nul != std::string::npos) line.resize(nul);
    return true;
}

bool ReadMapCoordinates(std::string_view text, MapCoordinates& table) {
    table = MapCoordinates{};
    size_t pos = 0;
    for (;;) {
        SkipSeparators(text, pos);
        if (pos >= text.size() || !IsDigit(text[pos])) return true;
        double x = ReadNumber(text, pos);
        SkipSeparators(text, pos);
        if (pos >= text.size() || !IsDigit(text[pos])) return false;
        double y = ReadNumber(text, pos);
        // Beyond 99 pairs the table is full: the pair is read and dropped,
        // and the end marker stays after the 99th.
        if (table.count < kMapPairsMax) {
            table.pairs[table.count].x = x;
            table.pairs[table.count].y = y;
            ++table.count;
        }
    }
}

// Documented in image_map.h
bool MapLineReader::Next(MapLine& line) {
    for (;;) {
        m_start = m_in.tellg();
        if (!ReadMapLine(m_in, m_text)) return false;
        if (!m_text.empty() && m_text[0] != '#') break;
    }
    const std::string_view text(m_text);
    size_t pos = 0;
    while (pos < text.size() && !IsWhite(text[pos])) ++pos;
    line.type = text.substr(0, pos);
    while (pos < text.size() && IsWhite(text[pos])) ++pos;
    const size_t urlStart = pos;
    while (pos < text.size() && !IsWhite(text[pos])) ++pos;
    line.url = text.substr(urlStart, pos - urlStart);
    line.coordinatesComplete = ReadMapCoordinates(text.substr(pos), line.coordinates);
    return true;
}

int PointInRect(double x, double y, const MapCoordinates& table) {
    const MapPoint& a = table.pairs[0];
    const MapPoint& b = table.pairs[1];
    return (x >= a.x && x <= b.x && y >= a.y && y <= b.y) ? 1 : 0;
}

int PointInCircle(double x, double y, const MapCoordinates& table) {
    const MapPoint& centre = table.pairs[0];
    const MapPoint& edge = table.pairs[1];
    double radius2 = (centre.y - edge.y) * (centre.y - edge.y) + (centre.x - edge.x) * (centre.x - edge.x);
    double distance2 = (centre.y - y) * (centre.y - y) + (centre.x - x) * (centre.x - x);
    return distance2 <= radius2 ? 1 : 0;
}

int PointInPolygon(double x, double y, const MapCoordinates& table) {
    // n: the index of the end marker among the table's entries.
    size_t n = 0;
    while (n < kMapTableSize && table.pairs[n].x != -1) ++n;
    if (n == 0) return 0;  // no vertex: nothing inside
    // Testing every edge gives the same count as skipping runs of vertices
    // on one side of the point's horizontal.
    int crossings = EdgeCrossing(table.pairs[n - 1], table.pairs[0], x, y);
    for (size_t i = 1; i < n; ++i) crossings += EdgeCrossing(table.pairs[i - 1], table.pairs[i], x, y);
    return (crossings & 1) ? 1 : 0;
}

std::string ResolveMapTarget(std::string_view mapPath, std::string_view url) {
    std::string target;
    if (url.size() >= 3 && url[1] == ':' && (url[2] == '/' || url[2] == '\\')) {
        // A DOS absolute path with its drive letter.
        target = "file:///" + std::string(url);
    } else if (url.find("://") != std::string_view::npos) {
        target = std::string(url.substr(0, kUrlMax));
    } else {
        target = ResolveReference(FileUrlForPath(mapPath), url);
    }
    // The target names a file: "!", '"' and "$" stay as written.
    return NormalizeUrlKeepingNames(target);
}

std::optional<std::string> LookupImageMapStream(std::istream& in, const std::string& mapPath, double x,
                                                double y, MessageBox& messages) {
    std::string defaultTarget;
    size_t pointsSeen = 0;
    double nearest = 0;
    MapLineReader reader(in);
    MapLine line;
    while (reader.Next(line)) {
        const std::string_view type = line.type;
        const std::string_view url = line.url;
        // A default after a point line is read as any other line.
        if (type == "default" && pointsSeen == 0) {
            defaultTarget = std::string(url);
            continue;
        }
        if (!line.coordinatesComplete) {
            messages.ShowOk(kMapMissingY);
            return std::nullopt;
        }
        const MapCoordinates& table = line.coordinates;
        if ((type == "poly" && PointInPolygon(x, y, table)) ||
            (type == "circle" && PointInCircle(x, y, table)) ||
            (type == "rect" && PointInRect(x, y, table))) {
            return ResolveMapTarget(mapPath, url);
        }
        if (type == "point") {
            const MapPoint& p = table.pairs[0];
            double d = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
            if (pointsSeen == 0 || d < nearest) {
                nearest = d;
                defaultTarget = std::string(url);
            }
            ++pointsSeen;
        }
    }
    if (!defaultTarget.empty()) return ResolveMapTarget(mapPath, defaultTarget);
    messages.ShowOk(kMapNoDefault);
    return std::nullopt;
}

std::optional<std::string> LookupImageMap(const std::string& path, double x, double y, MessageBox& messages) {
    // Only a regular file is read: a FIFO would hang the click, a device
    // such as /dev/zero would never end. Those fail as a missing file does.
    int fd = OpenRegularFile(path);
    if (fd < 0) {
        messages.ShowOk(std::string("Couldn't open configuration file: ") + path);
        return std::nullopt;
    }
    DescriptorReadBuffer buffer(fd);
    std::istream in(&buffer);
    return LookupImageMapStream(in, path, x, y, messages);
}
