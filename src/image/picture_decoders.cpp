// Documented in picture_decoders.h
//
// Both libraries report errors by longjmp (libpng through png_error, libjpeg
// through the error manager's error_exit). The functions that call them and
// set the jump point are plain C-style functions: everything they own lives
// in a job record the caller made before (raw malloc'd blocks the error path
// frees), no object with a destructor stands in a frame a jump leaves.
#include "image/picture_decoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "image/picture_header.h"

namespace {

constexpr std::size_t kBmpHeaders = 14 + 40;

// The bytes of one 24-bit BMP row of width pixels: 3 per pixel, padded to 4.
std::size_t BmpStride(std::uint32_t width) {
    return (std::size_t(width) * 3 + 3) & ~std::size_t(3);
}

void Put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// A zero-filled BMP file image of width x height at 24 bits, headers
// written; null when it cannot be had. The caller has checked the sides
// (at most kPictureMaxPixels pixels), so the size fits easily.
unsigned char* NewBmpImage(std::uint32_t width, std::uint32_t height, std::size_t* size) {
    const std::size_t rows = BmpStride(width) * height;
    const std::size_t total = kBmpHeaders + rows;
    auto* image = static_cast<unsigned char*>(std::calloc(total, 1));
    if (!image) return nullptr;
    image[0] = 'B';
    image[1] = 'M';
    Put32(image + 2, static_cast<std::uint32_t>(total));
    Put32(image + 10, kBmpHeaders);
    Put32(image + 14, 40);
    Put32(image + 18, width);
    Put32(image + 22, height);  // positive: rows bottom-up
    Put16(image + 26, 1);
    Put16(image + 28, 24);
    Put32(image + 34, static_cast<std::uint32_t>(rows));
    Put32(image + 38, 2835);  // 72 dots per inch
    Put32(image + 42, 2835);
    *size = total;
    return image;
}

// Picture row y (0 at the top) of a BMP image made by NewBmpImage.
unsigned char* BmpRow(unsigned char* image, std::uint32_t width, std::uint32_t height, std::uint32_t y) {
    return image + kBmpHeaders + BmpStride(width) * (height - 1 - y);
}

// value over background by alpha (0 to 255), rounded.
unsigned char Blend(unsigned value, unsigned background, unsigned alpha) {
    return static_cast<unsigned char>((value * alpha + background * (255 - alpha) + 127) / 255);
}

// One RGBA row onto a BMP row (blue, green, red), blended with background.
void PutRgbaRow(const unsigned char* rgba, unsigned char* out, std::uint32_t width, PictureRgb background) {
    for (std::uint32_t x = 0; x < width; ++x, rgba += 4, out += 3) {
        const unsigned alpha = rgba[3];
        out[0] = Blend(rgba[2], background.blue, alpha);
        out[1] = Blend(rgba[1], background.green, alpha);
        out[2] = Blend(rgba[0], background.red, alpha);
    }
}

bool SidesAllowed(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width * height <= kPictureMaxPixels;
}

// ---- Memory ----

// What one decode holds: every block the library and this code ask for is
// counted, and refused once the count would pass the limit.
struct MemoryMeter {
    std::uint64_t limit;
    std::uint64_t held;
    std::uint64_t peak;
    bool refused;  // a block was refused for the limit
};

// Counts bytes more as held; false (nothing counted) past the limit.
bool MeterTake(MemoryMeter* meter, std::uint64_t bytes) {
    if (bytes > meter->limit || meter->held > meter->limit - bytes) {
        meter->refused = true;
        return false;
    }
    meter->held += bytes;
    if (meter->held > meter->peak) meter->peak = meter->held;
    return true;
}
void MeterGive(MemoryMeter* meter, std::uint64_t bytes) {
    meter->held -= bytes;
}

// A block of bytes counted by meter, from malloc (zeroed when asked), or
// null; MeteredFree frees it. The block's size is kept in front of it.
constexpr std::size_t kMeteredHead = 16;  // keeps the block aligned as malloc's
void* MeteredAlloc(MemoryMeter* meter, std::size_t bytes, bool zero) {
    if (bytes > SIZE_MAX - kMeteredHead || !MeterTake(meter, bytes)) return nullptr;
    void* block = zero ? std::calloc(kMeteredHead + bytes, 1) : std::malloc(kMeteredHead + bytes);
    if (!block) {
        MeterGive(meter, bytes);
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    return static_cast<unsigned char*>(block) + kMeteredHead;
}
void MeteredFree(MemoryMeter* meter, void* data) {
    if (!data) return;
    void* block = static_cast<unsigned char*>(data) - kMeteredHead;
    std::size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    MeterGive(meter, bytes);
    std::free(block);
}

// ---- PNG ----

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

struct PngJob {
    PngSource source;
    PictureRgb background;
    MemoryMeter meter;     // libpng's blocks and this code's
    unsigned char* image;  // the BMP image being filled (counted, not headed)
    std::size_t imageSize;
    unsigned char* rows;     // all RGBA rows (interlaced pictures), or null
    png_bytep* rowPointers;  // into rows
    unsigned char* row;      // one RGBA row (pictures read row by row), or null
};

// The largest chunk the library reads (a longer one makes the file broken).
// Only the palette and its transparency are ever read into memory; any other
// ancillary chunk is skipped whatever its size below this.
constexpr png_alloc_size_t kPngChunkMax = 8u << 20;
// Ancillary chunks the library may keep: none is kept (they are all
// skipped), this only bounds it should that change.
constexpr png_uint_32 kPngChunkCacheMax = 16;

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void PngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}
void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

png_voidp PngMalloc(png_structp png, png_alloc_size_t bytes) {
    return MeteredAlloc(static_cast<MemoryMeter*>(png_get_mem_ptr(png)), bytes, false);
}
void PngFree(png_structp png, png_voidp data) {
    MeteredFree(static_cast<MemoryMeter*>(png_get_mem_ptr(png)), data);
}

void FreePngJob(PngJob* job) {
    MeteredFree(&job->meter, job->rows);
    MeteredFree(&job->meter, job->rowPointers);
    MeteredFree(&job->meter, job->row);
    job->rows = nullptr;
    job->rowPointers = nullptr;
    job->row = nullptr;
}

// The library set to read only the pixels: every ancillary chunk but tRNS
// is skipped unread (text is never inflated, nothing is kept), and the
// sides are limited by the pixel count alone (the library's own side limit,
// a million, would refuse a long thin picture that is allowed).
void SetPngReading(png_structp png, PngSource* source) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, kPngChunkMax);
    png_set_chunk_cache_max(png, kPngChunkCacheMax);
    png_set_read_fn(png, source, PngRead);
}

