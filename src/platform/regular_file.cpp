// Documented in regular_file.h
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace {

void Fail(FileReadFailure* failure, int error, const char* reason = nullptr) {
    if (failure == nullptr) return;
    failure->error = error;
    failure->reason = reason != nullptr ? reason : std::strerror(error);
}

// Reads up to count bytes at the end of bytes; false on a read error.
bool ReadSome(int fd, std::string& bytes, std::size_t count, int& error) {
    std::size_t start = bytes.size();
    bytes.resize(start + count);
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, bytes.data() + start + got, count - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            bytes.resize(start + got);
            return false;
        }
        if (n == 0) break;
        got += std::size_t(n);
    }
    bytes.resize(start + got);
    return true;
}

}  // namespace

int OpenRegularFile(const std::string& path, FileReadFailure* failure) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Fail(failure, errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        Fail(failure, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode)) {
            Fail(failure, EISDIR);
        } else {
            Fail(failure, 0, "not a regular file");
        }
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool IsReadableRegularFile(const std::string& path, FileReadFailure* failure) {
    int fd = OpenRegularFile(path, failure);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// Opens the regular file at path for reading when it holds at most limit
// bytes, and gives its size; -1 (with the reason in failure) otherwise.
int OpenWithinLimit(const std::string& path, std::uint64_t limit, FileReadFailure* failure,
                    std::uint64_t* size = nullptr) {
    int fd = OpenRegularFile(path, failure);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0) {
        Fail(failure, errno);
        ::close(fd);
        return -1;
    }
    if (std::uint64_t(st.st_size) > limit) {
        ::close(fd);
        Fail(failure, EFBIG, "file too large");
        return -1;
    }
    if (size) *size = std::uint64_t(st.st_size);
    return fd;
}

// Reads the regular file at path into bytes, at most limit of them; with
// toNul the read ends at the file's first NUL, which is left out.
bool ReadLimited(const std::string& path, std::string& bytes, std::uint64_t limit, FileReadFailure* failure,
                 bool toNul) {
    bytes.clear();
    std::uint64_t size = 0;
    const int fd = OpenWithinLimit(path, limit, failure, &size);
    if (fd < 0) return false;
    int error = 0;
    bool ok = true;
    try {
        if (toNul) {
            // Chunks of 1 MiB, each looked through for a NUL before the next
            // is read; one byte past the limit tells a file that grew.
            constexpr std::size_t kChunk = std::size_t(1) << 20;
            while (ok && bytes.size() <= limit) {
                const std::size_t start = bytes.size();
                const std::uint64_t room = limit + 1 - start;
                ok = ReadSome(fd, bytes, std::size_t(room < kChunk ? room : kChunk), error);
                if (const void* nul = std::memchr(bytes.data() + start, '\0', bytes.size() - start)) {
                    bytes.resize(std::size_t(static_cast<const char*>(nul) - bytes.data()));
                    break;
                }
                if (bytes.size() == start) break;
            }
        } else {
            // The buffer is sized from the file's size, so that the common
            // case (the file is as large as it says) holds exactly its bytes.
            // A file that grew meanwhile is read on, up to the limit (one
            // byte past it tells it is larger); only then does the buffer
            // grow past the size.
            ok = ReadSome(fd, bytes, std::size_t(size), error);
            while (ok && bytes.size() <= limit) {
                char chunk[16384];
                std::uint64_t room = limit + 1 - bytes.size();
                ssize_t n = ::read(fd, chunk, std::size_t(room < sizeof chunk ? room : sizeof chunk));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    error = errno;
                    ok = false;
                    break;
                }
                if (n == 0) break;
                bytes.append(chunk, std::size_t(n));
            }
        }
    } catch (const std::bad_alloc&) {
        ::close(fd);
        bytes.clear();
        bytes.shrink_to_fit();
        Fail(failure, ENOMEM);
        return false;
    }
    ::close(fd);
    if (!ok) {
        bytes.clear();
        Fail(failure, error);
        return false;
    }
    if (bytes.size() > limit) {
        bytes.clear();
        Fail(failure, EFBIG, "file too large");
        return false;
    }
    return true;
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t limit,
                     FileReadFailure* failure) {
    return ReadLimited(path, bytes, limit, failure, false);
}

bool ReadRegularFileToNul(const std::string& path, std::string& bytes, std::uint64_t limit,
                          FileReadFailure* failure) {
    return ReadLimited(path, bytes, limit, failure, true);
}

bool ReadRegularFileInChunks(const std::string& path, std::uint64_t limit, std::size_t chunkSize,
                             const std::function<bool(const char* data, std::size_t size)>& sink,
                             FileReadFailure* failure) {
    const int fd = OpenWithinLimit(path, limit, failure);
    if (fd < 0) return false;
    std::string chunk;
    std::uint64_t total = 0;
    int error = 0;
    bool ok = true;
    try {
        while (ok) {
            chunk.clear();
            ok = ReadSome(fd, chunk, chunkSize > 0 ? chunkSize : 1, error);
            if (chunk.empty()) break;
            total += chunk.size();
            if (total > limit) {
                ::close(fd);
                Fail(failure, EFBIG, "file too large");
                return false;
            }
            if (!sink(chunk.data(), chunk.size())) break;
        }
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
        ok = false;
    }
    ::close(fd);
    if (!ok) Fail(failure, error);
    return ok;
}

bool ReadRegularFileHead(const std::string& path, std::string& bytes, std::size_t count,
                         FileReadFailure* failure) {
    bytes.clear();
    int fd = OpenRegularFile(path, failure);
    if (fd < 0) return false;
    int error = 0;
    bool ok = ReadSome(fd, bytes, count, error);
    ::close(fd);
    if (!ok) Fail(failure, error);
    return ok;
}
