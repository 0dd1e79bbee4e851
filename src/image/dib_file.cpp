// Documented in dib_file.h
#include "image/dib_file.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>

#include "image/dib_pixels.h"
#include "platform/regular_file.h"
#include "rastron/detail/byte_reader.h"

namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kHeadersSize = 54;
// Files are copied in pieces of this size.
constexpr size_t kTransferSize = 30720;
constexpr uint32_t kMaxPaletteEntries = 256;

BmpFileHeader ParseFileHeader(const uint8_t* p) {
    rastron::detail::ByteReader in(p, kFileHeaderSize);
    BmpFileHeader h;
    h.signature = *in.U16();
    h.fileSize = *in.U32();
    h.reserved1 = *in.U16();
    h.reserved2 = *in.U16();
    h.pixelOffset = *in.U32();
    return h;
}

uint32_t ColourLimitFor(uint64_t size) {
    return size > kHeadersSize ? uint32_t(std::min<uint64_t>((size - kHeadersSize) / 4, UINT32_MAX)) : 0;
}

}  // namespace

// --- DibImage ---

DibImage::DibImage() : m_data(new DibData) {}

DibImage::DibImage(const DibImage& other) : m_data(other.m_data) {
    if (m_data->useCount == UINT16_MAX) {
        // The 16-bit count is full: this copy gets a record of its own.
        m_data = new DibData;
        m_data->dib = other.m_data->dib;
    } else {
        ++m_data->useCount;
    }
}

DibImage& DibImage::operator=(const DibImage& other) {
    if (this != &other && m_data != other.m_data) {
        DibImage copy(other);
        std::swap(m_data, copy.m_data);
    }
    return *this;
}

DibImage::~DibImage() {
    Release();
}

void DibImage::Release() {
    if (--m_data->useCount == 0) delete m_data;  // frees the DIB and the device bitmap
    m_data = nullptr;
}

void DibImage::Reset() {
    Release();
    m_data = new DibData;
}

int DibImage::LoadFromStream(std::istream&) {
    return 0;
}
int DibImage::LoadFromPath(const std::string&) {
    return 0;
}

namespace {
// The information header's size field, or 0 when the DIB is too short.
uint32_t HeaderSize(const std::vector<uint8_t>& dib) {
    if (dib.size() < 4) return 0;
    return uint32_t(dib[0]) | (uint32_t(dib[1]) << 8) | (uint32_t(dib[2]) << 16) | (uint32_t(dib[3]) << 24);
}
uint16_t U16At(const std::vector<uint8_t>& dib, size_t at) {
    return at + 2 <= dib.size() ? uint16_t(dib[at] | (dib[at + 1] << 8)) : 0;
}
}  // namespace

uint32_t DibImage::ColourCount() const {
    const auto& dib = m_data->dib;
    uint32_t bits = HeaderSize(dib) == 12 ? U16At(dib, 10) : U16At(dib, 14);
    return bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
}

uint16_t DibImage::Width() const {
    // The core header's 16-bit width, or the low 16 bits of the 32-bit one.
    return U16At(m_data->dib, 4);
}

uint16_t DibImage::Height() const {
    const auto& dib = m_data->dib;
    if (HeaderSize(dib) == 12) return U16At(dib, 6);
    if (dib.size() < 12) return 0;
    int32_t h = int32_t(uint32_t(U16At(dib, 8)) | (uint32_t(U16At(dib, 10)) << 16));
    // A top-down DIB stores its height negated; the picture is as tall as its size.
    return uint16_t(h < 0 ? uint32_t(0) - uint32_t(h) : uint32_t(h));
}

// --- DibFile ---

DibFile::DibFile() = default;
DibFile::~DibFile() = default;

uint32_t DibFile::ColourCount() const {
    return std::min(colourLimit, uint32_t(fileHeader.pixelOffset - kHeadersSize) / 4);
}

