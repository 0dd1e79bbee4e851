// Fuzzes the map-file reader and the lookup: the input is a map file; its
// first 4 bytes, when there are that many, pick the click point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/message_box.h"
#include "view/image_map.h"
#include "view/url.h"

namespace {

class SilentMessageBox final : public MessageBox {
public:
    MessageResult Show(const std::string&, const std::string&, MessageButtons) override { return MessageResult::Ok; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double x = 0;
    double y = 0;
    if (size >= 4) {
        x = double(data[0] | (data[1] << 8));
        y = double(data[2] | (data[3] << 8));
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    SilentMessageBox messages;
    std::optional<std::string> target = LookupImageMapStream(in, "/maps/m.map", x, y, messages);
    if (target && target->size() > kUrlMax) std::abort();

    MapCoordinates table;
    ReadMapCoordinates(text, table);
    if (table.count > kMapPairsMax || table.pairs[table.count].x != -1) std::abort();
    PointInPolygon(x, y, table);
    PointInRect(x, y, table);
    PointInCircle(x, y, table);
    return 0;
}
