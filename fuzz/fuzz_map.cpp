// Fuzzes the map-file reader and the lookup: the input is a map file; its
// first 4 bytes, when there are that many, pick the click point. The map is
// looked up twice, from memory and as a file read the way a click reads it
// (the regular-file open and the block reads of a memory-backed file); the
// two must agree.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "doc/url.h"
#include "platform/message_box.h"
#include "view/image_map.h"

namespace {

class SilentMessageBox final : public MessageBox {
public:
    MessageResult Show(const std::string&, const std::string&, MessageButtons) override {
        return MessageResult::Ok;
    }
};

// One memory-backed regular file for the whole run, refilled per input.
// Returns its path, or an empty path when it cannot be had.
const std::string& MapFileWith(const std::string& text) {
    static const int fd = ::memfd_create("fuzz-map", MFD_CLOEXEC);
    static const std::string path = fd < 0 ? std::string() : "/proc/self/fd/" + std::to_string(fd);
    static const std::string none;
    if (fd < 0 || ::ftruncate(fd, 0) != 0) return none;
    if (!text.empty() && ::pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) return none;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double x = 0;
    double y = 0;
    if (size >= 4) {
        x = double(data[0] | (data[1] << 8));
        y = double(data[2] | (data[3] << 8));
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::string& file = MapFileWith(text);
    const std::string mapPath = file.empty() ? std::string("/maps/m.map") : file;
    std::istringstream in(text);
    SilentMessageBox messages;
    std::optional<std::string> target = LookupImageMapStream(in, mapPath, x, y, messages);
    if (target && target->size() > kUrlMax) std::abort();
    if (!file.empty() && LookupImageMap(file, x, y, messages) != target) std::abort();

    MapCoordinates table;
    ReadMapCoordinates(text, table);
    if (table.count > kMapPairsMax || table.pairs[table.count].x != -1) std::abort();
    PointInPolygon(x, y, table);
    PointInRect(x, y, table);
    PointInCircle(x, y, table);
    return 0;
}
