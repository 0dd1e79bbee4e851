// Documented in picture_loader.h
#include "doc/picture_loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "doc/url.h"
#include "image/dib_file.h"
#include "image/picture_decoders.h"
#include "image/picture_header.h"
#include "image/svg_picture.h"
#include "platform/regular_file.h"
#include "rastron/rastron.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool NamesGif(std::string_view text) {
    return Contains(text, ".gif") || Contains(text, ".GIF");
}
bool NamesBmp(std::string_view text) {
    return Contains(text, ".bmp") || Contains(text, ".BMP");
}

// Whether text ends in suffix (lower case), letters compared in any case.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}
bool NamesPng(std::string_view text) {
    return EndsWithNoCase(text, ".png");
}
bool NamesJpeg(std::string_view text) {
    return EndsWithNoCase(text, ".jpg") || EndsWithNoCase(text, ".jpeg");
}
bool NamesSvg(std::string_view text) {
    return EndsWithNoCase(text, ".svg");
}

// Draws an SVG document for the page: probed first (size, depth, entities),
// then drawn by the installed renderer at the probed size when what that
// costs fits the budget. Nothing is remembered here; the caller remembers a
// file's outcome.
PictureLoadResult LoadSvgBytes(HtmlImage& image, std::string_view bytes, PagePictures& pictures) {
    const SvgRenderer* renderer = InstalledSvgRenderer();
    SvgProbe probe = ProbeSvg(bytes);
    if (!renderer || !probe.Ok()) return PictureLoadResult::Failed;
    // A vector picture is drawn at the size its tag asks for (one side given:
    // the other by the picture's own proportions), not drawn and then scaled.
    const SvgSize size = SvgSizeFor(probe.width, probe.height, image.askedWidth, image.askedHeight);
    probe.width = size.width;
    probe.height = size.height;
    if (std::uint64_t(probe.width) * probe.height > kPictureMaxPixels) return PictureLoadResult::Failed;
    const std::uint64_t dib = 40 + ((std::uint64_t(probe.width) * 3 + 3) & ~std::uint64_t(3)) * probe.height;
    const std::uint64_t attempt = PictureCost(dib, probe.width, probe.height);
    if (!pictures.Fits(attempt)) {
        pictures.NoteOverBudget();
        return PictureLoadResult::OverBudget;
    }
    if (!pictures.TakeSvgDraw()) return PictureLoadResult::Failed;
    const DecodedBmpImage drawn =
        renderer->Render(bytes, probe.width, probe.height, kPictureBackground, pictures.Room());
    auto bitmap = std::make_shared<DibFile>();
    const int loaded = drawn.image ? bitmap->LoadFromMemoryImage(drawn.image, drawn.size) : 0;
    if (!loaded || !bitmap->HasDib()) {
        pictures.Charge(attempt);
        if (drawn.overMemoryLimit) pictures.NoteOverBudget();
        return drawn.overMemoryLimit ? PictureLoadResult::OverBudget : PictureLoadResult::Failed;
    }
    if (!pictures.Charge(std::max(attempt, drawn.peakBytes))) {
        pictures.Charge(attempt);
        return PictureLoadResult::OverBudget;
    }
    image.bitmap = std::move(bitmap);
    return PictureLoadResult::Loaded;
}

// An SVG file (a regular file, known by key) for the page.
PictureLoadResult LoadSvgFile(HtmlImage& image, const std::string& path, const PictureFileKey& key,
                              PagePictures& pictures) {
    if (const PagePictures::Entry* known = pictures.Find(key)) {
        if (!known->picture)
            return known->overBudget ? PictureLoadResult::OverBudget : PictureLoadResult::Failed;
        image.bitmap = known->picture;
        return PictureLoadResult::Loaded;
    }
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kSvgFileLimit)) {
        pictures.Remember(key, nullptr);
        return PictureLoadResult::Failed;
    }
    const PictureLoadResult result = LoadSvgBytes(image, bytes, pictures);
    pictures.Remember(key, result == PictureLoadResult::Loaded ? image.bitmap : nullptr,
                      result == PictureLoadResult::OverBudget);
    return result;
}

