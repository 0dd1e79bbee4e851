// Writing the picture copies that Save as HTML places next to the saved
// page, so that no copy ever writes where it should not: each copy is
// written whole to a hidden temporary file in the target's directory and
// only then given its name, so a copy interrupted at any point (a full disk,
// a killed process) never leaves a truncated file under that name, and the
// name is never opened for writing, so a symlink there is never followed.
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

// Writes bytes to a new temporary file ".NAME.pellix-XXXXXX" in target's
// directory (NAME the target's name, shortened so the temporary name stays
// a valid name), checking every write and the close; gives it the mode a
// newly created file gets (0666 less the umask) and renames it to target as
// mode says. The temporary file is removed whenever it is not placed.
PlaceResult PlaceFile(const std::string& target, std::string_view bytes, PlaceMode mode);

// Makes the folders of relative ("a/b") below base (a folder, with its
// final "/"), one by one, each as a new folder of mode 0777 less the umask
// unless it is already a folder. true when base + relative is a folder
// afterwards; false, leaving what was there, when a part of the way is a
// symlink, anything that is not a folder, an empty, "." or ".." part, or
// cannot be made. So nothing made here is ever outside base.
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
