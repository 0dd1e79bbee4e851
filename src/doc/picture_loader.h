// Loading the local pictures of a page: GIF files through the rastron
// library (RASTRON gives a BMP file image that the picture object takes
// over), BMP files straight from the disk, PNG and JPEG files through their
// decoders (image/picture_decoders.h), which give a BMP file image too. The document loader runs it over
// every picture after the parse, the picture pass over those still without a
// bitmap, and pellix-tool's layout and render commands do as the loader does.
//
// A picture's file is opened only when it is a regular file, and its header
// is read before anything is decoded: a picture above the draw limit
// (kPictureMaxPixels) is refused without being converted or read. Each file
// is decoded once per page (PagePictures, in the document): every picture of
// the page that shows it, by any of its names, shares the one DibFile. The
// page's pictures together stay within kPagePictureBudget: a picture is
// tried only when what its header asks for fits, and is charged for the try
// whether or not it decodes; a PNG or JPEG decode may hold no more than the
// room left. Past it, further files are refused.
//
// An SVG file (a name ending in ".svg", any case) or an inline <svg> of the
// page is probed (image/svg_picture.h: its size, and refused when hostile)
// and drawn by the installed SVG renderer at its size, within the budget;
// without a renderer it is not shown.
//
// A picture whose file cannot be loaded (missing, unreadable, not a regular
// file, not of the kind its name says, a GIF, PNG or JPEG that does not
// decode, too large, past the budget, or no memory for it) is left without a bitmap, so the layout shows its
// alt text and the picture pass tries it again.
#pragma once

#include <string_view>

#include "doc/document_content.h"

// Whether src names a picture this program loads: it contains ".gif", ".GIF",
// ".bmp" or ".BMP" (these four forms only, anywhere), or it ends in ".png",
// ".jpg" or ".jpeg" in any letter case.
bool IsLoadablePictureSource(std::string_view src);

enum class PictureLoadResult {
    NotLoadable,  // src names no GIF, BMP, PNG or JPEG file
    NotLocal,     // src resolves to a URL that is not a file URL (left to the picture pass)
    Loaded,       // the picture has its bitmap
    Failed,       // a local file that could not be loaded: no bitmap
    OverBudget,   // a local file refused because the page's pictures would pass their budget
};

// Loads one picture of the page whose pictures are pictures: src is made
// absolute against pageUrl (as it stands when it contains "://", else
// resolved against pageUrl) and normalised; a "file:///" URL gives the local
// path (the URL without "file://"), which becomes localFile. A file that the
// page has already loaded (same device and inode, size and modification
// time) gives its picture again; otherwise a path containing ".gif" or ".GIF" is converted
// with RASTRON, else one containing ".bmp" or ".BMP" is read as a BMP file,
// else one ending in ".png", ".jpg" or ".jpeg" (any case) is decoded, when
// its header shows a picture of that kind within the draw limit and the
// budget has room for it. Any bitmap the image held before is replaced;
// on failure bitmap is null. Never throws.
PictureLoadResult LoadLocalPicture(HtmlImage& image, std::string_view pageUrl, PagePictures& pictures);

// The document loader's step: LoadLocalPicture for every picture of the
// page, in source order. Returns the number of pictures that got a bitmap.
int LoadLocalPictures(DocumentContent& document, std::string_view pageUrl);
