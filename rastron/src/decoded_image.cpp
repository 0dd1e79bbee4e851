// Documented in decoded_image.h
#include "decoded_image.h"

namespace rastron {

namespace {
// Finds a picture row in interlaced data by adding the sizes of the earlier passes to the row's
// place in its own.
struct InterlacePass {
    uint32_t firstRow;
    uint32_t step;
};
constexpr InterlacePass kPasses[4] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

uint32_t RowsInPass(const InterlacePass& pass, uint32_t height) {
    // The division rounds up; the test keeps the unsigned subtraction from wrapping.
    return pass.firstRow < height ? (height - pass.firstRow + pass.step - 1) / pass.step : 0;
}
}  // namespace

uint32_t InterlacedRowIndex(uint32_t y, uint32_t height) {
    int pass = (y % 8 == 0) ? 0 : (y % 8 == 4) ? 1 : (y % 4 == 2) ? 2 : 3;
    // Height 10, row 6: passes 0 and 1 hold 2 + 1 rows, then (6 - 2) / 4 = 1, so index 4.
    uint32_t index = 0;
    for (int p = 0; p < pass; ++p) index += RowsInPass(kPasses[p], height);
    return index + (y - kPasses[pass].firstRow) / kPasses[pass].step;
}

const uint8_t* DecodedImage::RowPixels(uint32_t y) const {
    uint32_t row = interlaced ? InterlacedRowIndex(y, height) : y;
    return pixels + size_t(row) * width;
}

}  // namespace rastron
