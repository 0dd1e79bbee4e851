// pellix-tool map MAPFILE X Y: the image-map lookup for the click (X, Y);
// prints the target URL. On failure (a map file that cannot be opened
// included) the message-box text goes to standard error and the exit status
// is 1.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/message_box.h"
#include "tool_command.h"
#include "tool_support.h"
#include "view/image_map.h"

namespace {

// Message boxes of the tool: the text, one line on standard error.
class StderrMessageBox final : public MessageBox {
public:
    MessageResult Show(const std::string& text, const std::string&, MessageButtons) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
        return MessageResult::Ok;
    }
};

// A decimal real, the whole argument, finite.
std::optional<double> ParseReal(const char* text) {
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

int RunMap(int argc, char** argv) {
    if (argc != 4) return ToolUsageError("usage: map MAPFILE X Y");
    std::optional<double> x = ParseReal(argv[2]);
    std::optional<double> y = ParseReal(argv[3]);
    if (!x || !y) return ToolUsageError("usage: map MAPFILE X Y (X and Y are decimal numbers)");
    StderrMessageBox messages;
    std::optional<std::string> target = LookupImageMap(argv[1], *x, *y, messages);
    if (!target) return 1;
    WriteStandardOutput(*target + "\n");
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(map, "map", "MAPFILE X Y", RunMap);
