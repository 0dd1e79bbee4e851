// CopyFile: copies one file byte for byte, for the picture copies that Save
// as HTML places next to the saved page.
#pragma once

#include <string>

// Copies the bytes of source into target (created, or truncated when it
// exists). Returns 1 when target now holds every byte of source, 0 when
// either file cannot be opened, when a read or write fails (a partly written
// target is then removed), or when target and source are the same file
// (copying a file onto itself would truncate it before it is read, so
// nothing is opened for writing then).
int CopyFile(const std::string& target, const std::string& source);
