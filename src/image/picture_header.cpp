// Documented in picture_header.h
#include "image/picture_header.h"

#include "image/svg_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "rastron/detail/byte_reader.h"

namespace {

using rastron::detail::ByteReader;

constexpr std::size_t kHeadBytes = 64 * 1024;

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// A BMP: the 14-byte file header, then a core header (12 bytes, 16-bit
// sides) or an information header (40 bytes or more, 32-bit signed sides;
// a negative height is a top-down picture).
PictureHeader ProbeBmp(const unsigned char* p, std::size_t size) {
    PictureHeader header;
    if (size < 14 + 12) return header;
    std::uint32_t infoSize = Le32(p + 14);
    if (infoSize == 12) {
        header.width = Le16(p + 18);
        header.height = Le16(p + 20);
    } else if (infoSize >= 40 && size >= 14 + 16) {
        std::int32_t w = std::int32_t(Le32(p + 18));
        std::int32_t h = std::int32_t(Le32(p + 22));
        header.width = w < 0 ? std::uint32_t(0) - std::uint32_t(w) : std::uint32_t(w);
        header.height = h < 0 ? std::uint32_t(0) - std::uint32_t(h) : std::uint32_t(h);
    } else {
        return header;
    }
    header.kind = PictureKind::Bmp;
    return header;
}

// A GIF: the signature and screen descriptor, the global colour table, then
// extension blocks up to the first image descriptor, whose sides are the
// picture's. The walk skips blocks as the decoder does.
PictureHeader ProbeGif(const unsigned char* p, std::size_t size) {
    PictureHeader header;
    ByteReader in(p, size);
    if (!in.Skip(6)) return header;
    const std::uint8_t* screen = in.Bytes(7);
    if (!screen) return header;
    if ((screen[4] & 0x80) && !in.Skip(std::size_t(3) * (2u << (screen[4] & 7)))) return header;
    for (;;) {
        auto introducer = in.U8();
        if (!introducer) return header;
        if (*introducer == 0x2C) {
            const std::uint8_t* descriptor = in.Bytes(9);
            if (!descriptor) return header;
            header.width = Le16(descriptor + 4);
            header.height = Le16(descriptor + 6);
            header.kind = PictureKind::Gif;
            return header;
        }
        if (*introducer != 0x21) return header;
        auto label = in.U8();
        if (!label) return header;
        if (*label == 0x52) {
            auto n = in.U8();
            if (!n || !in.Skip(*n)) return header;
        } else if (*label == 0x01) {
            auto n = in.U8();
            if (!n || !in.Skip(*n > 12 ? *n : 12)) return header;
        }
        for (;;) {
            auto block = in.U8();
            if (!block) return header;
            if (*block == 0) break;
            if (!in.Skip(*block)) return header;
        }
    }
}

std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}
std::uint16_t Be16(const unsigned char* p) {
    return std::uint16_t((p[0] << 8) | p[1]);
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPngSignature(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}
bool IsJpegSignature(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// A PNG: the signature, then the IHDR chunk (length 13) first, its width
// and height big-endian.
PictureHeader ProbePng(const unsigned char* p, std::size_t size) {
    PictureHeader header;
    if (size < 8 + 8 + 13) return header;
    if (Be32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return header;
    header.width = Be32(p + 16);
    header.height = Be32(p + 20);
    header.kind = PictureKind::Png;
    return header;
}

// A JPEG: the start-of-image marker, then marker segments (each with its
// 16-bit length) up to the first frame header, SOF0 to SOF15 less DHT
// (C4), JPG (C8) and DAC (CC), whose height and width are the picture's.
// Fill bytes (0xFF runs) before a marker are skipped.
PictureHeader ProbeJpeg(const unsigned char* p, std::size_t size) {
    PictureHeader header;
    std::size_t at = 2;
    for (;;) {
        if (at >= size || p[at] != 0xFF) return header;
        while (at < size && p[at] == 0xFF) ++at;
        if (at >= size) return header;
        const unsigned char marker = p[at++];
        // Markers without a segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD9 || marker == 0xDA) return header;  // end of image, or scan before any frame
        if (size - at < 2) return header;
        const std::size_t length = Be16(p + at);
        if (length < 2) return header;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 8 || size - at < 7) return header;
            header.height = Be16(p + at + 3);
            header.width = Be16(p + at + 5);
            header.kind = PictureKind::Jpeg;
            return header;
        }
        if (size - at < length) return header;
        at += length;
    }
}

// The most a run-length stream of width x height pixels takes: every pixel
// a run of its own (two bytes), an end of line per row and the end mark.
std::uint64_t MostRleBytes(std::uint64_t width, std::uint64_t height) {
    return 2 * width * height + 2 * height + 2;
}

bool IsGifSignature(std::string_view bytes) {
    return bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a");
}

}  // namespace

