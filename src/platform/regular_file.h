// Opening outside files only when they are regular files.
//
// Pages, pictures, map files, the settings file and the hot list come from
// wherever a page or the user points. A FIFO would block the open or the
// read forever, a device such as /dev/zero never ends, and a directory or a
// socket cannot be read at all; each of these is refused here with the same
// failure a missing file gives, and a reason the caller may show.
//
// The open never blocks (O_NONBLOCK, then the type is checked on the open
// descriptor, so a file swapped for a FIFO between a check and the open is
// still refused); the descriptor handed back reads blocking again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Why a file could not be read: the system's text for the error
// ("No such file or directory", "Permission denied", "Is a directory") or
// "not a regular file" or "file too large".
struct FileReadFailure {
    int error = 0;       // errno value, 0 when none applies
    std::string reason;  // never empty after a failure
};

// Opens path for reading when it names a regular file (symlinks followed).
// Returns the descriptor (close-on-exec), or -1 with failure filled in.
int OpenRegularFile(const std::string& path, FileReadFailure* failure = nullptr);

// Whether path names a regular file that can be opened for reading. Used
// where the caller hands the path on (to a library, to another program)
// rather than reading it here.
bool IsReadableRegularFile(const std::string& path, FileReadFailure* failure = nullptr);

// The bytes of the regular file at path, at most limit of them: a file that
// is larger (by its size, or by what the read finds) is refused as "file too
// large" and bytes is left empty. A read error also fails. Never throws.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t limit,
                     FileReadFailure* failure = nullptr);

// Like ReadRegularFile, but the read ends at the file's first NUL, which is
// left out: the page text ends there, so a sparse or zero-filled page costs
// one chunk to read, not its size. A file larger than limit by its size is
// still refused.
bool ReadRegularFileToNul(const std::string& path, std::string& bytes, std::uint64_t limit,
                          FileReadFailure* failure = nullptr);

// Reads the regular file at path from its start in chunks of at most
// chunkSize bytes and hands each to sink as it comes, so that the whole file
// is never held. The same refusals as ReadRegularFile: a file larger than
// limit by its size fails before any chunk, one that the read finds larger
// fails once it passes the limit, and a read error fails (the chunks handed
// over before then are the caller's to drop). sink returns false to stop the
// read early, which is no failure. Never throws.
bool ReadRegularFileInChunks(const std::string& path, std::uint64_t limit, std::size_t chunkSize,
                             const std::function<bool(const char* data, std::size_t size)>& sink,
                             FileReadFailure* failure = nullptr);

// The first count bytes of the regular file at path (fewer when the file is
// shorter). False when it cannot be opened or read.
bool ReadRegularFileHead(const std::string& path, std::string& bytes, std::size_t count,
                         FileReadFailure* failure = nullptr);

// The largest page the viewer reads: past this a page is refused with
// "file too large" instead of filling the memory.
inline constexpr std::uint64_t kPageFileLimit = std::uint64_t(1) << 30;  // 1 GiB
