// pellix-tool gif2bmp GIF OUT: the library's RASTRON on GIF, its BMP file
// image written to OUT.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/regular_file.h"
#include "rastron/rastron.h"
#include "tool_command.h"
#include "tool_support.h"

namespace {

int RunGif2Bmp(int argc, char** argv) {
    if (argc != 3) return ToolUsageError("usage: gif2bmp GIF OUT");
    const char* gifPath = argv[1];
    const char* outPath = argv[2];
    // A file the library cannot read (no regular file, or a read that
    // fails) is told apart from a GIF that does not convert: its first bytes
    // are read here.
    FileReadFailure failure;
    std::string head;
    if (!ReadRegularFileHead(gifPath, head, 16, &failure)) return ToolReadError(gifPath, failure.reason);
    uint8_t* bmp = static_cast<uint8_t*>(RASTRON(gifPath));
    if (!bmp) {
        std::fprintf(stderr, "pellix-tool: %s does not convert\n", gifPath);
        return 1;
    }
    // The image is exactly as long as its file-size field says.
    size_t size = size_t(bmp[2]) | (size_t(bmp[3]) << 8) | (size_t(bmp[4]) << 16) | (size_t(bmp[5]) << 24);
    FILE* out = std::fopen(outPath, "wb");
    bool ok = out && std::fwrite(bmp, 1, size, out) == size;
    if (out && std::fclose(out) != 0) ok = false;
    std::free(bmp);
    if (!ok) return ToolUsageError(std::string("cannot write ") + outPath);
    return 0;
}

}  // namespace

PELLIX_TOOL_COMMAND(gif2bmp, "gif2bmp", "GIF OUT", RunGif2Bmp);
