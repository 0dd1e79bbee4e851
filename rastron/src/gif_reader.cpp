// Documented in gif_reader.h
#include "gif_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "default_palette.h"
#include "lzw_decoder.h"
#include "palette_reduction.h"
#include "rastron/detail/byte_reader.h"

namespace rastron {

using detail::ByteReader;

namespace {

// Block introducers and extension labels.
enum : uint8_t {
    kExtensionIntroducer = 0x21,
    kImageSeparator = 0x2C,
    kTrailer = 0x3B,
    kPlainTextLabel = 0x01,
    kLabel52 = 0x52,  // an old private extension: a size byte and that many bytes
};
constexpr size_t kSignatureSize = 6;
constexpr size_t kPlainTextHeaderSize = 12;
// Zero bytes after the joined LZW data: the code reader loads 8 bytes at a
// time and may look up to 16 bytes past the last data byte.
constexpr size_t kLzwDataSpare = 256;

// Skips data sub-blocks up to and including the 0 block. False when the file
// ends first.
bool SkipSubBlocks(ByteReader& in) {
    for (;;) {
        auto size = in.U8();
        if (!size) return false;
        if (*size == 0) return true;
        if (!in.Skip(*size)) return false;
    }
}

// Reads count palette entries of red, green and blue.
bool ReadColourTable(ByteReader& in, uint32_t count, DecodedImage& image) {
    const uint8_t* table = in.Bytes(size_t(count) * 3);
    if (!table) return false;
    for (uint32_t i = 0; i < count; ++i) {
        image.red[i] = table[3 * i];
        image.green[i] = table[3 * i + 1];
        image.blue[i] = table[3 * i + 2];
    }
    return true;
}

// The image descriptor (after its 0x2C) and its data: decodes the picture
// into a new pixel block.
//
//   +0 left  +2 top (not used)  +4 width  +6 height  +8 packed:
//   bit 7 local colour table, bit 6 interlaced, bits 0-2 table size - 1.
//
// writable, when not null, is the reader's data itself, writable and with
// kLzwDataSpare more bytes after its end: the sub-blocks are then joined in
// place, each moved down over the size bytes before it (the reads always
// stay ahead of the writes), instead of being copied into a block of their
// own. Nothing after the image is read, so the bytes it overwrites are free.
GifStatus DecodeGifImage(ByteReader& in, DecodedImage& image, uint64_t maxPixels, uint8_t* writable) {
    const uint8_t* descriptor = in.Bytes(9);
    if (!descriptor) return GifStatus::TruncatedData;
    uint32_t width = uint32_t(descriptor[4] | (descriptor[5] << 8));
    uint32_t height = uint32_t(descriptor[6] | (descriptor[7] << 8));
    uint8_t packed = descriptor[8];
    if (width > kMaxGifSide || height > kMaxGifSide) return GifStatus::TooLarge;
    uint64_t total = uint64_t(width) * height;
    if (total > maxPixels) return GifStatus::TooLarge;
    image.interlaced = (packed & 0x40) != 0;
    if (packed & 0x80) {
        image.colourCount = uint16_t(2u << (packed & 7));
        if (!ReadColourTable(in, image.colourCount, image)) return GifStatus::TruncatedData;
    }
    auto minCodeSize = in.U8();
    if (!minCodeSize) return GifStatus::TruncatedData;

    // Join the data sub-blocks so that codes run across their borders. The
    // joined data can be no longer than what is left of the file.
    uint8_t* own = nullptr;
    uint8_t* lzw = writable != nullptr ? writable + in.Position() : nullptr;
    if (!lzw) {
        own = static_cast<uint8_t*>(std::malloc(in.Remaining() + kLzwDataSpare));
        if (!own) return GifStatus::OutOfMemory;
        lzw = own;
    }
    size_t joined = 0;
    for (;;) {
        auto size = in.U8();
        if (!size || *size == 0) break;
        size_t n = *size <= in.Remaining() ? *size : in.Remaining();  // a cut last block keeps what it has
        std::memmove(lzw + joined, in.Bytes(n), n);
        joined += n;
    }
    std::memset(lzw + joined, 0, kLzwDataSpare);

    uint8_t* block = static_cast<uint8_t*>(std::malloc(kPixelBlockLead + total + kPixelBlockTail));
    if (!block) {
        std::free(own);
        return GifStatus::OutOfMemory;
    }
    ReducePalette(image);
    // The lead holds the reduced value of every code that can be a literal:
    // the codes below the clear code, and the first code of a run masked by
    // the colour mask. Only that many bytes are filled (a 16 x 16 icon has
    // fewer pixels than the whole lead), with the 15 bytes after the last
    // literal that its 16-byte copy reads along, so every byte the decoder
    // reads is set.
    uint32_t colourMask = image.colourCount - 1u;
    const size_t literals = *minCodeSize < 12 ? size_t(1) << *minCodeSize : kPixelBlockLead;
    const size_t leadUsed = std::min(kPixelBlockLead, std::max(literals, size_t(colourMask) + 1) + 15);
    for (size_t c = 0; c < leadUsed; ++c) block[c] = image.reduction.map[c & colourMask];

    size_t written = DecodeLzw(lzw, joined, *minCodeSize, colourMask, block, size_t(total));
    std::free(own);
    // Pixels the data does not reach are 0, interlaced or not.
    std::memset(block + kPixelBlockLead + written, 0, size_t(total) - written + kPixelBlockTail);

    image.block = block;
    image.pixels = block + kPixelBlockLead;
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    return GifStatus::Ok;
}

}  // namespace

const char* ToString(GifStatus status) {
    switch (status) {
        case GifStatus::Ok:
            return "decoded";
        case GifStatus::CannotOpen:
            return "file cannot be opened or read";
        case GifStatus::NotGif:
            return "not a GIF87a or GIF89a file";
        case GifStatus::BadAspect:
            return "GIF87a file with a non-zero aspect byte";
        case GifStatus::TruncatedData:
            return "input ended inside a descriptor or colour table";
        case GifStatus::NoImage:
            return "no image in the file";
        case GifStatus::TooLarge:
            return "picture too large";
        case GifStatus::OutOfMemory:
            return "out of memory";
    }
    return "unknown";
}

namespace {

// ReadGifData, joining the first image's data in place when writable (the
// same bytes as data, with kLzwDataSpare more) is given.
GifStatus ReadGif(const uint8_t* data, size_t size, DecodedImage& image, uint64_t maxPixels,
                  uint8_t* writable) {
    ByteReader in(data, size);
    const uint8_t* signature = in.Bytes(kSignatureSize);
    if (!signature) return GifStatus::NotGif;
    bool is87a = std::memcmp(signature, "GIF87a", kSignatureSize) == 0;
    if (!is87a && std::memcmp(signature, "GIF89a", kSignatureSize) != 0) return GifStatus::NotGif;

    // Logical screen descriptor: +0 width, +2 height (not used), +4 packed
    // (bit 7 global colour table, bits 0-2 table size - 1), +5 background
    // (not used), +6 aspect.
    const uint8_t* screen = in.Bytes(7);
    if (!screen) return GifStatus::TruncatedData;
    uint8_t packed = screen[4];
    image.colourCount = uint16_t(2u << (packed & 7));
    if (screen[6] != 0 && is87a) return GifStatus::BadAspect;
    if (packed & 0x80) {
        if (!ReadColourTable(in, image.colourCount, image)) return GifStatus::TruncatedData;
    } else {
        for (int i = 0; i < 256; ++i) {
            image.red[i] = DefaultGifPalette[i % 16].red;
            image.green[i] = DefaultGifPalette[i % 16].green;
            image.blue[i] = DefaultGifPalette[i % 16].blue;
        }
    }

    // Block loop. Extensions are skipped; the first image is decoded and the
    // walk ends there: later images and extensions could not change the
    // result, so they are not read.
    for (;;) {
        auto introducer = in.U8();
        if (!introducer) return GifStatus::NoImage;
        if (*introducer == kImageSeparator) return DecodeGifImage(in, image, maxPixels, writable);
        if (*introducer != kExtensionIntroducer) return GifStatus::NoImage;  // the trailer or a stray byte
        auto label = in.U8();
        if (!label) return GifStatus::NoImage;
        if (*label == kLabel52) {
            auto n = in.U8();
            if (!n || !in.Skip(*n)) return GifStatus::NoImage;
        } else if (*label == kPlainTextLabel) {
            // Its header block is 12 bytes long; a shorter size byte still
            // skips 12 bytes, a longer one the whole block.
            auto n = in.U8();
            if (!n) return GifStatus::NoImage;
            size_t skip = *n > kPlainTextHeaderSize ? *n : kPlainTextHeaderSize;
            if (!in.Skip(skip)) return GifStatus::NoImage;
        }
        if (!SkipSubBlocks(in)) return GifStatus::NoImage;
    }
}

}  // namespace

GifStatus ReadGifData(const uint8_t* data, size_t size, DecodedImage& image, uint64_t maxPixels) {
    return ReadGif(data, size, image, maxPixels, nullptr);
}

namespace {

// The end of the bytes that ReadGifData looks at in data[0, size): the walk
// over the signature, the screen descriptor and its colour table, the
// extensions before the first image, that image's descriptor, colour table
// and data sub-blocks up to their 0 block. Nothing past it can change the
// result, so a file read up to there decodes as the whole file does. Returns
// 0 when the walk needs bytes beyond size (or the file ends first).
size_t FirstImageEnd(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    const uint8_t* signature = in.Bytes(kSignatureSize);
    if (!signature) return 0;
    if (std::memcmp(signature, "GIF87a", kSignatureSize) != 0 &&
        std::memcmp(signature, "GIF89a", kSignatureSize) != 0)
        return in.Position();
    const uint8_t* screen = in.Bytes(7);
    if (!screen) return 0;
    if ((screen[4] & 0x80) && !in.Skip(size_t(2u << (screen[4] & 7)) * 3)) return 0;
    for (;;) {
        auto introducer = in.U8();
        if (!introducer) return 0;
        if (*introducer == kImageSeparator) {
            const uint8_t* descriptor = in.Bytes(9);
            if (!descriptor) return 0;
            if ((descriptor[8] & 0x80) && !in.Skip(size_t(2u << (descriptor[8] & 7)) * 3)) return 0;
            if (!in.U8()) return 0;  // the minimum code size
            return SkipSubBlocks(in) ? in.Position() : 0;
        }
        if (*introducer != kExtensionIntroducer) return in.Position();
        auto label = in.U8();
        if (!label) return 0;
        if (*label == kLabel52 || *label == kPlainTextLabel) {
            auto n = in.U8();
            if (!n) return 0;
            size_t skip = *label == kPlainTextLabel && *n < kPlainTextHeaderSize ? kPlainTextHeaderSize : *n;
            if (!in.Skip(skip)) return 0;
        }
        if (!SkipSubBlocks(in)) return 0;
    }
}

// The first read of a file, and how much each later read adds at least.
constexpr size_t kFirstReadSize = 256 * 1024;

// Reads into buffer[got, want); false on a read error. got stops short of
// want when the file ends first. The descriptor may still be non-blocking: a
// regular file reads as a blocking one does, and should one answer that it
// would block, the descriptor is made blocking and the read tried again.
bool ReadInto(int fd, uint8_t* buffer, size_t& got, size_t want) {
    while (got < want) {
        ssize_t n = read(fd, buffer + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int flags = fcntl(fd, F_GETFL);
            if (flags < 0 || (flags & O_NONBLOCK) == 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
                return false;
            continue;
        }
        if (n < 0) return false;
        if (n == 0) break;
        got += size_t(n);
    }
    return true;
}

// Opens path for reading when it is a regular file. The open does not wait
// (a FIFO would block it until a writer came), and the type is checked on
// the open descriptor, so anything but a regular file is refused (ReadInto
// copes with the flag left on). -1 when the file cannot be opened or is no
// regular file; size is its length at the open.
int OpenGifFile(const char* path, size_t& size) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close(fd);
        return -1;
    }
    size = size_t(st.st_size);
    return fd;
}

}  // namespace

