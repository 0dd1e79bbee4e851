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
std::size_t BmpStride(std::uint32_t width) { return (std::size_t(width) * 3 + 3) & ~std::size_t(3); }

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

// ---- PNG ----

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

struct PngJob {
    PngSource source;
    PictureRgb background;
    unsigned char* image;      // the BMP image being filled
    std::size_t imageSize;
    unsigned char* rows;       // all RGBA rows (interlaced pictures), or null
    png_bytep* rowPointers;    // into rows
    unsigned char* row;        // one RGBA row (pictures read row by row), or null
};

// The most memory one ancillary chunk may take (text, profiles...).
constexpr png_alloc_size_t kPngChunkMax = 8u << 20;

void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "file ends early");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void PngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void FreePngJob(PngJob* job) {
    std::free(job->rows);
    std::free(job->rowPointers);
    std::free(job->row);
    job->rows = nullptr;
    job->rowPointers = nullptr;
    job->row = nullptr;
}

// True with job->image filled; false with everything freed.
bool DecodePngJob(PngJob* job) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        FreePngJob(job);
        std::free(job->image);
        job->image = nullptr;
        return false;
    }
    // Sides are limited by the pixel count below; the library's own side
    // limit (a million) would refuse a long thin picture that is allowed.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, kPngChunkMax);
    png_set_read_fn(png, &job->source, PngRead);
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
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes != std::size_t(width) * 4) png_error(png, "unexpected row layout");

    job->image = NewBmpImage(width, height, &job->imageSize);
    if (!job->image) png_error(png, "no memory for the picture");
    if (passes > 1) {
        // Interlaced: the passes fill the whole picture in turn.
        job->rows = static_cast<unsigned char*>(std::malloc(rowBytes * height));
        job->rowPointers = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
        if (!job->rows || !job->rowPointers) png_error(png, "no memory for the picture");
        for (png_uint_32 y = 0; y < height; ++y) job->rowPointers[y] = job->rows + rowBytes * y;
        png_read_image(png, job->rowPointers);
        for (png_uint_32 y = 0; y < height; ++y)
            PutRgbaRow(job->rowPointers[y], BmpRow(job->image, width, height, y), width, job->background);
    } else {
        job->row = static_cast<unsigned char*>(std::malloc(rowBytes));
        if (!job->row) png_error(png, "no memory for the picture");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job->row, nullptr);
            PutRgbaRow(job->row, BmpRow(job->image, width, height, y), width, job->background);
        }
    }
    // What follows the pixels (text chunks, the end) is not needed.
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

// A refusal of this code's own takes the library's error road.
[[noreturn]] void RefuseJpeg(JpegJob* job) { std::longjmp(job->errors.jump, 1); }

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
    jpeg_mem_src(&job->decoder, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&job->decoder, TRUE) != JPEG_HEADER_OK) RefuseJpeg(job);
    // The bomb check, before any pixel memory.
    if (!SidesAllowed(job->decoder.image_width, job->decoder.image_height)) RefuseJpeg(job);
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
        unsigned char* out = BmpRow(job->image, width, height, y);
        const unsigned char* in = job->row;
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
    // What follows the last scan is not needed.
    jpeg_destroy_decompress(&job->decoder);
    std::free(job->row);
    job->row = nullptr;
    return true;
}

}  // namespace

// Documented in picture_decoders.h
DecodedBmpImage DecodePngToBmp(const std::uint8_t* bytes, std::size_t size, PictureRgb background) noexcept {
    if (!bytes) return {};
    PngJob job{};
    job.source = PngSource{bytes, size, 0};
    job.background = background;
    if (!DecodePngJob(&job)) return {};
    return DecodedBmpImage{job.image, job.imageSize};
}

// Documented in picture_decoders.h
DecodedBmpImage DecodeJpegToBmp(const std::uint8_t* bytes, std::size_t size) noexcept {
    if (!bytes || size == 0) return {};
    // The decoder record is large and plain; it lives on the heap so that a
    // deep stack is not needed.
    auto* job = static_cast<JpegJob*>(std::calloc(1, sizeof(JpegJob)));
    if (!job) return {};
    DecodedBmpImage result;
    if (DecodeJpegJob(job, bytes, size)) result = DecodedBmpImage{job->image, job->imageSize};
    std::free(job);
    return result;
}