// Reads the pixels into job->image row by row (or, interlaced, all at once).
void ReadPngRows(png_structp png, PngJob* job, png_uint_32 width, png_uint_32 height, int passes) {
    const std::size_t rowBytes = std::size_t(width) * 4;
    if (passes > 1) {
        // Interlaced: the passes fill the whole picture in turn.
        job->rows = static_cast<unsigned char*>(MeteredAlloc(&job->meter, rowBytes * height, false));
        job->rowPointers =
            static_cast<png_bytep*>(MeteredAlloc(&job->meter, sizeof(png_bytep) * height, false));
        if (!job->rows || !job->rowPointers) png_error(png, "no memory for the picture");
        for (png_uint_32 y = 0; y < height; ++y) job->rowPointers[y] = job->rows + rowBytes * y;
        png_read_image(png, job->rowPointers);
        for (png_uint_32 y = 0; y < height; ++y)
            PutRgbaRow(job->rowPointers[y], BmpRow(job->image, width, height, y), width, job->background);
    } else {
        job->row = static_cast<unsigned char*>(MeteredAlloc(&job->meter, rowBytes, false));
        if (!job->row) png_error(png, "no memory for the picture");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job->row, nullptr);
            PutRgbaRow(job->row, BmpRow(job->image, width, height, y), width, job->background);
        }
    }
}

