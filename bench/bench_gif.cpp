// GIF to BMP: RASTRON against giflib on the same files in the same run.
//
// BM_Rastron/<file>: the library call, GIF file in, BMP file image out.
// BM_Giflib/<file>: giflib's DGifGetLine into palette indexes for the first
// frame, then the same BMP assembly (palette reduction, the 1/4/8-bit rows of
// rastron/detail/bmp_layout.h). Throughput is in pixels of the first frame
// (items per second = pixels per second).
//
// Inputs: every *.gif in $PELLIX_BENCH_INPUTS (the six GIFs of
// gen_gifs.py), and a few small GIFs that installed packages ship under
// /usr/share/doc. The two benchmarks of a file run one after the other.
//
// BM_RastronIcon/<file> and BM_GiflibIcon/<file>: icon-sized pictures, every
// GIF of 16 x 16 to 64 x 64 pixels (logical screen) that the icon themes
// (/usr/share/icons, /usr/share/pixmaps) ship, or, when they ship none, that
// any package ships under /usr/share. Here the fixed cost of a call (open,
// read, set-up) is what is measured.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "rastron/detail/bmp_layout.h"
#include "rastron/rastron.h"

namespace {

namespace fs = std::filesystem;
using namespace rastron::detail;

// The palette reduction of the library: each index maps to the first index
// with its colour.
uint32_t ReduceColours(const ColorMapObject* map, uint8_t* toBmp, uint8_t* bgr0) {
    uint32_t count = 0;
    std::memset(toBmp, 0, 256);
    for (int i = 0; map && i < map->ColorCount && i < 256; ++i) {
        const GifColorType& c = map->Colors[i];
        int j = 0;
        while (j < i && !(map->Colors[j].Red == c.Red && map->Colors[j].Green == c.Green &&
                          map->Colors[j].Blue == c.Blue))
            ++j;
        if (j < i) {
            toBmp[i] = toBmp[j];
        } else {
            toBmp[i] = uint8_t(count);
            bgr0[4 * count] = c.Blue;
            bgr0[4 * count + 1] = c.Green;
            bgr0[4 * count + 2] = c.Red;
            bgr0[4 * count + 3] = 0;
            ++count;
        }
    }
    return count;
}

// giflib's decode of the first frame and the BMP assembly; returns the block.
void* GiflibToBmp(const char* path, size_t* pixels) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    if (!gif) return nullptr;
    void* result = nullptr;
    GifRecordType type;
    while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* ext;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
            while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK && ext) {
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) != GIF_OK) break;
        const int w = gif->Image.Width, h = gif->Image.Height;
        std::vector<GifPixelType> indexes(size_t(w) * h);
        bool ok = true;
        if (gif->Image.Interlace) {
            const int first[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int p = 0; p < 4 && ok; ++p)
                for (int y = first[p]; y < h && ok; y += step[p])
                    ok = DGifGetLine(gif, &indexes[size_t(y) * w], w) == GIF_OK;
        } else {
            for (int y = 0; y < h && ok; ++y) ok = DGifGetLine(gif, &indexes[size_t(y) * w], w) == GIF_OK;
        }
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        uint8_t toBmp[256], bgr0[1024] = {};
        uint32_t u = ReduceColours(map, toBmp, bgr0);
        bool identity = true;
        for (uint32_t i = 0; i < 256 && map && i < uint32_t(map->ColorCount); ++i) identity &= toBmp[i] == i;
        uint32_t bits = u <= 2 ? 1 : u <= 16 ? 4 : 8;
        uint32_t rowBytes = BmpRowBytes(bits, uint32_t(w));
        size_t offset = kBmpHeadersSize + (4u << bits);
        size_t size = offset + size_t(rowBytes) * h;
        uint8_t* out = static_cast<uint8_t*>(std::malloc(size + 100));
        WriteBmpHeaders(out, uint32_t(w), uint32_t(h), bits, u);
        std::memset(out + kBmpHeadersSize, 0, 4u << bits);
        std::memcpy(out + kBmpHeadersSize, bgr0, 4 * std::min(u, 1u << bits));
        std::vector<uint8_t> mapped(size_t(w) + 16);
        uint8_t* row = out + offset;
        for (int y = h; y-- > 0; row += rowBytes) {
            const uint8_t* src = &indexes[size_t(y) * w];
            if (!identity) {
                for (int x = 0; x < w; ++x) mapped[size_t(x)] = toBmp[src[x]];
                src = mapped.data();
            }
            if (bits == 8)
                PackRow8(src, uint32_t(w), row, rowBytes);
            else if (bits == 4)
                PackRow4(src, uint32_t(w), row, rowBytes);
            else
                PackRow1(src, uint32_t(w), row, rowBytes);
        }
        *pixels = size_t(w) * h;
        result = out;
        break;
    }
    DGifCloseFile(gif, &error);
    return result;
}

