// Fuzzes the picture class on BMP bytes: DibFile::LoadFromMemoryImage with an
// exactly sized block, LoadFromStream, and drawing (the DIB decode) through
// the headless device context. Then the same bytes as a picture file of a
// page, loaded as the document loader loads it: the header probe (which
// refuses pictures past the draw limit), the BMP extent rule, RASTRON for a
// GIF, the sharing of one decode by the page's pictures of one file and the
// page's picture budget (made small here, so that inputs reach it).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "doc/parser.h"
#include "doc/picture_loader.h"
#include "headless/headless_device_context.h"
#include "image/dib_file.h"
#include "image/picture_header.h"

namespace {

// Keep each run quick: pictures over 4 Mpx are valid but slow.
constexpr uint64_t kDrawnPixels = uint64_t(4) << 20;

// A directory of its own for the picture files, made once per process.
const std::string& PictureDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellix-fuzz-dib-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return dir;
}

void LoadAsPage(const uint8_t* data, size_t size, HeadlessDeviceContext& dc, SharedPalette& palette) {
    const std::string& dir = PictureDir();
    for (const char* name : {"/p.gif", "/p.bmp"})
        std::ofstream(dir + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    static const char kPage[] = "<img src=p.gif><img src=p.bmp><img src=p.gif><img src=./p.bmp>";
    DocumentContent document;
    // The last byte picks the budget (up to 1 MB, a picture of 256 x 256),
    // so the refusal before decoding and the one after it are both reached.
    document.pictures = PagePictures(size > 0 ? uint64_t(data[size - 1]) << 12 : 0);
    ParseDocument(document, kPage, sizeof kPage - 1);
    LoadLocalPictures(document, "file://" + dir + "/page.htm");
    if (document.pictures.Charged() > document.pictures.Budget()) std::abort();
    const HtmlImage* first = document.imageHead;
    if (first->bitmap != first->next->next->bitmap) std::abort();  // one decode per file
    for (HtmlImage* image = document.imageHead; image; image = image->next) {
        if (image->bitmap && uint64_t(image->bitmap->Width()) * image->bitmap->Height() <= kDrawnPixels)
            image->bitmap->Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HeadlessDeviceContext dc;
    SharedPalette palette;
    {
        uint8_t* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
        if (size) std::memcpy(block, data, size);
        DibFile picture;
        picture.LoadFromMemoryImage(block, size);
        if (uint64_t(picture.Width()) * picture.Height() <= kDrawnPixels)
            picture.Draw(dc, palette, 0, 0, 0, 0, 0, 0, RasterOp::SrcCopy, true);
    }
    {
        std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
        DibFile picture;
        picture.LoadFromStream(stream);
        picture.RealizeColours(palette);
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ProbePictureBytes(bytes);
    BmpFileExtent(bytes);
    LoadAsPage(data, size, dc, palette);
    return 0;
}