GifStatus ReadGifFile(const char* path, DecodedImage& image) {
    if (!path) return GifStatus::CannotOpen;
    size_t size = 0;
    int fd = OpenGifFile(path, size);
    if (fd < 0) return GifStatus::CannotOpen;
    // The file is read, not mapped: a mapped file that shrinks while it is
    // decoded would fault on the pages it lost. Only the bytes up to the end
    // of the first image are needed, which matters for long animations: the
    // reads start with one block and double what is held until the walk
    // finds that end or the file has been read to the length it had. The
    // block has room for the whole file (only what the reads fill is
    // touched) and for the spare bytes the in-place join of the image data
    // needs, so nothing is copied twice.
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(size + kLzwDataSpare));
    if (!buffer) {
        close(fd);
        return GifStatus::OutOfMemory;
    }
    size_t got = 0;
    size_t want = 0;
    size_t end = 0;
    bool readFailed = false;
    for (;;) {
        want = want == 0 ? kFirstReadSize : want * 2;
        if (want > size) want = size;
        if (!ReadInto(fd, buffer, got, want)) {
            readFailed = true;
            break;
        }
        // The whole file is in (a small picture, read at once): it decodes
        // as itself, no walk to the first image's end needed.
        if (got == size) break;
        end = FirstImageEnd(buffer, got);
        // Done when the first image's end is in, when the file has been read
        // to its length, or when it ended sooner (it shrank meanwhile).
        if (end != 0 || got < want || want == size) break;
    }
    close(fd);
    GifStatus status = GifStatus::CannotOpen;
    if (!readFailed && (end != 0 || got == size))
        status = ReadGif(buffer, end != 0 ? end : got, image, uint64_t(kMaxGifSide) * kMaxGifSide, buffer);
    std::free(buffer);
    return status;
}

}  // namespace rastron