// The kind a picture's name asks for: the GIF and BMP tests first (a name
// holding ".gif" or ".bmp" is that, as it always was), then the PNG and
// JPEG endings.
PictureKind KindOfName(std::string_view text) {
    if (NamesGif(text)) return PictureKind::Gif;
    if (NamesBmp(text)) return PictureKind::Bmp;
    if (NamesPng(text)) return PictureKind::Png;
    if (NamesJpeg(text)) return PictureKind::Jpeg;
    return PictureKind::None;
}

// What trying to load a picture of that header asks of the budget before
// its bytes are known: the device bitmap, and for a PNG or JPEG the 24-bit
// DIB its decoder makes (for a GIF or BMP the DIB is counted once its size
// is known). A picture that does not load costs this: the work was done.
std::uint64_t AttemptCost(const PictureHeader& header) {
    std::uint64_t dib = 0;
    if (header.kind == PictureKind::Png || header.kind == PictureKind::Jpeg)
        dib = 40 + ((std::uint64_t(header.width) * 3 + 3) & ~std::uint64_t(3)) * header.height;
    return PictureCost(dib, header.width, header.height);
}

// How loading a picture file went.
struct LoadOutcome {
    int loaded = 0;                // the picture object holds the picture
    std::uint64_t peakBytes = 0;   // the most the load held at once (PNG, JPEG)
    bool overMemoryLimit = false;  // refused: it needs more than the room left
};

// A PNG or JPEG file decoded into the BMP image the picture takes over,
// holding at most room bytes at once: the file's bytes, then the decoder's
// (the result included), then the image and the DIB the picture object
// copies out of it.
LoadOutcome LoadDecodedPicture(DibFile& bitmap, const std::string& path, PictureKind kind,
                               std::uint64_t room) {
    LoadOutcome outcome;
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kPictureFileLimit)) return outcome;
    const std::uint64_t fileBytes = bytes.size();
    if (fileBytes > room) {
        outcome.overMemoryLimit = true;
        return outcome;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint64_t limit = room - fileBytes;
    const DecodedBmpImage decoded = kind == PictureKind::Png
                                        ? DecodePngToBmp(data, bytes.size(), kPictureBackground, limit)
                                        : DecodeJpegToBmp(data, bytes.size(), limit);
    bytes = std::string();
    outcome.peakBytes = fileBytes + decoded.peakBytes;
    outcome.overMemoryLimit = decoded.overMemoryLimit;
    if (!decoded.image) return outcome;
    outcome.peakBytes = std::max(outcome.peakBytes, 2 * std::uint64_t(decoded.size));
    outcome.loaded = bitmap.LoadFromMemoryImage(decoded.image, decoded.size);
    return outcome;
}

// Loads the file at path, of the kind its name asks for, into bitmap.
LoadOutcome LoadFileOfKind(DibFile& bitmap, const std::string& path, PictureKind kind, std::uint64_t room) {
    LoadOutcome outcome;
    if (kind == PictureKind::Gif) {
        // RASTRON gives null when the file does not convert; the picture
        // object frees the block it is given, whether it can use it or not.
        void* converted = RASTRON(path.c_str());
        if (converted != nullptr) outcome.loaded = bitmap.LoadFromMemoryImage(converted);
    } else if (kind == PictureKind::Bmp) {
        outcome.loaded = bitmap.LoadFromPath(path);
    } else {
        outcome = LoadDecodedPicture(bitmap, path, kind, room);
    }
    return outcome;
}

