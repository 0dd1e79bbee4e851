// Replacing a file whole, so that a failure at any point (a read-only
// directory, a full disk, a crash half way) leaves the old file as it was:
// the new contents go to a temporary file in the same directory, are flushed
// to the disk, and are renamed over the original in one step.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

// Writes contents to a new temporary file beside path (named after
// tempStem, for example "pellix.tmp", with a unique suffix), flushes it,
// gives it the old file's permissions (or 0666 less the umask when there is
// none) and renames it to path. Returns true when path now holds contents;
// on false the temporary file is gone and path is untouched.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents, const std::string& tempStem);

// Test seam: the function the replacement writes its bytes with (default:
// ::write). Tests put in one that fails, as a full disk would.
using AtomicWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetAtomicWriteFunctionForTesting(AtomicWriteFunction write);
