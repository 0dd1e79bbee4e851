// Documented in atomic_file.h
#include "app/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Process-wide and not null: the setter puts ::write back when it is given null.
AtomicWriteFunction g_write = ::write;

// The temporary file must lie on the target's file system for the rename to work. "a.htm" gives
// ".", "/a.htm" gives "/", "/d/a.htm" gives "/d".
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view contents) {
    size_t done = 0;
    while (done < contents.size()) {
        ssize_t n = g_write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, or the loop would never end.
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

void SetAtomicWriteFunctionForTesting(AtomicWriteFunction write) { g_write = write ? write : ::write; }

bool ReplaceFileAtomically(const std::string& path, std::string_view contents, const std::string& tempStem) {
    std::string pattern = DirectoryOf(path) + "/" + tempStem + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) return false;

    mode_t mode;
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once; 022 gives mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    // Mode and flush come before the rename, so path never names a half-prepared file.
    bool ok = WriteAll(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(name.data(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(name.data());
    return ok;
}
