// Save as HTML: a copy of the page's own source file, with a copy of each
// local picture placed next to the saved file. In every picture tag
// ("<img ") of the source the spaces around "=" are dropped and its src
// names the picture to copy. A src value is rewritten only when its copy
// had to take another name (see CopyPictureBeside).
#pragma once

#include <string>
#include <string_view>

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
    std::string& saveTarget;  // SaveTarget: absolute name of the saved file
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
// (against baseUrl) rewrites that text and gives the picture's local file,
// which CopyPictureBeside copies; when the copy took another name, the src
// value in the tag becomes that name. A tag still open when the file ends is
// not written, and the copy ends there. All other bytes are copied as they
// are. Nothing is reported: a picture that cannot be copied is skipped. Each
// picture file is copied at most once per call, however often it is named.
void WriteHtmlCopyOfBytes(std::string_view fileBytes, std::string_view baseUrl, HtmlCopyTarget target,
                          std::string& archive);

// For the text of one picture tag (from "<img " up to, not including, its
// ">"): removes every space directly before or after an "=" in tagText
// (which is then written in that form) and returns the local file named by
// its src: the first of "src=", "SRC=", "Src=" (these three forms only), the
// value after it (to the next double quote when it opens with one, else to
// the next space; at most kPictureValueMax bytes) made absolute against
// baseUrl and normalised (AbsoluteUrl); when that is a file URL, its local
// path. Empty when tagText has no "=", no src, or the src is not local.
std::string PictureFileOfTag(std::string& tagText, std::string_view baseUrl);

// Copies the picture file pictureFile next to the saved file and returns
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
