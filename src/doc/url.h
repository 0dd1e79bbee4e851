// URL resolution and normalisation: turns the references page authors write
// (absolute, root-relative or relative to the page) into absolute URLs
// against the URL of the page being shown, cleans their paths, and tells
// whether a URL names a local file and which one. Nothing here touches the
// disk except FileUrlForPath, which only asks for the current directory.
//
// URLs are at most 255 characters (the 256-byte URL buffers of the program);
// every function here cuts its result to that length, except LocalPathOfUrl
// and the escaping of paths for generated pages (EncodedUrlPath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longest URL the program keeps.
inline constexpr size_t kUrlMax = 255;

// url as the program keeps a page's URL (the base of its relative
// references; doc/shown_page.h): cut to kUrlMax characters. The functions
// below take their base as a parameter.
std::string KeptUrl(std::string_view url);

// Turns ref into an absolute URL against base (the shown page's URL in the
// program).
// ref is cut to 255 characters first, the result as well. The result is not
// normalised.
//  - ref beginning with "/": against a "gopher://" base, "gopher:" + ref;
//    against a "file://" base, "file://" + ref (the root of the file system;
//    "//x" loses its first "/"); against another base with "://", the
//    scheme and host of base + ref (again "//x" loses its first "/"); against
//    a base without "://", ref itself.
//  - any other ref: base up to and including its last separator ("/", or a
//    backslash in file URLs) + ref; base + ref when base ends with a
//    separator; base + "/" + ref when base has no path ("scheme://host") or
//    its last segment holds "~" ("file:///" + ref for a "file:///" base);
//    ref itself when base is empty or has no separator at all.
std::string ResolveReference(std::string_view base, std::string_view ref);

// The cleaned form of in: "./" and "../" (also with backslashes, and a
// trailing "..") are taken out, a "../" falling back to the start of the last
// segment remembered; "!" gets a backslash in front unless one is already
// there; '"' and "$" are dropped. The dot rules apply wherever the dots stand
// ("a./b" gives "ab"). Up to 32 segment starts are remembered; with more, the
// oldest are forgotten, so a ".." beyond 32 levels up leaves the output where
// it is. The result is cut to 255 characters.
//
// The marks on "!", '"' and "$" are for showing and comparing URLs, as the
// program always has; they name no file (see NormalizeUrlKeepingNames).
std::string NormalizeUrl(std::string_view in);

// NormalizeUrl's dot rules alone: "!", '"' and "$" stay as written, so a file
// URL keeps naming the file it names. The result is cut to 255 characters.
// For a text without those three characters it equals NormalizeUrl(in).
std::string NormalizeUrlKeepingNames(std::string_view in);

// Changes "A" to "Z" in s to "a" to "z", nothing else; returns s.
std::string& LowerCaseAscii(std::string& s);
char* LowerCaseAscii(char* s);

// Whether text begins with prefix, letters A to Z compared without case.
bool UrlStartsWithNoCase(std::string_view text, std::string_view prefix);

// The callers' common rule: a ref that contains "://" anywhere is taken as
// it stands (cut to 255 characters), any other goes through
// ResolveReference against base; the result then goes through NormalizeUrl.
std::string AbsoluteUrl(std::string_view base, std::string_view ref);

// The URL of the file ref names: the common rule with
// NormalizeUrlKeepingNames in place of NormalizeUrl, so that "a$b.wav",
// 'q"uote.mid' and "bang!.avi" stay the names of their files. It is a file
// URL exactly when AbsoluteUrl's result is one; when that is no file URL, or
// when only the dropped marks made one ("$file:///x"), it is AbsoluteUrl's
// result. The path to open, play or launch is LocalPathOfUrl of this URL;
// the URL shown and compared stays AbsoluteUrl's.
std::string AbsoluteFileUrl(std::string_view base, std::string_view ref);

// Whether url names a local file: it begins with "file:///", without case.
bool IsLocalUrl(std::string_view url);

// The local path of a file URL: url without its first 7 characters
// ("file://"), every backslash read as "/", every "%" with two hex digits
// read as the byte they give ("%23" a "#", "%5C" a backslash, "%25" a "%"),
// except "%00", which stays as written: a NUL would end the path where the
// system reads it, and the path would name another file.
// For a URL that is not local, the empty string.
std::string LocalPathOfUrl(std::string_view url);

// An absolute path as the links of pages the program makes write it: every
// byte a URL cannot hold as it is written "%XX" (blanks, control bytes,
// "#", "%", "?", backslashes, quotes, "<", ">", "!", "$", bytes from 128 up,
// a "." the dot rules would read), so that LocalPathOfUrl of the link
// resolved names the file. Not cut.
std::string EncodedUrlPath(std::string_view absolutePath);
// "file://" + EncodedUrlPath(absolutePath).
std::string EncodedFileUrl(std::string_view absolutePath);

// The file URL of a path: "file://" + path made absolute (against the current
// directory), each "%" written "%25", cut to 255 characters.
std::string FileUrlForPath(std::string_view path);
