// Fuzzes the PNG decoder (fuzz/picture_decoder_fuzz.h says how), on the
// page's grey and within a memory limit, as the loader decodes it.
#include "fuzz/picture_decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureDecoder(data, size, [](const uint8_t* d, size_t n) {
        return DecodePngToBmp(d, n, kPictureBackground, kFuzzDecodeMemory);
    });
}
