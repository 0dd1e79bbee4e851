// Documented in copy_file.h
#include "doc/copy_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "image/picture_header.h"
#include "platform/regular_file.h"

namespace {

long SystemWrite(int fd, const void* data, unsigned long size) { return long(::write(fd, data, size)); }

PlaceWriteFunction g_write = SystemWrite;

// The longest file name the temporary name is built from: with the dot,
// ".pellix-" and the six unique characters it stays well under NAME_MAX.
constexpr std::size_t kTempNameStemMax = 200;

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        long n = g_write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Gives temp the name target without replacing anything there. Filesystems
// that cannot rename that way get a hard link, which fails the same way
// when the name exists, and the temporary name is then dropped.
PlaceResult RenameNoReplace(const char* temp, const char* target) {
    if (::renameat2(AT_FDCWD, temp, AT_FDCWD, target, RENAME_NOREPLACE) == 0) return PlaceResult::Placed;
    if (errno == EEXIST) return PlaceResult::NameTaken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return PlaceResult::Failed;
    if (::link(temp, target) != 0) return errno == EEXIST ? PlaceResult::NameTaken : PlaceResult::Failed;
    ::unlink(temp);
    return PlaceResult::Placed;
}

}  // namespace

void SetPlaceWriteFunctionForTesting(PlaceWriteFunction write) { g_write = write ? write : SystemWrite; }

PlaceResult PlaceFile(const std::string& target, std::string_view bytes, PlaceMode mode) {
    std::size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.size() > kTempNameStemMax) name.resize(kTempNameStemMax);
    std::string pattern = directory + "." + name + ".pellix-XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    // mkstemp creates the file exclusively: it never opens an existing name
    // or follows a symlink.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return PlaceResult::Failed;

    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = WriteAll(fd, bytes) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    PlaceResult result = ok ? PlaceResult::Placed : PlaceResult::Failed;
    if (ok) {
        if (mode == PlaceMode::Replace) {
            if (::rename(temp.data(), target.c_str()) != 0) result = PlaceResult::Failed;
        } else {
            result = RenameNoReplace(temp.data(), target.c_str());
        }
    }
    if (result != PlaceResult::Placed) ::unlink(temp.data());
    return result;
}

bool MakeFolders(const std::string& base, std::string_view relative) {
    std::string path = base;
    std::size_t from = 0;
    while (from <= relative.size()) {
        std::size_t slash = relative.find('/', from);
        if (slash == std::string_view::npos) slash = relative.size();
        const std::string_view part = relative.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        path.append(part.data(), part.size());
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
            // Looked at again: what stands there now must be a folder.
            if (::lstat(path.c_str(), &st) != 0) return false;
        }
        if (!S_ISDIR(st.st_mode)) return false;  // a symlink is never gone through
        path += '/';
        from = slash + 1;
    }
    return true;
}

int CopyFile(const std::string& target, const std::string& source) {
    std::error_code ec;
    if (std::filesystem::equivalent(target, source, ec) && !ec) return 0;
    std::string bytes;
    if (!ReadRegularFile(source, bytes, kPictureFileLimit)) return 0;
    return PlaceFile(target, bytes, PlaceMode::Replace) == PlaceResult::Placed ? 1 : 0;
}