// True with job->image filled; false with everything freed. Either way
// job->meter says what was held.
bool DecodePngJob(PngJob* job) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning,
                                               &job->meter, PngMalloc, PngFree);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        FreePngJob(job);
        if (job->image) MeterGive(&job->meter, job->imageSize);
        std::free(job->image);
        job->image = nullptr;
        return false;
    }
    SetPngReading(png, &job->source);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    // The bomb check, before any pixel memory.
    if (!SidesAllowed(width, height)) png_error(png, "too many pixels");

    // Every kind of PNG as 8-bit RGBA: palettes and small greys expanded,
    // tRNS made alpha, 16 bits cut to 8, grey made RGB, opaque alpha added.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row layout");

    const std::size_t imageBytes = kBmpHeaders + BmpStride(width) * height;
    if (!MeterTake(&job->meter, imageBytes)) png_error(png, "over the memory limit");
    job->image = NewBmpImage(width, height, &job->imageSize);
    if (!job->image) {
        MeterGive(&job->meter, imageBytes);
        png_error(png, "no memory for the picture");
    }
    ReadPngRows(png, job, width, height, passes);
    // What follows the pixels (the end) is not needed. A block the limit
    // refused (which the library may have let pass as a mere warning) fails
    // the picture all the same.
    if (job->meter.refused) png_error(png, "over the memory limit");
    png_destroy_read_struct(&png, &info, nullptr);
    FreePngJob(job);
    return true;
}

// ---- JPEG ----

struct JpegErrorManager {
    jpeg_error_mgr library;  // first, so the library's pointer is this record's
    std::jmp_buf jump;
};

struct JpegJob {
    jpeg_decompress_struct decoder;
    JpegErrorManager errors;
    jpeg_progress_mgr progress;  // counts the scans
    std::uint64_t memoryLimit;
    std::uint64_t peakBytes;  // what the headers say the decode holds
    bool overMemoryLimit;
    unsigned char* image;
    std::size_t imageSize;
    unsigned char* row;
};

// The most working memory the JPEG library may use (a progressive picture
// keeps its coefficients).
constexpr long kJpegMemoryMax = 1024L << 20;

void JpegErrorExit(j_common_ptr decoder) {
    auto* errors = reinterpret_cast<JpegErrorManager*>(decoder->err);
    std::longjmp(errors->jump, 1);
}
void JpegOutputMessage(j_common_ptr /*decoder*/) {}

// Called by the library as it reads the file, between rows of each scan:
// one scan past the most allowed refuses the picture.
void JpegCountScans(j_common_ptr common) {
    auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
    if (decoder->input_scan_number > kJpegMaxScans) JpegErrorExit(common);
}

// A refusal of this code's own takes the library's error road.
[[noreturn]] void RefuseJpeg(JpegJob* job) {
    std::longjmp(job->errors.jump, 1);
}

// What decoding the picture whose headers the decoder has read holds at
// most: the BMP image, one output row, and, when the picture comes in more
// than one scan (progressive, or components in scans of their own), the
// coefficients of the whole picture (64 of 2 bytes a block, the blocks of
// each component rounded up to its sampling factors, as the library keeps
// them).
std::uint64_t JpegWorkBytes(const jpeg_decompress_struct& decoder) {
    std::uint64_t bytes = kBmpHeaders + std::uint64_t(BmpStride(decoder.image_width)) * decoder.image_height;
    bytes += std::uint64_t(decoder.image_width) * 4;
    if (decoder.progressive_mode || decoder.comps_in_scan < decoder.num_components) {
        for (int c = 0; c < decoder.num_components; ++c) {
            const jpeg_component_info& component = decoder.comp_info[c];
            auto roundUp = [](std::uint64_t n, std::uint64_t factor) {
                return (n + factor - 1) / factor * factor;
            };
            const std::uint64_t across =
                roundUp(component.width_in_blocks, std::uint64_t(component.h_samp_factor));
            const std::uint64_t down =
                roundUp(component.height_in_blocks, std::uint64_t(component.v_samp_factor));
            bytes += across * down * sizeof(JBLOCK);
        }
    }
    return bytes;
}