int DibFile::LoadFromPath(const std::string& path) {
    if (HasDib()) Reset();
    const int fd = OpenRegularFile(path);
    if (fd < 0) return 0;
    struct stat st;
    int result = 0;
    if (::fstat(fd, &st) == 0 && st.st_size >= 0) {
        result = LoadFromReader(uint64_t(st.st_size), [fd](uint8_t* to, size_t n) -> size_t {
            for (;;) {
                ssize_t got = ::read(fd, to, n);
                if (got >= 0) return size_t(got);
                if (errno != EINTR) return 0;
            }
        });
    }
    ::close(fd);
    return result;
}

int DibFile::LoadFromStream(std::istream& stream) {
    if (!stream) return 0;
    if (HasDib()) Reset();
    stream.seekg(0, std::ios::end);
    std::streamoff length = stream.tellg();
    stream.seekg(0, std::ios::beg);
    if (!stream || length < 0) return 0;
    return LoadFromReader(uint64_t(length), [&stream](uint8_t* to, size_t n) -> size_t {
        stream.read(reinterpret_cast<char*>(to), std::streamsize(n));
        return size_t(std::max<std::streamsize>(stream.gcount(), 0));
    });
}

template <typename Read>
int DibFile::LoadFromReader(uint64_t length, Read read) {
    if (length < kFileHeaderSize) return 0;
    // The headers first: the file header and what follows it up to the end
    // of the longest information header with its masks.
    uint8_t head[kBmpHeadBytes];
    const size_t headSize = size_t(std::min<uint64_t>(length, kBmpHeadBytes));
    size_t got = 0;
    while (got < headSize) {
        size_t n = read(head + got, headSize - got);
        if (n == 0) break;
        got += n;
    }
    if (got < kFileHeaderSize) return 0;
    fileHeader = ParseFileHeader(head);
    if (fileHeader.signature != kBmpSignature) return 0;
    // Only as much of the file as the headers say the picture takes: a
    // 64 x 64 picture at the start of a file of gigabytes reads a few
    // kilobytes.
    const uint64_t extent = BmpFileExtent(std::string_view(reinterpret_cast<const char*>(head), got));
    if (extent > kBmpReadLimit) return 0;
    const uint64_t total = std::min(length, std::max<uint64_t>(extent, kFileHeaderSize));
    colourLimit = ColourLimitFor(total);
    try {
        m_data->dib.assign(size_t(total) - kFileHeaderSize, 0);
    } catch (const std::bad_alloc&) {
        Reset();
        return 0;
    }
    auto& dib = m_data->dib;
    size_t at = std::min(got - kFileHeaderSize, dib.size());
    std::copy(head + kFileHeaderSize, head + kFileHeaderSize + at, dib.begin());
    if (got == headSize) {
        while (at < dib.size()) {
            size_t piece = std::min(kTransferSize, dib.size() - at);
            size_t n = read(dib.data() + at, piece);
            if (n == 0) break;  // the file shrank: the rest stays zero
            at += n;
        }
    }
    return 1;
}

int DibFile::LoadFromMemoryImage(void* image) {
    if (HasDib()) Reset();
    if (!image) return 0;
    return LoadFromMemoryImage(image, malloc_usable_size(image));
}

int DibFile::LoadFromMemoryImage(void* image, size_t blockSize) {
    if (HasDib()) Reset();
    if (!image) return 0;
    int result = LoadFromBytes(static_cast<const uint8_t*>(image), blockSize);
    std::free(image);
    return result;
}

int DibFile::LoadFromBytes(const uint8_t* image, size_t size) {
    if (size < kFileHeaderSize) return 0;
    fileHeader = ParseFileHeader(image);
    if (fileHeader.signature != kBmpSignature) return 0;
    // The file-size field says how long the image is; a block that holds
    // less gives what it holds.
    size_t held = std::min<size_t>(fileHeader.fileSize, size);
    if (held < kFileHeaderSize) return 0;
    colourLimit = ColourLimitFor(held);
    try {
        m_data->dib.assign(image + kFileHeaderSize, image + held);
    } catch (const std::bad_alloc&) {
        Reset();
        return 0;
    }
    return 1;
}

