// The exported entry point of librastron. Documented in rastron/rastron.h
#include "rastron/rastron.h"

#include <cstdlib>

#include "bmp_writer.h"
#include "gif_reader.h"

extern "C" void* RASTRON(const char* path) {
    // All state lives in this call, so one conversion cannot affect the next.
    rastron::DecodedImage image;
    if (rastron::ReadGifFile(path, image) != rastron::GifStatus::Ok) return nullptr;
    void* bmp = rastron::WriteBmpImage(image);
    std::free(image.block);
    return bmp;
}