size_t BmpPixels(const void* bmp) {
    const uint8_t* p = static_cast<const uint8_t*>(bmp);
    auto u32 = [&](int at) {
        return uint32_t(p[at]) | (uint32_t(p[at + 1]) << 8) | (uint32_t(p[at + 2]) << 16) |
               (uint32_t(p[at + 3]) << 24);
    };
    return size_t(u32(18)) * u32(22);
}

void BM_Rastron(benchmark::State& state, const std::string& path) {
    size_t pixels = 0;
    for (auto _ : state) {
        void* bmp = RASTRON(path.c_str());
        if (!bmp) {
            state.SkipWithError("RASTRON returned null");
            return;
        }
        pixels = BmpPixels(bmp);
        benchmark::DoNotOptimize(bmp);
        std::free(bmp);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixels));
}

void BM_Giflib(benchmark::State& state, const std::string& path) {
    size_t pixels = 0;
    for (auto _ : state) {
        void* bmp = GiflibToBmp(path.c_str(), &pixels);
        if (!bmp) {
            state.SkipWithError("giflib failed");
            return;
        }
        benchmark::DoNotOptimize(bmp);
        std::free(bmp);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(pixels));
}

std::vector<fs::path> Inputs() {
    std::vector<fs::path> files;
    if (const char* dir = std::getenv("PELLIX_BENCH_INPUTS"); dir && fs::is_directory(dir)) {
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() == ".gif") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    // Small pictures as pages carry them: a handful that Debian packages ship.
    std::vector<fs::path> small;
    std::error_code ec;
    if (fs::is_directory("/usr/share/doc", ec)) {
        for (auto it = fs::recursive_directory_iterator("/usr/share/doc",
                                                        fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (it->is_regular_file(ec) && it->path().extension() == ".gif") small.push_back(it->path());
        }
    }
    std::sort(small.begin(), small.end());
    if (small.size() > 6) small.resize(6);
    files.insert(files.end(), small.begin(), small.end());
    return files;
}

// The logical screen size of a GIF file, or false when it is not one.
bool GifScreenSize(const fs::path& path, unsigned& width, unsigned& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char head[10];
    const bool ok = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, "GIF8", 4) == 0;
    std::fclose(f);
    if (!ok) return false;
    width = head[6] | (head[7] << 8);
    height = head[8] | (head[9] << 8);
    return true;
}

// Icon-sized GIFs under the given roots, sorted.
std::vector<fs::path> IconGifs(std::initializer_list<const char*> roots) {
    std::vector<fs::path> found;
    for (const char* root : roots) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (auto it =
                 fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file(ec) || it->path().extension() != ".gif") continue;
            unsigned w = 0, h = 0;
            if (GifScreenSize(it->path(), w, h) && w >= 16 && w <= 64 && h >= 16 && h <= 64)
                found.push_back(it->path());
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A name for an icon case: the path below /usr/share, '/' made '_'.
std::string IconCaseName(const fs::path& path) {
    std::string s = path.string();
    if (s.rfind("/usr/share/", 0) == 0) s = s.substr(11);
    std::replace(s.begin(), s.end(), '/', '_');
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    for (const fs::path& file : Inputs()) {
        std::string name = file.filename().string();
        std::string path = file.string();
        benchmark::RegisterBenchmark(("BM_Rastron/" + name).c_str(), BM_Rastron, path);
        benchmark::RegisterBenchmark(("BM_Giflib/" + name).c_str(), BM_Giflib, path);
    }
    std::vector<fs::path> icons = IconGifs({"/usr/share/icons", "/usr/share/pixmaps"});
    if (icons.empty()) icons = IconGifs({"/usr/share"});
    for (const fs::path& file : icons) {
        std::string name = IconCaseName(file);
        std::string path = file.string();
        benchmark::RegisterBenchmark(("BM_RastronIcon/" + name).c_str(), BM_Rastron, path);
        benchmark::RegisterBenchmark(("BM_GiflibIcon/" + name).c_str(), BM_Giflib, path);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
