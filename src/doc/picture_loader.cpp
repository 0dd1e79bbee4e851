// Documented in picture_loader.h
#include "doc/picture_loader.h"

#include <memory>
#include <string>

#include "image/dib_file.h"
#include "rastron/rastron.h"
#include "view/url.h"

namespace {

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool NamesGif(std::string_view text) { return Contains(text, ".gif") || Contains(text, ".GIF"); }
bool NamesBmp(std::string_view text) { return Contains(text, ".bmp") || Contains(text, ".BMP"); }

}  // namespace

// Documented in picture_loader.h
bool IsLoadablePictureSource(std::string_view src) { return NamesGif(src) || NamesBmp(src); }

// Documented in picture_loader.h
PictureLoadResult LoadLocalPicture(HtmlImage& image, std::string_view pageUrl) {
    if (!IsLoadablePictureSource(image.src)) return PictureLoadResult::NotLoadable;
    const std::string url = AbsoluteUrl(pageUrl, image.src);
    if (!IsLocalUrl(url)) return PictureLoadResult::NotLocal;
    const std::string path = LocalPathOfUrl(url);
    image.localFile = path;
    image.bitmap.reset();

    auto bitmap = std::make_unique<DibFile>();
    int loaded = 0;
    if (NamesGif(path)) {
        // RASTRON gives null when the file does not convert; the picture
        // object frees the block it is given, whether it can use it or not.
        void* converted = RASTRON(path.c_str());
        if (converted != nullptr) loaded = bitmap->LoadFromMemoryImage(converted);
    } else if (NamesBmp(path)) {
        loaded = bitmap->LoadFromPath(path);
    }
    // A picture that did not load keeps no empty picture object: it has no
    // bitmap, so its alt text is shown and the picture pass retries it.
    if (!loaded || !bitmap->HasDib()) return PictureLoadResult::Failed;
    image.bitmap = std::move(bitmap);
    return PictureLoadResult::Loaded;
}

// Documented in picture_loader.h
int LoadLocalPictures(DocumentContent& document, std::string_view pageUrl) {
    int loaded = 0;
    for (HtmlImage* image = document.imageHead; image != nullptr; image = image->next) {
        if (LoadLocalPicture(*image, pageUrl) == PictureLoadResult::Loaded) ++loaded;
    }
    return loaded;
}
