// DibFile: the picture object of every inline picture of a page.
//
// A picture is held as a packed DIB (information header, colour table, pixel
// rows), loaded from a BMP file or from a BMP file image in memory (what
// RASTRON returns for a GIF). Its colours are added to the page's shared
// palette, and it is drawn through the device context: the DIB is turned
// into 32-bit pixels once per rebuild, and that device bitmap is blitted.
// Today's screens are true-colour, so each picture is drawn in its own
// colours; the shared palette is still kept as the frame expects it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "image/picture_header.h"
#include "image/shared_palette.h"
#include "platform/device_context.h"

// The most of a BMP file a picture reads: a picture of the draw limit
// (kPictureMaxPixels) at 32 bits per pixel, and room for its headers.
inline constexpr uint64_t kBmpReadLimit = kPictureMaxPixels * 4 + (uint64_t(1) << 20);

// The raster operations of Draw; pictures are only ever copied.
enum class RasterOp { SrcCopy };

// The shared data record of a picture, used by one or more picture objects.
struct DibData {
    std::vector<uint8_t> dib;                    // packed DIB; empty when there is none
    const SharedPalette* palette = nullptr;      // the shared palette after RealizeColours; null before
    std::unique_ptr<DeviceBitmap> deviceBitmap;  // made by MakeDeviceBitmap; null before
    uint16_t useCount = 1;                       // picture objects using the record
};

// The 14-byte BMP file header.
struct BmpFileHeader {
    uint16_t signature = 0;  // "BM" = 0x4D42
    uint32_t fileSize = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t pixelOffset = 0;  // from the start of the file
};

// The base of the picture class: a reference to its data record. Copies
// share the record (its use count says how many); the record is released
// when the last one goes. The palette is never released with it.
class DibImage {
public:
    DibImage();
    DibImage(const DibImage& other);
    DibImage& operator=(const DibImage& other);
    virtual ~DibImage();

    // Here the loads report failure (0).
    virtual int LoadFromStream(std::istream& stream);
    virtual int LoadFromPath(const std::string& path);
    // By the bit count of the information header: 2, 16 or 256 for 1, 4 or 8
    // bits, else 0 (also 0 without a DIB).
    virtual uint32_t ColourCount() const;

    // The width and height fields of the information header, low 16 bits; a
    // negative height (rows stored top-down) counts by its size. 0 without a DIB.
    uint16_t Width() const;
    uint16_t Height() const;

    // Lets go of the data record (released when no one else uses it) and
    // takes a new empty one.
    void Reset();

    bool HasDib() const { return !m_data->dib.empty(); }
    const std::vector<uint8_t>& Dib() const { return m_data->dib; }
    const DibData& Data() const { return *m_data; }

protected:
    DibData* m_data;

private:
    void Release();
};

class DibFile : public DibImage {
public:
    DibFile();
    ~DibFile() override;

    // (size of the loaded file or image - 54) / 4, or 0 if that is negative.
    uint32_t colourLimit = 0;
    // The file header of the last load.
    BmpFileHeader fileHeader;

    // Opens the file when it is a regular file (a FIFO or a device fails at
    // once), Reset first if a DIB is held, and reads it as LoadFromStream
    // does. 1 on success, 0 when the file cannot be opened or read or is no
    // BMP.
    int LoadFromPath(const std::string& path) override;
    // Reads a BMP file from the stream: the 14-byte file header, then as
    // much of the rest as the headers say the picture takes (BmpFileExtent:
    // the pixel rows' offset plus their size), never the whole of a longer
    // file. 0 for a failed stream, a file without "BM", headers that reach
    // past kBmpReadLimit, or missing memory. A file shorter than its headers
    // claim is kept as it is (drawing then shows what it holds).
    int LoadFromStream(std::istream& stream) override;
    // The smaller of colourLimit and (pixel offset - 54) / 4, unsigned: the
    // colour-table entries in front of the pixel rows.
    uint32_t ColourCount() const override;

    // Takes over a BMP file image in a std::malloc block (what RASTRON
    // returns) and frees it before returning, on success and failure alike;
    // a null image returns 0 and frees nothing. The DIB is the image from
    // byte 14 up to its file-size field, cut to the block's size
    // (malloc_usable_size), so no read goes past the block. 1 on success, 0
    // without "BM" or memory.
    int LoadFromMemoryImage(void* image);
    // The same when the caller knows the block's size.
    int LoadFromMemoryImage(void* image, size_t blockSize);

    // The drawing operations change only the data record (the palette it
    // was realised into, the device bitmap), never the picture itself, so
    // they work on a picture that the page's records share read-only.

    // Adds the picture's distinct colours to the shared palette (creating it
    // for the first picture) and remembers it in the record.
    void RealizeColours(SharedPalette& shared) const;
    // Makes the device bitmap from the DIB (32-bit pixels, the picture's own
    // colours), replacing an old one. Nothing without a DIB; no device
    // bitmap when memory for it runs out.
    void MakeDeviceBitmap(DeviceContext& dc, const SharedPalette& shared) const;
    // Copies the width x height rectangle at (srcX, srcY) of the picture to
    // (dstX, dstY); 0 for width or height means the picture's own. Realises
    // the colours at the first drawing; rebuild (or no device bitmap yet)
    // makes the device bitmap first.
    void Draw(DeviceContext& dc, SharedPalette& shared, int srcX, int srcY, int dstX, int dstY, int width,
              int height, RasterOp rasterOp, bool rebuild) const;
    // Draws the whole picture scaled into the width x height rectangle at
    // (dstX, dstY), with the same colour and rebuild rules as Draw.
    void DrawScaled(DeviceContext& dc, SharedPalette& shared, int dstX, int dstY, int width, int height,
                    bool rebuild) const;

private:
    // Realises the colours and makes the device bitmap as a drawing needs;
    // false when there is nothing to draw.
    bool PrepareToDraw(DeviceContext& dc, SharedPalette& shared, bool rebuild) const;
    // Loads size bytes of a BMP file image; shared by both memory loads.
    int LoadFromBytes(const uint8_t* image, size_t size);
    // Reads a BMP file of length bytes through read (which fills up to n
    // bytes and says how many it gave, 0 at the end); shared by both file
    // loads.
    template <typename Read>
    int LoadFromReader(uint64_t length, Read read);
};
