// Writing the picture copies that Save as HTML places next to the saved
// page, so that no copy ever writes where it should not. Every step is made
// relative to a folder held open by its descriptor: the folders below the
// save folder are made and opened one by one (mkdirat, openat with
// O_NOFOLLOW | O_DIRECTORY), so a folder that another process swaps for a
// symlink on the way is refused and never written through. Each copy is
// written whole to an unnamed file in its folder (O_TMPFILE) and only then
// linked under its name, so a copy interrupted at any point (a full disk, a
// killed process) leaves nothing behind; where the file system has no unnamed
// files a hidden temporary name is used and renamed. The name itself is
// never opened for writing, so a symlink there is never followed.
#pragma once

#include <string>
#include <string_view>

// How PlaceFile gives the finished temporary file its name.
enum class PlaceMode {
    Replace,       // rename over whatever is there (a symlink is replaced, not followed)
    KeepExisting,  // only when nothing of that name exists
};

enum class PlaceResult {
    Placed,     // target now holds every byte
    NameTaken,  // KeepExisting, and something of that name exists: nothing written
    Failed,     // the temporary file could not be made, written, closed or renamed
};

// A folder held open by its descriptor (closed when it goes), so that the
// steps inside it reach that folder whatever its name comes to mean.
class HeldFolder {
public:
    HeldFolder() = default;
    explicit HeldFolder(int fd) : m_fd(fd) {}
    ~HeldFolder();
    HeldFolder(HeldFolder&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    int Fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Opens the folder at path ("" is the current directory). The symlinks of
// path are followed: the caller chose that folder.
HeldFolder OpenFolder(const std::string& path);

// Writes bytes to a new file in folder and gives it name (one name, no
// "/") as mode says, checking every write, the flush and the close; the file
// gets the mode a newly created file gets (0666 less the umask). The file is
// unnamed (O_TMPFILE) until it is linked under name, which fails when the
// name exists (KeepExisting); Replace links it under a hidden temporary name
// ".NAME.pellix-XXXXXX" (NAME shortened so that it stays a valid name) and
// renames that over name. A file system without unnamed files gets the
// hidden name from the start. Nothing is left under a temporary name
// whenever the file is not placed.
PlaceResult PlaceFileAt(int folder, const std::string& name, std::string_view bytes, PlaceMode mode);

// PlaceFileAt in the folder of target (opened as OpenFolder opens it) under
// target's last name.
PlaceResult PlaceFile(const std::string& target, std::string_view bytes, PlaceMode mode);

// MakeFolders relative to the folder base: each part of relative ("a/b") is
// opened relative to the one above it with O_NOFOLLOW | O_DIRECTORY, made
// first (mkdirat, mode 0777 less the umask) when it is missing. Returns the
// innermost folder held open; an empty HeldFolder, leaving what was there,
// when a part is a symlink, anything that is not a folder, empty, "." or
// "..", or cannot be made or opened.
HeldFolder MakeFoldersAt(int base, std::string_view relative);

// MakeFoldersAt below the folder at base (with its final "/"): true when
// base + relative is a folder afterwards. So nothing made here is ever
// outside base.
bool MakeFolders(const std::string& base, std::string_view relative);

// Copies the bytes of source into target, replacing what target names (a
// symlink there is replaced, not written through) only once every byte is
// written. Returns 1 when target now holds every byte of source, 0 when
// source is not a regular readable file (a FIFO or a device is refused
// without blocking), is larger than kPictureFileLimit (picture_header.h), when the copy cannot
// be written completely (target is then as it was), or when target and
// source are the same file.
int CopyFile(const std::string& target, const std::string& source);

// Test seam: the function the copies write their bytes with (default:
// ::write). Tests put in one that fails, as a full disk would.
using PlaceWriteFunction = long (*)(int fd, const void* data, unsigned long size);
void SetPlaceWriteFunctionForTesting(PlaceWriteFunction write);

// Test seam: a function PlaceFileAt calls before it creates the file
// (default: none), so that tests can change the folders between their
// making and the placing, as another process could.
using PlaceHookFunction = void (*)();
void SetBeforePlaceHookForTesting(PlaceHookFunction hook);
