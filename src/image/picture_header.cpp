// Documented in picture_header.h
#include "image/picture_header.h"

#include <cstring>

#include "rastron/detail/byte_reader.h"

namespace {

using rastron::detail::ByteReader;

constexpr std::size_t kHeadBytes = 64 * 1024;

std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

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

bool IsGifSignature(std::string_view bytes) {
    return bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a");
}

}  // namespace

PictureHeader ProbePictureBytes(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (IsGifSignature(bytes)) return ProbeGif(p, bytes.size());
    if (bytes.size() >= 2 && p[0] == 'B' && p[1] == 'M') return ProbeBmp(p, bytes.size());
    return PictureHeader();
}

bool ProbePictureFile(const std::string& path, PictureHeader& header, FileReadFailure* failure) {
    header = PictureHeader();
    std::string bytes;
    if (!ReadRegularFileHead(path, bytes, kHeadBytes, failure)) return false;
    header = ProbePictureBytes(bytes);
    if (header.kind == PictureKind::None && bytes.size() == kHeadBytes && IsGifSignature(bytes)) {
        // Extensions longer than the head: read on to the first image.
        if (!ReadRegularFile(path, bytes, kPictureFileLimit, failure)) return false;
        header = ProbePictureBytes(bytes);
    }
    return true;
}

bool IsWithinPictureLimit(const PictureHeader& header) {
    return header.kind != PictureKind::None && header.width > 0 && header.height > 0 &&
           header.Pixels() <= kPictureMaxPixels;
}
