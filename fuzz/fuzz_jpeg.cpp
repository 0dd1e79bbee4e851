// Fuzzes the JPEG decoder (fuzz/picture_decoder_fuzz.h says how), within a
// memory limit as the loader decodes it.
#include "fuzz/picture_decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzPictureDecoder(
        data, size, [](const uint8_t* d, size_t n) { return DecodeJpegToBmp(d, n, kFuzzDecodeMemory); });
}
