// Replacing a file whole, so that a failure at any point (a read-only
// directory, a full disk, a crash half way) leaves the old file as it was:
// the new contents go to a temporary file in the same directory, are flushed
// to the disk, and are renamed over the original in one step.
//
// ReplaceUserFile is the careful form for the user's own files, the settings
// file and the hot list: it writes where a symlink points, leaves a file the
// user may not write alone, uses hidden temporary names and sweeps away the
// ones a killed run left behind. ReplaceFileAtomically is the plain form the
// other writers use.
#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MessageBox;

// How the rewrite of a file ended.
enum class WriteOutcome {
    Written,   // the file now holds the new contents
    ReadOnly,  // the user may not write the file (or its folder): left alone
    Failed,    // anything else (no room, no folder, not a regular file); the old file is whole
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Written;
    int error = 0;  // errno of the failing step; 0 when none applies

    explicit operator bool() const { return outcome == WriteOutcome::Written; }
};

// Writes contents to a new temporary file beside path (the hidden
// ".TEMPSTEM.pellix-XXXXXX", stale ones of that pattern swept away first as
// ReplaceUserFile does), flushes it,
// gives it the old file's permissions (or 0666 less the umask when there is
// none) and renames it to path. Returns true when path now holds contents;
// on false the temporary file is gone, path is untouched and errno holds
// the failing step's error.
bool ReplaceFileAtomically(const std::string& path, std::string_view contents, const std::string& tempStem);

// Rewrites the user's file at path with contents:
// - A symlink (a chain of them too, a dangling one included) is followed to
//   the file it names; that file is replaced, in its own folder, and the
//   link stays a link.
// - An existing file that the user may not write (access() refuses it, or
//   its mode gives nobody write permission, which stops root as well) is left
//   alone: ReadOnly. So is a folder where nothing may be created.
// - Anything there that is not a regular file (a FIFO, a device, a folder)
//   is never replaced: Failed.
// - The temporary file is ".NAME.pellix-XXXXXX" beside the target (NAME the
//   target's file name); before it is made, temporaries of that pattern in
//   the folder that belong to the user and are more than an hour old (left
//   by a run that was killed) are removed.
// - Every write is checked, the file is flushed to the disk and closed, and
//   only then renamed over the target; the old file's permissions are kept.
// On any outcome but Written the target is untouched and no temporary file
// is left.
WriteResult ReplaceUserFile(const std::string& path, std::string_view contents);

// Whether name has the pattern of ReplaceUserFile's temporary files.
bool IsUserFileTemporaryName(std::string_view name);

// Tells the user that the rewrite of their file did not happen: a read-only
// file once per run (readOnlyTold, 0 until the message has been shown, is
// set to 1), any other failure each time when reportFailures is set. what
// names the file for the user ("settings file", "hot list file"). Nothing is
// shown for a written file or when messages is null.
void ReportUserFileWrite(const WriteResult& result, const std::string& what, const std::string& path,
                         MessageBox* messages, int16_t& readOnlyTold, bool reportFailures);

// Test seam: the function the replacement writes its bytes with (default:
// ::write). Tests put in one that fails, as a full disk would.
using AtomicWriteFunction = ssize_t (*)(int fd, const void* data, size_t size);
void SetAtomicWriteFunctionForTesting(AtomicWriteFunction write);