// One decoded row (RGB, or inverted CMYK) onto a BMP row (blue, green, red).
void PutJpegRow(const unsigned char* in, unsigned char* out, JDIMENSION width, bool cmyk) {
    const int components = cmyk ? 4 : 3;
    for (JDIMENSION x = 0; x < width; ++x, out += 3, in += components) {
        if (cmyk) {
            // Stored inverted (as the usual writers do): the ink is
            // 255 - value, so each colour is value x K / 255.
            const unsigned k = in[3];
            out[0] = static_cast<unsigned char>((in[2] * k + 127) / 255);
            out[1] = static_cast<unsigned char>((in[1] * k + 127) / 255);
            out[2] = static_cast<unsigned char>((in[0] * k + 127) / 255);
        } else {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
}

bool DecodeJpegJob(JpegJob* job, const std::uint8_t* bytes, std::size_t size) {
    job->decoder.err = jpeg_std_error(&job->errors.library);
    job->errors.library.error_exit = JpegErrorExit;
    job->errors.library.output_message = JpegOutputMessage;
    if (setjmp(job->errors.jump)) {
        jpeg_destroy_decompress(&job->decoder);
        std::free(job->row);
        std::free(job->image);
        job->row = nullptr;
        job->image = nullptr;
        return false;
    }
    jpeg_create_decompress(&job->decoder);
    job->decoder.mem->max_memory_to_use = kJpegMemoryMax;
    job->progress.progress_monitor = JpegCountScans;
    job->decoder.progress = &job->progress;
    jpeg_mem_src(&job->decoder, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&job->decoder, TRUE) != JPEG_HEADER_OK) RefuseJpeg(job);
    // The bomb check, before any pixel memory.
    if (!SidesAllowed(job->decoder.image_width, job->decoder.image_height)) RefuseJpeg(job);
    job->peakBytes = JpegWorkBytes(job->decoder);
    if (job->peakBytes > job->memoryLimit) {
        job->overMemoryLimit = true;
        RefuseJpeg(job);
    }
    const bool cmyk = job->decoder.jpeg_color_space == JCS_CMYK || job->decoder.jpeg_color_space == JCS_YCCK;
    job->decoder.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&job->decoder);

    const JDIMENSION width = job->decoder.output_width, height = job->decoder.output_height;
    const int components = job->decoder.output_components;
    if (!SidesAllowed(width, height) || components != (cmyk ? 4 : 3)) RefuseJpeg(job);
    job->image = NewBmpImage(width, height, &job->imageSize);
    job->row = static_cast<unsigned char*>(std::malloc(std::size_t(width) * components));
    if (!job->image || !job->row) RefuseJpeg(job);
    while (job->decoder.output_scanline < height) {
        const JDIMENSION y = job->decoder.output_scanline;
        JSAMPROW rows[1] = {job->row};
        if (jpeg_read_scanlines(&job->decoder, rows, 1) != 1) RefuseJpeg(job);
        PutJpegRow(job->row, BmpRow(job->image, width, height, y), width, cmyk);
    }
    // What follows the last scan is not needed.
    jpeg_destroy_decompress(&job->decoder);
    std::free(job->row);
    job->row = nullptr;
    return true;
}

}  // namespace

// Documented in picture_decoders.h
DecodedBmpImage DecodePngToBmp(const std::uint8_t* bytes, std::size_t size, PictureRgb background,
                               std::uint64_t memoryLimit) noexcept {
    if (!bytes) return {};
    PngJob job{};
    job.source = PngSource{bytes, size, 0};
    job.background = background;
    job.meter.limit = memoryLimit;
    DecodedBmpImage result;
    if (DecodePngJob(&job)) result = DecodedBmpImage{job.image, job.imageSize};
    result.peakBytes = job.meter.peak;
    result.overMemoryLimit = job.meter.refused;
    return result;
}

// Documented in picture_decoders.h
DecodedBmpImage DecodeJpegToBmp(const std::uint8_t* bytes, std::size_t size,
                                std::uint64_t memoryLimit) noexcept {
    if (!bytes || size == 0) return {};
    // The decoder record is large and plain; it lives on the heap so that a
    // deep stack is not needed.
    auto* job = static_cast<JpegJob*>(std::calloc(1, sizeof(JpegJob)));
    if (!job) return {};
    job->memoryLimit = memoryLimit;
    DecodedBmpImage result;
    if (DecodeJpegJob(job, bytes, size)) result = DecodedBmpImage{job->image, job->imageSize};
    result.peakBytes = job->peakBytes;
    result.overMemoryLimit = job->overMemoryLimit;
    std::free(job);
    return result;
}

// Documented in picture_decoders.h
DecodedBmpImage BmpImageFromRgba(const std::uint8_t* rgba, std::size_t rowBytes, std::uint32_t width,
                                 std::uint32_t height, PictureRgb background) noexcept {
    if (!rgba || !SidesAllowed(width, height) || rowBytes < std::size_t(width) * 4) return {};
    std::size_t size = 0;
    unsigned char* image = NewBmpImage(width, height, &size);
    if (!image) return {};
    for (std::uint32_t y = 0; y < height; ++y)
        PutRgbaRow(rgba + rowBytes * y, BmpRow(image, width, height, y), width, background);
    DecodedBmpImage result{image, size};
    result.peakBytes = size;
    return result;
}
