// Save as HTML: a copy of the page's own source file, with a copy of each
// local picture placed next to the saved file. The source is copied line by
// line; in the first picture tag ("<img ") of each piece the spaces around
// "=" are dropped and its src names the picture to copy. The src values
// themselves are never rewritten.
#pragma once

#include <string>
#include <string_view>

// Longest piece of a line the copy reads at a time; a longer line is handled
// in pieces of this size.
inline constexpr std::size_t kHtmlCopyPieceMax = 255;
// Longest src value PictureFileOfTag takes (the 512-byte attribute buffer
// less its terminating zero).
inline constexpr std::size_t kPictureValueMax = 511;

// Where a picture copy goes: the saved file's name, which the copying keeps
// rewriting (see CopyPictureBeside), and the program directory, whose
// "cache" directory holds pictures named without a directory.
struct HtmlCopyTarget {
    std::string& saveTarget;  // SaveTarget: absolute name of the saved file
    std::string_view programDir;
};

// Appends the Save as HTML copy of the file at pagePath to archive. The file
// is read with every CR LF pair taken as one LF (so the copy has LF line
// ends; a lone CR stays), in pieces: up to and including a line feed, at
// most kHtmlCopyPieceMax bytes. In each piece the first "<img " (found
// without regard to case; the space is required) starts a tag whose text
// runs to the next ">", across later pieces when needed; PictureFileOfTag
// (against baseUrl) rewrites that text and gives the picture's local file,
// which CopyPictureBeside copies. A tag still open when the file ends is not
// written, and the copy ends there. Other picture tags of the same piece are
// copied unchanged and their pictures are not copied. A file that cannot be
// opened appends nothing. Nothing is reported: a picture that cannot be
// copied is skipped.
void WriteHtmlCopy(const std::string& pagePath, std::string_view baseUrl, HtmlCopyTarget target,
                   std::string& archive);

// WriteHtmlCopy on the bytes of the page file, already read.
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

// Copies the picture file pictureFile next to the saved file. Its directory
// D is pictureFile up to and including its last "/" and its name N the rest
// (a name without "/" lies in programDir + "/cache/"). When the first
// length(D) bytes of saveTarget equal D without regard to case, the save goes
// into the picture's own directory or below it and nothing is copied.
// Otherwise saveTarget is cut after its last "/", N is appended (saveTarget
// keeps that value, so the next picture again finds the save directory in
// it) and D + N is copied there. Only the base name is appended, so the copy
// never lands outside the save directory; a name that is empty, "." or ".."
// and a target that is the picture file itself are not copied. Returns true
// when a copy was made.
bool CopyPictureBeside(const std::string& pictureFile, HtmlCopyTarget target);