void DibFile::RealizeColours(SharedPalette& shared) const {
    uint32_t count = HasDib() ? ColourCount() : 0;
    if (count == 0) return;
    const auto& dib = m_data->dib;
    // The colour table follows the information header: four bytes per entry
    // (blue, green, red, reserved), three after a 12-byte core header.
    uint32_t headerSize = HeaderSize(dib);
    size_t tableStart = headerSize == 12 ? 12 : headerSize >= kInfoHeaderSize ? headerSize : kInfoHeaderSize;
    size_t entrySize = headerSize == 12 ? 3 : 4;
    std::vector<PaletteEntry> distinct;
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = tableStart + size_t(i) * entrySize;
        if (at + entrySize > dib.size()) break;  // the table is cut short
        PaletteEntry e{dib[at + 2], dib[at + 1], dib[at], 0};
        if (std::find(distinct.begin(), distinct.end(), e) == distinct.end()) distinct.push_back(e);
        if (distinct.size() == kMaxPaletteEntries) break;
    }
    if (!shared.exists) {
        // A new palette of count entries: the distinct colours, then black.
        shared.exists = true;
        shared.entries.assign(std::min(count, kMaxPaletteEntries), PaletteEntry{});
        std::copy(distinct.begin(), distinct.end(), shared.entries.begin());
        shared.sharedPaletteUsed = uint16_t(distinct.size());
    } else {
        // Colours already in the palette are added again; once 256 entries
        // are in use, later pictures add nothing.
        size_t room = kMaxPaletteEntries - std::min<size_t>(shared.sharedPaletteUsed, kMaxPaletteEntries);
        size_t n = std::min(distinct.size(), room);
        if (n > 0) {
            shared.entries.resize(shared.sharedPaletteUsed + n);
            std::copy(distinct.begin(), distinct.begin() + long(n),
                      shared.entries.begin() + shared.sharedPaletteUsed);
            shared.sharedPaletteUsed = uint16_t(shared.sharedPaletteUsed + n);
        }
    }
    m_data->palette = &shared;
}

void DibFile::MakeDeviceBitmap(DeviceContext& dc, const SharedPalette&) const {
    if (!HasDib()) return;
    m_data->deviceBitmap.reset();
    // On a true-colour device the shared palette does not change how a
    // picture looks, so there is nothing to select; the DIB's own colours go
    // into the bitmap. The pixel rows start where the file header says.
    auto pixels = DecodeDibPixels(m_data->dib.data(), m_data->dib.size(),
                                  int64_t(fileHeader.pixelOffset) - int64_t(kFileHeaderSize));
    if (!pixels) return;
    try {
        m_data->deviceBitmap = dc.CreateBitmap(pixels->width, pixels->height, pixels->argb.data());
    } catch (const std::bad_alloc&) {
        // No memory for the device's copy: the picture is not drawn.
        m_data->deviceBitmap.reset();
    }
}

bool DibFile::PrepareToDraw(DeviceContext& dc, SharedPalette& shared, bool rebuild) const {
    if (HasDib()) {
        try {
            if (!m_data->palette && ColourCount() != 0) RealizeColours(shared);
        } catch (const std::bad_alloc&) {
            // The colours are tried again at the next drawing.
        }
        if (!m_data->deviceBitmap || rebuild) MakeDeviceBitmap(dc, shared);
    }
    return m_data->deviceBitmap != nullptr;
}

// Documented in dib_file.h
void DibFile::DrawScaled(DeviceContext& dc, SharedPalette& shared, int dstX, int dstY, int width, int height,
                         bool rebuild) const {
    if (!PrepareToDraw(dc, shared, rebuild)) return;
    dc.StretchBitmap(*m_data->deviceBitmap, dstX, dstY, width, height);
}

// Documented in dib_file.h
void DibFile::Draw(DeviceContext& dc, SharedPalette& shared, int srcX, int srcY, int dstX, int dstY,
                   int width, int height, RasterOp, bool rebuild) const {
    if (!PrepareToDraw(dc, shared, rebuild)) return;
    if (width == 0) width = Width();
    if (height == 0) height = Height();
    dc.DrawBitmap(*m_data->deviceBitmap, srcX, srcY, dstX, dstY, width, height);
}
