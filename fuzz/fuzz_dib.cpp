// Fuzzes the picture class on BMP bytes: DibFile::LoadFromMemoryImage with an
// exactly sized block, LoadFromStream, and drawing (the DIB decode) through
// the headless device context.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "image/dib_file.h"
#include "platform/headless/headless_device_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessDeviceContext dc;
    SharedPalette palette;
    {
        uint8_t* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (size) std::memcpy(block, data, size);
        DibFile picture;
        picture.LoadFromMemoryImage(block, size);
        // Keep each run quick: pictures over 4 Mpx are valid but slow.
        if (uint64_t(picture.Width()) * picture.Height() <= (4u << 20))
            picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    }
    {
        std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        DibFile picture;
        picture.LoadFromStream(stream);
        picture.RealizeColours(palette);
    }
    return 0;
}