// Decodes the file at path (a regular file, known by key) for the page, or
// gives the picture the page already has of it.
PictureLoadResult LoadPictureFile(HtmlImage& image, const std::string& path, const PictureFileKey& key,
                                  PagePictures& pictures) {
    if (const PagePictures::Entry* known = pictures.Find(key)) {
        if (!known->picture)
            return known->overBudget ? PictureLoadResult::OverBudget : PictureLoadResult::Failed;
        image.bitmap = known->picture;
        return PictureLoadResult::Loaded;
    }

    // The header first: what the file is and how large it says it is. A
    // file that cannot be read now is not remembered (it may be readable at
    // the next try); one whose header refuses it is.
    PictureHeader header;
    if (!ProbePictureFile(path, header)) return PictureLoadResult::Failed;
    const PictureKind expected = KindOfName(path);
    if (header.kind != expected || !IsWithinPictureLimit(header)) {
        pictures.Remember(key, nullptr);
        return PictureLoadResult::Failed;
    }
    // What the header asks for must fit before anything is decoded.
    const std::uint64_t attempt = AttemptCost(header);
    if (!pictures.Fits(attempt)) {
        pictures.NoteOverBudget();
        pictures.Remember(key, nullptr, true);
        return PictureLoadResult::OverBudget;
    }

    auto bitmap = std::make_shared<DibFile>();
    const LoadOutcome outcome = LoadFileOfKind(*bitmap, path, expected, pictures.Room());
    // A picture that did not load keeps no empty picture object: it has no
    // bitmap, so its alt text is shown. Its attempt is charged all the same.
    if (!outcome.loaded || !bitmap->HasDib()) {
        pictures.Charge(attempt);
        if (outcome.overMemoryLimit) pictures.NoteOverBudget();
        pictures.Remember(key, nullptr, outcome.overMemoryLimit);
        return outcome.overMemoryLimit ? PictureLoadResult::OverBudget : PictureLoadResult::Failed;
    }
    const std::uint64_t cost =
        std::max(PictureCost(bitmap->Dib().size(), header.width, header.height), outcome.peakBytes);
    if (!pictures.Charge(cost)) {
        pictures.Charge(attempt);
        pictures.Remember(key, nullptr, true);
        return PictureLoadResult::OverBudget;
    }
    pictures.Remember(key, bitmap);
    image.bitmap = std::move(bitmap);
    return PictureLoadResult::Loaded;
}

}  // namespace

// Documented in picture_loader.h
bool IsLoadablePictureSource(std::string_view src) {
    return KindOfName(src) != PictureKind::None || NamesSvg(src);
}

// Documented in picture_loader.h
PictureLoadResult LoadLocalPicture(HtmlImage& image, std::string_view pageUrl, PagePictures& pictures) {
    if (!image.inlineSvg.empty()) {
        // An inline SVG is drawn once; a retry finds it drawn or refused.
        if (image.bitmap || image.inlineTried)
            return image.bitmap ? PictureLoadResult::Loaded : PictureLoadResult::Failed;
        image.inlineTried = true;
        try {
            return LoadSvgBytes(image, image.inlineSvg, pictures);
        } catch (const std::bad_alloc&) {
            image.bitmap.reset();
            return PictureLoadResult::Failed;
        }
    }
    if (!IsLoadablePictureSource(image.src)) return PictureLoadResult::NotLoadable;
    try {
        // The file the src names, "!", "\"" and "$" as written.
        const std::string url = AbsoluteFileUrl(pageUrl, image.src);
        if (!IsLocalUrl(url)) return PictureLoadResult::NotLocal;
        image.bitmap.reset();
        const std::string path = LocalPathOfUrl(url);
        image.localFile = path;
        // Only a regular file is a picture: a FIFO, a device or a directory
        // fails here at once, before anything opens it.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return PictureLoadResult::Failed;
        const PictureFileKey key{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino),
                                 std::uint64_t(st.st_size), std::int64_t(st.st_mtim.tv_sec),
                                 std::int64_t(st.st_mtim.tv_nsec)};
        if (KindOfName(path) == PictureKind::None) {
            PictureFileKey sized = key;
            sized.askedWidth = image.askedWidth;
            sized.askedHeight = image.askedHeight;
            return LoadSvgFile(image, path, sized, pictures);
        }
        return LoadPictureFile(image, path, key, pictures);
    } catch (const std::bad_alloc&) {
        // No memory for the picture (or for its name): it is not shown.
        image.bitmap.reset();
        return PictureLoadResult::Failed;
    }
}

// Documented in picture_loader.h
int LoadLocalPictures(DocumentContent& document, std::string_view pageUrl) {
    int loaded = 0;
    for (HtmlImage* image = document.imageHead; image != nullptr; image = image->next) {
        if (LoadLocalPicture(*image, pageUrl, document.pictures) == PictureLoadResult::Loaded) ++loaded;
    }
    return loaded;
}
