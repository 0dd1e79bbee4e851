// Save as HTML: a copy of the page's own source file that works where it is
// saved. Each local picture of a picture tag ("<img ") is copied to the
// place its src names from the saved file, and the map file of each link
// around an ismap picture likewise; a reference that would lead outside the
// chosen folder is copied beside the saved file instead and rewritten to
// that copy's name. In every picture tag the spaces around "=" are dropped;
// all other bytes of the page are kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Longest src value PictureFileOfTag takes (the 512-byte attribute buffer
// less its terminating zero).
inline constexpr std::size_t kPictureValueMax = 511;
// How many names CopyPictureBeside tries for one picture ("logo.gif",
// "logo-1.gif", ... "logo-999.gif") before it gives the copy up.
inline constexpr int kPictureNameTries = 1000;

// Where a picture copy goes: the saved file's name, which the copying keeps
// rewriting (see CopyPictureBeside), and the program directory, whose
// "cache" directory holds pictures named without a directory.
struct HtmlCopyTarget {
    std::string& saveTarget;  // the save target: absolute name of the saved file
    std::string_view programDir;
    // The saved file, which no copy may take; empty: saveTarget as it is
    // when the HTML copy starts.
    std::string_view savedFile = {};
    // The page being saved, which no copy may replace; WriteHtmlCopy sets
    // it to the file it reads.
    std::string_view pageFile = {};
};

// Appends the Save as HTML copy of the file at pagePath to archive. The
// page is read only when it is a regular file of at most kPageFileLimit
// bytes (a FIFO or a device is refused without blocking); a page that cannot
// be read appends nothing. See WriteHtmlCopyOfBytes for the copy itself.
void WriteHtmlCopy(const std::string& pagePath, std::string_view baseUrl, HtmlCopyTarget target,
                   std::string& archive);

// The HTML copy of the page file's bytes, already read. Every CR LF pair is
// taken as one LF (so the copy has LF line ends; a lone CR stays). Every
// "<img " (found without regard to case; the space is required) starts a tag
// whose text runs to the next ">", across lines when needed; PictureFileOfTag
// (against baseUrl) rewrites that text and gives the picture's local file.
// Every anchor tag ("<a " to its ">") before whose "</a" an ismap picture
// tag stands names, by its href, a map file that is copied the same way.
// Every link tag ("<link " to its ">") whose text holds "stylesheet" names,
// by its href, a style sheet that is copied as a map file is; the sheets it
// imports (SheetImports, resolved against it) are copied where their
// references, relative as written, lead from the sheet's copy (a reference
// that is absolute or climbs with ".." copies nothing), and theirs, eight
// deep at most.
// Where a copy goes, D being the saved file's folder:
//  - a relative reference ("pictures/logo.gif", no "/" or scheme in front)
//    whose file lies below the page's folder (baseUrl's) is copied to D +
//    its path below that folder, the folders made on the way
//    (MakeFolders); the reference stays as written;
//  - any other reference (absolute, "../x.gif"), and a relative one whose
//    place is held by another file, is copied beside the saved file under
//    its base name (or the first free "BASE-N.EXT") and the reference in
//    the copy becomes that name.
// A reference too long for the program's URLs (kUrlMax) is resolved by its
// path alone, so the whole file is found; a place below D whose path would
// pass PATH_MAX is taken as held by another file. Every file is reached
// from D's descriptor down (copy_file.h), so a folder swapped for a
// symlink during the save is never written through.
// Only regular files are copied: pictures by their content (as
// CopyPictureBeside checks them), map files and style sheets of at most 16 MiB. A place that
// already holds the same bytes (an earlier copy, or the file itself when
// the save goes into the page's own folder) is left as it is; nothing else
// there is ever replaced, written through, or reached through a symlink;
// the saved file and the page are never taken. A tag still open when the
// file ends is not written, and the copy ends there. Nothing is reported: a
// file that cannot be copied is skipped and its reference kept. Each file
// is copied at most once per call, however often it is named.
void WriteHtmlCopyOfBytes(std::string_view fileBytes, std::string_view baseUrl, HtmlCopyTarget target,
                          std::string& archive);

// The most imports SheetImports gives of one sheet.
constexpr std::size_t kSheetImportsMax = 64;

// The references of the @import rules of a style sheet's text, in order
// ("@import 'a.css';", "@import url(b.css) screen;"): outside comments,
// strings and blocks; each at most kUrlMax bytes, at most
// kSheetImportsMax of them.
std::vector<std::string> SheetImports(std::string_view sheet);

// For the text of one picture tag (from "<img " up to, not including, its
// ">"): removes every space directly before or after an "=" in tagText
// (which is then written in that form) and returns the local file named by
// its src: the first of "src=", "SRC=", "Src=" (these three forms only), the
// value after it (to the next double quote when it opens with one, else to
// the next space; at most kPictureValueMax bytes) made absolute against
// baseUrl and normalised (AbsoluteUrl); when that is a file URL, its local
// path. Empty when tagText has no "=", no src, or the src is not local.
std::string PictureFileOfTag(std::string& tagText, std::string_view baseUrl);

// The picture copy of earlier saves, kept for callers that place one
// picture beside a file: copies the picture file pictureFile next to the
// saved file and returns
// the name the copy has there (empty when nothing was copied). Its
// directory D is pictureFile up to and including its last "/" and its name
// N the rest (a name without "/" lies in programDir + "/cache/"). When the
// first length(D) bytes of saveTarget equal D without regard to case, the
// save goes into the picture's own directory or below it and nothing is
// copied. Otherwise saveTarget is cut after its last "/" and the copy's name
// appended (saveTarget keeps that value, so the next picture again finds the
// save directory in it).
//
// Only regular files that are pictures by their content (GIF, BMP, PNG or JPEG, at
// most kPictureFileLimit bytes and kPictureMaxPixels pixels by their
// headers) are copied; a name that is empty, "." or ".." is not. The copy
// is named N unless something else has that name in the save directory: a
// file that is not an earlier copy of the same picture (other bytes), a
// symlink or anything not a regular file, the saved file (by name) or the
// page or the saved file under another name (same device and inode). It
// then takes the first free name, or earlier copy, of "BASE-1.EXT",
// "BASE-2.EXT", ... (BASE and EXT: N split at its last "."), at most
// kPictureNameTries names in all. An earlier copy is left as it is; a new
// copy is written whole to a temporary file and given its name only when
// that name is still free (PlaceFile), so nothing in the save directory is
// ever replaced or written through.
std::string CopyPictureBeside(const std::string& pictureFile, HtmlCopyTarget target);