PictureHeader ProbePictureBytes(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (IsGifSignature(bytes)) return ProbeGif(p, bytes.size());
    if (bytes.size() >= 2 && p[0] == 'B' && p[1] == 'M') return ProbeBmp(p, bytes.size());
    if (IsPngSignature(bytes)) return ProbePng(p, bytes.size());
    if (IsJpegSignature(bytes)) return ProbeJpeg(p, bytes.size());
    // SVG is text: the probe of the document (image/svg_picture.h) says
    // whether it is one that is drawn, and at what size.
    const SvgProbe svg = ProbeSvg(bytes);
    if (svg.Ok()) {
        PictureHeader header;
        header.kind = PictureKind::Svg;
        header.width = svg.width;
        header.height = svg.height;
        return header;
    }
    return PictureHeader();
}

bool ProbePictureFile(const std::string& path, PictureHeader& header, FileReadFailure* failure) {
    header = PictureHeader();
    std::string bytes;
    if (!ReadRegularFileHead(path, bytes, kHeadBytes, failure)) return false;
    header = ProbePictureBytes(bytes);
    if (header.kind == PictureKind::None && bytes.size() == kHeadBytes &&
        (IsGifSignature(bytes) || IsJpegSignature(bytes))) {
        // Extensions or segments longer than the head: read on to the first
        // image or frame header.
        if (!ReadRegularFile(path, bytes, kPictureFileLimit, failure)) return false;
        header = ProbePictureBytes(bytes);
    }
    if (header.kind == PictureKind::Svg && bytes.size() == kHeadBytes) {
        // The whole document decides: what lies past the head may nest too
        // deep or hold too many elements.
        // A document too large to be drawn (or gone since) is no picture.
        FileReadFailure wholeFailure;
        header = ReadRegularFile(path, bytes, kSvgFileLimit, &wholeFailure) ? ProbePictureBytes(bytes)
                                                                            : PictureHeader();
    }
    return true;
}

std::uint64_t BmpFileExtent(std::string_view head) {
    const auto* p = reinterpret_cast<const unsigned char*>(head.data());
    const std::size_t size = head.size();
    if (size < 2 || p[0] != 'B' || p[1] != 'M') return 0;
    constexpr std::uint64_t kFileHeader = 14;
    if (size < kFileHeader + 4) return size;
    const std::uint64_t pixelOffset = Le32(p + 10);
    const std::uint32_t infoSize = Le32(p + 14);
    // What the headers themselves take, as far as head holds them.
    const std::uint64_t headersOnly =
        std::min<std::uint64_t>(size, kFileHeader + std::min<std::uint32_t>(infoSize, 124));

    std::uint64_t width = 0, height = 0, bits = 0, compression = 0, imageSize = 0, coloursUsed = 0;
    std::uint64_t tableStart = 0, entrySize = 4;
    if (infoSize == 12) {
        if (size < kFileHeader + 12) return headersOnly;
        width = Le16(p + 18);
        height = Le16(p + 20);
        bits = Le16(p + 24);
        tableStart = kFileHeader + 12;
        entrySize = 3;
    } else if (infoSize >= 40) {
        if (size < kFileHeader + 40) return headersOnly;
        const std::int32_t w = std::int32_t(Le32(p + 18));
        const std::int32_t h = std::int32_t(Le32(p + 22));
        if (w <= 0 || h == 0 || h == INT32_MIN) return headersOnly;
        width = std::uint64_t(w);
        height = h < 0 ? std::uint64_t(-std::int64_t(h)) : std::uint64_t(h);
        bits = Le16(p + 28);
        compression = Le32(p + 30);
        imageSize = Le32(p + 34);
        coloursUsed = Le32(p + 46);
        // A 40-byte header with bit fields is followed by its three masks.
        tableStart = kFileHeader + infoSize + (infoSize == 40 && compression == 3 ? 12 : 0);
    } else {
        return headersOnly;
    }
    const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (width == 0 || height == 0 || !knownBits || compression > 3) return headersOnly;

    std::uint64_t tableEntries = 0;
    if (bits <= 8) {
        tableEntries = std::uint64_t(1) << bits;
        if (coloursUsed > 0 && coloursUsed < tableEntries) tableEntries = coloursUsed;
    }
    const std::uint64_t tableEnd = tableStart + tableEntries * entrySize;
    const std::uint64_t rowsStart = pixelOffset >= tableEnd ? pixelOffset : tableEnd;
    std::uint64_t rowBytes;
    if (compression == 1 || compression == 2) {
        const std::uint64_t most = MostRleBytes(width, height);
        rowBytes = imageSize != 0 && imageSize < most ? imageSize : most;
    } else {
        const std::uint64_t stride = (bits * width + 31) / 32 * 4;
        // 33 bits of stride by 31 of height: the product may pass 64 bits.
        if (height > UINT64_MAX / stride) return UINT64_MAX;
        rowBytes = stride * height;
    }
    return rowBytes > UINT64_MAX - rowsStart ? UINT64_MAX : rowsStart + rowBytes;
}

bool IsWithinPictureLimit(const PictureHeader& header) {
    return header.kind != PictureKind::None && header.width > 0 && header.height > 0 &&
           header.Pixels() <= kPictureMaxPixels;
}
